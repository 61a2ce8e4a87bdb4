// SPDX-License-Identifier: GPL-3.0-or-later
// The listening game's rules without a window: no two tiles that sound alike
// stand on the board together, so a reading heard always names one tile.

#include "drill/listening.h"
#include "drill/session.h"

#include <QTest>

namespace {

// Hiragana.
constexpr int HiraDi = 16, HiraDu = 18, HiraE = 19, HiraI = 37, HiraKa = 42, HiraO = 67, HiraWe = 99, HiraWi = 100,
              HiraWo = 101, HiraZi = 107, HiraZu = 109, HiraA = 1;
// Katakana: ヂ and ジ, the two チュ, ヅ and ズ.
constexpr int KataChu = 13, KataDzu = 19, KataJi = 45, KataTyu = 106, KataZi = 122, KataZu = 124, KataKa = 48;

using Tiles = QList<int>;

} // namespace

class ListeningTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The first queued tile that sounds like none on the board opens; the
    // others wait in their places; -1 when all must wait.
    void nextHearable_data()
    {
        QTest::addColumn<bool>("hira");
        QTest::addColumn<Tiles>("queue");
        QTest::addColumn<Tiles>("standing");
        QTest::addColumn<int>("expected");
        QTest::newRow("empty board: the first") << true << Tiles{HiraZu, HiraDu} << Tiles{} << 0;
        QTest::newRow("empty queue") << true << Tiles{} << Tiles{HiraA} << -1;
        QTest::newRow("づ waits while ず stands") << true << Tiles{HiraDu, HiraKa} << Tiles{HiraZu} << 1;
        QTest::newRow("ぢ waits while じ stands") << true << Tiles{HiraDi, HiraO} << Tiles{HiraZi, HiraA} << 1;
        QTest::newRow("を and お both wait") << true << Tiles{HiraWo, HiraO, HiraI} << Tiles{HiraO} << 2;
        QTest::newRow("ゐ waits for い") << true << Tiles{HiraWi} << Tiles{HiraI} << -1;
        QTest::newRow("ゑ waits for え") << true << Tiles{HiraWe, HiraE} << Tiles{HiraE} << -1;
        QTest::newRow("unlike sounds open in order") << true << Tiles{HiraKa, HiraZu} << Tiles{HiraI, HiraO} << 0;
        QTest::newRow("ヂ waits while ジ stands") << false << Tiles{KataJi, KataKa} << Tiles{KataZi} << 1;
        QTest::newRow("the two チュ") << false << Tiles{KataTyu} << Tiles{KataChu} << -1;
        QTest::newRow("ヅ waits while ズ stands") << false << Tiles{KataDzu, KataZu, KataKa} << Tiles{KataZu} << 2;
        // Tile 109 is ず in hiragana but ヴェ in katakana, and 18 ドゥ: the
        // set decides what a number sounds like.
        QTest::newRow("same numbers, other set") << false << Tiles{HiraZu} << Tiles{HiraDu} << 0;
    }
    void nextHearable()
    {
        QFETCH(bool, hira);
        QFETCH(Tiles, queue);
        QFETCH(Tiles, standing);
        QFETCH(int, expected);
        const std::deque<int> q(queue.begin(), queue.end());
        const std::vector<int> s(standing.begin(), standing.end());
        QCOMPARE(drill::nextHearable(hira, q, s), expected);
    }

    // The session of a listening game holds a tile back while its sound-alike
    // stands, opens the next instead, and lets it open once the other is
    // answered; a study game opens in queue order whatever sounds alike.
    void sessionHoldsSoundAlikesBack()
    {
        drill::Session listen;
        listen.start(true, drill::GameKind::Listen,
                     {QString::number(HiraZu), QString::number(HiraDu), QString::number(HiraKa)});
        listen.opened(listen.takeNext());
        QVERIFY(listen.onBoard(HiraZu));
        QCOMPARE(listen.takeNext(), HiraKa);
        listen.opened(HiraKa);
        QVERIFY(!listen.mayOpenMore());
        QCOMPARE(listen.takeNext(), 0);
        QCOMPARE(listen.itemsLeft(), 3);
        listen.cleared(HiraZu);
        QVERIFY(listen.mayOpenMore());
        QCOMPARE(listen.takeNext(), HiraDu);

        drill::Session study;
        study.start(true, drill::GameKind::Study, {QString::number(HiraZu), QString::number(HiraDu)});
        study.opened(study.takeNext());
        QVERIFY(study.mayOpenMore());
        QCOMPARE(study.takeNext(), HiraDu);
    }

    // The tile asked for is one of those standing, each as likely.
    void drawAsked()
    {
        const std::vector<int> standing{5, 9, 40};
        QCOMPARE(drill::drawAsked(standing, 0.0), 5);
        QCOMPARE(drill::drawAsked(standing, 0.34), 9);
        QCOMPARE(drill::drawAsked(standing, 0.999999), 40);
        QCOMPARE(drill::drawAsked({}, 0.5), 0);
    }
};

QTEST_GUILESS_MAIN(ListeningTest)
#include "tst_listening.moc"
