// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <optional>
#include <vector>

namespace learn {
struct StudyFacts;
}

namespace drill {

// What a study game drills: what memory needs now, the chart's chosen rows,
// or the learner's confused look-alikes.
enum class Deck { Due, Rows, Confusions };

// A study game as the journal's answers shape it.
struct StudyPlan
{
    bool hira = true;
    Deck deck = Deck::Due;
    // The tile indexes in the order the game brings them.
    QStringList queue;
    int due = 0;
    int fresh = 0;
    // The day (as the journal numbers days) the next kana falls due, when
    // there is one and nothing is to be studied now.
    std::optional<qint64> nextDueDay;
    // Per tile, the tiles the learner has taken it for or taken for it, most
    // often first; element 0 belongs to no tile.
    std::vector<std::vector<int>> confusions;
    // Per tile, the look-alikes every showing of it offers as wrong readings;
    // empty for most.
    std::vector<std::vector<int>> forced;
};

// The study game the journal's facts call for on `today`.
StudyPlan planStudy(const learn::StudyFacts &facts, qint64 today);

} // namespace drill
