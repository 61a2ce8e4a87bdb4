// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/answer_draw.h"
#include "kana/kana_sets.h"

#include <functional>
#include <span>

namespace drill {

// The two wrong readings the study game offers beside `tile` of `catalogue`
// (element 0 belongs to no tile), each picked uniformly, by one value in
// [0, 1) from `next`, from a list in index order (two values in all).
//
// `first` is a look-alike: one of `confusions` (tiles the learner took this
// tile for, or took for it) when any can be used, else one of `builtIn`.
// `second`, and `first` too when no look-alike can be used, shows as many kana
// as the tile, or failing that is any other reading of the set. Never offered:
// a reading that sounds like the tile's, or like the other wrong reading. A set
// too small to offer two leaves the missing one empty.
OtherReadings drawStudyReadings(std::span<const kana::KanaTile> catalogue, int tile, std::span<const int> confusions,
                                std::span<const int> builtIn, const std::function<double()> &next);

// The same for a tile of the hiragana or katakana set, with the built-in
// table of look-alikes.
OtherReadings drawStudyReadings(bool hira, int tile, std::span<const int> confusions,
                                const std::function<double()> &next);

} // namespace drill
