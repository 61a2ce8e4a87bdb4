// SPDX-License-Identifier: GPL-3.0-or-later
#include "learn/chart_summary.h"

#include "record/history_rules.h"
#include "stats/stats_caption.h"

#include <algorithm>
#include <cmath>

#include <QCoreApplication>
#include <QLocale>

namespace learn {

namespace {

// How many tile indexes the weakest and slowest lists name at most; sets with fewer answered or
// timed tiles keep all of theirs.
constexpr std::size_t WeakestShown = 3;

int totalOf(qint16 right, qint16 wrong)
{
    // Two counts can sum past 16 bits.
    return int(right) + int(wrong);
}

} // namespace

ChartSummary chartSummary(std::span<const qint16> right, std::span<const qint16> wrong)
{
    ChartSummary summary;
    // Both counters are read only up to the shorter one, so a mismatched pair stays in bounds; the
    // loop starts at 1 because element 0 is unused.
    const int count = int(std::min(right.size(), wrong.size()));
    std::vector<int> answered;
    for (int index = 1; index < count; ++index) {
        // A tile counts as answered when its band is anything but Unanswered, and as green only
        // when it is Green, so green never exceeds answered.
        const stats::RecordBand band = stats::recordBand(right[index], wrong[index]);
        if (band == stats::RecordBand::Unanswered)
            continue;
        answered.push_back(index);
        summary.green += band == stats::RecordBand::Green;
    }
    summary.answered = int(answered.size());

    // Equal ratios divide to the same double, so a tie here is a real tie.
    const auto share = [&](int index) { return 100.0 * right[index] / totalOf(right[index], wrong[index]); };
    // Ascending share puts the weakest first. On an equal share the tile with more answers leads,
    // so 2 right of 6 comes before 1 of 3. When the totals match too, stable_sort leaves the lower
    // index first.
    std::stable_sort(answered.begin(), answered.end(), [&](int a, int b) {
        if (share(a) != share(b))
            return share(a) < share(b);
        return totalOf(right[a], wrong[a]) > totalOf(right[b], wrong[b]);
    });
    answered.resize(std::min(answered.size(), WeakestShown));
    summary.weakest = answered;
    return summary;
}

QString chartSummaryLine(std::span<const kana::KanaTile> tiles, std::span<const qint16> right,
                         std::span<const qint16> wrong)
{
    const ChartSummary summary = chartSummary(right, wrong);
    // The set's size leaves out the unused element 0, so 110 tiles read as 109. Tiles must reach
    // every index the counters do, since the weakest are looked up in it.
    const int setSize = int(tiles.size()) - 1;
    QString line = QCoreApplication::translate("Chart", "%1 of %2 answered · %3 green")
                       .arg(summary.answered)
                       .arg(setSize)
                       .arg(summary.green);
    QStringList weakest;
    for (const int index : summary.weakest) {
        weakest << QString::fromLatin1(tiles[index].reading) + QLatin1Char(' ') +
                       percentText(right[index], wrong[index]);
    }
    // With nothing answered, the line ends after the green count.
    if (!weakest.isEmpty())
        line += QCoreApplication::translate("Chart", " · weakest: ") + weakest.join(QStringLiteral(", "));
    return line;
}

SpeedSummary speedSummary(std::span<const std::optional<int>> medians)
{
    SpeedSummary summary;
    std::vector<int> timed;
    // Indexed like the record counters: element 0 is skipped, and only medians whose band is not
    // Unanswered are counted and ranked.
    for (int index = 1; index < int(medians.size()); ++index) {
        switch (speedBand(medians[index])) {
        case SpeedBand::Unanswered:
            continue;
        case SpeedBand::Fast:
            ++summary.fast;
            break;
        case SpeedBand::Steady:
            ++summary.steady;
            break;
        case SpeedBand::Slow:
            ++summary.slow;
            break;
        }
        // Every band but Unanswered reaches this, since that case continues the loop first.
        timed.push_back(index);
    }
    summary.timed = int(timed.size());
    // Descending median puts the slowest first, and stable_sort keeps the lower index first on
    // equal medians. The dereference assumes speedBand reports every empty median as Unanswered.
    std::stable_sort(timed.begin(), timed.end(), [&](int a, int b) { return *medians[a] > *medians[b]; });
    timed.resize(std::min(timed.size(), WeakestShown));
    summary.slowest = timed;
    return summary;
}

QString speedSummaryLine(std::span<const kana::KanaTile> tiles, std::span<const std::optional<int>> medians)
{
    const SpeedSummary summary = speedSummary(medians);
    QString line = QCoreApplication::translate("Chart", "%1 of %2 timed · %3 fast · %4 steady · %5 slow")
                       .arg(summary.timed)
                       .arg(int(tiles.size()) - 1)
                       .arg(summary.fast)
                       .arg(summary.steady)
                       .arg(summary.slow);
    QStringList slowest;
    for (const int index : summary.slowest)
        slowest << QString::fromLatin1(tiles[index].reading) + QLatin1Char(' ') + speedText(medians[index]);
    if (!slowest.isEmpty())
        line += QCoreApplication::translate("Chart", " · slowest: ") + slowest.join(QStringLiteral(", "));
    return line;
}

QString percentText(qint16 right, qint16 wrong)
{
    // Scaling by 100 and then by 10 before rounding keeps one decimal: 1 right of 3 gives 333.3,
    // rounded to 333 and shown as 33.3. 7 of 10 gives 700, a whole 70, shown without a decimal.
    const int total = totalOf(right, wrong);
    // Zero answers give an empty string, which also keeps the division below from dividing by
    // zero.
    if (total == 0)
        return {};
    // One decimal, halves to even, as the game's own label rounds; adding 0.0
    // turns a negative zero into a plain one.
    const double rounded = std::nearbyint(100.0 * right / total * 10.0) / 10.0 + 0.0;
    // In the learner's own way of writing numbers: 33,3 % in German.
    return QLocale().toString(rounded, 'f', rounded == std::trunc(rounded) ? 0 : 1) + QStringLiteral(" %");
}

CellRecord cellRecord(qint16 right, qint16 wrong)
{
    const int total = totalOf(right, wrong);
    if (total == 0)
        return {QCoreApplication::translate("Chart", "new"), {}};
    // floor rather than rounding, so 2 right of 3 prints 66% here while percentText gives 66.7 %.
    const int percent = int(std::floor(100.0 * right / total));
    return {QStringLiteral("%1/%2").arg(right).arg(total), QStringLiteral("%1%").arg(percent)};
}

QString cellToolTip(const QString &reading, qint16 right, qint16 wrong)
{
    if (totalOf(right, wrong) == 0)
        return QCoreApplication::translate("Chart", "%1: not answered yet").arg(reading);
    // The percentage comes from percentText, so the tooltip keeps one decimal where the cell's own
    // percent is cut to a whole number.
    return QCoreApplication::translate("Chart", "%1: %2 right, %3 wrong (%4)")
        .arg(reading)
        .arg(right)
        .arg(wrong)
        .arg(percentText(right, wrong));
}

QString memorySummaryLine(std::span<const KanaMemory> memory, qint64 today)
{
    const std::array<int, 14> due = dueOnNextDays(memory, today);
    int week = 0;
    // due[0] is today, and days 1 to 6 make up the rest of the week, so the week count leaves out
    // what is due today.
    for (std::size_t day = 1; day < 7; ++day)
        week += due[day];
    const int answered = int(std::count_if(memory.begin(), memory.end(), [](const KanaMemory &m) { return m.seen; }));
    // Clamped so that an empty span reads 0 rather than -1.
    const int setSize = std::max(int(memory.size()) - 1, 0);
    return QCoreApplication::translate("Chart", "%n due today", nullptr, due[0]) + QStringLiteral(" · ") +
           QCoreApplication::translate("Chart", "%n more within a week", nullptr, week) + QStringLiteral(" · ") +
           QCoreApplication::translate("Chart", "%1 of %2 answered").arg(answered).arg(setSize);
}

QString recallText(const KanaMemory &memory, qint64 today)
{
    if (!memory.seen)
        return QCoreApplication::translate("Chart", "new");
    // Cut down, not rounded: a recall of 0.876 prints 87 %.
    return QStringLiteral("%1 %").arg(int(std::floor(100 * recallOn(memory, today))));
}

QString memoryToolTip(const QString &reading, const KanaMemory &memory, qint64 today)
{
    if (!memory.seen)
        return QCoreApplication::translate("Chart", "%1: not answered yet").arg(reading);
    const qint64 ahead = dueDay(memory) - today;
    // Anything due today or earlier reads as due, one day ahead as tomorrow, and more as a count:
    // a due day three after today reads "due in 3 days".
    const QString due = ahead <= 0   ? QCoreApplication::translate("Chart", "due")
                        : ahead == 1 ? QCoreApplication::translate("Chart", "due tomorrow")
                                     : QCoreApplication::translate("Chart", "due in %1 days").arg(ahead);
    return QCoreApplication::translate("Chart", "%1: recalled today at %2, %3")
        .arg(reading, recallText(memory, today), due);
}

} // namespace learn
