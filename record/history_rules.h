// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <optional>
#include <span>
#include <vector>

// The arithmetic behind the Progress window and the chart's speed view: days,
// medians, speed bands, confusions and the journal's CSV form. No database and
// no window, so tests give them tables of cases.
namespace learn {

// How well a record is known: the colour band of its share of right answers,
// or none at all while it has no answers.
enum class RecordBand { Unanswered, Red, Yellow, Green };

RecordBand recordBand(qint16 right, qint16 wrong);

// A day is the learner's local calendar day of an answer, numbered as days
// since 1970-01-01, so days sort and subtract as plain numbers.
qint64 localDay(qint64 utcMs, const QTimeZone &zone = QTimeZone::systemTimeZone());
QDate dayDate(qint64 day);
qint64 dayNumber(QDate date);

// The middle value, or the mean of the two middle ones rounded down; none for
// no values. SQLite's own median in the journal's queries follows this rule.
std::optional<int> median(std::vector<int> values);

// How fast a kana is read: the median time from the readings shown to the
// answer. Under 2 s is a kana read at sight; 2 to 4 s one worked out; over
// 4 s one the learner hunts for among the three readings.
enum class SpeedBand { Unanswered, Fast, Steady, Slow };
inline constexpr int FastBelowMs = 2000;
inline constexpr int SlowFromMs = 4000;
// How many of a kana's latest answers its speed is the median of.
inline constexpr int SpeedWindow = 10;
SpeedBand speedBand(std::optional<int> medianMs);
QString speedText(std::optional<int> medianMs);

// How often a tile was taken for another tile of its set: a wrong answer to
// `shown` whose reading chosen was that of `taken`.
struct Mistake
{
    int shown = 0;
    int taken = 0;
    int count = 0;
};

// One pair of look-alikes, counted both ways; first < second.
struct Confusion
{
    int first = 0;
    int second = 0;
    int firstForSecond = 0; // first shown, second chosen
    int secondForFirst = 0;
    int total() const { return firstForSecond + secondForFirst; }
};

// Pairs by how often they were confused either way, most first; a tie goes to
// the lower tile indexes, so the order never depends on the query's.
std::vector<Confusion> rankConfusions(std::span<const Mistake> mistakes);

// The plots' points from first to last, each a day, a week or a month
// (day to lastDay), those without answers included (with no share and no
// median). Green is none before the journal's first day of the set.
struct DayPoint
{
    qint64 day = 0;
    qint64 lastDay = 0;
    int answers = 0;
    int right = 0;
    std::optional<int> medianMs;
    std::optional<int> green;
    std::optional<double> shareRight() const
    {
        return answers > 0 ? std::optional<double>(double(right) / answers) : std::nullopt;
    }
};

// The number of kana in the green band at the end of each day from first to
// last, worked back from the record now: a day's count undoes the answers of
// every later day. changes holds the journal's answers after `first`, one
// entry per day and tile.
struct TileDayCount
{
    qint64 day = 0;
    int tile = 0;
    int right = 0;
    int wrong = 0;
};
std::vector<int> greenByDay(qint64 first, qint64 last, std::span<const qint16> right, std::span<const qint16> wrong,
                            std::span<const TileDayCount> changes);

// The first day of the last 7 or 30 days ending today; all time starts at the
// journal's first day.
enum class ProgressRange { Week, Month, AllTime };
qint64 firstDayOf(ProgressRange range, qint64 today, std::optional<qint64> firstInJournal);

// A long range is drawn by week, a longer one by calendar month, so that a
// plot keeps to a hundred points or so. The last week ends on the last day;
// the first week or month and the last month may be short.
enum class Grouping { Day, Week, Month };
inline constexpr qint64 DailyUpToDays = 90;
inline constexpr qint64 WeeklyUpToDays = 2 * 365;
Grouping groupingOf(qint64 first, qint64 last);
struct DaySpan
{
    qint64 first = 0;
    qint64 last = 0;
};
std::vector<DaySpan> pointSpans(qint64 first, qint64 last);

// The middle of the days' medians, each day counted as often as it has
// answers: what a week's or a month's point shows, as a day's own times are
// not kept past its median.
std::optional<int> weightedMedian(std::vector<std::pair<int, int>> medianAndWeight);

// The journal as CSV: a header line, then one line per answer; a field with a
// comma, quote or line break is quoted, quotes doubled.
QString csvField(const QString &text);
QString csvLine(const QStringList &fields);

} // namespace learn
