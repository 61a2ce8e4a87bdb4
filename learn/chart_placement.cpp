// SPDX-License-Identifier: GPL-3.0-or-later
#include "learn/chart_placement.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace learn {

namespace {

// Keeps the two frames apart, so each one's edge stays visible.
constexpr int Gap = 8;

// The start of a span of the given length that begins at wanted if it can,
// moved just enough to end inside [low, high]; low wins where it cannot fit.
int slide(int wanted, int length, int low, int high)
{
    return std::max(low, std::min(wanted, high + 1 - length));
}

qint64 area(const QRect &rect)
{
    return rect.isEmpty() ? 0 : qint64(rect.width()) * rect.height();
}

} // namespace

QRect placeBeside(const QRect &game, QSize preferred, QSize readable, const QRect &available,
                  std::span<const QRect> keepClear)
{
    preferred = preferred.expandedTo(readable);
    readable = readable.boundedTo(available.size());
    const int roomRight = available.right() - game.right() - Gap;
    const int roomLeft = game.left() - available.left() - Gap;
    const int roomBelow = available.bottom() - game.bottom() - Gap;
    const int roomAbove = game.top() - available.top() - Gap;

    // Beside: the game's top row, the height the screen allows.
    const int sideHeight = std::min(preferred.height(), available.height());
    const int sideTop = slide(game.top(), sideHeight, available.top(), available.bottom());
    if (roomRight >= readable.width()) {
        const int width = std::min(preferred.width(), roomRight);
        return {game.right() + 1 + Gap, sideTop, width, sideHeight};
    }
    if (roomLeft >= readable.width()) {
        const int width = std::min(preferred.width(), roomLeft);
        return {game.left() - Gap - width, sideTop, width, sideHeight};
    }

    // Under or over: the game's left edge, the width the screen allows.
    const int stackWidth = std::min(preferred.width(), available.width());
    const int stackLeft = slide(game.left(), stackWidth, available.left(), available.right());
    if (roomBelow >= readable.height()) {
        const int height = std::min(preferred.height(), roomBelow);
        return {stackLeft, game.bottom() + 1 + Gap, stackWidth, height};
    }
    if (roomAbove >= readable.height()) {
        const int height = std::min(preferred.height(), roomAbove);
        return {stackLeft, game.top() - Gap - height, stackWidth, height};
    }

    // No room anywhere: readable, at the place that hides the least, tried
    // against the edges of the screen, of the game and of what to keep clear.
    std::vector<int> lefts = {game.right() + 1 + Gap, game.left() - Gap - readable.width(),
                              available.right() + 1 - readable.width(), available.left()};
    std::vector<int> tops = {game.top(), available.top(), available.bottom() + 1 - readable.height(),
                             game.bottom() + 1 + Gap, game.top() - Gap - readable.height()};
    for (const QRect &clear : keepClear) {
        lefts.insert(lefts.end(), {clear.right() + 1 + Gap, clear.left() - Gap - readable.width()});
        tops.insert(tops.end(), {clear.bottom() + 1 + Gap, clear.top() - Gap - readable.height()});
    }
    QRect best;
    std::pair<qint64, qint64> bestCost(-1, -1);
    for (const int wantedTop : tops) {
        for (const int wantedLeft : lefts) {
            const QRect place(slide(wantedLeft, readable.width(), available.left(), available.right()),
                              slide(wantedTop, readable.height(), available.top(), available.bottom()),
                              readable.width(), readable.height());
            std::pair<qint64, qint64> cost(0, area(place & game));
            for (const QRect &clear : keepClear)
                cost.first += area(place & clear);
            if (bestCost.first < 0 || cost < bestCost) {
                best = place;
                bestCost = cost;
            }
        }
    }
    return best;
}

} // namespace learn
