#pragma once

#include <QColor>
#include <QString>

namespace stats {

enum StatsDisplay : qint16 { Hidden = 1, ShowPercentage = 2, ShowFraction = 3 };

struct StatsCaption
{
    QString text;
    QColor color;
};

// What the statistics label shows for a character answered right and wrong so
// many times: a percentage or a fraction, coloured by how well it is known.
StatsCaption statsCaption(qint16 right, qint16 wrong, qint16 display);

} // namespace stats
