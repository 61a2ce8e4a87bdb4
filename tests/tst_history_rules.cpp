// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/history_rules.h"

#include <QTest>

using learn::Confusion;
using learn::Mistake;
using learn::SpeedBand;
using learn::TileDayCount;

// Registered with the meta-type system so that QTest data columns can hold these types.
Q_DECLARE_METATYPE(SpeedBand)
Q_DECLARE_METATYPE(std::vector<int>)
Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(std::vector<Mistake>)

namespace {

// Milliseconds since the epoch of a UTC wall-clock time.
qint64 utcMs(int y, int m, int d, int h, int min)
{
    return QDateTime(QDate(y, m, d), QTime(h, min), QTimeZone::utc()).toMSecsSinceEpoch();
}

// "first/second:firstForSecond+secondForFirst" for each ranked pair.
QStringList describe(const std::vector<Confusion> &ranked)
{
    QStringList out;
    for (const Confusion &c : ranked)
        out << QStringLiteral("%1/%2:%3+%4").arg(c.first).arg(c.second).arg(c.firstForSecond).arg(c.secondForFirst);
    return out;
}

} // namespace

// The arithmetic of the Progress window and the speed view, without a journal.
class TestProgressRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // An answer belongs to the learner's local day, whatever UTC says: late
    // evening in New York and early morning in Tokyo are other UTC days.
    void localDay_data()
    {
        QTest::addColumn<qint64>("utc");
        QTest::addColumn<int>("offsetHours");
        QTest::addColumn<QDate>("day");
        QTest::newRow("utc noon") << utcMs(2026, 3, 10, 12, 0) << 0 << QDate(2026, 3, 10);
        QTest::newRow("utc last minute") << utcMs(2026, 3, 10, 23, 59) << 0 << QDate(2026, 3, 10);
        QTest::newRow("utc midnight") << utcMs(2026, 3, 11, 0, 0) << 0 << QDate(2026, 3, 11);
        // Tokyo is UTC+9: 15:01 UTC on the 10th is 00:01 local on the 11th, one minute after its
        // midnight.
        QTest::newRow("tokyo after local midnight") << utcMs(2026, 3, 10, 15, 1) << 9 << QDate(2026, 3, 11);
        QTest::newRow("tokyo before local midnight") << utcMs(2026, 3, 10, 14, 59) << 9 << QDate(2026, 3, 10);
        // New York is taken as UTC-5: 03:30 UTC on the 11th is 22:30 local on the 10th.
        QTest::newRow("new york evening") << utcMs(2026, 3, 11, 3, 30) << -5 << QDate(2026, 3, 10);
        // 04:59 UTC on 1 January is 23:59 local, still in the old year.
        QTest::newRow("new year's eve") << utcMs(2027, 1, 1, 4, 59) << -5 << QDate(2026, 12, 31);
    }
    void localDay()
    {
        QFETCH(qint64, utc);
        QFETCH(int, offsetHours);
        QFETCH(QDate, day);
        // A fixed offset in seconds, with no daylight saving.
        const qint64 number = learn::localDay(utc, QTimeZone(offsetHours * 3600));
        // dayDate and dayNumber must undo each other, so the day number round-trips through a
        // date.
        QCOMPARE(learn::dayDate(number), day);
        QCOMPARE(learn::dayNumber(day), number);
    }

    // Two answers a minute apart around local midnight fall on two days, and
    // consecutive days number one apart.
    void daysAroundMidnightAreConsecutive()
    {
        // UTC+2: 21:59 UTC is 23:59 local on 30 June, and 22:00 UTC is midnight on 1 July.
        const QTimeZone zone(2 * 3600);
        const qint64 before = learn::localDay(utcMs(2026, 6, 30, 21, 59), zone);
        const qint64 after = learn::localDay(utcMs(2026, 6, 30, 22, 0), zone);
        QCOMPARE(after, before + 1);
        QCOMPARE(learn::dayDate(after), QDate(2026, 7, 1));
    }

    void median_data()
    {
        QTest::addColumn<std::vector<int>>("values");
        QTest::addColumn<std::optional<int>>("expected");
        // No values give no median rather than zero.
        QTest::newRow("none") << std::vector<int>{} << std::optional<int>();
        QTest::newRow("one") << std::vector<int>{1500} << std::optional<int>(1500);
        QTest::newRow("odd, unsorted") << std::vector<int>{9000, 1000, 3000} << std::optional<int>(3000);
        QTest::newRow("even, mean of the middle two")
            << std::vector<int>{1000, 4000, 2000, 3000} << std::optional<int>(2500);
        // (1000 + 1001) / 2 = 1000.5, rounded down to 1000.
        QTest::newRow("even, half rounded down") << std::vector<int>{1000, 1001} << std::optional<int>(1000);
        // The middle two, 1000 and 1100, give 1050 whatever the largest value is.
        QTest::newRow("an outlier does not pull it")
            << std::vector<int>{900, 1000, 1100, 600000} << std::optional<int>(1050);
        // The two sum to 4.1e9, past the largest int, 2 147 483 647, so the expected 2.05e9 holds
        // only if the mean is not taken as a plain int sum.
        QTest::newRow("large values do not overflow")
            << std::vector<int>{2'000'000'000, 2'100'000'000} << std::optional<int>(2'050'000'000);
    }
    void median()
    {
        QFETCH(std::vector<int>, values);
        QFETCH(std::optional<int>, expected);
        QCOMPARE(learn::median(values), expected);
    }

    void speedBand_data()
    {
        QTest::addColumn<std::optional<int>>("medianMs");
        QTest::addColumn<SpeedBand>("band");
        QTest::addColumn<QString>("text");
        // Unanswered gives an empty text.
        QTest::newRow("never answered") << std::optional<int>() << SpeedBand::Unanswered << QString();
        QTest::newRow("at sight") << std::optional<int>(0) << SpeedBand::Fast << QStringLiteral("0.0 s");
        // Fast runs below 2000 ms, Steady from 2000 to below 4000, Slow from 4000; the text is
        // seconds to one decimal, so 1999 ms already reads 2.0 s though still Fast.
        QTest::newRow("just under 2 s") << std::optional<int>(1999) << SpeedBand::Fast << QStringLiteral("2.0 s");
        QTest::newRow("2 s is worked out") << std::optional<int>(2000) << SpeedBand::Steady << QStringLiteral("2.0 s");
        QTest::newRow("just under 4 s") << std::optional<int>(3999) << SpeedBand::Steady << QStringLiteral("4.0 s");
        QTest::newRow("4 s is slow") << std::optional<int>(4000) << SpeedBand::Slow << QStringLiteral("4.0 s");
        QTest::newRow("a minute") << std::optional<int>(61500) << SpeedBand::Slow << QStringLiteral("61.5 s");
    }
    void speedBand()
    {
        QFETCH(std::optional<int>, medianMs);
        QFETCH(SpeedBand, band);
        QFETCH(QString, text);
        QCOMPARE(learn::speedBand(medianMs), band);
        QCOMPARE(learn::speedText(medianMs), text);
    }

    void rankConfusions_data()
    {
        QTest::addColumn<std::vector<Mistake>>("mistakes");
        QTest::addColumn<QStringList>("ranked");
        QTest::newRow("none") << std::vector<Mistake>{} << QStringList{};
        // Each pair is written lower index first; {7, 3, 4} adds 4 to the side of 7 taken for 3.
        QTest::newRow("one way") << std::vector<Mistake>{{7, 3, 4}} << QStringList{QStringLiteral("3/7:0+4")};
        // Both directions of 3 and 7 join one pair, total 5, which ranks it above 5/6 with 4.
        QTest::newRow("both ways add up") << std::vector<Mistake>{{3, 7, 1}, {7, 3, 4}, {5, 6, 4}}
                                          << QStringList{QStringLiteral("3/7:1+4"), QStringLiteral("5/6:4+0")};
        // Both pairs total 2, so 2/4 comes first; the zero-count row still names its pair.
        QTest::newRow("a tie goes to the lower indexes")
            << std::vector<Mistake>{{9, 8, 2}, {2, 4, 2}, {4, 2, 0}}
            << QStringList{QStringLiteral("2/4:2+0"), QStringLiteral("8/9:0+2")};
        // Repeated rows of the same direction add up: 1 + 1 one way, 1 the other.
        QTest::newRow("rows of one pair split by the query")
            << std::vector<Mistake>{{1, 2, 1}, {1, 2, 1}, {2, 1, 1}} << QStringList{QStringLiteral("1/2:2+1")};
        // Rows naming index 0 or the same tile twice are dropped, leaving only 4/5.
        QTest::newRow("a reading of no tile and the tile itself are not pairs")
            << std::vector<Mistake>{{4, 0, 5}, {4, 4, 2}, {4, 5, 1}} << QStringList{QStringLiteral("4/5:1+0")};
    }
    void rankConfusions()
    {
        QFETCH(std::vector<Mistake>, mistakes);
        QFETCH(QStringList, ranked);
        QCOMPARE(describe(learn::rankConfusions(mistakes)), ranked);
    }

    // The green count of each day is the record then: today's record with
    // every later day's answers taken back.
    void greenByDay()
    {
        // Three tiles. Now: tile 1 green (4/4), tile 2 green (3/4), tile 3
        // red (0/2).
        const std::vector<qint16> right{0, 4, 3, 0};
        const std::vector<qint16> wrong{0, 0, 1, 2};
        const std::vector<TileDayCount> changes{
            {102, 2, 2, 0}, // today tile 2 went from 1/2 (yellow) to 3/4
            {101, 1, 1, 0}, // yesterday tile 1 went from 3/3 to 4/4: green both days
            {100, 1, 3, 0}, // the first day tile 1 went from nothing to 3/3
            {100, 3, 0, 2},
        };
        // From day 99: nothing yet, 0. Day 100, with days 101 and 102 taken back: tile 1 at 3/3
        // green, tile 3 at 0/2 red, so 1. Day 101: tile 1 at 4/4, tile 2 back to 1/2 yellow, so 1.
        // Day 102 is the record now: 2.
        QCOMPARE(learn::greenByDay(99, 102, right, wrong, changes), (std::vector<int>{0, 1, 1, 2}));
        QCOMPARE(learn::greenByDay(101, 102, right, wrong, changes), (std::vector<int>{1, 2}));
        // Answers after the last day asked for are taken back first.
        QCOMPARE(learn::greenByDay(100, 101, right, wrong, changes), (std::vector<int>{1, 1}));
        // A first day after the last gives no days.
        QCOMPARE(learn::greenByDay(5, 4, right, wrong, changes), std::vector<int>{});
        // A journal that holds more than the record never counts below zero.
        const std::vector<TileDayCount> more{{102, 1, 9, 0}};
        // Taking 9 right answers back from tile 1's 4 stops at 0, so on day 101 only tile 2 (3/4)
        // is green: still 1.
        QCOMPARE(learn::greenByDay(101, 102, right, wrong, more), (std::vector<int>{1, 2}));
    }

    void firstDayOf()
    {
        using learn::ProgressRange;
        // A week is seven days counting today, 994 to 1000; a month is thirty, 971 to 1000.
        QCOMPARE(learn::firstDayOf(ProgressRange::Week, 1000, 10), 994);
        QCOMPARE(learn::firstDayOf(ProgressRange::Month, 1000, 10), 971);
        // All time starts at the journal's first day, or today when the journal has no day.
        QCOMPARE(learn::firstDayOf(ProgressRange::AllTime, 1000, 10), 10);
        QCOMPARE(learn::firstDayOf(ProgressRange::AllTime, 1000, std::nullopt), 1000);
        // A journal from a clock set ahead still shows today.
        QCOMPARE(learn::firstDayOf(ProgressRange::AllTime, 1000, 1004), 1000);
    }

    // A plot's points: days up to 90, then weeks ending on the last day,
    // then calendar months; together they cover every day once.
    void pointSpans_data()
    {
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<int>("count");
        QTest::addColumn<QDate>("secondStarts");
        // 1 January to 31 March 2026 is 90 days, each its own point.
        QTest::newRow("90 days, by day") << QDate(2026, 1, 1) << QDate(2026, 3, 31) << 90 << QDate(2026, 1, 2);
        QTest::newRow("91 days, by week, the first short")
            << QDate(2026, 1, 1) << QDate(2026, 4, 1) << 13 << QDate(2026, 1, 8);
        // Weeks end on the last day, so the first span holds only 14 and 15 December.
        QTest::newRow("two years, by week") << QDate(2024, 12, 14) << QDate(2026, 12, 13) << 105 << QDate(2024, 12, 16);
        // From 20 February 2023 to December 2026 makes 11 + 36 = 47 month points; the first runs
        // only to the end of February.
        QTest::newRow("past two years, by month, over a leap day")
            << QDate(2023, 2, 20) << QDate(2026, 12, 13) << 47 << QDate(2023, 3, 1);
    }
    void pointSpans()
    {
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QFETCH(int, count);
        QFETCH(QDate, secondStarts);
        const auto spans = learn::pointSpans(learn::dayNumber(first), learn::dayNumber(last));
        QCOMPARE(int(spans.size()), count);
        QCOMPARE(learn::dayDate(spans[1].first), secondStarts);
        QCOMPARE(spans.front().first, learn::dayNumber(first));
        QCOMPARE(spans.back().last, learn::dayNumber(last));
        // Each span starts the day after the previous one ends, so no day is left out or counted
        // twice.
        for (std::size_t i = 1; i < spans.size(); ++i)
            QCOMPARE(spans[i].first, spans[i - 1].last + 1);
    }

    // A week's median: the middle of its days' medians, each day counted as
    // often as it has answers, rounded down as median() rounds.
    void weightedMedian()
    {
        QCOMPARE(learn::weightedMedian({}), std::nullopt);
        QCOMPARE(learn::weightedMedian({{3000, 1}}), 3000);
        // In order 1000, 1000, 1000, 3000; the middle two give 1000.
        QCOMPARE(learn::weightedMedian({{3000, 1}, {1000, 3}}), 1000);
        // In order 1000, 1000, 3000, 3000; the middle two give 2000.
        QCOMPARE(learn::weightedMedian({{3000, 2}, {1000, 2}}), 2000);
        // In order 1000, 1001, 2000, 5000: (1001 + 2000) / 2 = 1500.5, rounded down.
        QCOMPARE(learn::weightedMedian({{5000, 1}, {1001, 1}, {2000, 1}, {1000, 1}}), 1500);
    }

    void csvLine_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("line");
        // Lines end in CR LF.
        QTest::newRow("plain") << QStringList{QStringLiteral("a"), QStringLiteral("1")} << QStringLiteral("a,1\r\n");
        QTest::newRow("kana") << QStringList{QStringLiteral("シ"), QStringLiteral("shi")}
                              << QStringLiteral("シ,shi\r\n");
        // A field with a comma is quoted.
        QTest::newRow("comma") << QStringList{QStringLiteral("a,b")} << QStringLiteral("\"a,b\"\r\n");
        // Inner quotes are doubled inside the quoting.
        QTest::newRow("quote") << QStringList{QStringLiteral("say \"hi\"")} << QStringLiteral("\"say \"\"hi\"\"\"\r\n");
        // A line break is quoted too; an empty field stays empty, leaving the trailing comma.
        QTest::newRow("line break") << QStringList{QStringLiteral("a\nb"), QString()}
                                    << QStringLiteral("\"a\nb\",\r\n");
    }
    void csvLine()
    {
        QFETCH(QStringList, fields);
        QFETCH(QString, line);
        QCOMPARE(learn::csvLine(fields), line);
    }
};

// QTEST_GUILESS_MAIN runs on a core application, as no widgets are used here.
QTEST_GUILESS_MAIN(TestProgressRules)
#include "tst_history_rules.moc"
