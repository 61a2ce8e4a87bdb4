// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace learn {

// The file name of the spoken clip for the characters a tile shows: their
// Unicode code points in lower-case hex, joined by '-' ("304d-3083.wav" for
// きゃ).
QString clipFileName(const QString &characters);

// The characters whose clip says the given ones. Modern Japanese says ぢ as
// じ, づ as ず, を as お and ゐ as い (and their katakana likewise, ヂュ as
// ジュ), so those share the clip of the kana that is written for the sound
// today; any other characters have a clip of their own. Tiles that show the
// same characters share one clip, as katakana tiles 13 and 106 (チュ) do.
QString clipCharacters(const QString &characters);

// The resource path of the clip for tile index (1 to the set's size) of the
// given set, or an empty string for an index outside it.
QString readingClipPath(bool hira, int index);

} // namespace learn
