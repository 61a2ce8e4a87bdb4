// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "record/history_rules.h"

#include <QColor>
#include <QString>

namespace stats {

enum StatsDisplay : qint16 { Hidden = 1, ShowPercentage = 2, ShowFraction = 3 };

using learn::RecordBand;
using learn::recordBand;

struct StatsCaption
{
    QString text;
    QColor color;
};

// What the statistics label shows for a character answered right and wrong so
// many times: a percentage or a fraction, coloured by how well it is known.
StatsCaption statsCaption(qint16 right, qint16 wrong, qint16 display);

} // namespace stats
