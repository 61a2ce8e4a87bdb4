// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

namespace keyboard {

// Where a tile lies on the board, in twips.
struct TilePlace
{
    int index;
    float left;
    float top;
    float width;
    float height;
};

// The height of one row of the board when tiles are read in order: the
// tallest tile picture, so tiles side by side mostly share a row.
inline constexpr float RowTwips = 1650;

// The tiles in reading order. The board is cut into rows RowTwips high from
// the top of the window, and a tile belongs to the row that holds its centre.
// Rows go top to bottom; within a row tiles go left to right by their centre,
// and tiles with the same centre by index. A tile's place in the order thus
// depends only on its own position, never on which other tiles are shown.
QList<int> tabOrder(QList<TilePlace> tiles);

// The tile after (forward) or before the current one in the order, wrapping
// round at the ends. When the current tile is not in the order, the first
// (forward) or the last; 0 when the order is empty.
int stepThrough(const QList<int> &order, int current, bool forward);

} // namespace keyboard
