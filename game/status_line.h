// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QFont>
#include <QString>

namespace game {

// The live status line for the tiles still to answer and those on the board.
QString statusLine(int itemsLeft, int onScreen);
// What a study game brings, told while it is played.
QString studyLine(int due, int fresh);
// What to do in a listening game.
QString listenLine();

inline QString liveStatsCaption(bool on)
{
    return on ? QCoreApplication::translate("Game", "Live Stats ON")
              : QCoreApplication::translate("Game", "Live Stats OFF");
}

// The font's point size, or the largest smaller one in steps of a quarter
// point, at which `line` printed from the left edge ends within `width`
// logical pixels.
double fittingPointSize(const QString &line, const QFont &font, int width);

} // namespace game
