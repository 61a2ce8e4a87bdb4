// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace learn {

// A mono clip of 16-bit samples, as the spoken readings are stored.
struct WaveClip
{
    int sampleRate = 0;
    std::vector<qint16> samples;

    double seconds() const { return sampleRate > 0 ? double(samples.size()) / sampleRate : 0.0; }
};

// Reads a RIFF WAVE file of 16-bit PCM mono samples; anything else gives
// nothing. A data chunk that claims more bytes than the file holds, as a
// stream written without seeking back says, ends at the end of the file.
std::optional<WaveClip> readWaveClip(const QByteArray &bytes);

// The canonical file for a clip: a 44-byte header (RIFF, "fmt ", "data") and
// the samples, little-endian; nothing else, so equal clips give equal bytes.
QByteArray waveFileBytes(const WaveClip &clip);

} // namespace learn
