// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/study_order.h"
#include "kana/chart_plan.h"
#include "kana/kana_sets.h"

#include <QTest>

#include <algorithm>
#include <numeric>

using kana::KanaTile;

namespace {

// Stands for a tile never answered in the tables below.
constexpr double Never = -1;

// Builds the recall vector that studyQueue reads, indexed by tile, with slot 0 left empty so tile
// 1 sits at index 1. A Never entry becomes nullopt, a tile with no recall yet: {0.5, Never} gives
// {nullopt, 0.5, nullopt}.
std::vector<std::optional<double>> recallOf(const QList<double> &chances)
{
    std::vector<std::optional<double>> recall{std::nullopt};
    for (double chance : chances)
        recall.push_back(chance == Never ? std::nullopt : std::optional<double>(chance));
    return recall;
}

// Turns tile indices into readings of the given set, keeping their order, so a computed order can
// be compared with readings written out by hand.
QStringList readingsOf(bool hira, const std::vector<int> &tiles)
{
    QStringList readings;
    for (int tile : tiles)
        readings << QString::fromLatin1(kana::tiles(hira)[std::size_t(tile)].reading);
    return readings;
}

// Finds a tile's index by its reading, searching from 1 because slot 0 of a catalogue holds no
// kana; a reading no tile has stops the run through qFatal.
int indexOf(bool hira, const char *reading)
{
    const auto tiles = kana::tiles(hira);
    for (int index = 1; index < int(tiles.size()); ++index) {
        if (qstrcmp(tiles[index].reading, reading) == 0)
            return index;
    }
    qFatal("no tile reads %s", reading);
    return 0;
}

} // namespace

class TestStudyOrder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void chartOrderOfTheSets_data();
    void chartOrderOfTheSets();
    void chartOrderPutsUnknownReadingsLast();
    void queue_data();
    void queue();
    void queueOfARealSet();
};

void TestStudyOrder::chartOrderOfTheSets_data()
{
    QTest::addColumn<bool>("hira");
    QTest::addColumn<QStringList>("opening");
    QTest::addColumn<QStringList>("closing");
    QTest::newRow("hiragana") << true << QStringList{"a",  "i",   "u",  "e",  "o",  "ka", "ki",  "ku",  "ke", "ko",
                                                     "sa", "shi", "su", "se", "so", "ta", "chi", "tsu", "te", "to"}
                              << QStringList{"n", "ga"};
    QTest::newRow("katakana") << false << QStringList{"a",  "i",   "u",  "e",  "o",  "ka", "ki",  "ku",  "ke", "ko",
                                                      "sa", "shi", "su", "se", "so", "ta", "chi", "tsu", "te", "to"}
                              << QStringList{"n", "ga"};
}

// The catalogues are in romaji order with a few strays ("chi" at 28), so the
// chart's order is worked out from the readings.
void TestStudyOrder::chartOrderOfTheSets()
{
    QFETCH(bool, hira);
    QFETCH(QStringList, opening);
    QFETCH(QStringList, closing);

    const std::vector<int> order = kana::chartOrder(kana::tiles(hira));
    // Sorting the order and comparing it with 1..tileCount checks that it is a permutation: each
    // tile appears exactly once and slot 0 is left out.
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> all(std::size_t(kana::tileCount(hira)));
    std::iota(all.begin(), all.end(), 1);
    QCOMPARE(sorted, all);

    const QStringList readings = readingsOf(hira, order);
    QCOMPARE(readings.mid(0, opening.size()), opening);
    // The basic table ends with ん and the voiced rows follow it.
    const qsizetype n = readings.indexOf(closing.first());
    QCOMPARE(readings.mid(n, closing.size()), closing);
    // Combinations come after every single kana of the basic and voiced rows.
    QVERIFY(readings.indexOf(QStringLiteral("kya")) > readings.indexOf(QStringLiteral("po")));
}

void TestStudyOrder::chartOrderPutsUnknownReadingsLast()
{
    // Slot 0 is the empty placeholder. a, ka and ki are chart readings and come first in chart
    // order (4, 5, 2), while xa and qq, which the chart does not know, follow in catalogue order
    // (1, 3).
    constexpr KanaTile Catalogue[] = {{"", "", 0, 0},   {"xa", "", 1, 1}, {"ki", "", 1, 1},
                                      {"qq", "", 1, 1}, {"a", "", 1, 1},  {"ka", "", 1, 1}};
    QCOMPARE(kana::chartOrder(Catalogue), (std::vector<int>{4, 5, 2, 1, 3}));
}

void TestStudyOrder::queue_data()
{
    QTest::addColumn<QList<double>>("recall");
    QTest::addColumn<QList<int>>("chartOrder");
    QTest::addColumn<QList<int>>("expected");
    QTest::addColumn<int>("due");
    QTest::addColumn<int>("fresh");

    const QList<int> plain{1, 2, 3, 4, 5};
    // Tiles 1, 3 and 5 fall below 0.9 and are due, sorted by chance 0.2, 0.5, 0.89 into 3, 1, 5.
    // Tile 2 at 0.95 is left out, and tile 4, never answered, follows as the one new tile.
    QTest::newRow("least likely recalled first")
        << QList<double>{0.5, 0.95, 0.2, Never, 0.89} << plain << QList<int>{3, 1, 5, 4} << 3 << 1;
    // 0.9 itself is not due but 0.8999 is, so only tiles 4 (0.0) and 2 (0.8999) are queued.
    QTest::newRow("due only below nine in ten")
        << QList<double>{0.9, 0.8999, 1.0, 0.0, 0.95} << plain << QList<int>{4, 2} << 2 << 0;
    // Tile 3 at 0.3 leads, and the four tiles tied at 0.5 keep the chart order 5, 1, 4, 2.
    QTest::newRow("equal chances in chart order")
        << QList<double>{0.5, 0.5, 0.3, 0.5, 0.5} << QList<int>{5, 3, 1, 4, 2} << QList<int>{3, 5, 1, 4, 2} << 5 << 0;
    // Only tile 3 at 0.7 is due. The new tiles 1, 2 and 4 follow in chart order as 4, 2, 1, and
    // tile 5 at 0.99 is left out.
    QTest::newRow("new tiles in chart order after the due ones")
        << QList<double>{Never, Never, 0.7, Never, 0.99} << QList<int>{4, 2, 5, 3, 1} << QList<int>{3, 4, 2, 1} << 1
        << 3;
    QTest::newRow("nothing due, nothing new")
        << QList<double>{0.95, 0.99, 1.0, 0.9, 0.91} << plain << QList<int>{} << 0 << 0;

    // Eleven tiles are new and tile 12 is due at 0.1, so tile 12 leads. Then come the first ten
    // new tiles in the backwards chart order, 11 down to 2, and the cap drops tile 1.
    QList<double> twelveNew(12, Never);
    twelveNew[11] = 0.1;
    QList<int> backwards;
    for (int tile = 12; tile >= 1; --tile)
        backwards << tile;
    QTest::newRow("ten new tiles at most")
        << twelveNew << backwards << QList<int>{12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2} << 1 << 10;
}

void TestStudyOrder::queue()
{
    QFETCH(QList<double>, recall);
    QFETCH(QList<int>, chartOrder);
    QFETCH(QList<int>, expected);
    QFETCH(int, due);
    QFETCH(int, fresh);

    const std::vector<std::optional<double>> chances = recallOf(recall);
    const std::vector<int> order(chartOrder.begin(), chartOrder.end());
    // This form takes the chart order as given, so these rows test the queue's ranking apart from
    // the real catalogues.
    const drill::StudyQueue queue = drill::studyQueue(chances, order);
    QCOMPARE(QList<int>(queue.tiles.begin(), queue.tiles.end()), expected);
    QCOMPARE(queue.due, due);
    QCOMPARE(queue.fresh, fresh);
}

// The real set brings ta before chi though chi's index is the lower one.
void TestStudyOrder::queueOfARealSet()
{
    // Every tile starts at 0.97, above the due line and already answered, so only the tiles
    // changed below reach the queue. The vector is one longer than the set because slot 0 holds no
    // kana.
    std::vector<std::optional<double>> recall(std::size_t(kana::HiraCount) + 1, 0.97);
    const QStringList due{"fu", "chi", "ha", "ta", "hi"};
    for (const QString &reading : due)
        recall[std::size_t(indexOf(true, reading.toLatin1().constData()))] = 0.6;
    const QStringList fresh{"ra", "wa", "n", "ga", "kya"};
    for (const QString &reading : fresh)
        recall[std::size_t(indexOf(true, reading.toLatin1().constData()))] = std::nullopt;

    // This form takes the set in place of an order, so the real hiragana chart order decides the
    // ties and the order of the new tiles.
    const drill::StudyQueue queue = drill::studyQueue(true, recall);
    QCOMPARE(readingsOf(true, queue.tiles), (QStringList{"ta", "chi", "ha", "hi", "fu"} + fresh));
    QCOMPARE(queue.due, 5);
    QCOMPARE(queue.fresh, 5);
}

QTEST_APPLESS_MAIN(TestStudyOrder)
#include "tst_study_order.moc"
