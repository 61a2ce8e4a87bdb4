// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/form_constants.h"
#include "controls/painted_control.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <map>
#include <utility>
#include <vector>

// Reading the game from pictures of its window, in logical pixels and RGB.
namespace e2e {

// Where the game draws things, from the program's own figures.
inline constexpr int ClientWidth = form::ClientSize.width();
inline constexpr int ClientHeight = form::ClientSize.height();
inline constexpr int FrameWidth = int(form::FrameTwips / TwipsPerPixel);
inline constexpr int ListWidth = int(form::ChoicesWidthTwips / TwipsPerPixel);
inline constexpr int ListHeight = int(form::ChoicesHeightTwips / TwipsPerPixel);
inline constexpr int ListRows = form::ChoicesRows;

// The frame's colours are what an answer is judged by, so the test states
// them itself instead of taking them from the program.
inline constexpr QRgb White = 0xffffffu;
inline constexpr QRgb FrameBlue = 0x000080u;
inline constexpr QRgb FrameGreen = 0x008000u;
inline constexpr QRgb FrameRed = 0x800000u;

const char *colourName(QRgb colour);

inline QRgb rgb(const QImage &image, int x, int y)
{
    return image.pixel(x, y) & 0xffffffu;
}

struct Tile
{
    int index = 0;
    QRect rect; // client coordinates
};

// The katakana pictures, to tell which tile shows where.
class Pictures
{
public:
    // Reads kata-001.gif and on from `folder`; throws Failure on a missing one.
    explicit Pictures(const QString &folder);

    // The tile whose picture shows exactly at `rect` of the screen, or 0.
    int identify(const QImage &screen, const QRect &rect) const;
    // The one tile whose picture, with its top right corner at `topRight`,
    // shows exactly where the screen shows it, the rest cut off by the
    // window's edges; 0 when none or several do.
    int identifyCut(const QImage &screen, QPoint topRight) const;
    // Whether the tile's picture still shows, whole, where it was found.
    bool shows(const QImage &screen, const Tile &tile) const;
    const std::vector<QSize> &sizes() const { return m_sizes; }
    // The widest and the tallest picture's sides.
    QSize largest() const;

private:
    std::map<std::pair<int, int>, std::vector<std::pair<int, QImage>>> m_bySize;
    std::vector<QSize> m_sizes;
};

// Whole tiles on the screen: rectangles whose pixels are exactly a katakana
// picture, so nothing lies on top of them and the window cuts nothing off.
std::vector<Tile> wholeTiles(const QImage &client, const Pictures &pictures);

// A point well inside the tile's glyph, as near its middle as can be: no
// other tile can cover it and still leave the tile looking whole.
QPoint inkNearMiddle(const QImage &client, const QRect &tile);

struct Counts
{
    int total = 0;
    int matching = 0;
    int red = 0;
    int green = 0;
    int blue = 0;
};

// The pixels of the left, top and right sides of the frame around `tile`,
// counted by colour. The bottom side is left out: the statistics label sits on it.
Counts frameSides(const QImage &client, const QRect &tile, QRgb expected);

// Where the list of readings of `tile` stands, and the middle of its rows.
QRect listRect(const Tile &tile);
int rowMiddle(const QRect &list, int row);

// The share of `area` in `colour`, 0 when none of it is on the screen.
double share(const QImage &client, const QRect &area, QRgb colour);
// The colour of most pixels (every other pixel of every other row is looked at).
QRgb commonest(const QImage &image);
// One of the colours the window's background is drawn from; tst_window checks
// the table itself, here it only tells the bare board from what lies on it.
bool isBackground(QRgb colour);
// How many pixels differ between two pictures of one size, and where.
int differingPixels(const QImage &a, const QImage &b, QRect *box = nullptr);

// Before a game the client area is one plain colour: the menu bar ends at the
// topmost row of the colour found in the window's bottom right corner.
int menuBarHeight(const QImage &window);
// The captions on the menu bar, left to right, as spans of columns that hold
// text, split where the gap is wider than a word space.
std::vector<std::pair<int, int>> menuCaptions(const QImage &window, int menuHeight);

} // namespace e2e
