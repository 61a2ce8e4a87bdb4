// SPDX-License-Identifier: GPL-3.0-or-later
#include "learn/chart_placement.h"

#include <algorithm>

namespace learn {

namespace {

// Keeps the two frames apart, so each one's edge stays visible.
constexpr int Gap = 8;

} // namespace

QPoint placeBeside(const QRect &game, QSize size, const QRect &available)
{
    const int roomRight = available.right() - game.right() - Gap;
    const int roomLeft = game.left() - available.left() - Gap;
    int x;
    if (size.width() <= roomRight)
        x = game.right() + 1 + Gap;
    else if (size.width() <= roomLeft)
        x = game.left() - Gap - size.width();
    else if (roomRight >= roomLeft)
        x = available.right() + 1 - size.width();
    else
        x = available.left();
    const int y = std::min(game.top(), available.bottom() + 1 - size.height());
    return {std::max(x, available.left()), std::max(y, available.top())};
}

} // namespace learn
