// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/history_rules.h"

#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <tuple>

namespace learn {

RecordBand recordBand(qint16 right, qint16 wrong)
{
    // Two counts can sum past 16 bits.
    const int total = int(right) + int(wrong);
    if (total == 0)
        return RecordBand::Unanswered;
    // Whole percent, rounded down, so 40.9 % is still Red; right 2 and wrong 3 give 40 (Red),
    // right 41 and wrong 59 give 41 (Yellow).
    const double band = std::floor(100.0 * right / total);
    if (band >= 0 && band <= 40)
        return RecordBand::Red;
    if (band >= 41 && band <= 60)
        return RecordBand::Yellow;
    return RecordBand::Green;
}

namespace {

const QDate Epoch(1970, 1, 1);

} // namespace

qint64 localDay(qint64 utcMs, const QTimeZone &zone)
{
    // The UTC instant is read in the given zone first, so 23:30 UTC can fall on the next day's
    // number east of UTC.
    return dayNumber(QDateTime::fromMSecsSinceEpoch(utcMs, zone).date());
}

QDate dayDate(qint64 day)
{
    return Epoch.addDays(day);
}

qint64 dayNumber(QDate date)
{
    return Epoch.daysTo(date);
}

std::optional<int> median(std::vector<int> values)
{
    if (values.empty())
        return std::nullopt;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    // For n = 4 these are indexes 1 and 2; for n = 5 both are index 2. Summed as qint64 so two
    // large times cannot overflow; {1000, 1500, 2000, 3001} gives (1500 + 2000) / 2 = 1750.
    const qint64 low = values[(n - 1) / 2];
    const qint64 high = values[n / 2];
    return int((low + high) / 2);
}

SpeedBand speedBand(std::optional<int> medianMs)
{
    if (!medianMs)
        return SpeedBand::Unanswered;
    // Bounds are exclusive below: exactly 2000 ms is Steady and exactly 4000 ms is Slow.
    if (*medianMs < FastBelowMs)
        return SpeedBand::Fast;
    if (*medianMs < SlowFromMs)
        return SpeedBand::Steady;
    return SpeedBand::Slow;
}

QString speedText(std::optional<int> medianMs)
{
    if (!medianMs)
        return {};
    // One decimal in the learner's locale, so 1500 ms shows as "1.5 s" or "1,5 s".
    return QLocale().toString(*medianMs / 1000.0, 'f', 1) + QStringLiteral(" s");
}

std::vector<Confusion> rankConfusions(std::span<const Mistake> mistakes)
{
    // Gathered by sorting rather than in a map: a long journal holds tens of
    // thousands of mistakes, and this runs after every answer while Progress
    // is open.
    struct Way
    {
        int first, second, count;
        bool firstShown;
    };
    std::vector<Way> ways;
    ways.reserve(mistakes.size());
    for (const Mistake &m : mistakes) {
        // A tile taken for itself, tile 0 (a reading no tile has) and empty counts add nothing to
        // any pair.
        if (m.shown == m.taken || m.shown <= 0 || m.taken <= 0 || m.count <= 0)
            continue;
        // The pair is stored lower index first; firstShown records which way it went, so shown 7
        // and taken 3 become {3, 7} counted in secondForFirst.
        ways.push_back({std::min(m.shown, m.taken), std::max(m.shown, m.taken), m.count, m.shown < m.taken});
    }
    std::sort(ways.begin(), ways.end(),
              [](const Way &a, const Way &b) { return std::tie(a.first, a.second) < std::tie(b.first, b.second); });
    std::vector<Confusion> ranked;
    for (const Way &way : ways) {
        // After the sort, entries of one pair sit together, so a new Confusion starts only where
        // the pair changes.
        if (ranked.empty() || ranked.back().first != way.first || ranked.back().second != way.second)
            ranked.push_back({way.first, way.second, 0, 0});
        (way.firstShown ? ranked.back().firstForSecond : ranked.back().secondForFirst) += way.count;
    }
    // In index order so far; a stable sort keeps that on a tie.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const Confusion &a, const Confusion &b) { return a.total() > b.total(); });
    return ranked;
}

std::vector<int> greenByDay(qint64 first, qint64 last, std::span<const qint16> right, std::span<const qint16> wrong,
                            std::span<const TileDayCount> changes)
{
    if (last < first)
        return {};
    const std::size_t tiles = std::min(right.size(), wrong.size());
    // Copied to int so that undoing answers can go below zero, or above 16 bits, without wrapping.
    std::vector<int> r(right.begin(), right.begin() + qsizetype(tiles));
    std::vector<int> w(wrong.begin(), wrong.begin() + qsizetype(tiles));
    std::vector<TileDayCount> byDay(changes.begin(), changes.end());
    // Latest day first, as the walk below goes back in time from the record as it stands now.
    std::sort(byDay.begin(), byDay.end(), [](const TileDayCount &a, const TileDayCount &b) { return a.day > b.day; });

    const auto greenNow = [&] {
        int green = 0;
        // Index 0 holds no tile and is never counted.
        for (std::size_t i = 1; i < tiles; ++i) {
            // A record worked back past what the file held (answers the file
            // never got) is read as no answers.
            const auto clamp16 = [](int v) { return qint16(std::clamp(v, 0, 32767)); };
            green += recordBand(clamp16(r[i]), clamp16(w[i])) == RecordBand::Green ? 1 : 0;
        }
        return green;
    };

    std::vector<int> result(std::size_t(last - first + 1));
    auto change = byDay.begin();
    // Answers after the last day are undone before it is counted.
    for (qint64 day = std::max(last, byDay.empty() ? last : byDay.front().day); day >= first; --day) {
        if (day <= last)
            result[std::size_t(day - first)] = greenNow();
        for (; change != byDay.end() && change->day == day; ++change) {
            // Tiles outside the counters are ignored; changes before `first` are never reached.
            if (change->tile > 0 && std::size_t(change->tile) < tiles) {
                r[std::size_t(change->tile)] -= change->right;
                w[std::size_t(change->tile)] -= change->wrong;
            }
        }
    }
    return result;
}

qint64 firstDayOf(ProgressRange range, qint64 today, std::optional<qint64> firstInJournal)
{
    switch (range) {
    case ProgressRange::Week:
        // today - 6 through today is seven days.
        return today - 6;
    case ProgressRange::Month:
        return today - 29;
    case ProgressRange::AllTime:
        break;
    }
    // Never after today; with no journal the range is today alone.
    return std::min(today, firstInJournal.value_or(today));
}

Grouping groupingOf(qint64 first, qint64 last)
{
    const qint64 days = last - first + 1;
    // 90 days stay daily, 91 to 730 go by week, anything longer by month.
    return days <= DailyUpToDays ? Grouping::Day : days <= WeeklyUpToDays ? Grouping::Week : Grouping::Month;
}

std::vector<DaySpan> pointSpans(qint64 first, qint64 last)
{
    std::vector<DaySpan> spans;
    switch (groupingOf(first, last)) {
    case Grouping::Day:
        for (qint64 day = first; day <= last; ++day)
            spans.push_back({day, day});
        break;
    case Grouping::Week:
        // Weeks are cut back from the last day and the earliest is clipped at first: first 0 and
        // last 9 give {3, 9} and {0, 2}, reversed to run forward.
        for (qint64 end = last; end >= first; end -= 7)
            spans.push_back({std::max(first, end - 6), end});
        std::reverse(spans.begin(), spans.end());
        break;
    case Grouping::Month:
        for (qint64 start = first; start <= last;) {
            const QDate date = dayDate(start);
            // The first day of the following month, so a first span that starts mid-month runs
            // only to its month's end.
            const qint64 next = dayNumber(QDate(date.year(), date.month(), 1).addMonths(1));
            spans.push_back({start, std::min(last, next - 1)});
            start = next;
        }
        break;
    }
    return spans;
}

std::optional<int> weightedMedian(std::vector<std::pair<int, int>> medianAndWeight)
{
    // Sorted by value so each weight covers a run of positions; {(1000, 3), (2000, 1)} has total
    // 4, and positions 1 and 2 both fall in 1000's run, giving 1000.
    std::sort(medianAndWeight.begin(), medianAndWeight.end());
    qint64 total = 0;
    for (const auto &entry : medianAndWeight)
        total += entry.second;
    if (total <= 0)
        return std::nullopt;
    // The values at positions (total - 1) / 2 and total / 2, as median() takes them.
    const auto valueAt = [&](qint64 position) {
        for (const auto &[value, weight] : medianAndWeight) {
            // A zero weight covers no positions and is passed over.
            if (position < weight)
                return qint64(value);
            position -= weight;
        }
        return qint64(medianAndWeight.back().first);
    };
    return int((valueAt((total - 1) / 2) + valueAt(total / 2)) / 2);
}

QString csvField(const QString &text)
{
    // Text with none of the four characters goes out as it is.
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')) &&
        !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString csvLine(const QStringList &fields)
{
    QStringList out;
    out.reserve(fields.size());
    for (const QString &field : fields)
        out << csvField(field);
    // Each line ends in CR LF, the header included.
    return out.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

} // namespace learn
