// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/queue_order.h"

#include <QList>
#include <QSet>
#include <QTest>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

using drill::buildQueue;

namespace {

// Tile counts of the two sets; fixedOrder relies on 109 ending the three-digit run at "109" before
// "11", and 124 reaching "124" before "13".
constexpr int HiraganaCount = 109;
constexpr int KatakanaCount = 124;

// Counters for tiles 1..n; element 0 is the unused array slot.
std::vector<qint16> zeros(int n)
{
    // One slot more than n so that tiles index from 1; zeros(3) gives four zeros.
    return std::vector<qint16>(std::size_t(n) + 1, 0);
}

// Prepends the unused slot, so values[k] becomes the counter of tile k + 1; {6, 1} gives {0, 6,
// 1}.
std::vector<qint16> counters(const QList<int> &values)
{
    std::vector<qint16> result{0};
    for (int v : values)
        result.push_back(qint16(v));
    return result;
}

// Uniform in [0, 1) from 53 random bits, the same on every platform.
std::function<double()> seeded(std::uint64_t seed)
{
    // Dropping 11 of the 64 engine bits leaves 53, the width of a double's significand, so scaling
    // by 2^-53 gives exact values from 0 up to just under 1.
    return [engine = std::mt19937_64(seed)]() mutable { return double(engine() >> 11) * 0x1.0p-53; };
}

// Aborts the run if buildQueue ever calls it, which proves the non-random orders take no draws.
std::function<double()> unused()
{
    return [] {
        qFatal("this order draws no random values");
        return 0.0;
    };
}

// Decimal texts from..to inclusive; empty when from exceeds to.
QStringList indexTexts(int from, int to)
{
    QStringList texts;
    for (int i = from; i <= to; ++i)
        texts << QString::number(i);
    return texts;
}

// With the size already equal to n, an equal set of n distinct texts also rules out duplicates.
bool isPermutationOfIndexes(const QStringList &queue, int n)
{
    if (queue.size() != n)
        return false;
    const QStringList expected = indexTexts(1, n);
    return QSet<QString>(queue.cbegin(), queue.cend()) == QSet<QString>(expected.cbegin(), expected.cend());
}

} // namespace

// Each _data slot fills a table, and the slot of the same name runs once per row, reading it with
// QFETCH.
class TestQueueOrder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fixedOrder_data();
    void fixedOrder();
    void untouchedCountersGiveFixedOrder_data();
    void untouchedCountersGiveFixedOrder();
    void leastUsed_data();
    void leastUsed();
    void leastKnown_data();
    void leastKnown();
    void leastKnownKey_data();
    void leastKnownKey();
    void randomIsReproduciblePermutation_data();
    void randomIsReproduciblePermutation();
    void randomInsertsAtRoundedPosition_data();
    void randomInsertsAtRoundedPosition();
    void randomEndsHalfAsLikely_data();
    void randomEndsHalfAsLikely();
    void selectionCaption_data();
    void selectionCaption();
};

// Indexes sort as text, so the queue starts 1, 10, 100 and the set's size
// decides where the three-digit run ends.
void TestQueueOrder::fixedOrder_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QStringList>("expectedStart");
    QTest::addColumn<QString>("expectedLast");

    // Up to 109 the three-digit run is 100..109, so "11" follows; "99" is the greatest text of
    // 1..109 and of 1..124, so it ends both queues.
    QTest::newRow("hiragana") << HiraganaCount << (QStringList{"1",   "10",  "100", "101", "102", "103", "104", "105",
                                                               "106", "107", "108", "109", "11",  "12",  "13",  "14",
                                                               "15",  "16",  "17",  "18",  "19",  "2",   "20"})
                              << QStringLiteral("99");
    // With 124 tiles, 110..119 follow "11" and 120..124 follow "12".
    QTest::newRow("katakana") << KatakanaCount << (QStringList{"1",   "10",  "100", "101", "102", "103", "104", "105",
                                                               "106", "107", "108", "109", "11",  "110", "111", "112",
                                                               "113", "114", "115", "116", "117", "118", "119", "12",
                                                               "120", "121", "122", "123", "124", "13",  "14"})
                              << QStringLiteral("99");
}

void TestQueueOrder::fixedOrder()
{
    QFETCH(int, size);
    QFETCH(QStringList, expectedStart);
    QFETCH(QString, expectedLast);

    // The same all-zero array serves as both right and wrong counters.
    const auto none = zeros(size);
    const QStringList queue = buildQueue(drill::Fixed, none, none, unused());
    QVERIFY(isPermutationOfIndexes(queue, size));
    // Only the listed prefix is compared; the permutation check covers the rest.
    QCOMPARE(queue.mid(0, expectedStart.size()), expectedStart);
    QCOMPARE(queue.last(), expectedLast);
}

void TestQueueOrder::untouchedCountersGiveFixedOrder_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("mode");

    QTest::newRow("hiragana least used") << HiraganaCount << int(drill::LeastUsed);
    QTest::newRow("hiragana least known") << HiraganaCount << int(drill::LeastKnown);
    QTest::newRow("katakana least used") << KatakanaCount << int(drill::LeastUsed);
    QTest::newRow("katakana least known") << KatakanaCount << int(drill::LeastKnown);
}

void TestQueueOrder::untouchedCountersGiveFixedOrder()
{
    QFETCH(int, size);
    QFETCH(int, mode);

    const auto none = zeros(size);
    // All-zero counters tie every tile, so only the tie rule orders them, and it must match the
    // fixed order.
    QCOMPARE(buildQueue(qint16(mode), none, none, unused()), buildQueue(drill::Fixed, none, none, unused()));
}

// The total number of answers must order by value, never as digit text.
void TestQueueOrder::leastUsed_data()
{
    QTest::addColumn<QList<int>>("right");
    QTest::addColumn<QList<int>>("wrong");
    QTest::addColumn<QStringList>("expected");

    // Totals are 6 + 4 = 10 for tile 1 and 2 for tile 2; as text "10" would come before "2".
    QTest::newRow("twice before ten times") << QList<int>{6, 1} << QList<int>{4, 1} << QStringList{"2", "1"};
    QTest::newRow("3 before 29") << QList<int>{29, 3} << QList<int>{0, 0} << QStringList{"2", "1"};
    QTest::newRow("9 before 100") << QList<int>{50, 0} << QList<int>{50, 9} << QStringList{"2", "1"};
    QTest::newRow("right and wrong both count")
        << QList<int>{0, 2, 0} << QList<int>{3, 0, 1} << QStringList{"3", "2", "1"};
    // Only tile 1 has a total of 5; the eleven zero totals go by text, so "10", "11" and "12"
    // precede "2".
    QTest::newRow("ties go by index text")
        << QList<int>{5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0} << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}
        << QStringList{"10", "11", "12", "2", "3", "4", "5", "6", "7", "8", "9", "1"};
    // Tiles 1, 3 and 12 each total 2 and follow the zeros; among them text order gives "1", "12",
    // "3".
    QTest::newRow("equal totals after a smaller one")
        << QList<int>{1, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 2} << QList<int>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}
        << QStringList{"10", "11", "2", "4", "5", "6", "7", "8", "9", "1", "12", "3"};
    // Tile 1 totals 65534, which overflows qint16, so the sum must be taken wider; tiles 2 and 3
    // tie at 32767 and go by text.
    QTest::newRow("sum past 16 bits sorts last")
        << QList<int>{32767, 32767, 0} << QList<int>{32767, 0, 32767} << QStringList{"2", "3", "1"};
    // A total of -5 is below 0, so tile 2 comes first.
    QTest::newRow("negative total from an edited file sorts first")
        << QList<int>{0, -5} << QList<int>{0, 0} << QStringList{"2", "1"};
}

void TestQueueOrder::leastUsed()
{
    QFETCH(QList<int>, right);
    QFETCH(QList<int>, wrong);
    QFETCH(QStringList, expected);

    QCOMPARE(buildQueue(drill::LeastUsed, counters(right), counters(wrong), unused()), expected);
}

// Never answered and never answered right come first, by index text; then the
// rising share of right answers; then the always right.
void TestQueueOrder::leastKnown_data()
{
    QTest::addColumn<QList<int>>("right");
    QTest::addColumn<QList<int>>("wrong");
    QTest::addColumn<QStringList>("expected");

    //                        tile:  1  2  3  4  5  6  7      8  9  10     11  12
    QTest::newRow("every kind of record")
        << QList<int>{0, 0, 1, 4, 1, 2, 1, 3, 1, 0, 32767, 7} << QList<int>{0, 3, 1, 0, 2, 1, 32767, 1, 3, 0, 32767, 0}
        << QStringList{"1", "10", "2", "7", "9", "5", "11", "3", "6", "8", "12", "4"};
    // Tiles 1 to 10 all have share 0 whether answered wrong or not, so they go by text; tile 11,
    // share 1, ends.
    QTest::newRow("only wrong and never answered mix by index text")
        << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1} << QList<int>{5, 0, 0, 1, 0, 0, 0, 0, 0, 9, 0}
        << QStringList{"1", "10", "2", "3", "4", "5", "6", "7", "8", "9", "11"};
    // Shares are 1/32768 ≈ 0.0000305, 1/10000 = 0.0001, 3/32770 ≈ 0.0000915, 0 and 1, giving 4, 1,
    // 3, 2, 5.
    QTest::newRow("tiny shares in numeric order")
        << QList<int>{1, 1, 3, 0, 1} << QList<int>{32767, 9999, 32767, 5, 0} << QStringList{"4", "1", "3", "2", "5"};
    // Shares 0.1, 0.01 and 0.111… give 2, 1, 3; "0.1" and "0.111" share their leading digits.
    QTest::newRow("shares differing past the first digits")
        << QList<int>{1, 1, 1} << QList<int>{9, 99, 8} << QStringList{"2", "1", "3"};
}

void TestQueueOrder::leastKnown()
{
    QFETCH(QList<int>, right);
    QFETCH(QList<int>, wrong);
    QFETCH(QStringList, expected);

    QCOMPARE(buildQueue(drill::LeastKnown, counters(right), counters(wrong), unused()), expected);
}

void TestQueueOrder::leastKnownKey_data()
{
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("wrong");
    QTest::addColumn<QString>("expected");

    // The key is the share of right answers, a blank, then the index; no answers and only wrong
    // both give share 0.
    QTest::newRow("never answered") << 0 << 0 << QStringLiteral("0 7");
    QTest::newRow("only wrong") << 0 << 3 << QStringLiteral("0 7");
    QTest::newRow("one half") << 1 << 1 << QStringLiteral("0.5 7");
    QTest::newRow("one quarter") << 1 << 3 << QStringLiteral("0.25 7");
    // One third shows that the share is written with 15 significant digits.
    QTest::newRow("one third") << 1 << 2 << QStringLiteral("0.333333333333333 7");
    QTest::newRow("always right") << 4 << 0 << QStringLiteral("1 7");
    // 1/32768 is exact in binary and must be written in plain decimal; an exponent form would
    // break the text order.
    QTest::newRow("tiny share, no exponent") << 1 << 32767 << QStringLiteral("0.000030517578125 7");
    // 32767 + 32767 overflows qint16; taken wider, the share is 32767/65534 = 0.5.
    QTest::newRow("sum past 16 bits") << 32767 << 32767 << QStringLiteral("0.5 7");
}

void TestQueueOrder::leastKnownKey()
{
    QFETCH(int, right);
    QFETCH(int, wrong);
    QFETCH(QString, expected);

    QCOMPARE(drill::leastKnownKey(7, qint16(right), qint16(wrong)), expected);
}

void TestQueueOrder::randomIsReproduciblePermutation_data()
{
    QTest::addColumn<int>("size");

    // A single tile has one order only but must still take one draw.
    QTest::newRow("one tile") << 1;
    QTest::newRow("hiragana") << HiraganaCount;
    QTest::newRow("katakana") << KatakanaCount;
}

// Every later draw of the game continues the same sequence, so the build must
// take exactly one value per index.
void TestQueueOrder::randomIsReproduciblePermutation()
{
    QFETCH(int, size);

    const auto none = zeros(size);
    int draws = 0;
    auto source = seeded(20240517);
    const auto counting = [&] {
        ++draws;
        return source();
    };

    const QStringList first = buildQueue(drill::Random, none, none, counting);
    // Exactly one draw per tile.
    QCOMPARE(draws, size);
    QVERIFY(isPermutationOfIndexes(first, size));
    // A fresh source with the same seed must rebuild the same queue.
    QCOMPARE(buildQueue(drill::Random, none, none, seeded(20240517)), first);
    // One tile allows only one order, so a different seed is expected to change the queue only for
    // the two full sets.
    if (size > 10)
        QVERIFY(buildQueue(drill::Random, none, none, seeded(7)) != first);
}

// Tile i goes to round(r * n) among the n already queued, in single precision
// and with halves to the even neighbour.
void TestQueueOrder::randomInsertsAtRoundedPosition_data()
{
    QTest::addColumn<QList<double>>("draws");
    QTest::addColumn<QStringList>("expected");

    // round(0 * n) is 0 each time, so each new tile goes in front.
    QTest::newRow("zero draws put each tile in front") << QList<double>{0, 0, 0, 0} << QStringList{"4", "3", "2", "1"};
    // 0.99 * n rounds to n for n up to 3, so each tile goes to the end.
    QTest::newRow("draws near one append") << QList<double>{0.99, 0.99, 0.99, 0.99} << QStringList{"1", "2", "3", "4"};
    // Positions 0.5, 1.5, 1.5, 2.5 go to 0, 2, 2, 2.
    QTest::newRow("halves go to the even neighbour")
        << QList<double>{0.3, 0.5, 0.75, 0.5, 0.625} << QStringList{"2", "1", "5", "4", "3"};
    // Just under one half in double, exactly one half in single precision:
    // 1.5 rounds to 2, where double arithmetic would give 1.
    QTest::newRow("product in single precision")
        << QList<double>{0, 0, 0, 0.4999999999999} << QStringList{"3", "2", "4", "1"};
    // 0.99999999999 becomes 1.0 in single precision, so tile 2 goes to round(1 * 1) = 1 and tile 3
    // to round(1 * 2) = 2, both at the end.
    QTest::newRow("draw rounding up to one appends")
        << QList<double>{0.5, 0.99999999999, 0.99999999999} << QStringList{"1", "2", "3"};
}

void TestQueueOrder::randomInsertsAtRoundedPosition()
{
    QFETCH(QList<double>, draws);
    QFETCH(QStringList, expected);

    const auto none = zeros(int(draws.size()));
    // The std::function made from the lambda holds a copy of it, so the counter sits behind a
    // shared pointer that the test can still read afterwards.
    auto next = std::make_shared<int>(0);
    const auto scripted = [&draws, next] {
        if (*next >= draws.size())
            qFatal("more draws than tiles");
        return draws.at((*next)++);
    };
    QCOMPARE(buildQueue(drill::Random, none, none, scripted), expected);
    // Every scripted draw was used, one per tile.
    QCOMPARE(*next, int(draws.size()));
}

void TestQueueOrder::randomEndsHalfAsLikely_data()
{
    QTest::addColumn<int>("size");

    QTest::newRow("3 tiles") << 3;
    QTest::newRow("5 tiles") << 5;
    QTest::newRow("8 tiles") << 8;
}

// The last tile is inserted among size - 1 others and never moves again, so
// where it ends shows the insertion positions: each end half as likely as an
// inner place. A fixed seed makes the counts the same on every run.
void TestQueueOrder::randomEndsHalfAsLikely()
{
    QFETCH(int, size);

    constexpr int Trials = 40000;
    const auto none = zeros(size);
    const QString lastTile = QString::number(size);
    // One engine for all trials, so each build takes new draws.
    auto source = seeded(0x7172617361);
    // The lambda captures source by reference; passing source itself would copy the engine, and
    // every trial would repeat the same draws.
    const auto shared = [&source] { return source(); };

    QList<int> counts(size, 0);
    for (int t = 0; t < Trials; ++t)
        ++counts[int(buildQueue(drill::Random, none, none, shared).indexOf(lastTile))];

    // For 3 tiles, round(r * 2) gives 0 for r below 0.25, 1 for r from 0.25 to 0.75, and 2 above
    // that, so the ends expect 10000 each and the middle 20000.
    const double inner = double(Trials) / (size - 1);
    const double end = inner / 2;
    // Within 8 % of the expectation: several standard deviations here, yet far
    // from what equal chances (Trials / size each) would give.
    const auto near = [](int count, double expected) { return std::abs(count - expected) < 0.08 * expected; };
    QVERIFY2(near(counts.first(), end),
             qPrintable(QStringLiteral("front %1, expected about %2").arg(counts.first()).arg(end)));
    QVERIFY2(near(counts.last(), end),
             qPrintable(QStringLiteral("back %1, expected about %2").arg(counts.last()).arg(end)));
    for (int p = 1; p < size - 1; ++p)
        QVERIFY2(near(counts.at(p), inner),
                 qPrintable(QStringLiteral("position %1: %2, expected about %3").arg(p).arg(counts.at(p)).arg(inner)));
}

void TestQueueOrder::selectionCaption_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("expected");

    QTest::newRow("random") << int(drill::Random) << QStringLiteral("Selection : Random");
    // The caption has two blanks between "Least" and "used", and the text must match exactly.
    QTest::newRow("least used, two blanks") << int(drill::LeastUsed) << QStringLiteral("Selection : Least  used");
    QTest::newRow("least known") << int(drill::LeastKnown) << QStringLiteral("Selection : Least known");
    QTest::newRow("fixed") << int(drill::Fixed) << QStringLiteral("Selection : Fixed");
}

void TestQueueOrder::selectionCaption()
{
    QFETCH(int, mode);
    QFETCH(QString, expected);
    QCOMPARE(drill::selectionCaption(qint16(mode)), expected);
}

// Runs the tests with a QCoreApplication only, since no widget is used.
QTEST_GUILESS_MAIN(TestQueueOrder)
#include "tst_queue_order.moc"
