// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QStringList>
#include <array>
#include <span>

namespace kana {

inline constexpr int HiraCount = 109;
inline constexpr int KataCount = 124;

// One row of a catalogue: the reading the player must pick, the characters the
// picture shows, and the picture's size in pixels.
struct KanaTile
{
    const char *reading;
    const char *shows;
    int width;
    int height;
};

// Indexed by tile index; element 0 has no picture and an empty reading.
extern const std::array<KanaTile, HiraCount + 1> HiraTiles;
extern const std::array<KanaTile, KataCount + 1> KataTiles;

// A set's catalogue: hiragana or katakana.
inline std::span<const KanaTile> tiles(bool hira)
{
    if (hira)
        return HiraTiles;
    return KataTiles;
}

// A set's size N, its tiles' highest index.
inline int tileCount(bool hira)
{
    return hira ? HiraCount : KataCount;
}

// A set's readings, indexed by tile; element 0 is empty.
QStringList readings(bool hira);

// The picture of tile index (1 to the set's size), drawn for a screen of the
// given pixel ratio: the double-size picture on a high-DPI screen, with the
// same size in logical pixels either way.
QPixmap tilePicture(bool hira, int index, qreal devicePixelRatio);

} // namespace kana
