// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/answer_draw.h"
#include "drill/study_plan.h"
#include "kana/kana_sets.h"

#include <compare>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace learn {
struct StudyFacts;
}

namespace drill {

// A row or a column of one section of the chart, numbered as kana::chartPlan()
// lists them, so that a choice means the same kana whatever the set leaves out.
struct ChartHead
{
    bool column = false;
    int section = 0;
    int line = 0;

    auto operator<=>(const ChartHead &) const = default;
};

// The tiles of `catalogue` in any of `heads`, each once, in the chart's order.
std::vector<int> headTiles(std::span<const kana::KanaTile> catalogue, std::span<const ChartHead> heads);

// `tiles` least likely recalled first (ties keep their order), then those never
// answered in the order given. `recall` is by tile index, none for never answered.
std::vector<int> memoryOrder(std::span<const int> tiles, std::span<const std::optional<double>> recall);

// A study game of every kana in the chosen rows and columns, ordered by memory.
StudyPlan rowsPlan(const learn::StudyFacts &facts, qint64 today, std::span<const ChartHead> heads);

// The look-alike pairs drilled at most: as many as Progress lists.
inline constexpr int DrilledPairs = 6;

// A study game of the learner's most confused pairs: their kana, each followed
// by another kana of the set, so no pair comes back to back; every kana of a
// pair has its partners as forced wrong readings. A kana keeps at most two
// partners, the most confused, as a showing offers only two wrong readings.
// No pairs give an empty queue.
StudyPlan confusionsPlan(const learn::StudyFacts &facts, qint64 today);

// The wrong readings of a tile with `forced` look-alikes: these first, the
// rest drawn as any study game draws them.
OtherReadings forcedReadings(bool hira, int tile, std::span<const int> forced, std::span<const int> confusions,
                             const std::function<double()> &next);

} // namespace drill
