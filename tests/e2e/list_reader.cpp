// SPDX-License-Identifier: GPL-3.0-or-later
#include "list_reader.h"

#include "screen_reader.h"

#include <QFont>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace e2e {

namespace {

// Letters are white on the list's dark colour, whichever of the three it is.
bool bright(QRgb colour)
{
    // A pixel is ink when its grey level, on Qt's 0 to 255 scale, is above 160: white at 255
    // counts, the list's dark colours do not.
    return qGray(colour) > 160;
}

// Inside the list's border, which is drawn in the list's colours too.
constexpr int Border = 3;

} // namespace

// Grows a box round every ink pixel in the area, then copies that box, row by row, into a bitmap
// of its own size. An area with no ink gives an empty Ink, and found then receives an empty
// rectangle.
Ink Ink::of(const QImage &image, const QRect &area, QRect *found)
{
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (bright(rgb(image, x, y)))
                box |= QRect(x, y, 1, 1);
        }
    }
    if (found != nullptr)
        *found = box;
    Ink ink;
    if (box.isEmpty())
        return ink;
    ink.width = box.width();
    ink.height = box.height();
    // Row-major: pixel (x, y) of the box is at y * width + x.
    ink.on.resize(size_t(ink.width) * size_t(ink.height));
    for (int y = 0; y < ink.height; ++y) {
        for (int x = 0; x < ink.width; ++x)
            ink.on[size_t(y) * size_t(ink.width) + size_t(x)] = bright(rgb(image, box.x() + x, box.y() + y));
    }
    return ink;
}

// Keeps the first columns (at most the whole width) and trims the rows above and below that hold
// no ink there, so the part can be shorter than the whole. No ink in those columns gives an empty
// Ink.
Ink Ink::leftPart(int columns) const
{
    Ink part;
    part.width = std::min(columns, width);
    int top = height, bottom = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < part.width; ++x) {
            if (on[size_t(y) * size_t(width) + size_t(x)]) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (bottom < 0)
        return Ink();
    part.height = bottom - top + 1;
    part.on.resize(size_t(part.width) * size_t(part.height));
    for (int y = 0; y < part.height; ++y) {
        for (int x = 0; x < part.width; ++x)
            part.on[size_t(y) * size_t(part.width) + size_t(x)] = on[size_t(y + top) * size_t(width) + size_t(x)];
    }
    return part;
}

double mismatch(const Ink &a, const Ink &b)
{
    // Sizes more than 2 pixels apart in either direction, or an empty side, count as no match at
    // all.
    if (a.empty() || b.empty() || std::abs(a.width - b.width) > 2 || std::abs(a.height - b.height) > 2)
        return 1.0;
    // Both bitmaps are laid from their top-left corner over the larger size; a pixel outside the
    // smaller one counts as off.
    const int width = std::max(a.width, b.width), height = std::max(a.height, b.height);
    const auto at = [](const Ink &ink, int x, int y) {
        return x < ink.width && y < ink.height && ink.on[size_t(y) * size_t(ink.width) + size_t(x)];
    };
    int either = 0, differ = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool inA = at(a, x, y), inB = at(b, x, y);
            either += inA || inB;
            differ += inA != inB;
        }
    }
    // The share of lit pixels that differ: 100 lit in either and 8 differing gives 0.08.
    return either == 0 ? 1.0 : double(differ) / double(either);
}

// Each reading is drawn once and cached. The canvas is three list widths wide so a long word is
// not clipped, and it is then cropped to its ink.
const Ink &ListReader::drawn(const QString &reading) const
{
    const auto known = m_drawn.find(reading);
    if (known != m_drawn.end())
        return known->second;
    // The font the game asks for; whatever the system gives for it, it gives
    // the player too.
    QFont font(QStringLiteral("Tahoma"));
    font.setBold(true);
    font.setPointSizeF(48);
    QImage canvas(ListWidth * 3, ListHeight, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    QPainter painter(&canvas);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(canvas.rect(), Qt::AlignCenter, reading);
    painter.end();
    return m_drawn[reading] = Ink::of(canvas, canvas.rect());
}

// Compares each of the ListRows equal rows inside the border with every reading, keeping the best
// score for the wanted reading and for any other. Rows not compared score 1.0 in scores. Returns
// -1 when no row, or more than one row, shows the reading.
int ListReader::rowShowing(const QImage &client, const QRect &list, const QString &reading,
                           std::vector<double> *scores) const
{
    const QRect inside = list.adjusted(Border, Border, -Border, -Border);
    const int rowHeight = inside.height() / ListRows;
    int found = -1;
    for (int row = 0; row < ListRows; ++row) {
        const QRect rowRect(inside.left(), inside.top() + row * rowHeight, inside.width(), rowHeight);
        const QRect seen = rowRect.intersected(client.rect());
        double wantedScore = 1.0, otherScore = 1.0;
        // The row must be whole at its left, top and bottom; only its right side may run past the
        // window.
        if (seen.left() == rowRect.left() && seen.top() == rowRect.top() && seen.bottom() == rowRect.bottom()) {
            QRect box;
            const Ink shown = Ink::of(client, seen, &box);
            // Ink that runs into the window's edge goes on beyond it: the
            // part shown is compared when it is long enough to tell words apart.
            const bool cut = seen.right() < rowRect.right() && box.right() >= seen.right() - 1;
            for (const QString &candidate : m_readings) {
                const Ink &whole = drawn(candidate);
                double score = 1.0;
                if (!cut)
                    score = mismatch(shown, whole);
                else if (3 * shown.width >= 2 * whole.width)
                    score = mismatch(shown, whole.leftPart(shown.width));
                double &kept = candidate == reading ? wantedScore : otherScore;
                kept = std::min(kept, score);
            }
        }
        if (scores != nullptr)
            scores->push_back(wantedScore);
        // The wanted reading must match well and beat every other by more than 0.03: 0.10 against
        // 0.12 is not taken.
        if (wantedScore < 0.2 && otherScore > wantedScore + 0.03) {
            if (found >= 0)
                return -1;
            found = row;
        }
    }
    return found;
}

} // namespace e2e
