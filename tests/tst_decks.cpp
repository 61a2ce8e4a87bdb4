// SPDX-License-Identifier: GPL-3.0-or-later
// The decks of the study games beside the due one: the chart's chosen rows
// and columns, and the learner's confused look-alikes.

#include "drill/decks.h"
#include "drill/queue_order.h"
#include "kana/homophones.h"
#include "record/journal_store.h"
#include "record/memory_model.h"

#include <QTest>
#include <set>

namespace {

using Heads = QList<drill::ChartHead>;

// Sections and lines as the chart lists them.
constexpr int Basic = 0;
constexpr int Voiced = 1;
constexpr int Combinations = 2;
// The "extended rows of hiragana: none" row below shows that, in this section, hiragana heads
// bring no kana.
constexpr int Extended = 3;

// The first field is false for a row head; column() builds the same head with true.
drill::ChartHead row(int section, int line)
{
    return {false, section, line};
}

drill::ChartHead column(int section, int line)
{
    return {true, section, line};
}

// Searches the tile table linearly from index 1, so index 0 is never returned. qFatal aborts the
// whole run when no reading matches, so a misspelled reading in a data row stops the test rather
// than yielding a wrong index.
int tileOf(bool hira, const char *reading)
{
    const auto tiles = kana::tiles(hira);
    for (int i = 1; i < int(tiles.size()); ++i) {
        if (qstrcmp(tiles[std::size_t(i)].reading, reading) == 0)
            return i;
    }
    qFatal("no tile reads %s", reading);
}

// Keeps the order of the given tiles, so comparing the result to a QStringList checks order as
// well as membership.
QStringList readingsOf(bool hira, std::span<const int> tiles)
{
    QStringList readings;
    for (int tile : tiles)
        readings << QString::fromLatin1(kana::tiles(hira)[std::size_t(tile)].reading);
    return readings;
}

// For plan queues, which hold tile indices as decimal strings; toInt turns text that is not a
// number into 0.
QStringList readingsOf(bool hira, const QStringList &queue)
{
    std::vector<int> tiles;
    for (const QString &tile : queue)
        tiles.push_back(tile.toInt());
    return readingsOf(hira, tiles);
}

// Facts of a learner who answered each of `reviews` once on day 0.
learn::StudyFacts factsOf(bool hira, const QList<std::pair<const char *, learn::Grade>> &reviews,
                          const std::vector<learn::Mistake> &mistakes = {})
{
    // Every review is dated day 0. Replay sizes the memory by the set's tile count, so it has an
    // entry for every tile, answered or not.
    std::vector<learn::Review> list;
    for (const auto &[reading, grade] : reviews)
        list.push_back({tileOf(hira, reading), 0, grade});
    learn::StudyFacts facts;
    facts.hira = hira;
    facts.memory = learn::replayReviews(list, kana::tileCount(hira));
    facts.mistakes = mistakes;
    return facts;
}

// Gives the tile that was shown, the tile the learner took it for, and how many times that
// happened.
learn::Mistake mistake(bool hira, const char *shown, const char *taken, int count)
{
    return {tileOf(hira, shown), tileOf(hira, taken), count};
}

} // namespace

// Each _data slot fills a table of rows, and QFETCH in the slot of the same name reads one row per
// run.
class DecksTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The chosen heads bring each kana of their rows and columns once, in the
    // chart's order, whatever section they lie in.
    void headsBringTheirKana_data()
    {
        QTest::addColumn<bool>("hira");
        QTest::addColumn<Heads>("heads");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("a row") << true << Heads{row(Basic, 1)} << QStringList{"ka", "ki", "ku", "ke", "ko"};
        QTest::newRow("a column, n under it")
            << true << Heads{column(Basic, 0)}
            << QStringList{"a", "ka", "sa", "ta", "na", "ha", "ma", "ya", "ra", "wa", "n"};
        // ki lies in both heads but is expected once. The list follows the chart row by row, so i
        // comes before the ka row and shi follows ko.
        QTest::newRow("row and column, their kana once")
            << true << Heads{row(Basic, 1), column(Basic, 1)}
            << QStringList{"i", "ka", "ki", "ku", "ke", "ko", "shi", "chi", "ni", "hi", "mi", "ri", "wi"};
        // A duplicated head adds nothing: its five kana appear once.
        QTest::newRow("the same head twice")
            << true << Heads{row(Basic, 6), row(Basic, 6)} << QStringList{"ma", "mi", "mu", "me", "mo"};
        QTest::newRow("voiced rows") << false << Heads{row(Voiced, 4), row(Voiced, 2)}
                                     << QStringList{"da", "ji", "dzu", "de", "do", "pa", "pi", "pu", "pe", "po"};
        QTest::newRow("a voiced column") << true << Heads{column(Voiced, 2)}
                                         << QStringList{"gu", "zu", "du", "bu", "pu"};
        QTest::newRow("combinations") << true << Heads{row(Combinations, 1), row(Combinations, 0)}
                                      << QStringList{"kya", "kyu", "kyo", "sha", "shu", "she", "sho"};
        QTest::newRow("a combination column")
            << false << Heads{column(Combinations, 2)} << QStringList{"she", "che", "je"};
        QTest::newRow("extended katakana, apart from the voiced row")
            << false << Heads{row(Extended, 3), row(Extended, 2)} << QStringList{"ti", "tu", "tyu", "di", "du", "dyu"};
        QTest::newRow("extended rows of hiragana: none") << true << Heads{row(Extended, 0)} << QStringList{};
        QTest::newRow("nothing chosen") << true << Heads{} << QStringList{};
    }
    void headsBringTheirKana()
    {
        QFETCH(bool, hira);
        QFETCH(Heads, heads);
        QFETCH(QStringList, expected);
        // Copies the QList into the std::vector that headTiles is given.
        const std::vector<drill::ChartHead> chosen(heads.begin(), heads.end());
        QCOMPARE(readingsOf(hira, drill::headTiles(kana::tiles(hira), chosen)), expected);
    }

    // Least likely recalled first, ties and never-answered kana as given.
    void memoryOrder_data()
    {
        QTest::addColumn<QList<int>>("tiles");
        // Index 0 of recall is unused, so recall[t] belongs to tile t.
        QTest::addColumn<QList<double>>("recall"); // by tile; negative for never answered
        QTest::addColumn<QList<int>>("expected");
        // Chances 0.9, 0.5 and 0.7 for tiles 1 to 3 sort to 2 (0.5), 3 (0.7), 1 (0.9).
        QTest::newRow("weakest first") << QList<int>{1, 2, 3} << QList<double>{0, 0.9, 0.5, 0.7} << QList<int>{2, 3, 1};
        QTest::newRow("new ones last, as given")
            << QList<int>{3, 1, 2, 4} << QList<double>{0, -1, 0.8, -1, 0.95} << QList<int>{2, 4, 3, 1};
        QTest::newRow("ties keep their order")
            << QList<int>{3, 1, 2} << QList<double>{0, 0.5, 0.5, 0.5} << QList<int>{3, 1, 2};
        QTest::newRow("none") << QList<int>{} << QList<double>{0} << QList<int>{};
    }
    void memoryOrder()
    {
        QFETCH(QList<int>, tiles);
        QFETCH(QList<double>, recall);
        QFETCH(QList<int>, expected);
        std::vector<std::optional<double>> chances;
        for (double chance : recall)
            chances.push_back(chance < 0 ? std::nullopt : std::optional(chance));
        const std::vector<int> given(tiles.begin(), tiles.end());
        const std::vector<int> order = drill::memoryOrder(given, chances);
        QCOMPARE(QList<int>(order.begin(), order.end()), expected);
    }

    // A rows game holds every kana of the rows, not only the due ones: the
    // forgotten first, then the well known, then the new in chart order.
    void rowsPlanHoldsTheWholeRows()
    {
        // ki was graded Again, so it is the one due kana and leads the queue. ko, graded Good,
        // follows, then the unanswered ka, ku and ke in chart order, which makes fresh 3.
        const learn::StudyFacts facts = factsOf(true, {{"ko", learn::Grade::Good}, {"ki", learn::Grade::Again}});
        const drill::ChartHead heads[] = {row(Basic, 1)};
        const drill::StudyPlan plan = drill::rowsPlan(facts, 1, heads);
        QCOMPARE(plan.deck, drill::Deck::Rows);
        QVERIFY(plan.hira);
        QCOMPARE(readingsOf(true, plan.queue), (QStringList{"ki", "ko", "ka", "ku", "ke"}));
        QCOMPARE(plan.fresh, 3);
        QCOMPARE(plan.due, 1);
        QCOMPARE(drill::selectionName(drill::RowsOrder), QStringLiteral("rows"));
    }

    // Every kana of a drilled pair is offered its partners as wrong readings,
    // whatever the draws, and never beside a partner in the queue.
    void confusionsDrillEveryPairBothWays_data()
    {
        QTest::addColumn<bool>("hira");
        QTest::addColumn<std::vector<learn::Mistake>>("mistakes");
        QTest::addColumn<QStringList>("drilled");
        QTest::newRow("one pair") << false << std::vector{mistake(false, "shi", "tsu", 3)} << QStringList{"shi", "tsu"};
        QTest::newRow("a kana in two pairs")
            << false
            << std::vector{mistake(false, "so", "n", 4), mistake(false, "n", "no", 2), mistake(false, "tsu", "shi", 1)}
            << QStringList{"n", "so", "no", "shi", "tsu"};
        QTest::newRow("a third partner is left out")
            << true
            << std::vector{mistake(true, "nu", "me", 5), mistake(true, "me", "no", 4), mistake(true, "me", "a", 3),
                           mistake(true, "ru", "ro", 1)}
            << QStringList{"me", "nu", "no", "ro", "ru"};
        QTest::newRow("six pairs at most")
            << true
            << std::vector{mistake(true, "a", "o", 9),   mistake(true, "ha", "ho", 8), mistake(true, "i", "ri", 7),
                           mistake(true, "ru", "ro", 6), mistake(true, "sa", "ki", 5), mistake(true, "wa", "ne", 4),
                           mistake(true, "nu", "me", 3)}
            << QStringList{"a", "o", "ha", "ho", "i", "ri", "ro", "ru", "ki", "sa", "ne", "wa"};
    }
    void confusionsDrillEveryPairBothWays()
    {
        QFETCH(bool, hira);
        QFETCH(std::vector<learn::Mistake>, mistakes);
        QFETCH(QStringList, drilled);
        // ka is the only answered kana, and the expected queue shows it in the first filler slot,
        // index 1.
        const drill::StudyPlan plan = drill::confusionsPlan(factsOf(hira, {{"ka", learn::Grade::Again}}, mistakes), 1);
        QCOMPARE(plan.deck, drill::Deck::Confusions);
        QCOMPARE(plan.hira, hira);

        std::vector<int> queue;
        for (const QString &tile : plan.queue)
            queue.push_back(tile.toInt());
        QStringList paired;
        for (int tile : queue) {
            // A tile with a non-empty forced list is a drilled kana; the rest of the queue is
            // filler.
            if (!plan.forced[std::size_t(tile)].empty())
                paired << readingsOf(hira, std::span<const int>(&tile, 1));
        }
        QCOMPARE(paired, drilled);
        // The kana of pairs alternate with other kana of the set, the weakest first.
        QCOMPARE(queue.size(), std::size_t(2 * drilled.size()));
        for (std::size_t i = 0; i < queue.size(); ++i)
            QCOMPARE(plan.forced[std::size_t(queue[i])].empty(), i % 2 == 1);
        QCOMPARE(readingsOf(hira, std::span<const int>(&queue[1], 1)), QStringList{"ka"});
        // A set with as many members as the queue proves that no tile is queued twice.
        QCOMPARE(std::set<int>(queue.begin(), queue.end()).size(), queue.size());

        for (int tile : queue) {
            for (int partner : plan.forced[std::size_t(tile)]) {
                const QString reading = QString::fromLatin1(kana::tiles(hira)[std::size_t(partner)].reading);
                // Each fixed draw, from the low end to just under 1, is run separately, so the
                // partner must be offered whatever the random source returns.
                for (double value : {0.0, 0.37, 0.999}) {
                    const drill::OtherReadings offered =
                        drill::forcedReadings(hira, tile, plan.forced[std::size_t(tile)],
                                              plan.confusions[std::size_t(tile)], [value] { return value; });
                    // The partner must be one of the two wrong readings offered. They must also be
                    // non-empty and differ from each other.
                    QVERIFY2(offered.first == reading || offered.second == reading,
                             qPrintable(QStringLiteral("%1 without %2").arg(tile).arg(reading)));
                    QVERIFY(!offered.first.isEmpty() && !offered.second.isEmpty());
                    QVERIFY(offered.first != offered.second);
                }
            }
        }
    }

    // Pairs that sound alike are judged right, so there is nothing to drill;
    // without pairs the deck is empty.
    void noPairsNoDeck_data()
    {
        QTest::addColumn<std::vector<learn::Mistake>>("mistakes");
        QTest::newRow("no mistakes") << std::vector<learn::Mistake>{};
        QTest::newRow("only a pair that sounds alike") << std::vector{mistake(true, "di", "zi", 2)};
    }
    void noPairsNoDeck()
    {
        QFETCH(std::vector<learn::Mistake>, mistakes);
        // Without this, the second data row would be testing an ordinary pair rather than one that
        // sounds alike.
        QVERIFY(kana::soundAlike(u"di", u"zi"));
        // Memory is built from no reviews at all, so only the mistakes can decide whether the deck
        // has anything to drill.
        const drill::StudyPlan plan = drill::confusionsPlan(factsOf(true, {}, mistakes), 1);
        QVERIFY(plan.queue.isEmpty());
        QCOMPARE(plan.deck, drill::Deck::Confusions);
    }
};

QTEST_GUILESS_MAIN(DecksTest)
#include "tst_decks.moc"
