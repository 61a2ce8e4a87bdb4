// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace learn {

// The file name of the spoken clip for the characters a tile shows: their
// Unicode code points in lower-case hex, joined by '-' ("304d-3083.wav" for
// きゃ). Tiles that show the same characters share one clip.
QString clipFileName(const QString &characters);

// The resource path of the clip for tile index (1 to the set's size) of the
// given set, or an empty string for an index outside it.
QString readingClipPath(bool hira, int index);

} // namespace learn
