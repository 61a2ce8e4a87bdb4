// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>

class QAudioSink;

namespace learn {

// Says a tile's reading aloud from the clips embedded under /kana/sounds/.
// The sound output opens on prepare() or on the first reading; each clip is
// loaded once, on its first use, and kept. A sound cuts off the one still
// playing, and the caller never waits for either. Without a sound output, or
// once the audio system has failed, the voice stays silent for the rest of the
// run and says so in one line on stderr.
//
// The clips go through a QAudioSink of its own rather than QSoundEffect: in
// Qt 6.4, QSoundEffect closes its stream as soon as it has handed over the
// last sample, which drops what the sound server still holds, the last
// hundred milliseconds or more of every clip.
class ReadingVoice : public QObject
{
    Q_OBJECT

public:
    explicit ReadingVoice(QObject *parent = nullptr);
    ~ReadingVoice() override;

    // Tile index runs from 1 to the set's size; any other index is ignored.
    void speak(bool hira, int index);
    // Opens the sound output ahead of the first reading, which would
    // otherwise wait some tens of milliseconds for it. Nothing is heard.
    void prepare();

    // A disabled voice stops the sound it is playing and ignores speak().
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }

private:
    bool openOutput();
    void play(const QByteArray &sound);
    QByteArray soundOf(const QString &clipPath);
    void stop();
    void fallSilent(const QString &reason);

    bool m_enabled = true;
    bool m_silent = false;
    // Owned as a child; made by prepare() or the first speak().
    QAudioSink *m_output = nullptr;
    // What the output is reading from: the sound being played.
    QBuffer m_sound;
    // Closes the output once the sound has been played out.
    QTimer m_closing;
    // Each clip's samples with the silent tail, keyed by its resource path.
    QHash<QString, QByteArray> m_sounds;
};

} // namespace learn
