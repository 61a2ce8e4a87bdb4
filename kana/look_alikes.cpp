// SPDX-License-Identifier: GPL-3.0-or-later
#include "kana/look_alikes.h"

#include "kana/kana_sets.h"

#include <QString>
#include <algorithm>
#include <span>

namespace kana {

// Scans from index 1 and compares the whole `shows` text, so a tile showing two kana never matches
// a single character. When two tiles show the same text, the lower index is returned.
int tileShowing(bool hira, QStringView shows)
{
    const std::span<const KanaTile> catalogue = tiles(hira);
    for (int index = 1; index < int(catalogue.size()); ++index) {
        if (QString::fromUtf8(catalogue[index].shows) == shows)
            return index;
    }
    return 0;
}

std::vector<int> lookAlikes(bool hira, int tile)
{
    std::vector<int> found;
    // A tile outside 1..N gets an empty list.
    if (tile < 1 || tile > tileCount(hira))
        return found;
    const QString shown = QString::fromUtf8(tiles(hira)[std::size_t(tile)].shows);
    const std::span<const std::string_view> groups = hira ? std::span<const std::string_view>(HiraLookAlikeGroups)
                                                          : std::span<const std::string_view>(KataLookAlikeGroups);
    for (std::string_view group : groups) {
        const QString characters = QString::fromUtf8(group.data(), qsizetype(group.size()));
        // Only a tile showing one character takes part. A group counts when it contains that
        // character, and a character in several groups gathers the members of each.
        if (shown.size() != 1 || !characters.contains(shown))
            continue;
        for (QChar character : characters) {
            // Each group character is mapped back to a tile. A character no tile shows maps to 0
            // and is skipped, as are the tile itself and tiles already found, so a two-member
            // group yields just the other tile.
            const int other = tileShowing(hira, QStringView(&character, 1));
            if (other != 0 && other != tile && std::find(found.begin(), found.end(), other) == found.end())
                found.push_back(other);
        }
    }
    return found;
}

} // namespace kana
