// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen_reader.h"

#include "common.h"
#include "board/board_layout.h"
#include "kana/kana_sets.h"

#include <QDir>
#include <QRegion>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace e2e {

namespace {

// A tile at rest is drawn at its picture's own size: the same pixels.
// A tile at rest is drawn at its picture's own size: the same pixels, as far
// as the window shows them.
bool matches(const QImage &screen, QPoint origin, const QImage &picture)
{
    // Clipping to the screen means pixels past the window's edge are not compared, so a picture
    // partly outside the window matches on what is visible. A picture wholly outside leaves an
    // empty rectangle, and the loops then never run and report a match.
    const QRect seen = QRect(origin, picture.size()).intersected(screen.rect());
    for (int y = seen.top(); y <= seen.bottom(); ++y) {
        for (int x = seen.left(); x <= seen.right(); ++x) {
            // The picture's coordinates are the screen's, less the origin: screen pixel (origin.x
            // + 3, origin.y + 5) is compared with picture pixel (3, 5).
            if (rgb(screen, x, y) != rgb(picture, x - origin.x(), y - origin.y()))
                return false;
        }
    }
    return true;
}

} // namespace

// Only the three exact frame colours have names; any other value, even a near one, gives "?".
const char *colourName(QRgb colour)
{
    switch (colour) {
    case FrameBlue:
        return "blue";
    case FrameGreen:
        return "green";
    case FrameRed:
        return "red";
    default:
        return "?";
    }
}

Pictures::Pictures(const QString &folder)
{
    for (int index = 1; index <= kana::KataCount; ++index) {
        // The index is padded with zeros to three digits, so index 7 reads kata-007.gif.
        const QString path = QDir(folder).filePath(QStringLiteral("kata-%1.gif").arg(index, 3, 10, QLatin1Char('0')));
        QImage picture(path);
        if (picture.isNull())
            throw Failure("cannot read " + path.toStdString());
        // Converting to RGB32 makes rgb() read the picture in the same format as the grabbed
        // screen, so equal colours compare equal.
        picture = picture.convertToFormat(QImage::Format_RGB32);
        // Pictures are grouped by width and height, in ascending index order, so a lookup by size
        // compares only same-sized candidates.
        m_bySize[{picture.width(), picture.height()}].push_back({index, picture});
    }
    // The map's keys are unique and sorted, so m_sizes lists each distinct size once, ordered by
    // width and then height.
    for (const auto &entry : m_bySize)
        m_sizes.emplace_back(entry.first.first, entry.first.second);
}

// Returns the lowest matching index within the group of rect's exact size. Indices start at 1, so
// 0 can only mean no size group or no match.
int Pictures::identify(const QImage &screen, const QRect &rect) const
{
    const auto found = m_bySize.find({rect.width(), rect.height()});
    if (found == m_bySize.end())
        return 0;
    for (const auto &[index, picture] : found->second) {
        if (matches(screen, rect.topLeft(), picture))
            return index;
    }
    return 0;
}

int Pictures::identifyCut(const QImage &screen, QPoint topRight) const
{
    int found = 0;
    for (const auto &[size, pictures] : m_bySize) {
        // The rectangle is anchored at its top right corner: with topRight.x = 100 and a width of
        // 40, it covers columns 61 to 100.
        const QRect rect(topRight.x() - size.first + 1, topRight.y(), size.first, size.second);
        // Enough of the glyph to tell it from the others.
        const QRect seen = rect.intersected(screen.rect());
        // At least half the rectangle must be on screen. For a 40x40 picture (1600 pixels), 20
        // visible columns give 800 and are kept; 19 columns give 760 and are skipped.
        if (2 * seen.width() * seen.height() < rect.width() * rect.height())
            continue;
        for (const auto &[index, picture] : pictures) {
            if (!matches(screen, rect.topLeft(), picture))
                continue;
            // A second match, of any size, makes the answer ambiguous, so 0 is returned at once.
            if (found != 0)
                return 0;
            found = index;
        }
    }
    return found;
}

bool Pictures::shows(const QImage &screen, const Tile &tile) const
{
    // at() throws std::out_of_range if the tile's size is not a picture size. Tiles from
    // wholeTiles always have one.
    for (const auto &entry : m_bySize.at({tile.rect.width(), tile.rect.height()})) {
        if (entry.first == tile.index)
            return matches(screen, tile.rect.topLeft(), entry.second);
    }
    return false;
}

QSize Pictures::largest() const
{
    QSize largest;
    // The maximum is taken per side, so the width and height may come from different pictures. The
    // default QSize is invalid, and expandedTo replaces it with the first size.
    for (const QSize &size : m_sizes)
        largest = largest.expandedTo(size);
    return largest;
}

// Every picture has a white border; a tile that overlaps another still shows
// at least one corner against something that is not white, so the search
// tries each picture size at each such corner.
std::vector<Tile> wholeTiles(const QImage &client, const Pictures &pictures)
{
    const int width = client.width();
    const int height = client.height();
    const auto at = [width](int x, int y) { return size_t(y) * size_t(width) + size_t(x); };
    std::vector<char> white(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            white[at(x, y)] = rgb(client, x, y) == White;
    }
    // Positions outside the window count as not white, so the window's edge acts as an open side.
    const auto isWhite = [&](int x, int y) { return x >= 0 && y >= 0 && x < width && y < height && white[at(x, y)]; };
    // Lengths of the white runs that start at each pixel, rightwards and downwards.
    std::vector<int> right(white.size()), down(white.size());
    // Scanning from the bottom right means each pixel's neighbour run is already known. For white
    // pixels at x = 5, 6 and 7 before a non-white one, right holds 3, 2 and 1.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = width - 1; x >= 0; --x) {
            if (!white[at(x, y)])
                continue;
            right[at(x, y)] = 1 + (x + 1 < width ? right[at(x + 1, y)] : 0);
            down[at(x, y)] = 1 + (y + 1 < height ? down[at(x, y + 1)] : 0);
        }
    }
    // The four border lines are checked in constant time from run lengths: both rows from their
    // left ends and both columns from their top ends. The rectangle must lie wholly inside the
    // window.
    const auto borderIsWhite = [&](const QRect &r) {
        return r.left() >= 0 && r.top() >= 0 && r.right() < width && r.bottom() < height &&
               right[at(r.left(), r.top())] >= r.width() && right[at(r.left(), r.bottom())] >= r.width() &&
               down[at(r.left(), r.top())] >= r.height() && down[at(r.right(), r.top())] >= r.height();
    };

    std::vector<Tile> tiles;
    // One rectangle can be reached from several of its corners, so repeats are dropped first. The
    // cheap border test then runs before the full pixel comparison.
    const auto consider = [&](const QRect &rect) {
        for (const Tile &tile : tiles) {
            if (tile.rect == rect)
                return;
        }
        if (!borderIsWhite(rect))
            return;
        if (const int index = pictures.identify(client, rect))
            tiles.push_back({index, rect});
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!white[at(x, y)])
                continue;
            // A pixel is a possible corner only when a non-white neighbour lies on its left or
            // right and also above or below it.
            const bool openLeft = !isWhite(x - 1, y), openRight = !isWhite(x + 1, y);
            const bool openUp = !isWhite(x, y - 1), openDown = !isWhite(x, y + 1);
            if (!((openLeft || openRight) && (openUp || openDown)))
                continue;
            // Each open pair of sides places the rectangle so this pixel is that corner. Open
            // right and down at (100, 100) with a 40x50 size gives a rectangle starting at (61,
            // 51).
            for (const QSize &size : pictures.sizes()) {
                const int w = size.width(), h = size.height();
                if (openLeft && openUp)
                    consider(QRect(x, y, w, h));
                if (openRight && openUp)
                    consider(QRect(x - w + 1, y, w, h));
                if (openLeft && openDown)
                    consider(QRect(x, y - h + 1, w, h));
                if (openRight && openDown)
                    consider(QRect(x - w + 1, y - h + 1, w, h));
            }
        }
    }
    return tiles;
}

QPoint inkNearMiddle(const QImage &client, const QRect &tile)
{
    const QPoint middle = tile.center();
    QPoint best = middle;
    int bestDistance = -1;
    // The outer ring is skipped so the 3x3 neighbourhood stays inside the tile. A pixel is solid
    // when all nine gray values are below 64. The nearest solid pixel wins by squared distance,
    // and on a tie the first in row order stays. With no solid pixel, the centre is returned.
    for (int y = tile.top() + 1; y < tile.bottom(); ++y) {
        for (int x = tile.left() + 1; x < tile.right(); ++x) {
            bool solid = true;
            for (int dy = -1; dy <= 1 && solid; ++dy) {
                for (int dx = -1; dx <= 1 && solid; ++dx)
                    solid = qGray(rgb(client, x + dx, y + dy)) < 64;
            }
            const int distance = (x - middle.x()) * (x - middle.x()) + (y - middle.y()) * (y - middle.y());
            if (solid && (bestDistance < 0 || distance < bestDistance)) {
                best = QPoint(x, y);
                bestDistance = distance;
            }
        }
    }
    return best;
}

Counts frameSides(const QImage &client, const QRect &tile, QRgb expected)
{
    const QRect outer = tile.adjusted(-FrameWidth, -FrameWidth, FrameWidth, FrameWidth);
    // The left and right strips stop short of the bottom strip, and the right one starts just past
    // the tile. The top strip spans the full outer width, so it overlaps the side strips at both
    // corners.
    const std::array<QRect, 3> sides = {QRect(outer.left(), outer.top(), FrameWidth, outer.height() - FrameWidth),
                                        QRect(outer.left(), outer.top(), outer.width(), FrameWidth),
                                        QRect(tile.right() + 1, outer.top(), FrameWidth, outer.height() - FrameWidth)};
    Counts counts;
    QRegion seenOnce;
    // The region merges the clipped strips, so corner pixels shared by two sides are counted once.
    for (const QRect &side : sides)
        seenOnce += side.intersected(client.rect());
    for (const QRect &part : seenOnce) {
        // Stay one pixel clear of the edges, where rounding to pixels may differ.
        for (int y = part.top(); y <= part.bottom(); ++y) {
            for (int x = part.left(); x <= part.right(); ++x) {
                const bool edge = x == outer.left() || x == outer.right() || y == outer.top() || x == tile.left() - 1 ||
                                  x == tile.right() + 1 || y == tile.top() - 1;
                if (edge)
                    continue;
                const QRgb c = rgb(client, x, y);
                // The colour tallies are independent: a pixel of the expected frame colour adds to
                // both matching and its own colour's count.
                ++counts.total;
                counts.matching += c == expected;
                counts.red += c == FrameRed;
                counts.green += c == FrameGreen;
                counts.blue += c == FrameBlue;
            }
        }
    }
    return counts;
}

QRect listRect(const Tile &tile)
{
    // Beside the frame where the game's own rule puts it, which keeps it whole
    // on the board.
    const QRectF twips(tile.rect.x() * TwipsPerPixel, tile.rect.y() * TwipsPerPixel, tile.rect.width() * TwipsPerPixel,
                       tile.rect.height() * TwipsPerPixel);
    // The position goes through twips, so the game's own rule runs at its own scale. The result is
    // rounded back to pixels, while the size is the fixed list size in pixels.
    const QPointF at =
        board::choicesListPlace(twips, form::FrameTwips, QSizeF(form::ChoicesWidthTwips, form::ChoicesHeightTwips),
                                QSizeF(ClientWidth * TwipsPerPixel, ClientHeight * TwipsPerPixel));
    return QRect(int(std::lround(at.x() / TwipsPerPixel)), int(std::lround(at.y() / TwipsPerPixel)), ListWidth,
                 ListHeight);
}

int rowMiddle(const QRect &list, int row)
{
    // This is the middle of row `row` when the list's height is split into ListRows equal rows.
    // With ListHeight 100 and ListRows 5, row 0 gives top + 10 and row 4 gives top + 90. Integer
    // division rounds down.
    return list.top() + (2 * row + 1) * ListHeight / (2 * ListRows);
}

double share(const QImage &client, const QRect &area, QRgb colour)
{
    const QRect inside = area.intersected(client.rect());
    if (inside.isEmpty())
        return 0.0;
    int count = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += rgb(client, x, y) == colour;
    }
    // The denominator is the visible part of the area, not the whole area.
    return double(count) / double(inside.width() * inside.height());
}

QRgb commonest(const QImage &image)
{
    std::map<QRgb, int> counts;
    // Only every second row and column is sampled. Because the map is ordered and max_element
    // keeps the first maximum, a tie goes to the smallest colour value.
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2)
            ++counts[rgb(image, x, y)];
    }
    return std::max_element(counts.begin(), counts.end(),
                            [](const auto &a, const auto &b) { return a.second < b.second; })
        ->first;
}

bool isBackground(QRgb colour)
{
    return std::find(form::BackColors.begin(), form::BackColors.end(), colour) != form::BackColors.end();
}

int differingPixels(const QImage &a, const QImage &b, QRect *box)
{
    int count = 0;
    QRect bounds;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            // Pixels are read over a's size, so b must be at least as large.
            if (rgb(a, x, y) != rgb(b, x, y)) {
                ++count;
                // The first difference turns the null rectangle into that pixel, and each later
                // one widens it. With no differences, box receives a null rectangle.
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    if (box != nullptr)
        *box = bounds;
    return count;
}

int menuBarHeight(const QImage &window)
{
    const int x = window.width() - 1;
    const QRgb plain = rgb(window, x, window.height() - 1);
    int top = window.height() - 1;
    // Walks up the rightmost column while it keeps the bottom pixel's colour. The run's top row
    // index equals the number of rows above it: a plain run over rows 20 to 299 gives 20.
    while (top > 0 && rgb(window, x, top - 1) == plain)
        --top;
    return top;
}

std::vector<std::pair<int, int>> menuCaptions(const QImage &window, int menuHeight)
{
    // The bar's colour is taken from the window's top right pixel.
    const QRgb bar = rgb(window, window.width() - 1, 0);
    auto ink = [&](int x) {
        for (int y = 0; y < menuHeight; ++y) {
            const QRgb c = rgb(window, x, y);
            // A column holds ink when any pixel within the menu's height differs from the bar by
            // more than 40 in gray level.
            if (std::abs(qGray(c) - qGray(bar)) > 40)
                return true;
        }
        return false;
    };
    std::vector<std::pair<int, int>> spans;
    constexpr int WordGap = 9;
    // Starting above WordGap lets the first inked column open a new span.
    int gap = WordGap + 1;
    for (int x = 0; x < window.width(); ++x) {
        if (!ink(x)) {
            ++gap;
            continue;
        }
        // Eight blank columns between inked ones keep a single span, because 8 does not exceed 9.
        // Ten blank columns start a new span.
        if (gap > WordGap || spans.empty())
            spans.push_back({x, x});
        spans.back().second = x;
        gap = 0;
    }
    return spans;
}

} // namespace e2e
