// SPDX-License-Identifier: GPL-3.0-or-later
#include "learn/reading_voice.h"

#include "learn/clip_player.h"
#include "learn/reading_clip.h"
#include "learn/wave_clip.h"

#include <QDebug>
#include <QFile>

namespace learn {

ReadingVoice::ReadingVoice(QObject *parent)
    : QObject(parent)
{
}

ReadingVoice::~ReadingVoice() = default;

void ReadingVoice::speak(bool hira, int index)
{
    if (!m_enabled)
        return;
    const QString clipPath = readingClipPath(hira, index);
    if (clipPath.isEmpty())
        return;
    const QByteArray sound = soundOf(clipPath);
    if (!sound.isEmpty())
        player().play(sound);
}

void ReadingVoice::prepare()
{
    if (m_enabled)
        player().connect();
}

void ReadingVoice::setEnabled(bool enabled)
{
    m_enabled = enabled;
    if (!enabled && m_player)
        m_player->stop();
}

ClipPlayer &ReadingVoice::player()
{
    if (!m_player)
        m_player = std::make_unique<ClipPlayer>();
    return *m_player;
}

QByteArray ReadingVoice::soundOf(const QString &clipPath)
{
    auto found = m_sounds.constFind(clipPath);
    if (found == m_sounds.constEnd()) {
        QFile file(clipPath);
        const std::optional<WaveClip> clip =
            file.open(QIODevice::ReadOnly) ? readWaveClip(file.readAll()) : std::nullopt;
        QByteArray sound;
        if (clip && clip->sampleRate == ClipPlayer::SampleRate) {
            sound = QByteArray(reinterpret_cast<const char *>(clip->samples.data()),
                               qsizetype(clip->samples.size() * sizeof(qint16)));
        } else {
            qWarning().noquote() << QStringLiteral("Tirasol: cannot read the spoken reading %1.").arg(clipPath);
        }
        found = m_sounds.insert(clipPath, sound);
    }
    return *found;
}

} // namespace learn
