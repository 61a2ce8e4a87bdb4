// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/study_draw.h"

#include "kana/homophones.h"
#include "kana/look_alikes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace drill {

namespace {

int kanaShown(const kana::KanaTile &tile)
{
    // The length is counted in UTF-16 units, and each kana is one unit, so a two-kana tile counts
    // 2 and a single kana counts 1.
    return int(QString::fromUtf8(tile.shows).size());
}

int pick(const std::vector<int> &pool, const std::function<double()> &next)
{
    // floor(size * next()) is capped at the last index, so a value of 1 still picks the last
    // entry. Both callers pass a pool that is not empty.
    const auto at = std::size_t(std::floor(double(pool.size()) * next()));
    return pool[std::min(at, pool.size() - 1)];
}

} // namespace

OtherReadings drawStudyReadings(std::span<const kana::KanaTile> catalogue, int tile, std::span<const int> confusions,
                                std::span<const int> builtIn, const std::function<double()> &next)
{
    const int size = int(catalogue.size());
    const auto readingOf = [&](int index) { return QString::fromLatin1(catalogue[std::size_t(index)].reading); };
    const QString reading = readingOf(tile);

    std::vector<int> chosen;
    // A tile is usable when it is in 1..size-1 and sounds like neither the answer nor any reading
    // already chosen. chosen grows, so a tile usable for the first pick may be refused for the
    // second.
    const auto usable = [&](int other) {
        if (other < 1 || other >= size)
            return false;
        const QString text = readingOf(other);
        return !kana::soundAlike(text, reading) &&
               std::none_of(chosen.begin(), chosen.end(), [&](int c) { return kana::soundAlike(text, readingOf(c)); });
    };
    const auto usableOf = [&](std::span<const int> tiles) {
        std::vector<int> pool;
        for (int other : tiles) {
            // Duplicate indexes in the given list enter the pool once, so they do not weigh the
            // draw.
            if (usable(other) && std::find(pool.begin(), pool.end(), other) == pool.end())
                pool.push_back(other);
        }
        return pool;
    };

    // The learner's confusions come first, and the built-in look-alikes are used only when no
    // confusion is usable. At most one reading comes from either list.
    std::vector<int> lookAlikes = usableOf(confusions);
    if (lookAlikes.empty())
        lookAlikes = usableOf(builtIn);
    if (!lookAlikes.empty())
        chosen.push_back(pick(lookAlikes, next));

    const int length = kanaShown(catalogue[std::size_t(tile)]);
    // The remaining readings come from the whole set, preferring tiles that show as many kana as
    // this one; for example, a two-kana tile gets two-kana readings while any is usable.
    while (chosen.size() < 2) {
        std::vector<int> sameLength;
        std::vector<int> any;
        for (int other = 1; other < size; ++other) {
            if (!usable(other))
                continue;
            any.push_back(other);
            if (kanaShown(catalogue[std::size_t(other)]) == length)
                sameLength.push_back(other);
        }
        // When nothing usable is left, the loop stops early rather than repeating a reading.
        if (any.empty())
            break;
        chosen.push_back(pick(sameLength.empty() ? any : sameLength, next));
    }
    // Slots left unfilled hold 0 and are returned as empty strings.
    chosen.resize(2, 0);
    return {chosen[0] != 0 ? readingOf(chosen[0]) : QString(), chosen[1] != 0 ? readingOf(chosen[1]) : QString()};
}

OtherReadings drawStudyReadings(bool hira, int tile, std::span<const int> confusions,
                                const std::function<double()> &next)
{
    // The set's catalogue and the tile's built-in look-alikes fill in the general draw.
    return drawStudyReadings(kana::tiles(hira), tile, confusions, kana::lookAlikes(hira, tile), next);
}

} // namespace drill
