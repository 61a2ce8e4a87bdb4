// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/random.h"

#include <QTime>
#include <cstring>

Randomizer::Randomizer(std::optional<quint64> fixedSeed)
    : m_fixedSeed(fixedSeed)
{
    seed(fixedSeed.value_or(0));
}

void Randomizer::seedFromTimeOfDay()
{
    if (m_fixedSeed) {
        seed(*m_fixedSeed);
        return;
    }
    // Seconds since midnight, fraction included; its bit pattern is the seed.
    const double seconds = QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
    quint64 bits = 0;
    std::memcpy(&bits, &seconds, sizeof bits);
    seed(bits);
}

void Randomizer::seed(quint64 value)
{
    m_engine.seed(value);
    m_draws = 0;
}

double Randomizer::next()
{
    ++m_draws;
    // 53 random bits give every double in [0, 1) on an even grid; 1.0 never comes.
    return double(m_engine() >> 11) * 0x1.0p-53;
}
