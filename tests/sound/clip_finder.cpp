// SPDX-License-Identifier: GPL-3.0-or-later
// clip_finder RATE RECORDING MANIFEST MAX_DELAY_MS
//
// Finds each spoken clip in a recording of the sink that played it and tells
// whether it was heard whole and in time. RECORDING names the files that
// sound_listener wrote (RECORDING.raw, RECORDING.times); MANIFEST has one line
// per reading, in the order spoken:
//   CLIP SPOKE NEXT
// CLIP is the clip's raw samples (16-bit little-endian mono at RATE), SPOKE the
// monotonic clock in nanoseconds just before the reading was asked for, and
// NEXT that of the reading that cut it off, or 0 where nothing did.
//
// Each clip is slid over the recording from its request on, up to the next
// request or a second later; where the normalised cross-correlation peaks,
// sample by sample and on either phase of the sink's mixing, is where it was
// heard. A clip cut off by the next reading is compared as far as it played:
// from where it was heard up to the next request, less a margin. It was heard
// whole when that peak is high (the same waveform, not merely some sound) and
// the recording there holds as much energy as the clip (nothing missing, no
// second sound on top). The recording's samples are dated by the sink's
// steady rate and the least late of the blocks the recorder got around them.
// Prints one line per reading and a summary; exits 1 unless every reading
// long enough to judge was heard whole within MAX_DELAY_MS, and every one cut
// off too soon to judge began within it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace {

// A clip and the recording differ by the sink's resampling, which an exact
// match (the right sample, on the right phase) leaves at 0.99 or above; a
// lost stretch, a gap or another sound mixed in costs far more.
constexpr double LeastCorrelation = 0.9;
constexpr double LeastEnergy = 0.8;
constexpr double MostEnergy = 1.25;
// How much earlier than its request a clip is looked for, and how late. The
// samples are dated by the sink's steady rate; a sink held up by a busy
// machine renders what it missed at once when it runs again, mixing a new
// clip into samples whose time has passed, so a clip can sit a stall's
// length before its request. It never sits before the clip played ahead of it.
constexpr double SearchBefore = 0.25;
constexpr double SearchAfter = 1.0;
// How far around where a clip was found it is looked for again, compared
// over a shorter stretch.
constexpr double SearchNear = 0.05;
// A cut-off clip is compared up to this long before the next request.
constexpr double CutMargin = 0.03;
// The coarse search runs on sums of this many samples.
constexpr int Coarse = 4;
// Every coarse peak this close to the best is searched sample by sample. The
// sums line up with the recording's only every fourth sample, and a voice's
// tones up to 2 or 3 kHz turn well out of phase in the samples between: the
// true place can sum up to far less than a place one pitch period off.
constexpr double CoarseCandidates = 0.5;
// How far around a sample the recorder's arrivals date it.
constexpr double ClockWindow = 2.0;
// How much of a clip's start alone is also looked for.
constexpr double Opening = 0.1;
// Shorter than this, a comparison says too little to judge by.
constexpr double LeastComparison = 0.02;

std::vector<double> readSamples(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<double> samples;
    char pair[2];
    while (in.read(pair, 2))
        samples.push_back(double(std::int16_t(std::uint16_t(std::uint8_t(pair[0]) | (std::uint8_t(pair[1]) << 8)))));
    return samples;
}

struct Arrival
{
    std::int64_t end = 0; // samples read so far
    std::int64_t ns = 0;  // when the last of them came in
};

class Recording
{
public:
    Recording(const std::string &name, double rate)
        : m_samples(readSamples(name + ".raw"))
        , m_rate(rate)
    {
        std::ifstream in(name + ".times");
        Arrival arrival;
        while (in >> arrival.end >> arrival.ns) {
            if (arrival.end > 0)
                m_arrivals.push_back(arrival);
        }
    }

    const std::vector<double> &samples() const { return m_samples; }
    bool empty() const { return m_samples.empty() || m_arrivals.empty(); }

    // When sample i was played. The sink plays at a steady rate, but its
    // samples reach the recorder in blocks, each a little late and some (on a
    // busy machine) a hundred milliseconds or more: so each arrival only
    // bounds when its samples were played. The least late arrivals nearby
    // give the time; nearby, as the sink's clock and this machine's drift
    // apart by a few milliseconds a minute.
    double nsOf(std::int64_t i) const { return clockOffset(i) + double(i) * 1e9 / m_rate; }

    // The sample played at about time ns.
    std::int64_t indexAt(double ns) const
    {
        const auto it = std::lower_bound(m_arrivals.begin(), m_arrivals.end(), ns,
                                         [](const Arrival &a, double t) { return double(a.ns) < t; });
        const Arrival &a = it == m_arrivals.end() ? m_arrivals.back() : *it;
        std::int64_t i = a.end - 1 - std::int64_t((double(a.ns) - ns) * m_rate / 1e9);
        for (int pass = 0; pass < 2; ++pass)
            i = std::int64_t(std::llround((ns - clockOffset(i)) * m_rate / 1e9));
        return i;
    }

private:
    // The earliest any arrival within ClockWindow of sample i puts sample 0.
    double clockOffset(std::int64_t i) const
    {
        const auto window = std::int64_t(ClockWindow * m_rate);
        auto it = std::lower_bound(m_arrivals.begin(), m_arrivals.end(), i - window,
                                   [](const Arrival &a, std::int64_t index) { return a.end < index; });
        double offset = std::numeric_limits<double>::infinity();
        for (; it != m_arrivals.end() && it->end <= i + window; ++it)
            offset = std::min(offset, double(it->ns) - double(it->end - 1) * 1e9 / m_rate);
        if (offset == std::numeric_limits<double>::infinity()) {
            const Arrival &a = i < m_arrivals.front().end ? m_arrivals.front() : m_arrivals.back();
            offset = double(a.ns) - double(a.end - 1) * 1e9 / m_rate;
        }
        return offset;
    }

    std::vector<double> m_samples;
    std::vector<Arrival> m_arrivals;
    double m_rate;
};

double dot(const std::vector<double> &a, std::size_t aFrom, const std::vector<double> &b, std::size_t bFrom,
           std::size_t count)
{
    double sum = 0.0;
    for (std::size_t i = 0; i < count; ++i)
        sum += a[aFrom + i] * b[bFrom + i];
    return sum;
}

std::vector<double> summed(const std::vector<double> &samples, std::size_t count)
{
    std::vector<double> sums(count / Coarse);
    for (std::size_t i = 0; i < sums.size(); ++i)
        for (int k = 0; k < Coarse; ++k)
            sums[i] += samples[i * Coarse + std::size_t(k)];
    return sums;
}

struct Match
{
    std::int64_t at = -1;
    double correlation = 0.0;
};

// The clip as heard half a sample later. The sink mixes at twice the clips'
// rate, so a clip begins on one of two phases of the monitor's samples; on
// the other, its high tones (a consonant's onset) match only once the clip is
// shifted by that half sample. A windowed sinc does it.
std::vector<double> halfSampleLater(const std::vector<double> &clip)
{
    constexpr int Half = 16;
    constexpr double Pi = 3.14159265358979323846;
    double taps[2 * Half];
    for (int k = -Half + 1; k <= Half; ++k) {
        const double x = k - 0.5;
        const double window = 0.5 + 0.5 * std::cos(Pi * x / (Half + 0.5));
        taps[k + Half - 1] = std::sin(Pi * x) / (Pi * x) * window;
    }
    std::vector<double> later(clip.size());
    for (std::size_t n = 0; n < clip.size(); ++n) {
        double sum = 0.0;
        for (int k = -Half + 1; k <= Half; ++k) {
            const auto at = std::int64_t(n) + k;
            if (at >= 0 && at < std::int64_t(clip.size()))
                sum += clip[std::size_t(at)] * taps[k + Half - 1];
        }
        later[n] = sum;
    }
    return later;
}

// The offset within [from, to) where the first count samples of clip best
// match the recording: the coarse peaks near the best, each searched sample
// by sample, and the best of those.
Match bestMatch(const std::vector<double> &clip, std::size_t count, const std::vector<double> &recorded,
                const std::vector<double> &recordedSums, std::int64_t from, std::int64_t to)
{
    const auto normalised = [](double product, double a, double b) {
        return a > 0.0 && b > 0.0 ? product / std::sqrt(a * b) : 0.0;
    };
    const std::vector<double> clipSums = summed(clip, count);
    const double clipSumsEnergy = dot(clipSums, 0, clipSums, 0, clipSums.size());
    std::vector<double> coarse;
    const std::int64_t first = std::max<std::int64_t>(0, from / Coarse);
    for (std::int64_t o = first; o < to / Coarse && std::size_t(o) + clipSums.size() <= recordedSums.size(); ++o)
        coarse.push_back(normalised(dot(clipSums, 0, recordedSums, std::size_t(o), clipSums.size()), clipSumsEnergy,
                                    dot(recordedSums, std::size_t(o), recordedSums, std::size_t(o), clipSums.size())));
    Match best;
    if (coarse.empty())
        return best;
    const double bestCoarse = *std::max_element(coarse.begin(), coarse.end());
    if (bestCoarse <= 0.0)
        return best;
    const double clipEnergy = dot(clip, 0, clip, 0, count);
    for (std::size_t at = 0; at < coarse.size(); ++at) {
        const bool peak =
            (at == 0 || coarse[at] >= coarse[at - 1]) && (at + 1 == coarse.size() || coarse[at] >= coarse[at + 1]);
        if (!peak || coarse[at] < bestCoarse - CoarseCandidates)
            continue;
        const std::int64_t centre = (first + std::int64_t(at)) * Coarse;
        for (std::int64_t o = std::max<std::int64_t>(0, centre - 2 * Coarse); o <= centre + 2 * Coarse; ++o) {
            if (std::size_t(o) + count > recorded.size())
                break;
            const double c = normalised(dot(clip, 0, recorded, std::size_t(o), count), clipEnergy,
                                        dot(recorded, std::size_t(o), recorded, std::size_t(o), count));
            if (c > best.correlation)
                best = {o, c};
        }
    }
    return best;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 5 || std::atof(argv[1]) <= 0) {
        std::fprintf(stderr, "usage: %s RATE RECORDING MANIFEST MAX_DELAY_MS\n", argv[0]);
        return 2;
    }
    const double rate = std::atof(argv[1]);
    const Recording recording(argv[2], rate);
    const double maxDelayMs = std::atof(argv[4]);
    if (recording.empty()) {
        std::fprintf(stderr, "%s: nothing was recorded\n", argv[0]);
        return 1;
    }
    const std::vector<double> recordedSums = summed(recording.samples(), recording.samples().size());

    std::ifstream manifest(argv[3]);
    std::string clipPath;
    double spoke = 0;
    double next = 0;
    int readings = 0;
    int whole = 0;
    int unjudged = 0;
    std::vector<double> delays;
    // Where the sound of the reading before ends, as far as it was compared.
    std::int64_t previousEnd = 0;
    while (manifest >> clipPath >> spoke >> next) {
        ++readings;
        const std::vector<double> clip = readSamples(clipPath);
        std::size_t count = clip.size();
        if (next > 0)
            count = std::min(count, std::size_t(std::max(0.0, ((next - spoke) / 1e9 - CutMargin) * rate)));
        if (count < std::size_t(Coarse) * 4) {
            std::printf("reading %d: %s cut off too soon to judge\n", readings, clipPath.c_str());
            ++unjudged;
            continue;
        }
        // A clip not begun by the next request would never be heard; the
        // next may be the same clip, which must not be taken for this one.
        const double searchEnd = next > 0 ? std::min(next, spoke + SearchAfter * 1e9) : spoke + SearchAfter * 1e9;
        const std::int64_t from = std::max(recording.indexAt(spoke - SearchBefore * 1e9), previousEnd);
        const std::int64_t to = recording.indexAt(searchEnd);
        // A reading that began late was cut off by the next one sooner after
        // its start than the requests tell: it is judged as far as it played.
        // Compared that far, from where it was found; found both by as much
        // of it as the requests allow and by its opening alone, which a late
        // start cannot carry past the cut, and the better taken.
        const std::size_t full = count;
        const auto asFarAsPlayed = [&](Match found, std::size_t &length) {
            length = full;
            if (found.at < 0 || next <= 0)
                return found;
            const std::int64_t played = recording.indexAt(next - CutMargin * 1e9) - found.at;
            if (played < std::int64_t(LeastComparison * rate))
                return Match{found.at, -1.0};
            if (std::size_t(played) < length) {
                length = std::size_t(played);
                const auto near = std::int64_t(SearchNear * rate);
                found = bestMatch(clip, length, recording.samples(), recordedSums, found.at - near, found.at + near);
            }
            return found;
        };
        std::size_t byOpeningCount = 0;
        const Match byWhole = asFarAsPlayed(bestMatch(clip, full, recording.samples(), recordedSums, from, to), count);
        const Match byOpening = asFarAsPlayed(
            bestMatch(clip, std::min(full, std::size_t(Opening * rate)), recording.samples(), recordedSums, from, to),
            byOpeningCount);
        Match match = byWhole;
        if (byOpening.correlation > byWhole.correlation) {
            match = byOpening;
            count = byOpeningCount;
        }
        if (match.at >= 0 && match.correlation < 0) {
            // Only a start in time excuses the missing comparison: where the
            // reading was never heard, its best match can be any sound just
            // before the next request, however late.
            const double lateMs = (recording.nsOf(match.at) - spoke) / 1e6;
            if (lateMs > maxDelayMs) {
                std::printf("reading %d: %s at best began %.1f ms after its request: NOT HEARD in time\n", readings,
                            clipPath.c_str(), lateMs);
                continue;
            }
            std::printf("reading %d: %s began %.1f ms after its request and was cut off too soon to judge\n", readings,
                        clipPath.c_str(), lateMs);
            ++unjudged;
            continue;
        }
        // Of the two phases the clip can fall on, the one it matches better.
        const std::vector<double> later = halfSampleLater(clip);
        const std::vector<double> *heard = &clip;
        if (match.at >= 0) {
            const Match onLater = bestMatch(later, count, recording.samples(), recordedSums, match.at - 2 * Coarse,
                                            match.at + 2 * Coarse);
            if (onLater.correlation > match.correlation) {
                match = onLater;
                heard = &later;
            }
        }
        double energy = 0.0;
        double delayMs = -1.0;
        if (match.at >= 0) {
            energy =
                dot(recording.samples(), std::size_t(match.at), recording.samples(), std::size_t(match.at), count) /
                dot(*heard, 0, *heard, 0, count);
            delayMs = (recording.nsOf(match.at) - spoke) / 1e6;
            delays.push_back(delayMs);
        }
        const bool heardWhole = match.correlation >= LeastCorrelation && energy >= LeastEnergy &&
                                energy <= MostEnergy && delayMs <= maxDelayMs;
        whole += heardWhole ? 1 : 0;
        if (heardWhole)
            previousEnd = match.at + std::int64_t(count);
        const char *verdict = heardWhole ? "whole" : match.at < 0 ? "NOT HEARD" : "NOT WHOLE";
        std::printf("reading %d: %s, %.0f of %.0f ms compared%s: heard after %.1f ms, correlation %.3f, energy "
                    "%.2f: %s\n",
                    readings, clipPath.c_str(), count * 1000 / rate, clip.size() * 1000 / rate,
                    count < clip.size() ? " (cut off)" : "", delayMs, match.correlation, energy, verdict);
    }
    std::sort(delays.begin(), delays.end());
    std::printf("heard whole: %d of %d readings (%d cut off too soon to judge)\n", whole, readings - unjudged,
                unjudged);
    if (!delays.empty())
        std::printf("delay from request to sound: min %.1f ms, median %.1f ms, max %.1f ms\n", delays.front(),
                    delays[delays.size() / 2], delays.back());
    return whole > 0 && whole == readings - unjudged ? 0 : 1;
}
