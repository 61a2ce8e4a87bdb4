// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "glyph_renderer.h"

#include <QImage>
#include <QString>

#include <vector>

namespace kanapictures {

struct SheetEntry
{
    QString label;
    const GreyPicture *picture;
};

// All pictures on one image, each on a tinted cell with its label under it, so
// the white border around every glyph stays visible to whoever checks them.
QImage overviewSheet(const std::vector<SheetEntry> &entries, const GlyphRenderer &labels);

} // namespace kanapictures
