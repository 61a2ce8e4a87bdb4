// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace kanapictures {

// A tile picture: one palette index (into GreyLevels) per pixel, rows top to
// bottom.
struct GreyPicture
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> levels;
};

// Ink coverage, 0 (none) to 255 (full) per pixel, rows top to bottom.
struct Coverage
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> alpha;
};

// Draws kana with one face of an outline font, unhinted, so the result depends
// only on the font file and the rasteriser, never on the screen or settings.
class GlyphRenderer
{
public:
    // Opens the face of the given family inside fontFile (a collection may
    // hold several); throws std::runtime_error if either is missing.
    GlyphRenderer(const QString &fontFile, const QString &family);
    ~GlyphRenderer();
    GlyphRenderer(const GlyphRenderer &) = delete;
    GlyphRenderer &operator=(const GlyphRenderer &) = delete;

    // The characters side by side, their ink scaled to fit inside a white
    // border of `margin` pixels and centred; every size is multiplied by
    // `scale` so the double-size picture is the same drawing, only finer.
    GreyPicture renderTile(const QString &text, int width, int height, double margin, int scale) const;

    // A line of label text at the given pixel size, for the overview sheet.
    Coverage renderLabel(const QString &text, int pixelSize) const;

private:
    struct Face;
    std::unique_ptr<Face> m_face;
};

} // namespace kanapictures
