// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "kana/kana_sets.h"

#include <array>
#include <span>
#include <vector>

namespace kana {

// A row of the kana chart: its label and the reading of each cell, "" for a
// gap. A cell may take either of two readings, written "di|ji", since the two
// sets spell the same sound differently.
struct ChartRowPlan
{
    const char *label;
    std::array<const char *, 6> cells;
};

struct ChartSectionPlan
{
    // Marked for translation in the "Chart" context.
    const char *title;
    int panel;
    // Kana a tile of this section shows; it settles readings that two
    // sections share, such as "di": one kana in the voiced row, two among the
    // extended sounds.
    int kanaPerTile;
    std::span<const char *const> columns;
    std::span<const ChartRowPlan> rows;
};

// The full chart in reading order: the basic table, the voiced rows, the
// combinations, then the extended sounds.
std::span<const ChartSectionPlan> chartPlan();

// A cell of the full chart; section -1 for none.
struct ChartCell
{
    int section = -1;
    int row = -1;
    int column = -1;
};

// Each tile's cell in the full chart, chosen by its reading, by tile index
// (element 0 stays without a cell, as does a tile the chart has no free cell for).
std::vector<ChartCell> chartCells(std::span<const KanaTile> catalogue);

// The tile indexes 1..N in the order the chart reads (a, i, u, e, o, ka, ...),
// the tiles without a cell last by index.
std::vector<int> chartOrder(std::span<const KanaTile> catalogue);

} // namespace kana
