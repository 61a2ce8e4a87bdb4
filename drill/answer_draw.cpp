// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/answer_draw.h"

#include "kana/homophones.h"

#include <cmath>

namespace drill {

OtherReadings drawOtherReadings(const QStringList &readings, const QString &reading,
                                const std::function<double()> &next)
{
    const int last = int(readings.size()) - 1;
    // floor(last * next()) lies in 0..last-1 for a value in [0, 1), so adding 1 picks among
    // elements 1..last and never element 0. With 5 readings, last is 4, and a value of 0.99 gives
    // floor(3.96) + 1 = 4.
    const auto draw = [&] { return readings[qsizetype(std::floor(last * next())) + 1]; };
    OtherReadings others;
    do {
        others.first = draw();
        others.second = draw();
    } while (kana::soundAlike(others.first, reading) || kana::soundAlike(others.second, reading) ||
             others.second == others.first);
    return others;
}

} // namespace drill
