// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "glyph_renderer.h"

#include <QString>

namespace kanapictures {

// The palette slot marked transparent; no pixel ever uses it, the tiles
// being opaque, but it keeps the file in the shape the program expects.
inline constexpr int TransparentIndex = 31;

// Writes the picture as a single-frame, non-interlaced GIF89a whose one image
// fills the canvas, with a 32-entry global colour table: the 16 grey levels
// in slots 0 to 15, white in the rest. Throws std::runtime_error on failure.
void writeGif(const QString &fileName, const GreyPicture &picture);

} // namespace kanapictures
