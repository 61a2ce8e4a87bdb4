// SPDX-License-Identifier: GPL-3.0-or-later
// sound_listener RATE [RECORDING]
//
// Reads 16-bit little-endian mono samples at RATE per second from standard
// input, as `pacat --record` gives a sink's monitor, and reports on standard
// output:
//   recording            once the first samples have come in;
//   onset ONSET          as soon as a sound begins;
//   sound ONSET LENGTH   for each stretch of sound, once 250 ms of silence or
//                        the end of input have followed it: the time of its
//                        first loud sample in nanoseconds of the monotonic
//                        clock (std::chrono::steady_clock, CLOCK_MONOTONIC),
//                        and the microseconds from there to its last one.
// A sample's time is taken as the arrival of the bytes it came with, less the
// samples that followed it in the same read: never earlier than it was heard,
// at most the recorder's latency later. Lengths are counted in samples, so
// they do not depend on when the bytes came in; a file's samples can be
// measured the same way.
//
// With RECORDING, it also keeps everything it read: the samples in
// RECORDING.raw and, in RECORDING.times, one line "END ARRIVED" per read: the
// number of samples read so far and when the last of them came in, in
// nanoseconds of the monotonic clock. clip_finder reads both.
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Loud means at least 1 % of full scale; an idle null sink gives exact zeros.
constexpr int Threshold = 328;
constexpr double SilenceToEnd = 0.25;

std::int64_t nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2 || argc > 3 || std::atoi(argv[1]) <= 0) {
        std::fprintf(stderr, "usage: %s RATE [RECORDING]\n", argv[0]);
        return 2;
    }
    std::FILE *samplesOut = nullptr;
    std::FILE *timesOut = nullptr;
    if (argc == 3) {
        samplesOut = std::fopen((std::string(argv[2]) + ".raw").c_str(), "wb");
        timesOut = std::fopen((std::string(argv[2]) + ".times").c_str(), "w");
        if (!samplesOut || !timesOut) {
            std::fprintf(stderr, "%s: cannot write %s.raw or .times\n", argv[0], argv[2]);
            return 1;
        }
    }
    const double rate = std::atoi(argv[1]);
    const auto silenceSamples = std::int64_t(SilenceToEnd * rate);

    // Small reads keep the arrival times close to the samples' own.
    unsigned char buffer[512];
    int pending = -1; // a low byte waiting for its high byte
    std::int64_t sampleIndex = 0;
    bool recording = false;
    bool inSound = false;
    std::int64_t onsetNs = 0;
    std::int64_t onsetIndex = 0;
    std::int64_t lastLoudIndex = 0;
    const auto report = [&] {
        const auto lengthUs = std::int64_t((lastLoudIndex - onsetIndex) * 1e6 / rate);
        std::printf("sound %lld %lld\n", static_cast<long long>(onsetNs), static_cast<long long>(lengthUs));
        std::fflush(stdout);
        inSound = false;
    };
    for (;;) {
        const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0)
            break;
        const std::int64_t arrivedNs = nowNs();
        if (!recording) {
            std::printf("recording\n");
            std::fflush(stdout);
            recording = true;
        }
        const std::int64_t firstIndex = sampleIndex;
        const std::int64_t samplesIn = (got + (pending >= 0 ? 1 : 0)) / 2;
        for (ssize_t i = 0; i < got; ++i) {
            if (pending < 0) {
                pending = buffer[i];
                continue;
            }
            const auto sample = std::int16_t(std::uint16_t(pending | (buffer[i] << 8)));
            pending = -1;
            if (sample >= Threshold || sample <= -Threshold) {
                if (!inSound) {
                    inSound = true;
                    onsetIndex = sampleIndex;
                    onsetNs = arrivedNs - std::int64_t((firstIndex + samplesIn - 1 - sampleIndex) * 1e9 / rate);
                    std::printf("onset %lld\n", static_cast<long long>(onsetNs));
                    std::fflush(stdout);
                }
                lastLoudIndex = sampleIndex;
            } else if (inSound && sampleIndex - lastLoudIndex >= silenceSamples) {
                report();
            }
            ++sampleIndex;
        }
        if (samplesOut) {
            // Written as they come, so a recording cut short by a kill is
            // still whole up to there.
            std::fwrite(buffer, 1, std::size_t(got), samplesOut);
            std::fflush(samplesOut);
            std::fprintf(timesOut, "%lld %lld\n", static_cast<long long>(sampleIndex),
                         static_cast<long long>(arrivedNs));
            std::fflush(timesOut);
        }
    }
    if (inSound)
        report();
    if (samplesOut) {
        std::fclose(samplesOut);
        std::fclose(timesOut);
    }
    return 0;
}
