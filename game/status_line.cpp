// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/status_line.h"

#include "controls/number_text.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace game {

QString statusLine(int itemsLeft, int onScreen)
{
    if (itemsLeft <= 0)
        return QCoreApplication::translate("Game", " All clear !  Game complete !");
    return QCoreApplication::translate("Game", " Items left : %1   [ On screen : %2 ]")
        .arg(NumberText(itemsLeft), NumberText(onScreen));
}

QString studyLine(int due, int fresh)
{
    return QCoreApplication::translate("Game", " Study :  due %1   new %2").arg(NumberText(due), NumberText(fresh));
}

QString listenLine()
{
    return QCoreApplication::translate("Game", " Pick the kana you hear.   R : hear it again");
}

namespace {

// Where the ink of the line ends: a glyph may reach past its advance.
double lineEnd(const QString &line, const QFont &font)
{
    const QFontMetricsF metrics(font);
    return std::max(metrics.horizontalAdvance(line), metrics.boundingRect(line).right());
}

} // namespace

double fittingPointSize(const QString &line, const QFont &font, int width)
{
    QFont sized = font;
    double points = font.pointSizeF();
    const double end = lineEnd(line, font);
    if (end <= width)
        return points;
    // Text width grows about in proportion to the size; the steps down settle
    // the rounding of glyph metrics.
    points = std::max(1.0, std::floor(points * width / end * 4) / 4);
    for (;;) {
        sized.setPointSizeF(points);
        if (points <= 1 || lineEnd(line, sized) <= width)
            return points;
        points -= 0.25;
    }
}

} // namespace game
