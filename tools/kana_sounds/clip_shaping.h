// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "learn/wave_clip.h"

namespace kanasounds {

// How a raw utterance becomes a stored clip. All lengths are in seconds.
struct ShapingRules
{
    // A stretch counts as sound where its loudest sample comes within this
    // ratio of the utterance's peak.
    double silenceRatio = 0.01;
    double window = 0.005;
    // Kept before the first and after the last sounding window, faded to zero,
    // so a trimmed clip starts and ends without a click.
    double leadIn = 0.005;
    double tail = 0.03;
    // Loudness: the RMS of the kept part, unless that would push the peak
    // above the limit; both as fractions of full scale.
    double targetRms = 0.12;
    double peakLimit = 0.89;
    // Shorter clips are padded with silence at the end, never at the start,
    // so every clip begins speaking at once.
    double shortest = 0.15;
};

// Trims the silence around the utterance, evens out its loudness and pads it
// to the shortest length. An utterance without any sound comes back empty.
learn::WaveClip shapeClip(const learn::WaveClip &raw, const ShapingRules &rules = {});

// The root mean square of the samples as a fraction of full scale.
double rmsLevel(const std::vector<qint16> &samples);

} // namespace kanasounds
