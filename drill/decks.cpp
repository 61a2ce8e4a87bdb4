// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/decks.h"

#include "drill/study_draw.h"
#include "drill/study_order.h"
#include "kana/chart_plan.h"
#include "kana/homophones.h"
#include "record/history_rules.h"
#include "record/journal_store.h"
#include "record/memory_model.h"

#include <algorithm>
#include <tuple>

namespace drill {

namespace {

// Recall chances by tile index, sized tileCount + 1 so index 0 stays unused. A tile never seen, or
// one beyond facts.memory, stays empty, and memoryOrder and deckPlan read that as never answered.
std::vector<std::optional<double>> recallOf(const learn::StudyFacts &facts, qint64 today)
{
    std::vector<std::optional<double>> recall(std::size_t(kana::tileCount(facts.hira)) + 1);
    for (std::size_t tile = 1; tile < recall.size() && tile < facts.memory.size(); ++tile) {
        if (facts.memory[tile].seen)
            recall[tile] = learn::recallOn(facts.memory[tile], today);
    }
    return recall;
}

// A deck's plan keeps what planStudy knows of the learner's confusions, with
// the deck's own queue; due and new count what the queue holds.
StudyPlan deckPlan(const learn::StudyFacts &facts, qint64 today, Deck deck, std::span<const int> queue,
                   std::span<const std::optional<double>> recall)
{
    // Starting from planStudy's plan keeps its confusion data; its queue, counts and next due day
    // are then cleared so that only the deck's own queue is counted.
    StudyPlan plan = planStudy(facts, today);
    plan.deck = deck;
    plan.queue.clear();
    plan.due = 0;
    plan.fresh = 0;
    plan.nextDueDay.reset();
    for (int tile : queue) {
        plan.queue << QString::number(tile);
        const std::optional<double> &chance = recall[std::size_t(tile)];
        // An empty chance counts as new, and a chance below DueBelow counts as due; any other tile
        // adds to neither count.
        if (!chance)
            ++plan.fresh;
        else if (*chance < DueBelow)
            ++plan.due;
    }
    return plan;
}

} // namespace

std::vector<int> headTiles(std::span<const kana::KanaTile> catalogue, std::span<const ChartHead> heads)
{
    const std::vector<kana::ChartCell> cells = kana::chartCells(catalogue);
    std::vector<int> tiles;
    // The loop starts at 1 because tile indexes start at 1.
    for (int tile = 1; tile < int(cells.size()); ++tile) {
        const kana::ChartCell &cell = cells[std::size_t(tile)];
        const bool chosen = std::ranges::any_of(heads, [&cell](const ChartHead &head) {
            // A column head matches the cell's column and a row head matches its row, each only
            // within the head's own section.
            return head.section == cell.section && head.line == (head.column ? cell.column : cell.row);
        });
        // A cell with a negative section is left out, whatever the heads say.
        if (cell.section >= 0 && chosen)
            tiles.push_back(tile);
    }
    // The chart's order, as its cells are read.
    const auto place = [&cells](int tile) {
        const kana::ChartCell &cell = cells[std::size_t(tile)];
        return std::tuple(cell.section, cell.row, cell.column);
    };
    // Tuples compare section first, then row, then column, so (0, 2, 1) comes before (0, 3, 0),
    // which comes before (1, 0, 0).
    std::ranges::sort(tiles, [&place](int a, int b) { return place(a) < place(b); });
    return tiles;
}

std::vector<int> memoryOrder(std::span<const int> tiles, std::span<const std::optional<double>> recall)
{
    const auto chance = [&recall](int tile) {
        return std::size_t(tile) < recall.size() ? recall[std::size_t(tile)] : std::nullopt;
    };
    std::vector<int> order;
    // Answered tiles are copied first and stable-sorted by rising chance, then unanswered ones are
    // appended in their given order. Tiles at or beyond recall's size count as unanswered. For
    // tiles {3, 5, 7} with chances 0.9, none and 0.4, the result is {7, 3, 5}.
    std::ranges::copy_if(tiles, std::back_inserter(order), [&](int tile) { return chance(tile).has_value(); });
    std::ranges::stable_sort(order, [&](int a, int b) { return *chance(a) < *chance(b); });
    std::ranges::copy_if(tiles, std::back_inserter(order), [&](int tile) { return !chance(tile); });
    return order;
}

StudyPlan rowsPlan(const learn::StudyFacts &facts, qint64 today, std::span<const ChartHead> heads)
{
    const std::vector<std::optional<double>> recall = recallOf(facts, today);
    // headTiles gives chart order, so tiles with equal chances and never-answered tiles stay in
    // chart order.
    const std::vector<int> queue = memoryOrder(headTiles(kana::tiles(facts.hira), heads), recall);
    return deckPlan(facts, today, Deck::Rows, queue, recall);
}

StudyPlan confusionsPlan(const learn::StudyFacts &facts, qint64 today)
{
    const std::span<const kana::KanaTile> catalogue = kana::tiles(facts.hira);
    const int count = kana::tileCount(facts.hira);
    const auto readingOf = [&](int tile) { return QString::fromLatin1(catalogue[std::size_t(tile)].reading); };

    std::vector<std::vector<int>> partners(std::size_t(count) + 1);
    std::vector<int> drilled;
    int pairs = 0;
    // Pairs are taken in the order rankConfusions returns them, and the loop stops once
    // DrilledPairs pairs have been accepted.
    for (const learn::Confusion &pair : learn::rankConfusions(facts.mistakes)) {
        if (pairs == DrilledPairs)
            break;
        const auto a = std::size_t(pair.first);
        const auto b = std::size_t(pair.second);
        // A pair that sounds alike is judged right either way: nothing to drill.
        if (pair.first < 1 || pair.second > count || partners[a].size() == 2 || partners[b].size() == 2 ||
            kana::soundAlike(readingOf(pair.first), readingOf(pair.second)))
            continue;
        // Each kana enters drilled only on its first accepted pair, so drilled keeps the order in
        // which kana were first accepted.
        for (std::size_t tile : {a, b}) {
            if (partners[tile].empty())
                drilled.push_back(int(tile));
        }
        partners[a].push_back(pair.second);
        partners[b].push_back(pair.first);
        ++pairs;
    }

    const std::vector<std::optional<double>> recall = recallOf(facts, today);
    std::vector<int> others;
    // Kana in no accepted pair are listed in chart order and then reordered by memory.
    for (int tile : kana::chartOrder(catalogue)) {
        if (partners[std::size_t(tile)].empty())
            others.push_back(tile);
    }
    others = memoryOrder(others, recall);

    // A kana of a pair and then another kana: partners never come side by side.
    std::vector<int> queue;
    // drilled[i] is followed by others[i] for as long as others lasts. Any others beyond drilled's
    // size are never queued.
    for (std::size_t i = 0; i < drilled.size(); ++i) {
        queue.push_back(drilled[i]);
        if (i < others.size())
            queue.push_back(others[i]);
    }
    StudyPlan plan = deckPlan(facts, today, Deck::Confusions, queue, recall);
    // forced is indexed by tile. Each entry holds that kana's one or two partners, in the order
    // their pairs were accepted.
    plan.forced = std::move(partners);
    return plan;
}

OtherReadings forcedReadings(bool hira, int tile, std::span<const int> forced, std::span<const int> confusions,
                             const std::function<double()> &next)
{
    // With no forced partner, the usual study draw is used with the learner's confusions.
    if (forced.empty())
        return drawStudyReadings(hira, tile, confusions, next);
    // Passing the first partner as the only confusion makes the draw offer it first when it is
    // usable, and the second reading is then drawn as usual.
    OtherReadings drawn = drawStudyReadings(hira, tile, forced.first(1), next);
    if (forced.size() > 1) {
        const QString second = QString::fromLatin1(kana::tiles(hira)[std::size_t(forced[1])].reading);
        // The second partner replaces the drawn second reading unless it sounds like the first, so
        // the two wrong readings never sound alike.
        if (!kana::soundAlike(second, drawn.first))
            drawn.second = second;
    }
    return drawn;
}

} // namespace drill
