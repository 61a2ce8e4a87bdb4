// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/stats_caption.h"

#include "controls/number_text.h"

#include <cmath>

namespace stats {

StatsCaption statsCaption(qint16 right, qint16 wrong, qint16 display)
{
    static const QColor Red(255, 0, 0);
    static const QColor Yellow(255, 255, 0);
    static const QColor Green(0, 255, 0);

    // Two counts can sum past 16 bits.
    const int total = int(right) + int(wrong);
    if (total == 0) {
        if (display == ShowFraction)
            return {NumberText(right) + QStringLiteral("/0"), Red};
        return {QStringLiteral("0 %"), Red};
    }

    const double percent = 100.0 * right / total;
    const RecordBand band = recordBand(right, wrong);
    const QColor color = band == RecordBand::Yellow ? Yellow : band == RecordBand::Green ? Green : Red;

    if (display == ShowFraction)
        return {NumberText(right) + QLatin1Char('/') + trimmedNumberText(total), color};
    // One decimal, halves to even: the default rounding mode does that.
    const double rounded = std::nearbyint(percent * 10.0) / 10.0;
    return {NumberText(rounded) + QLatin1Char('%'), color};
}

} // namespace stats
