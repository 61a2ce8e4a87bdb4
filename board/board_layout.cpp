// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/board_layout.h"

#include <QLineF>
#include <algorithm>
#include <cmath>
#include <utility>

namespace board {

// Example: start 100, size 50, extent 120 gives min(100, 70) = 70, so the span ends flush at 120;
// size 200 gives -80, which max lifts to 0.
double keepSpanInside(double start, double size, double extent)
{
    return std::max(0.0, std::min(start, extent - size));
}

namespace {

// A centre already inside is returned as it is, to the last bit.
double keepCentreInside(double centre, double size, double extent)
{
    // A tile as long as the client area, or longer, has its near edge at 0; this also keeps
    // std::clamp's low bound at or under its high one.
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
    // Example: r1 = 0.5 over an outer width of 12000 twips draws x = 5400, before it is kept
    // inside.
    const double x = r1 * outer.width() * (90.0 / 100.0);
    const double y = r2 * outer.height() * (80.0 / 100.0);
    return keepTileInside({x, y}, tile, client);
}

QPointF freeDropCentre(QPointF wanted, QSizeF size, QSizeF client, std::span<const QRectF> taken, double gap)
{
    static constexpr double Step = 240; // a sixteenth of an inch
    // The grid below runs through the clamped point, so the same request always tries the same
    // places.
    wanted = keepTileInside(wanted, size, client);
    // How much of the others a tile at `centre` covers, counting `margin`
    // around it; a place is free when that is nothing with the gap.
    const auto covered = [&](QPointF centre, double margin) {
        const QRectF place(centre.x() - size.width() / 2 - margin, centre.y() - size.height() / 2 - margin,
                           size.width() + 2 * margin, size.height() + 2 * margin);
        double area = 0;
        for (const QRectF &other : taken) {
            const QRectF common = place.intersected(other);
            area += common.width() * common.height();
        }
        return area;
    };
    // A place clear of every rectangle by the full gap needs no search.
    if (covered(wanted, gap) == 0)
        return wanted;
    QPointF best = wanted;
    bool bestFree = false;
    // The wanted place is the one to beat: a grid point replaces it only if it is free or covers
    // less.
    double bestCovered = covered(wanted, 0);
    double bestDistance = 0;
    const auto steps = [](double from, double low, double high) {
        // Example: from 1000 with low 500 and high 3000 gives steps -3 to 9; rounding outward lets
        // the clamped end points reach both edges.
        return std::pair{int(std::floor((low - from) / Step)), int(std::ceil((high - from) / Step))};
    };
    const auto [firstX, lastX] = steps(wanted.x(), size.width() / 2, client.width() - size.width() / 2);
    const auto [firstY, lastY] = steps(wanted.y(), size.height() / 2, client.height() - size.height() / 2);
    for (int i = firstX; i <= lastX; ++i) {
        for (int j = firstY; j <= lastY; ++j) {
            const QPointF centre = keepTileInside({wanted.x() + i * Step, wanted.y() + j * Step}, size, client);
            const bool free = covered(centre, gap) == 0;
            const double area = free ? 0 : covered(centre, 0);
            const double distance = QLineF(centre, wanted).length();
            // Free beats covered, then less covered area beats more, then nearer beats farther; on
            // a full tie the first found stays, so scan order settles it.
            const bool better = free != bestFree      ? free
                                : area != bestCovered ? area < bestCovered
                                                      : distance < bestDistance;
            if (better) {
                best = centre;
                bestFree = free;
                bestCovered = area;
                bestDistance = distance;
            }
        }
    }
    return best;
}

QPointF choicesListPlace(const QRectF &tile, double frame, QSizeF list, QSizeF client)
{
    // The list goes flush right of the frame first.
    double left = tile.left() + tile.width() + frame;
    if (left + list.width() > client.width())
        left = tile.left() - frame - list.width();
    return {keepSpanInside(left, list.width(), client.width()),
            keepSpanInside(tile.top() - frame, list.height(), client.height())};
}

QPointF besideFramePlace(const QRectF &frame, QSizeF label, const QRectF &list, QSizeF client)
{
    // The side places are centred on the frame's height.
    const double middle = frame.center().y() - label.height() / 2;
    const QPointF places[] = {{frame.left() - label.width(), middle},
                              {frame.right(), middle},
                              {frame.left(), frame.top() - label.height()},
                              {frame.left(), frame.bottom()}};
    const QRectF board(QPointF(0, 0), client);
    for (const QPointF &place : places) {
        const QRectF rect(place, label);
        // A place counts only if the label lies wholly on the board and does not touch the list.
        if (board.contains(rect) && !rect.intersects(list))
            return place;
    }
    // When no place fits, the label goes below the frame, moved the least that keeps it inside,
    // even over the list.
    return {keepSpanInside(frame.left(), label.width(), client.width()),
            keepSpanInside(frame.bottom(), label.height(), client.height())};
}

QPointF statsLabelPlace(const QRectF &tile, QSizeF label, QSizeF client)
{
    double top = tile.bottom();
    // Above the tile when below it would cross the bottom edge; the clamp then covers a label
    // taller than the room above.
    if (top + label.height() > client.height())
        top = tile.top() - label.height();
    return {keepSpanInside(tile.left(), label.width(), client.width()),
            keepSpanInside(top, label.height(), client.height())};
}

} // namespace board
