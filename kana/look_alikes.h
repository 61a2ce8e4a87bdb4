// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringView>
#include <array>
#include <string_view>
#include <vector>

namespace kana {

// Kana that learners commonly take for one another, each group the
// characters its tiles show. They are kept as characters, not indexes, so that
// a slip in the table shows up as a character no tile shows.
inline constexpr std::array<std::string_view, 8> KataLookAlikeGroups{
    "シツ", "ソンノ", "ウワフ", "クケタ", "コユ", "アマ", "ナメ", "チテ",
};
inline constexpr std::array<std::string_view, 7> HiraLookAlikeGroups{
    "ぬめの", "わねれ", "るろ", "きさち", "はほま", "いり", "あお",
};

// The first tile of the set that shows exactly `shows`, 0 for none.
int tileShowing(bool hira, QStringView shows);

// The tiles the built-in table lists as look-alikes of `tile`, each once, in
// the table's order; none for a tile it does not list.
std::vector<int> lookAlikes(bool hira, int tile);

} // namespace kana
