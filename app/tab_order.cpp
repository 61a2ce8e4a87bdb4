// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/tab_order.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace keyboard {

QList<int> tabOrder(QList<TilePlace> tiles)
{
    const auto key = [](const TilePlace &tile) {
        const double centreX = double(tile.left) + double(tile.width) / 2;
        const double centreY = double(tile.top) + double(tile.height) / 2;
        // The key orders tiles by row band (centre y divided by RowTwips, floored), then by centre
        // x, then by index. A tile sitting slightly out of line still shares its row, and equal
        // centres fall back to index.
        return std::make_tuple(std::floor(centreY / double(RowTwips)), centreX, tile.index);
    };
    std::sort(tiles.begin(), tiles.end(), [&key](const TilePlace &a, const TilePlace &b) { return key(a) < key(b); });
    QList<int> order;
    order.reserve(tiles.size());
    for (const TilePlace &tile : tiles)
        order << tile.index;
    return order;
}

int stepThrough(const QList<int> &order, int current, bool forward)
{
    if (order.isEmpty())
        return 0;
    const qsizetype at = order.indexOf(current);
    if (at < 0)
        return forward ? order.first() : order.last();
    const qsizetype n = order.size();
    // Backward adds n-1 rather than subtracting 1, so the sum never goes negative. For example,
    // with n=3 and at=0, (0+2)%3 gives 2, the last tile.
    return order.at((at + (forward ? 1 : n - 1)) % n);
}

} // namespace keyboard
