// SPDX-License-Identifier: GPL-3.0-or-later
#include "glyph_renderer.h"

#include "grey_levels.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BBOX_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <type_traits>

namespace kanapictures {

// Owns the FreeType library and the chosen face. The face is released before the library it was
// made from.
struct GlyphRenderer::Face
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;

    ~Face()
    {
        // If the constructor throws after FT_Init_FreeType, m_face is already built, so this still
        // runs with face null and the library is freed.
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

namespace {

// A glyph's outline copied out of the face's single glyph slot, so several
// glyphs can be measured and placed before any is drawn.
struct Shape
{
    // Font units for tiles (FT_LOAD_NO_SCALE) and 26.6 pixels for labels. placed() converts either
    // through its scale.
    std::vector<FT_Vector> points;
    std::vector<std::remove_pointer_t<decltype(FT_Outline::tags)>> tags;
    std::vector<std::remove_pointer_t<decltype(FT_Outline::contours)>> contours;
    int flags = 0;
    // The pen position where this glyph starts, in the same units as points. It is added to every
    // x before scaling.
    FT_Pos penX = 0;

    // Points moved into picture space, ready for the rasteriser; the copy
    // leaves the shape itself untouched for the next size.
    FT_Outline placed(std::vector<FT_Vector> &storage, double scale, double originX, double originY)
    {
        // One storage vector is shared by all shapes. The returned outline points into it, so it
        // must be drawn before the next call resizes or overwrites storage.
        storage.resize(points.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            // Shifts the point by the pen, scales it, moves it to the origin, and converts to 26.6
            // by multiplying by 64. For example, x=100 with penX=1000, scale 0.05 and originX 10
            // gives (10 + 55) * 64 = 4160.
            storage[i].x = std::lround((originX + double(points[i].x + penX) * scale) * 64.0);
            storage[i].y = std::lround((originY + double(points[i].y) * scale) * 64.0);
        }
        FT_Outline outline{};
        outline.n_contours = decltype(outline.n_contours)(contours.size());
        outline.n_points = decltype(outline.n_points)(points.size());
        outline.points = storage.data();
        // tags and contours are borrowed from the shape, not copied, so the shape must outlive the
        // outline.
        outline.tags = tags.data();
        outline.contours = contours.data();
        outline.flags = flags;
        return outline;
    }
};

// The glyph slot is overwritten by the next load, so each outline is copied out before the
// following character is loaded.
Shape copyOutline(const FT_Outline &outline, FT_Pos penX)
{
    Shape shape;
    shape.points.assign(outline.points, outline.points + outline.n_points);
    shape.tags.assign(outline.tags, outline.tags + outline.n_points);
    shape.contours.assign(outline.contours, outline.contours + outline.n_contours);
    shape.flags = outline.flags;
    shape.penX = penX;
    return shape;
}

// Coverage of overlapping strokes adds up: two half-covered edges of
// neighbouring glyphs in one pixel make it fully dark, as on paper.
void addSpans(int y, int count, const FT_Span *spans, void *user)
{
    // user is the Coverage passed in through draw()'s params.
    auto *target = static_cast<Coverage *>(user);
    // The rasteriser counts rows upwards from the bottom edge.
    const int row = target->height - 1 - y;
    if (row < 0 || row >= target->height)
        return;
    for (int i = 0; i < count; ++i) {
        const int first = std::max(0, int(spans[i].x));
        const int last = std::min(target->width, int(spans[i].x) + int(spans[i].len));
        for (int x = first; x < last; ++x) {
            auto &pixel = target->alpha[std::size_t(row) * target->width + x];
            // Sums saturate at 255. For example, 200 plus a coverage of 100 stays at 255 rather
            // than wrapping.
            pixel = std::uint8_t(std::min(255, pixel + spans[i].coverage));
        }
    }
}

void draw(FT_Library library, FT_Outline &outline, Coverage &target)
{
    FT_Raster_Params params{};
    params.source = &outline;
    // The direct flag makes the rasteriser hand anti-aliased spans to addSpans instead of filling
    // a bitmap. The clip box, in pixels, keeps spans within the picture.
    params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
    params.gray_spans = addSpans;
    params.user = &target;
    params.clip_box = {0, 0, target.width, target.height};
    if (FT_Outline_Render(library, &outline, &params) != 0)
        throw std::runtime_error("the rasteriser failed on a glyph");
}

void check(FT_Error error, const char *what)
{
    if (error != 0)
        throw std::runtime_error(std::string(what) + " (FreeType error " + std::to_string(error) + ")");
}

} // namespace

GlyphRenderer::GlyphRenderer(const QString &fontFile, const QString &family)
    : m_face(std::make_unique<Face>())
{
    check(FT_Init_FreeType(&m_face->library), "cannot start FreeType");
    const QByteArray path = fontFile.toLocal8Bit();
    FT_Long faceCount = 1;
    // faceCount starts at 1 so that face 0 is always opened. That face's num_faces then gives the
    // real count for a collection file.
    for (FT_Long index = 0; index < faceCount; ++index) {
        FT_Face face = nullptr;
        check(FT_New_Face(m_face->library, path.constData(), index, &face),
              ("cannot open " + path.toStdString()).c_str());
        faceCount = face->num_faces;
        // The first face whose family matches exactly is kept. Every other opened face is released
        // before the next index is tried.
        if (face->family_name && family == QLatin1String(face->family_name)) {
            m_face->face = face;
            return;
        }
        FT_Done_Face(face);
    }
    throw std::runtime_error("no face \"" + family.toStdString() + "\" in " + path.toStdString());
}

GlyphRenderer::~GlyphRenderer() = default;

GreyPicture GlyphRenderer::renderTile(const QString &text, int width, int height, double margin, int scale) const
{
    FT_Face face = m_face->face;
    std::vector<Shape> shapes;
    FT_BBox ink{std::numeric_limits<FT_Pos>::max(), std::numeric_limits<FT_Pos>::max(),
                std::numeric_limits<FT_Pos>::min(), std::numeric_limits<FT_Pos>::min()};
    FT_Pos penX = 0;
    for (const uint code : text.toUcs4()) {
        const FT_UInt glyph = FT_Get_Char_Index(face, code);
        // Index 0 is the font's missing-glyph slot, so a character the font lacks is an error
        // rather than an empty box.
        if (glyph == 0)
            throw std::runtime_error("the font has no glyph for U+" +
                                     QString::number(uint(code), 16).toUpper().toStdString());
        // Font units, no hinting: the drawing must not depend on a pixel size.
        check(FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP),
              "cannot load a glyph");
        FT_BBox box;
        check(FT_Outline_Get_BBox(&face->glyph->outline, &box), "cannot measure a glyph");
        // Only x is offset by the pen; all glyphs share one baseline. The union box therefore
        // spans the whole string's ink.
        ink.xMin = std::min(ink.xMin, box.xMin + penX);
        ink.xMax = std::max(ink.xMax, box.xMax + penX);
        ink.yMin = std::min(ink.yMin, box.yMin);
        ink.yMax = std::max(ink.yMax, box.yMax);
        shapes.push_back(copyOutline(face->glyph->outline, penX));
        penX += face->glyph->advance.x;
    }
    // Empty text, or characters with no ink at all, leave the box inverted or flat, and the scale
    // below would divide by zero.
    if (shapes.empty() || ink.xMax <= ink.xMin || ink.yMax <= ink.yMin)
        throw std::runtime_error("nothing to draw for \"" + text.toStdString() + '"');

    const int pictureWidth = width * scale;
    const int pictureHeight = height * scale;
    const double border = margin * scale;
    const double inkWidth = double(ink.xMax - ink.xMin);
    const double inkHeight = double(ink.yMax - ink.yMin);
    // The smaller of the two fits makes the ink fit both ways. For example, 40x50 with margin 4 at
    // scale 2 gives 80x100 and a border of 8; ink of 800x900 units gives min(64/800, 84/900) =
    // 0.08 pixels per unit.
    const double unit = std::min((pictureWidth - 2 * border) / inkWidth, (pictureHeight - 2 * border) / inkHeight);
    // Centre the ink, not the em boxes: kana sit unevenly in their boxes.
    const double originX = pictureWidth / 2.0 - (ink.xMin + inkWidth / 2.0) * unit;
    // These are in the rasteriser's upward y. addSpans flips rows, so the ink ends up centred top
    // to bottom as well.
    const double originY = pictureHeight / 2.0 - (ink.yMin + inkHeight / 2.0) * unit;

    Coverage coverage{pictureWidth, pictureHeight,
                      std::vector<std::uint8_t>(std::size_t(pictureWidth) * pictureHeight, 0)};
    std::vector<FT_Vector> storage;
    for (Shape &shape : shapes) {
        FT_Outline outline = shape.placed(storage, unit, originX, originY);
        draw(m_face->library, outline, coverage);
    }

    GreyPicture picture{pictureWidth, pictureHeight, {}};
    picture.levels.reserve(coverage.alpha.size());
    for (const std::uint8_t alpha : coverage.alpha)
        picture.levels.push_back(std::uint8_t(nearestGreyLevel(255 - alpha)));
    return picture;
}

Coverage GlyphRenderer::renderLabel(const QString &text, int pixelSize) const
{
    FT_Face face = m_face->face;
    // This pixel size does not affect renderTile, which loads glyphs with FT_LOAD_NO_SCALE.
    check(FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize)), "cannot size the label font");
    const FT_Size_Metrics &metrics = face->size->metrics;
    // The 26.6 metrics are rounded up to whole pixels. For example, an ascender of 900 gives (900
    // + 63) / 64 = 15 rows.
    const int ascent = int((metrics.ascender + 63) / 64);
    // The descender is negative in FreeType, so it is negated before rounding up.
    const int descent = int((-metrics.descender + 63) / 64);

    std::vector<Shape> shapes;
    FT_Pos penX = 0;
    for (const uint code : text.toUcs4()) {
        check(FT_Load_Char(face, code, FT_LOAD_NO_BITMAP), "cannot load a label glyph");
        // Already in 26.6 pixels here; the pen advances in the same units.
        shapes.push_back(copyOutline(face->glyph->outline, penX));
        penX += face->glyph->advance.x;
    }

    // The width is the total advance rounded up to pixels, plus one column. The height is ascent
    // plus descent.
    Coverage coverage{int((penX + 63) / 64) + 1, ascent + descent, {}};
    coverage.alpha.assign(std::size_t(coverage.width) * coverage.height, 0);
    std::vector<FT_Vector> storage;
    for (Shape &shape : shapes) {
        // A scale of 1/64 turns 26.6 units back into pixels. Lifting the baseline by descent keeps
        // descenders above the bottom row.
        FT_Outline outline = shape.placed(storage, 1.0 / 64.0, 0.0, double(descent));
        draw(m_face->library, outline, coverage);
    }
    return coverage;
}

} // namespace kanapictures
