// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <span>

// Where things go on the board so that the player always sees them whole. All
// figures are twips, with the client area's top-left corner at (0, 0).
namespace board {

// The start of a span of `size` moved the least that puts it inside
// [0, extent]; a span longer than the extent starts at 0.
double keepSpanInside(double start, double size, double extent);

// The centre of a tile of `size` moved the least that keeps the whole tile
// inside the client area.
QPointF keepTileInside(QPointF centre, QSizeF size, QSizeF client);

// The centre of a dropped tile from the drop's two random values: drawn over
// 90 % of the window's outer width and 80 % of its outer height (title and
// menu bar included), then kept inside the client area as above.
QPointF dropCentre(double r1, double r2, QSizeF outer, QSizeF tile, QSizeF client);

// The centre nearest `wanted` at which a tile of `size`, kept `gap` away from
// every rectangle in `taken`, lies whole in the client area; where no place is
// free, the one that covers the least of them. Places are tried on a grid
// through `wanted`, so the same board always gives the same place.
QPointF freeDropCentre(QPointF wanted, QSizeF size, QSizeF client, std::span<const QRectF> taken, double gap);

// The top-left corner of the list of readings beside the frame that reaches
// `frame` beyond each side of the tile: flush right of the frame where it
// fits, flush left of it where it would cross the right edge, its top level
// with the frame's top, then moved the least that keeps it whole in the
// client area.
QPointF choicesListPlace(const QRectF &tile, double frame, QSizeF list, QSizeF client);

// The top-left corner of a label told beside a tile's frame: left of it,
// else right of it, else above, else below, the first place that lies whole
// in the client area and clear of `list`; else below, kept inside.
QPointF besideFramePlace(const QRectF &frame, QSizeF label, const QRectF &list, QSizeF client);

// The top-left corner of the statistics label: under the tile at its left
// edge, above the tile where it would cross the bottom, then moved the least
// that keeps it whole in the client area.
QPointF statsLabelPlace(const QRectF &tile, QSizeF label, QSizeF client);

} // namespace board
