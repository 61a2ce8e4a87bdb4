// SPDX-License-Identifier: GPL-3.0-or-later
#include "kana/homophones.h"

#include <QLatin1StringView>
#include <algorithm>

namespace kana {

// Equal text always matches, even for a reading in no group. Otherwise both readings must sit in
// one group, so "zi" and "di" match while "zu" and "ji" do not.
bool soundAlike(QStringView a, QStringView b)
{
    if (a == b)
        return true;
    const auto holds = [](const auto &group, QStringView reading) {
        return std::any_of(group.begin(), group.end(), [reading](std::string_view member) {
            // The empty places that pad a group are skipped, so they never join two readings.
            return !member.empty() && reading == QLatin1StringView(member.data(), qsizetype(member.size()));
        });
    };
    return std::any_of(HomophoneGroups.begin(), HomophoneGroups.end(),
                       [&](const auto &group) { return holds(group, a) && holds(group, b); });
}

} // namespace kana
