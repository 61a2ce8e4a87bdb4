// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>
#include <optional>
#include <random>

// The program's one random generator. Every draw is uniform in [0, 1) and all
// draws continue one sequence, so the order of draws matters. Tests pin the
// seed to reproduce a game; the program seeds once from the time of day.
class Randomizer
{
public:
    explicit Randomizer(std::optional<quint64> fixedSeed = std::nullopt);

    // Seeds from the seconds since midnight, unless a fixed seed was given.
    void seedFromTimeOfDay();
    void seed(quint64 value);
    double next();
    quint64 draws() const { return m_draws; }

private:
    std::mt19937_64 m_engine;
    std::optional<quint64> m_fixedSeed;
    quint64 m_draws = 0;
};
