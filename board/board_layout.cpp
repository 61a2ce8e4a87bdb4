// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/board_layout.h"

#include <algorithm>

namespace board {

double keepSpanInside(double start, double size, double extent)
{
    return std::max(0.0, std::min(start, extent - size));
}

namespace {

// A centre already inside is returned as it is, to the last bit.
double keepCentreInside(double centre, double size, double extent)
{
    if (size >= extent)
        return size / 2;
    return std::clamp(centre, size / 2, extent - size / 2);
}

} // namespace

QPointF keepTileInside(QPointF centre, QSizeF size, QSizeF client)
{
    return {keepCentreInside(centre.x(), size.width(), client.width()),
            keepCentreInside(centre.y(), size.height(), client.height())};
}

QPointF dropCentre(double r1, double r2, QSizeF outer, QSizeF tile, QSizeF client)
{
    const double x = r1 * outer.width() * (90.0 / 100.0);
    const double y = r2 * outer.height() * (80.0 / 100.0);
    return keepTileInside({x, y}, tile, client);
}

QPointF choicesListPlace(const QRectF &tile, double frame, QSizeF list, QSizeF client)
{
    double left = tile.left() + tile.width() + frame;
    if (left + list.width() > client.width())
        left = tile.left() - frame - list.width();
    return {keepSpanInside(left, list.width(), client.width()),
            keepSpanInside(tile.top() - frame, list.height(), client.height())};
}

QPointF statsLabelPlace(const QRectF &tile, QSizeF label, QSizeF client)
{
    double top = tile.bottom();
    if (top + label.height() > client.height())
        top = tile.top() - label.height();
    return {keepSpanInside(tile.left(), label.width(), client.width()),
            keepSpanInside(top, label.height(), client.height())};
}

} // namespace board
