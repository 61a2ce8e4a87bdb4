// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QRgb>

// What a GIF file says about itself, read straight from its bytes: a test of
// the pictures must see the flags and palette slots that an image loader hides.
struct GifFile
{
    QByteArray signature;
    int canvasWidth = 0;
    int canvasHeight = 0;
    QList<QRgb> globalPalette;
    int transparentIndex = -1;
    int frames = 0;
    // The first image.
    QRect imageRect;
    bool interlaced = false;
    bool localPalette = false;
    QByteArray indexes;
    bool trailerSeen = false;
};

// Reads the whole file and decodes the first image's pixels; throws
// std::runtime_error where the bytes break off or break the format.
GifFile parseGif(const QByteArray &bytes);
