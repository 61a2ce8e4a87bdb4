// SPDX-License-Identifier: GPL-3.0-or-later
#include "learn/wave_clip.h"

#include <QtEndian>

#include <algorithm>

namespace learn {

namespace {

constexpr int PcmFormat = 1;
constexpr int BitsPerSample = 16;

// Neither reader checks bounds. Each call below keeps the offset plus the read width within
// bytes.size().
quint32 read32(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

quint16 read16(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

void append32(QByteArray &bytes, quint32 value)
{
    char buffer[4];
    qToLittleEndian(value, buffer);
    bytes.append(buffer, 4);
}

void append16(QByteArray &bytes, quint16 value)
{
    char buffer[2];
    qToLittleEndian(value, buffer);
    bytes.append(buffer, 2);
}

} // namespace

std::optional<WaveClip> readWaveClip(const QByteArray &bytes)
{
    // The 12-byte RIFF header is the "RIFF" id, an overall size that is never checked, and "WAVE".
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return std::nullopt;
    WaveClip clip;
    bool formatSeen = false;
    qsizetype at = 12;
    // Each chunk starts with an 8-byte header: a 4-byte id and a little-endian size. The loop ends
    // when no whole header remains.
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        const qsizetype size = read32(bytes, at + 4);
        const qsizetype body = at + 8;
        if (id == "fmt ") {
            if (size < 16 || body + 16 > bytes.size())
                return std::nullopt;
            // The fields are format tag 1 (PCM), one channel and 16 bits per sample. Byte rate and
            // block align are not checked.
            if (read16(bytes, body) != PcmFormat || read16(bytes, body + 2) != 1 ||
                read16(bytes, body + 14) != BitsPerSample)
                return std::nullopt;
            clip.sampleRate = int(read32(bytes, body + 4));
            // A zero sample rate leaves formatSeen false, so the data chunk after it is refused.
            formatSeen = clip.sampleRate > 0;
        } else if (id == "data") {
            // A data chunk before any valid "fmt " chunk rejects the file.
            if (!formatSeen)
                return std::nullopt;
            // If the chunk claims 1000 bytes but only 601 follow the header, this gives 300
            // samples, and the odd last byte is dropped.
            const qsizetype available = std::min(size, bytes.size() - body) / 2;
            clip.samples.resize(std::size_t(available));
            for (qsizetype i = 0; i < available; ++i)
                clip.samples[std::size_t(i)] = qint16(read16(bytes, body + 2 * i));
            return clip;
        }
        // Chunks are padded to an even size.
        at = body + size + (size & 1);
    }
    // A file with a valid format but no data chunk gives nothing.
    return std::nullopt;
}

QByteArray waveFileBytes(const WaveClip &clip)
{
    // 22050 samples make 44100 data bytes. The RIFF size is then 36 + 44100, which counts every
    // byte after the first 8.
    const auto dataBytes = quint32(clip.samples.size() * 2);
    QByteArray bytes;
    bytes.reserve(44 + qsizetype(dataBytes));
    bytes.append("RIFF");
    append32(bytes, 36 + dataBytes);
    bytes.append("WAVEfmt ");
    append32(bytes, 16);
    append16(bytes, PcmFormat);
    append16(bytes, 1);
    append32(bytes, quint32(clip.sampleRate));
    // The byte rate is the sample rate times 2, since each mono 16-bit frame is 2 bytes. That same
    // 2 is the block align written next.
    append32(bytes, quint32(clip.sampleRate) * 2);
    append16(bytes, 2);
    append16(bytes, BitsPerSample);
    bytes.append("data");
    append32(bytes, dataBytes);
    // The cast to quint16 keeps the two's-complement bits, so a sample of -1 is written as FF FF.
    for (const qint16 sample : clip.samples)
        append16(bytes, quint16(sample));
    return bytes;
}

} // namespace learn
