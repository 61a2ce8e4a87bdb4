// SPDX-License-Identifier: GPL-3.0-or-later
#include "clip_shaping.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kanasounds {

namespace {

constexpr double FullScale = 32767.0;

std::size_t sampleCount(double seconds, int sampleRate)
{
    // Rounds to the nearest sample, e.g. 0.005 s at 22050 Hz is 110.25, giving 110.
    return std::size_t(std::lround(seconds * sampleRate));
}

int peakOf(std::vector<qint16>::const_iterator begin, std::vector<qint16>::const_iterator end)
{
    int peak = 0;
    for (auto it = begin; it != end; ++it)
        peak = std::max(peak, std::abs(int(*it)));
    return peak;
}

} // namespace

double rmsLevel(const std::vector<qint16> &samples)
{
    if (samples.empty())
        return 0.0;
    double sum = 0.0;
    for (const qint16 sample : samples)
        sum += double(sample) * double(sample);
    // Dividing by 32767 makes a full-scale square wave come out near 1.0.
    return std::sqrt(sum / double(samples.size())) / FullScale;
}

learn::WaveClip shapeClip(const learn::WaveClip &raw, const ShapingRules &rules)
{
    const auto &in = raw.samples;
    learn::WaveClip shaped;
    shaped.sampleRate = raw.sampleRate;
    const int peak = peakOf(in.begin(), in.end());
    // An empty or all-zero input yields a clip with the rate set but no samples, which callers
    // treat as no sound.
    if (peak == 0)
        return shaped;

    // First and last window whose loudest sample reaches the threshold.
    const std::size_t window = std::max<std::size_t>(1, sampleCount(rules.window, raw.sampleRate));
    // Relative to this utterance's own peak, e.g. a peak of 20000 with ratio 0.01 gives 200.
    const double threshold = peak * rules.silenceRatio;
    std::size_t first = in.size();
    std::size_t last = 0;
    // The last window may be shorter than the rest; first ends up at the start of the earliest
    // sounding window and last at the end of the latest.
    for (std::size_t start = 0; start < in.size(); start += window) {
        const std::size_t end = std::min(in.size(), start + window);
        if (peakOf(in.begin() + std::ptrdiff_t(start), in.begin() + std::ptrdiff_t(end)) >= threshold) {
            first = std::min(first, start);
            last = end;
        }
    }
    const std::size_t leadIn = sampleCount(rules.leadIn, raw.sampleRate);
    const std::size_t tail = sampleCount(rules.tail, raw.sampleRate);
    // The lead-in is cut short where the sound begins less than leadIn samples into the input.
    const std::size_t from = first > leadIn ? first - leadIn : 0;
    const std::size_t to = std::min(in.size(), last + tail);
    std::vector<double> kept(in.begin() + std::ptrdiff_t(from), in.begin() + std::ptrdiff_t(to));

    // Linear fades over the margins that were kept around the sound.
    const std::size_t fadeIn = first - from;
    // Ramps run from zero towards full level, so the clip's first and last samples are multiplied
    // by 0.
    for (std::size_t i = 0; i < fadeIn; ++i)
        kept[i] *= double(i) / double(fadeIn);
    const std::size_t fadeOut = to - last;
    for (std::size_t i = 0; i < fadeOut; ++i)
        kept[kept.size() - 1 - i] *= double(i) / double(fadeOut);

    double sum = 0.0;
    double keptPeak = 0.0;
    for (const double sample : kept) {
        sum += sample * sample;
        keptPeak = std::max(keptPeak, std::abs(sample));
    }
    const double rms = std::sqrt(sum / double(kept.size()));
    // Takes the smaller gain, e.g. an RMS of 0.06 of full scale doubles to reach 0.12, unless
    // doubling lifts the peak above 0.89 of full scale.
    const double gain = std::min(rules.targetRms * FullScale / rms, rules.peakLimit * FullScale / keptPeak);

    shaped.samples.reserve(std::max(kept.size(), sampleCount(rules.shortest, raw.sampleRate)));
    for (const double sample : kept)
        shaped.samples.push_back(qint16(std::clamp(std::lround(sample * gain), -32767L, 32767L)));
    // Pads with zeros at the end only, e.g. 0.15 s at 22050 Hz is 3307.5, which rounds to 3308
    // samples.
    if (shaped.samples.size() < sampleCount(rules.shortest, raw.sampleRate))
        shaped.samples.resize(sampleCount(rules.shortest, raw.sampleRate), 0);
    return shaped;
}

} // namespace kanasounds
