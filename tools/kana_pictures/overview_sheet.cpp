// SPDX-License-Identifier: GPL-3.0-or-later
#include "overview_sheet.h"

#include "grey_levels.h"

#include <QColor>

#include <algorithm>

namespace kanapictures {

namespace {

constexpr int Columns = 10;
constexpr int Gap = 12;
constexpr int LabelSize = 15;
const QColor Background(196, 212, 232);

// Darkens each sheet pixel under the label by its coverage as channel * (255 - alpha) / 255, so
// full coverage gives black and alpha 128 turns a red of 196 into 97; pixels with zero coverage or
// outside the sheet are left as they are.
void blendLabel(QImage &sheet, const Coverage &text, int left, int top)
{
    for (int y = 0; y < text.height; ++y) {
        for (int x = 0; x < text.width; ++x) {
            const int alpha = text.alpha[std::size_t(y) * text.width + x];
            if (alpha == 0 || !sheet.rect().contains(left + x, top + y))
                continue;
            const QColor under = sheet.pixelColor(left + x, top + y);
            const auto mix = [alpha](int channel) { return channel * (255 - alpha) / 255; };
            sheet.setPixelColor(left + x, top + y, QColor(mix(under.red()), mix(under.green()), mix(under.blue())));
        }
    }
}

} // namespace

QImage overviewSheet(const std::vector<SheetEntry> &entries, const GlyphRenderer &labels)
{
    // Every cell takes the widest picture's width and the tallest picture's height, so the grid
    // stays regular; with no entries there are zero rows and the sheet is a Gap-by-Gap square of
    // background.
    int cellWidth = 0;
    int pictureHeight = 0;
    for (const SheetEntry &entry : entries) {
        cellWidth = std::max(cellWidth, entry.picture->width);
        pictureHeight = std::max(pictureHeight, entry.picture->height);
    }
    cellWidth += Gap;
    const int cellHeight = pictureHeight + Gap + LabelSize + 8;
    // Rounds up to whole rows, e.g. 23 entries give (23 + 9) / 10 = 3 rows.
    const int rows = (int(entries.size()) + Columns - 1) / Columns;

    QImage sheet(Columns * cellWidth + Gap, rows * cellHeight + Gap, QImage::Format_RGB32);
    sheet.fill(Background);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const GreyPicture &picture = *entries[i].picture;
        const int left = Gap + int(i % Columns) * cellWidth;
        // Label first, picture right under it: pictures differ in height, so a
        // label below them would drift towards the next row.
        blendLabel(sheet, labels.renderLabel(entries[i].label, LabelSize), left, Gap + int(i / Columns) * cellHeight);
        // The picture starts below the label band of LabelSize + 8 pixels that was reserved in
        // cellHeight.
        const int top = Gap + int(i / Columns) * cellHeight + LabelSize + 8;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                // Levels are stored row by row and each one indexes GreyLevels for the shade
                // painted.
                const int grey = GreyLevels[picture.levels[std::size_t(y) * picture.width + x]];
                sheet.setPixel(left + x, top + y, qRgb(grey, grey, grey));
            }
        }
    }
    return sheet;
}

} // namespace kanapictures
