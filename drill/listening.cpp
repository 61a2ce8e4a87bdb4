// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/listening.h"

#include "kana/homophones.h"
#include "kana/kana_sets.h"

#include <QString>
#include <algorithm>
#include <cmath>

namespace drill {

bool soundsLikeAny(bool hira, int tile, std::span<const int> standing)
{
    const std::span<const kana::KanaTile> tiles = kana::tiles(hira);
    const auto reading = [&](int index) { return QString::fromLatin1(tiles[std::size_t(index)].reading); };
    // A tile outside the set sounds like nothing. Standing entries outside the set are ignored
    // below.
    if (tile < 1 || tile >= int(tiles.size()))
        return false;
    return std::any_of(standing.begin(), standing.end(), [&](int other) {
        return other >= 1 && other < int(tiles.size()) && kana::soundAlike(reading(tile), reading(other));
    });
}

int nextHearable(bool hira, const std::deque<int> &queue, std::span<const int> standing)
{
    const auto found =
        std::find_if(queue.begin(), queue.end(), [&](int tile) { return !soundsLikeAny(hira, tile, standing); });
    // The position counts from the queue's front; for example, if the first two tiles sound like
    // standing ones, the result is 2.
    return found == queue.end() ? -1 : int(found - queue.begin());
}

int drawAsked(std::span<const int> standing, double random)
{
    if (standing.empty())
        return 0;
    // floor(random * size) is clamped to the last index, so a value of 1 still picks the last
    // tile. With 4 standing, 0.6 gives floor(2.4) = 2, the third tile.
    const auto at =
        std::clamp<std::size_t>(std::size_t(std::floor(random * double(standing.size()))), 0, standing.size() - 1);
    return standing[at];
}

} // namespace drill
