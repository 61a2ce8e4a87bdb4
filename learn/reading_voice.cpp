// SPDX-License-Identifier: GPL-3.0-or-later
#include "learn/reading_voice.h"

#include "learn/clip_player.h"
#include "learn/modules.h"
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
    // An index outside the set gives an empty path, so nothing is read and no player is made.
    const QString clipPath = readingClipPath(hira, index);
    if (clipPath.isEmpty())
        return;
    // The clip is read first, and && stops before player(). So a clip that cannot be read never
    // loads the voice module.
    const QByteArray sound = soundOf(clipPath);
    if (!sound.isEmpty() && player())
        player()->play(sound);
}

void ReadingVoice::prepare()
{
    if (m_enabled && player())
        player()->connect();
}

void ReadingVoice::setEnabled(bool enabled)
{
    m_enabled = enabled;
    // This stops only a player that already exists. It goes through m_player, not player(), so
    // disabling never loads the module.
    if (!enabled && m_player)
        m_player->stop();
}

ClipOutput *ReadingVoice::player()
{
    // A voice whose module is missing stays silent, and tries once only.
    if (!m_player && !m_playerTried) {
        // The flag is set before the attempt. A module that cannot be made leaves player()
        // returning null from then on, and speak() and prepare() do nothing.
        m_playerTried = true;
        if (const auto make = moduleMaker(tirasolNewClipPlayer, "voice", "tirasolNewClipPlayer"))
            m_player.reset(make());
    }
    return m_player.get();
}

QByteArray ReadingVoice::soundOf(const QString &clipPath)
{
    QFile file(clipPath);
    const std::optional<WaveClip> clip = file.open(QIODevice::ReadOnly) ? readWaveClip(file.readAll()) : std::nullopt;
    // The samples go to the player as raw bytes with no resampling, so only a clip at
    // ClipPlayer::SampleRate is played. Any other rate, or a file that is missing or not 16-bit
    // PCM mono, gives a warning and silence.
    if (clip && clip->sampleRate == ClipPlayer::SampleRate)
        return QByteArray(reinterpret_cast<const char *>(clip->samples.data()),
                          qsizetype(clip->samples.size() * sizeof(qint16)));
    qWarning().noquote() << QStringLiteral("Tirasol: cannot read the spoken reading %1.").arg(clipPath);
    return {};
}

} // namespace learn
