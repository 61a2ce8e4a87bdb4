// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace drill {

struct OtherReadings
{
    QString first;
    QString second;
};

// The two wrong readings offered beside a tile whose reading is `reading`,
// drawn from `readings` (element 0 belongs to no tile) with values in [0, 1)
// from `next`. Both are drawn again, as a pair, while one of them sounds like
// the tile's own reading or the two are the same: a right-sounding reading
// must never be offered as wrong.
OtherReadings drawOtherReadings(const QStringList &readings, const QString &reading,
                                const std::function<double()> &next);

} // namespace drill
