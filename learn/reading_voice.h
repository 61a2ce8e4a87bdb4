// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

#include <memory>

namespace learn {

class ClipPlayer;

// Says a tile's reading aloud from the clips embedded under /kana/sounds/.
// Nothing of the sound system runs until the first prepare() or reading; then
// a ClipPlayer of its own plays the clips from a thread of its own, so the
// caller never waits, whatever the sound server does. Each clip is loaded once,
// on its first use, and kept. A reading cuts off the one still playing.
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
    ClipPlayer &player();
    QByteArray soundOf(const QString &clipPath);

    bool m_enabled = true;
    // Made by prepare() or the first speak().
    std::unique_ptr<ClipPlayer> m_player;
    // Each clip's samples, keyed by its resource path.
    QHash<QString, QByteArray> m_sounds;
};

} // namespace learn
