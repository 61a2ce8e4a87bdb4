// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace game {

// The live status line for the tiles still to answer and those on the board.
QString statusLine(int itemsLeft, int onScreen);

inline QString liveStatsCaption(bool on)
{
    return on ? QStringLiteral("Live Stats ON") : QStringLiteral("Live Stats OFF");
}

} // namespace game
