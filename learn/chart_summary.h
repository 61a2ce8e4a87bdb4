// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "kana/kana_sets.h"
#include "record/memory_model.h"

#include <QString>
#include <optional>
#include <span>
#include <vector>

namespace learn {

// A set's record at a glance. The counters are indexed by tile index, element
// 0 unused, as the game keeps them.
struct ChartSummary
{
    int answered = 0;
    int green = 0;
    // Up to three tile indexes, weakest first: the lowest share of right
    // answers among those answered, the one answered more often first on a tie.
    std::vector<int> weakest;
};

ChartSummary chartSummary(std::span<const qint16> right, std::span<const qint16> wrong);

// The summary as one line, for instance
// "57 of 109 answered · 31 green · weakest: nu 20 %, wo 25 %, ryo 33.3 %".
QString chartSummaryLine(std::span<const kana::KanaTile> tiles, std::span<const qint16> right,
                         std::span<const qint16> wrong);

// A set's speed at a glance, from each kana's median answer time indexed by
// tile, element 0 unused, none for a kana never timed.
struct SpeedSummary
{
    int timed = 0;
    int fast = 0;
    int steady = 0;
    int slow = 0;
    // Up to three tile indexes, slowest first; the lower index first on a tie.
    std::vector<int> slowest;
};

SpeedSummary speedSummary(std::span<const std::optional<int>> medians);

// The speed view's line, for instance
// "57 of 109 timed · 31 fast · 20 steady · 6 slow · slowest: nu 6.2 s, wo 5.0 s, ryo 4.8 s".
QString speedSummaryLine(std::span<const kana::KanaTile> tiles, std::span<const std::optional<int>> medians);

// The share of right answers to one decimal, "70 %" or "33.3 %"; empty for a
// character never answered.
QString percentText(qint16 right, qint16 wrong);

// What a cell prints under its reading: "7/10" and "70%", or "new" and no
// percentage for a character never answered. The percentage is cut down to a
// whole number, as the colour bands count it, so the two always agree.
struct CellRecord
{
    QString fraction;
    QString percent;
};

CellRecord cellRecord(qint16 right, qint16 wrong);

// What hovering a cell tells: "ki: 7 right, 3 wrong (70 %)".
QString cellToolTip(const QString &reading, qint16 right, qint16 wrong);

// The memory view's line, for instance "12 due today · 5 more within a week ·
// 57 of 109 answered"; memory is indexed by tile, element 0 unused.
QString memorySummaryLine(std::span<const KanaMemory> memory, qint64 today);

// What a cell of the memory view prints under its reading: the chance it is
// recalled today, "87 %", or "new".
QString recallText(const KanaMemory &memory, qint64 today);

// What hovering a cell of the memory view tells: "ki: recalled today at 87 %,
// due in 3 days".
QString memoryToolTip(const QString &reading, const KanaMemory &memory, qint64 today);

} // namespace learn
