// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

namespace learn {

class ClipOutput;

// Says a tile's reading aloud from the clips embedded under /kana/sounds/.
// Nothing of the sound system runs until the first prepare() or reading; then
// a ClipPlayer of its own plays the clips from a thread of its own, so the
// caller never waits, whatever the sound server does. Each clip is read from
// the program's resources when it is said and not kept, so a long game holds
// no more than one. A reading cuts off the one still playing.
class ReadingVoice : public QObject
{
    Q_OBJECT

public:
    explicit ReadingVoice(QObject *parent = nullptr);
    ~ReadingVoice() override;

    // Tile index runs from 1 to the set's size; any other index is ignored.
    void speak(bool hira, int index);
    // Connects to the sound server ahead of the first reading, which would
    // otherwise wait some milliseconds for it. Nothing is heard.
    void prepare();

    // A disabled voice stops the sound it is playing and ignores speak().
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }

private:
    ClipOutput *player();
    static QByteArray soundOf(const QString &clipPath);

    bool m_enabled = true;
    // Made by prepare() or the first speak().
    std::unique_ptr<ClipOutput> m_player;
    bool m_playerTried = false;
};

} // namespace learn
