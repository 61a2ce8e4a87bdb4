// SPDX-License-Identifier: GPL-3.0-or-later
#include "learn/reading_voice.h"

#include "learn/reading_clip.h"
#include "learn/wave_clip.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QDebug>
#include <QFile>
#include <QMediaDevices>

namespace learn {

namespace {

// The rate and sample type every clip is stored in.
constexpr int SampleRate = 22050;
// Silence after each clip: the sound server starts playing only once it has a
// few tens of milliseconds queued, which the shortest clip alone barely gives.
constexpr int TailMs = 100;
// How long after the last sample was handed over the output is kept open, on
// top of its own buffer, so nothing still queued in the server is cut off.
constexpr int ClosingMarginMs = 100;

void dropMessage(QtMsgType, const QMessageLogContext &, const QString &)
{
}

} // namespace

ReadingVoice::ReadingVoice(QObject *parent)
    : QObject(parent)
{
    m_closing.setSingleShot(true);
    connect(&m_closing, &QTimer::timeout, this, &ReadingVoice::stop);
}

ReadingVoice::~ReadingVoice()
{
    // The output reads from m_sound, which goes before the children do.
    delete m_output;
}

void ReadingVoice::speak(bool hira, int index)
{
    if (!m_enabled || m_silent)
        return;
    const QString clipPath = readingClipPath(hira, index);
    if (clipPath.isEmpty() || !openOutput())
        return;
    const QByteArray sound = soundOf(clipPath);
    if (!sound.isEmpty())
        play(sound);
}

void ReadingVoice::prepare()
{
    if (!m_enabled || m_silent || m_output || !openOutput())
        return;
    // The first stream of the run takes several times as long to open as
    // the later ones. One with nothing to play pays for that now; it closes
    // itself as soon as it has gone idle.
    play(QByteArray());
}

void ReadingVoice::setEnabled(bool enabled)
{
    m_enabled = enabled;
    if (!enabled)
        stop();
}

bool ReadingVoice::openOutput()
{
    if (m_output)
        return true;
    // Without a sound server the audio back end complains in lines of its
    // own; the one line from fallSilent() says all the player needs. Only
    // the few milliseconds of this look-up go unlogged.
    const QtMessageHandler previous = qInstallMessageHandler(dropMessage);
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    qInstallMessageHandler(previous);
    if (device.isNull()) {
        fallSilent(QStringLiteral("no sound output was found"));
        return false;
    }
    QAudioFormat format;
    format.setSampleRate(SampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    m_output = new QAudioSink(device, format, this);
    connect(m_output, &QAudioSink::stateChanged, this, [this](QAudio::State state) {
        if (state == QAudio::IdleState) {
            // Everything has been handed over, not yet heard: closing the
            // output now would drop what the server still holds.
            const qint64 queuedMs = qint64(m_output->bufferSize()) * 1000 / (SampleRate * 2);
            m_closing.start(int(queuedMs) + ClosingMarginMs);
        } else if (state == QAudio::StoppedState && m_output->error() != QAudio::NoError) {
            fallSilent(QStringLiteral("the sound output failed"));
        }
    });
    return true;
}

void ReadingVoice::play(const QByteArray &sound)
{
    stop();
    m_sound.setData(sound);
    m_sound.open(QIODevice::ReadOnly);
    m_output->start(&m_sound);
    if (m_output->error() != QAudio::NoError)
        fallSilent(QStringLiteral("the sound output did not start"));
}

QByteArray ReadingVoice::soundOf(const QString &clipPath)
{
    auto found = m_sounds.constFind(clipPath);
    if (found == m_sounds.constEnd()) {
        QFile file(clipPath);
        const std::optional<WaveClip> clip =
            file.open(QIODevice::ReadOnly) ? readWaveClip(file.readAll()) : std::nullopt;
        QByteArray sound;
        if (clip && clip->sampleRate == SampleRate) {
            sound = QByteArray(reinterpret_cast<const char *>(clip->samples.data()),
                               qsizetype(clip->samples.size() * sizeof(qint16)));
            sound.append(QByteArray(SampleRate * 2 * TailMs / 1000, '\0'));
        } else {
            qWarning().noquote() << QStringLiteral("Tirasol: cannot read the spoken reading %1.").arg(clipPath);
        }
        found = m_sounds.insert(clipPath, sound);
    }
    return *found;
}

void ReadingVoice::stop()
{
    m_closing.stop();
    if (m_output)
        m_output->stop();
    m_sound.close();
}

void ReadingVoice::fallSilent(const QString &reason)
{
    if (m_silent)
        return;
    m_silent = true;
    stop();
    qWarning().noquote() << QStringLiteral("Tirasol: the spoken readings are off for this run: %1.").arg(reason);
}

} // namespace learn
