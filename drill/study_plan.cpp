// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/study_plan.h"

#include "drill/study_order.h"
#include "kana/kana_sets.h"
#include "record/journal_store.h"
#include "record/memory_model.h"

#include <algorithm>

namespace drill {

// Turns each seen tile's memory into its chance of recall on `today`, lets studyQueue order them,
// and copies the queue into the plan as strings. It then builds each tile's confusion list from
// the recorded mistakes.
StudyPlan planStudy(const learn::StudyFacts &facts, qint64 today)
{
    StudyPlan plan;
    plan.hira = facts.hira;
    const int count = kana::tileCount(facts.hira);
    // A tile counts as remembered only when its memory entry exists and is marked seen. A memory
    // list shorter than the set leaves the remaining tiles as never answered.
    const auto memoryOf = [&](int tile) -> const learn::KanaMemory * {
        return tile < int(facts.memory.size()) && facts.memory[std::size_t(tile)].seen
                   ? &facts.memory[std::size_t(tile)]
                   : nullptr;
    };

    // Sized count + 1 so the index is the tile number, with element 0 left empty, as studyQueue
    // expects.
    std::vector<std::optional<double>> recall(std::size_t(count) + 1);
    for (int tile = 1; tile <= count; ++tile) {
        if (const learn::KanaMemory *memory = memoryOf(tile))
            recall[std::size_t(tile)] = learn::recallOn(*memory, today);
    }
    const StudyQueue queue = studyQueue(facts.hira, recall);
    for (int tile : queue.tiles)
        plan.queue << QString::number(tile);
    plan.due = queue.due;
    plan.fresh = queue.fresh;
    // Only an empty queue looks ahead. It keeps the earliest due day among seen tiles, and
    // value_or lets the first seen tile start the minimum. With no seen tile, nextDueDay stays
    // empty.
    if (queue.tiles.empty()) {
        for (int tile = 1; tile <= count; ++tile) {
            if (const learn::KanaMemory *memory = memoryOf(tile))
                plan.nextDueDay = std::min(plan.nextDueDay.value_or(learn::dueDay(*memory)), learn::dueDay(*memory));
        }
    }

    // A confusion teaches both ways: each kana of a pair is the other's look-alike.
    plan.confusions.resize(std::size_t(count) + 1);
    // Drops pairs outside 1..count and a tile paired with itself. Because a repeated pair adds
    // nothing, each list holds distinct tiles in the order the mistakes first name them.
    const auto add = [&](int tile, int other) {
        if (tile < 1 || tile > count || other < 1 || other > count || tile == other)
            return;
        std::vector<int> &list = plan.confusions[std::size_t(tile)];
        if (std::find(list.begin(), list.end(), other) == list.end())
            list.push_back(other);
    };
    for (const learn::Mistake &mistake : facts.mistakes) {
        add(mistake.shown, mistake.taken);
        add(mistake.taken, mistake.shown);
    }
    return plan;
}

} // namespace drill
