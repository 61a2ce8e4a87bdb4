// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRgb>
#include <QSize>
#include <array>

// Figures of the window that the end-to-end player needs to find its way
// around the screen.
namespace form {

// The client area under the menu bar, in logical pixels.
inline constexpr QSize ClientSize(792, 544);
// The period of the timer that brings the next tile, in milliseconds.
inline constexpr int TickMs = 9999;
// The colours the window's background is drawn from.
inline constexpr std::array<QRgb, 7> BackColors = {0x000040, 0x004000, 0x400000, 0x400040,
                                                   0x404040, 0x804040, 0x808000};
// The list of readings, in twips, and the rows it shows at once.
inline constexpr int ChoicesWidthTwips = 2535;
inline constexpr int ChoicesHeightTwips = 3495;
inline constexpr int ChoicesRows = 3;
// The frame around the picked tile, in twips; the list of readings stands
// against its right edge.
inline constexpr int FrameTwips = 150;

// The right reading, marked in the list once a tile has been missed twice.
inline constexpr QRgb RightMarkColor = 0x00a000;

} // namespace form
