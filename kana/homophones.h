// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringView>
#include <array>
#include <string_view>

namespace kana {

// Readings of the two catalogues that are spellings of one modern sound:
// old kana that merged with others (ぢ and じ, づ and ず, を and お, ゐ and い,
// ゑ and え), and the two tiles that show the same チュ. Unused places are empty.
inline constexpr std::array<std::array<std::string_view, 3>, 7> HomophoneGroups{{
    {"zi", "ji", "di"},
    {"zu", "du", "dzu"},
    {"ju", "dyu", ""},
    {"o", "wo", ""},
    {"i", "wi", ""},
    {"e", "we", ""},
    {"chu", "tyu", ""},
}};

// Whether a player who reads one of the two could rightly say the other: the
// same text, or two readings of one group.
bool soundAlike(QStringView a, QStringView b);

} // namespace kana
