// SPDX-License-Identifier: GPL-3.0-or-later
#include "gif_writer.h"

#include "grey_levels.h"

#include <gif_lib.h>

#include <array>
#include <stdexcept>
#include <string>

namespace kanapictures {

namespace {

// The global colour table needs 32 entries, and GIF table sizes must be a power of two. Only the
// first GreyLevels.size() slots hold real levels; the rest, TransparentIndex among them, are
// padded with white.
constexpr int PaletteSize = 32;

// Reports GIFLIB's message for the error code, with a fallback for when GifErrorString has no text
// for it.
[[noreturn]] void fail(const QString &fileName, int error)
{
    throw std::runtime_error("cannot write " + fileName.toStdString() + ": " +
                             (GifErrorString(error) ? GifErrorString(error) : "unknown error"));
}

} // namespace

void writeGif(const QString &fileName, const GreyPicture &picture)
{
    std::array<GifColorType, PaletteSize> colours{};
    for (int i = 0; i < PaletteSize; ++i) {
        // The palette index equals the grey level's position, so the pixel values in
        // GreyPicture::levels can be written unchanged. For example, slot 15 is 0 (black) and slot
        // 20 is 255.
        const GifByteType grey = i < int(GreyLevels.size()) ? GreyLevels[i] : 255;
        colours[i] = {grey, grey, grey};
    }

    int error = 0;
    GifFileType *gif = EGifOpenFileName(fileName.toLocal8Bit().constData(), false, &error);
    if (!gif)
        fail(fileName, error);
    ColorMapObject *palette = GifMakeMapObject(PaletteSize, colours.data());
    // Every failure after the file is open goes through here, so the palette and the file handle
    // are released before the throw. The close's own error is ignored so that the first cause is
    // the one reported.
    const auto closeAndFail = [&](int cause) {
        GifFreeMapObject(palette);
        int ignored = 0;
        EGifCloseFile(gif, &ignored);
        fail(fileName, cause);
    };

    // The graphics control extension written below belongs to GIF89a, so the version is set before
    // anything is written.
    EGifSetGifVersion(gif, true);
    if (EGifPutScreenDesc(gif, picture.width, picture.height, 8, 0, palette) == GIF_ERROR)
        closeAndFail(gif->Error);

    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSAL_UNSPECIFIED;
    control.UserInputFlag = false;
    control.DelayTime = 0;
    control.TransparentColor = TransparentIndex;
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, sizeof extension, extension) == GIF_ERROR)
        closeAndFail(gif->Error);

    // The image covers the whole canvas, is not interlaced and has no local colour map, so the
    // global palette applies.
    if (EGifPutImageDesc(gif, 0, 0, picture.width, picture.height, false, nullptr) == GIF_ERROR)
        closeAndFail(gif->Error);
    std::vector<GifPixelType> row(std::size_t(picture.width));
    for (int y = 0; y < picture.height; ++y) {
        // levels is row-major, so row y starts at y * width. For example, with a width of 40, row
        // 2 starts at element 80.
        const auto first = picture.levels.begin() + std::ptrdiff_t(y) * picture.width;
        std::copy(first, first + picture.width, row.begin());
        if (EGifPutLine(gif, row.data(), picture.width) == GIF_ERROR)
            closeAndFail(gif->Error);
    }

    GifFreeMapObject(palette);
    // Closing flushes the last data, so a write error can still appear here.
    if (EGifCloseFile(gif, &error) == GIF_ERROR)
        fail(fileName, error);
}

} // namespace kanapictures
