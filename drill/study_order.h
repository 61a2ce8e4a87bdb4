// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "record/memory_model.h"

#include <optional>
#include <span>
#include <vector>

namespace drill {

// A tile is due once the chance of recalling it has fallen below this.
inline constexpr double DueBelow = learn::StudyRetention;
// Never-answered tiles a study game brings besides the due ones.
inline constexpr int NewPerGame = 10;

struct StudyQueue
{
    // Tile indexes in the order the game brings them.
    std::vector<int> tiles;
    // For the status line: how many of them are due, and how many new.
    int due = 0;
    int fresh = 0;
};

// The study game's queue: the due tiles, least likely recalled first, then up
// to NewPerGame never-answered ones. `recall` holds by tile index (element 0
// unused) today's chance of recalling each tile, or nothing for a tile never
// answered; `chartOrder` lists the tile indexes in the chart's order, which
// breaks ties and orders the new tiles.
StudyQueue studyQueue(std::span<const std::optional<double>> recall, std::span<const int> chartOrder);

// The same in the chart order of the hiragana or katakana set.
StudyQueue studyQueue(bool hira, std::span<const std::optional<double>> recall);

} // namespace drill
