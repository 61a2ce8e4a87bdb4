// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/study_order.h"

#include "kana/chart_plan.h"
#include "kana/kana_sets.h"

#include <algorithm>

namespace drill {

// Walks the chart order once and sorts each tile into due or fresh. A tile index below 1 or past
// the end of `recall` is skipped, so a short `recall` drops tiles instead of reading past its end.
StudyQueue studyQueue(std::span<const std::optional<double>> recall, std::span<const int> chartOrder)
{
    std::vector<int> due;
    std::vector<int> fresh;
    for (int tile : chartOrder) {
        if (tile < 1 || std::size_t(tile) >= recall.size())
            continue;
        const std::optional<double> &chance = recall[std::size_t(tile)];
        // A tile with no chance was never answered. Fresh tiles are capped at NewPerGame in chart
        // order, so the earliest unanswered chart cells are the ones that come. A tile whose
        // chance is at or above DueBelow is neither due nor fresh and stays out of the queue.
        if (!chance) {
            if (int(fresh.size()) < NewPerGame)
                fresh.push_back(tile);
        } else if (*chance < DueBelow) {
            due.push_back(tile);
        }
    }
    // Stable, so that equal chances keep the chart's order.
    std::stable_sort(due.begin(), due.end(),
                     [&recall](int a, int b) { return *recall[std::size_t(a)] < *recall[std::size_t(b)]; });

    // Due tiles lead `tiles` and the fresh ones follow, so `due` counts the leading part of the
    // list and `fresh` the trailing part.
    StudyQueue queue;
    queue.due = int(due.size());
    queue.fresh = int(fresh.size());
    queue.tiles = std::move(due);
    queue.tiles.insert(queue.tiles.end(), fresh.begin(), fresh.end());
    return queue;
}

StudyQueue studyQueue(bool hira, std::span<const std::optional<double>> recall)
{
    return studyQueue(recall, kana::chartOrder(kana::tiles(hira)));
}

} // namespace drill
