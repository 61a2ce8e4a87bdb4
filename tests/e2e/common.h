// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <thread>

// What every part of the end-to-end player shares: its clock, its log and the
// way it gives up.
namespace e2e {

using Clock = std::chrono::steady_clock;

// The game did not behave, or the player could not go on.
struct Failure : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

inline const Clock::time_point programStart = Clock::now();

inline double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

inline void pause(double seconds)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

inline std::string formatted(const char *pattern, auto... values)
{
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, pattern, values...);
    return buffer;
}

// One line of the log, stamped with the seconds since the player started.
inline void say(const std::string &text)
{
    std::printf("[%7.3f] %s\n", secondsSince(programStart), text.c_str());
    std::fflush(stdout);
}

} // namespace e2e
