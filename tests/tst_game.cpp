// SPDX-License-Identifier: GPL-3.0-or-later
#include "form_fixture.h"

#include "board/board_layout.h"
#include "controls/number_text.h"

#include <QMenu>
#include <QWindow>

namespace {

QList<int> visibleTiles(Form1 &w)
{
    QList<int> shown;
    const std::span<ImageControl *const> tiles = Form1Probe(w).tilesInPlay();
    for (int i = 1; i < int(tiles.size()); ++i)
        if (tiles[i]->visible())
            shown << i;
    return shown;
}

} // namespace

// Starting games, feeding tiles and the status line.
class TestGame : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A fixed game queues the indexes sorted as text, so the first five fed are those that sort
    // lowest as strings.
    void fixedGameDropsTheFirstFiveInTextOrder()
    {
        FormFixture f;
        Form1 &w = *f.form;
        const Form1Probe p(w);
        w.FixedList_Click();
        w.Hiragana_Click();
        // As text "1" < "10" < "100" < "101" < "102" < "103", so these five are dropped at the
        // start and "103" heads what is left behind the sentinel.
        QCOMPARE(visibleTiles(w), (QList<int>{1, 10, 100, 101, 102}));
        QCOMPARE(p.KanaList()->itemText(0), QStringLiteral("ZERO"));
        QCOMPARE(p.KanaList()->itemText(1), QStringLiteral("103"));
        // The queue holds the "ZERO" sentinel at row 0 plus every hiragana not yet dropped: 1 +
        // HiraCount - 5.
        QCOMPARE(p.KanaList()->listCount(), 1 + kana::HiraCount - 5);
        QVERIFY(p.Timer1()->isActive());
        QCOMPARE(w.windowTitle(), QStringLiteral("Tirasol"));
        // The queue lives in a list control that stays hidden during play.
        QVERIFY(!p.KanaList()->isVisible());
    }

    // Starting hiragana over a running katakana game hides every katakana tile and builds a fresh
    // hiragana queue, but leaves the katakana scores as they were.
    void newGameReplacesTheRunningOne()
    {
        FormFixture f;
        Form1 &w = *f.form;
        const Form1Probe p(w);
        w.FixedList_Click();
        w.Katakana_Click();
        // A score set by hand, to see that switching games does not clear it.
        p.KataRight()[3] = 4;
        w.Hiragana_Click();
        QCOMPARE(visibleTiles(w).size(), 5);
        for (int i = 1; i <= kana::KataCount; ++i)
            QVERIFY(!p.Kata()[i]->visible());
        QCOMPARE(p.KataRight()[3], qint16(4));
        QCOMPARE(p.KanaList()->listCount(), 1 + kana::HiraCount - 5);
    }

    // Changing the selection mode mid-game only relabels the selection menu; the queue already
    // built is not reshuffled.
    void selectionDuringAGameKeepsItsQueue()
    {
        FormFixture f;
        Form1 &w = *f.form;
        const Form1Probe p(w);
        w.FixedList_Click();
        w.Hiragana_Click();
        const QStringList before = p.KanaList()->items();
        w.RandomKanas_Click();
        QCOMPARE(p.KanaList()->items(), before);
        QCOMPARE(p.KanaSelect()->title(), QStringLiteral("Selection : Random"));
    }

    // The timer feeds while indexes are queued, stops on the first feed that
    // finds only the sentinel, and stays stopped after the credits.
    void timerStates()
    {
        FormFixture f;
        Form1 &w = *f.form;
        const Form1Probe p(w);
        QVERIFY(f.showAndWait());
        w.FixedList_Click();
        w.Katakana_Click();
        QVERIFY(p.Timer1()->isActive());
        // One tick feeds one tile: the five dropped at the start become six.
        w.Timer1_Timer();
        QCOMPARE(visibleTiles(w).size(), 6);
        // Feeding by hand until only the sentinel row is left; the timer still runs because no
        // tick has yet found the queue empty.
        while (p.KanaList()->listCount() > 1)
            w.ShowNextKana();
        QVERIFY(p.Timer1()->isActive());
        // This tick finds just the sentinel and stops the timer, with every katakana tile then on
        // the board.
        w.Timer1_Timer();
        QVERIFY(!p.Timer1()->isActive());
        QCOMPARE(visibleTiles(w).size(), kana::KataCount);

        // Credits over a fresh katakana game hide all tiles and stop the timer, yet the queue
        // keeps its 1 + KataCount - 5 rows.
        w.Katakana_Click();
        w.Credits_Click();
        QVERIFY(!p.Timer1()->isActive());
        QCOMPARE(visibleTiles(w).size(), 0);
        QCOMPARE(p.KanaList()->listCount(), 1 + kana::KataCount - 5);
        // Space after the credits feeds one tile by hand and clears the credits text, but does not
        // restart the timer.
        QTest::keyClick(w.windowHandle(), Qt::Key_Space);
        QCOMPARE(visibleTiles(w).size(), 1);
        QVERIFY(!p.Timer1()->isActive());
        QVERIFY(p.surface()->printedLines().isEmpty());
    }

    // Items left counts the queued indexes plus the tiles on screen.
    void statusLineCountsWhatIsLeft()
    {
        FormFixture f;
        Form1 &w = *f.form;
        const Form1Probe p(w);
        w.FixedList_Click();
        w.Hiragana_Click();
        w.LiveStats_Click();
        QCOMPARE(p.LiveStats()->text(), QStringLiteral("Live Stats ON"));
        // 104 still queued plus 5 on screen give 109.
        QCOMPARE(p.surface()->printedLines(), QStringList{" Items left :  109   [ On screen :  5 ]"});
        // Printed whole, closing bracket and all, while the window's size stays.
        QVERIFY(p.surface()->rect().contains(p.surface()->printedRect()));
        QCOMPARE(p.surface()->printFont().pointSizeF(), 36.0);
        // Hiding the five puts nothing back in the queue, so the count falls to the 104 still
        // queued.
        w.HideAllHira();
        w.PrintStatus();
        QCOMPARE(p.surface()->printedLines(), QStringList{" Items left :  104   [ On screen :  0 ]"});
        // Removing every row but the sentinel leaves nothing queued or shown, which selects the
        // completion line.
        while (p.KanaList()->listCount() > 1)
            p.KanaList()->removeItem(1);
        w.PrintStatus();
        QCOMPARE(p.surface()->printedLines(), QStringList{" All clear !  Game complete !"});
        // Turning the stats off also wipes the printed status.
        w.LiveStats_Click();
        QCOMPARE(p.LiveStats()->text(), QStringLiteral("Live Stats OFF"));
        QVERIFY(p.surface()->printedLines().isEmpty());
    }

    // Keys go to the window as the platform delivers them, so they reach
    // whichever widget holds the focus.
    void spaceBarFeedsOnlyWithoutListFocus()
    {
        FormFixture f;
        Form1 &w = *f.form;
        const Form1Probe p(w);
        QVERIFY(f.showAndWait());
        QWindow *window = w.windowHandle();
        // Before any game a press only clears the printed text.
        w.Print(QStringLiteral(" something"));
        QTest::keyClick(window, Qt::Key_Space);
        QVERIFY(p.surface()->printedLines().isEmpty());

        w.FixedList_Click();
        w.Hiragana_Click();
        QTest::keyClick(window, Qt::Key_Space);
        // Space feeds one tile, as a timer tick would: five become six.
        QCOMPARE(visibleTiles(w).size(), 6);
        // Other keys feed nothing.
        QTest::keyClick(window, Qt::Key_A);
        QCOMPARE(visibleTiles(w).size(), 6);

        // An answer given with the mouse leaves the list focused, then hidden.
        w.Hira_Click(1);
        w.Hira_DblClick(1);
        const QPoint row = FormFixture::rowCentre(p.ChoicesList(), 0);
        // Clicking a row moves the focus to the choices list, so the next space goes to the list
        // and feeds no tile.
        QTest::mouseClick(p.ChoicesList()->viewport(), Qt::LeftButton, {}, row);
        QVERIFY(p.ChoicesList()->hasFocus());
        QTest::keyClick(window, Qt::Key_Space);
        QCOMPARE(visibleTiles(w).size(), 6);
        // Double-clicking the row answers, which hides the list and counts one answer, right or
        // wrong, for tile 1.
        QTest::mouseDClick(p.ChoicesList()->viewport(), Qt::LeftButton, {}, row);
        QVERIFY(!p.ChoicesList()->isVisible());
        QCOMPARE(p.HiraRight()[1] + p.HiraWrong()[1], 1);
        const int before = int(visibleTiles(w).size());
        // With the list gone the window has the key again, and space feeds one more tile.
        QTest::keyClick(window, Qt::Key_Space);
        QCOMPARE(visibleTiles(w).size(), before + 1);
    }

    // A drop opens the tile one twip per step around a random centre.
    void dropEndsCentredAtFullSize_data()
    {
        // An empty set means no game has started.
        QTest::addColumn<QString>("set");
        QTest::addColumn<int>("index");
        QTest::newRow("hiragana a") << "hira" << 1;
        QTest::newRow("wide hiragana pya") << "hira" << 73;
        QTest::newRow("katakana to, no game yet") << "" << 103;
    }

    void dropEndsCentredAtFullSize()
    {
        QFETCH(QString, set);
        QFETCH(int, index);
        FormFixture f;
        Form1 &w = *f.form;
        const Form1Probe p(w);
        p.setActiveSet(set);
        ImageControl *tile = set == "hira" ? p.Hira()[index] : p.Kata()[index];
        const float width = tile->width();
        const float height = tile->height();

        // The form's randomizer and a copy share seed 99, so the copy replays the two draws
        // DropTile makes: x first, then y.
        p.random().seed(99);
        Randomizer copy;
        copy.seed(99);
        // Each draw is scaled to 0.9 of the frame width or 0.8 of its height, in twips at 15 per
        // pixel; keepTileInside then moves the centre so that the whole tile fits the surface.
        const double drawnX = copy.next() * w.frameGeometry().width() * 15 * 0.9;
        const double drawnY = copy.next() * w.frameGeometry().height() * 15 * 0.8;
        const QPointF centre = board::keepTileInside({drawnX, drawnY}, {width, height}, p.surface()->sizeTwips());
        const double x = centre.x();
        const double y = centre.y();
        const int sleepsBefore = f.sleeps;
        w.DropTile(qint16(index));

        QCOMPARE(p.random().draws(), quint64(2));
        // Opening takes width + height steps with one sleep each, and the sleeps asked for total 0
        // ms.
        QCOMPARE(f.sleeps - sleepsBefore, int(width + height));
        QCOMPARE(f.sleptMs, 0);
        QCOMPARE(tile->width(), width);
        QCOMPARE(tile->height(), height);
        // The tile ends at full size centred on the drawn point: left = x - width / 2, top = y -
        // height / 2.
        QCOMPARE(tile->left(), float(x - double(width / 2)));
        QCOMPARE(tile->top(), float(y - double(height / 2)));
        QVERIFY(tile->visible());
        QVERIFY(tile->stretch());
        // The dropped tile is last among the surface's controls.
        QCOMPARE(p.surface()->controls().back(), tile);
    }

    // Whole games of both sets: every tile opens wholly on the board, where
    // it is seen whole at every painted step of its opening.
    void everyTileOpensOnTheBoard_data()
    {
        QTest::addColumn<bool>("hira");
        QTest::addColumn<quint64>("seed");
        QTest::newRow("hiragana") << true << quint64(3);
        QTest::newRow("katakana") << false << quint64(4);
        QTest::newRow("katakana, another seed") << false << quint64(11);
    }

    void everyTileOpensOnTheBoard()
    {
        QFETCH(bool, hira);
        QFETCH(quint64, seed);
        FormFixture f(seed);
        Form1 &w = *f.form;
        const Form1Probe p(w);
        QVERIFY(f.showAndWait());
        const QRect board = p.surface()->rect();
        const ImageControl *opening = nullptr;
        // Runs at each sleep of an opening: from the moment the opening tile has any height it
        // must lie inside the board.
        f.onSleep = [&](int) {
            if (opening && opening->height() > 0)
                QVERIFY(board.contains(opening->pixelRect()));
        };
        hira ? w.Hiragana_Click() : w.Katakana_Click();
        const std::span<ImageControl *const> tiles = p.tilesInPlay();
        while (p.KanaList()->listCount() > 1) {
            // Row 1 holds the next index to feed; row 0 is the sentinel.
            opening = tiles[p.KanaList()->itemText(1).toInt()];
            w.ShowNextKana();
            QVERIFY(board.contains(opening->pixelRect()));
        }
        for (int i = 1; i < int(tiles.size()); ++i) {
            QVERIFY(tiles[i]->visible());
            QVERIFY2(board.contains(tiles[i]->pixelRect()), qPrintable(tiles[i]->tag()));
            QVERIFY(tiles[i]->left() >= 0 && tiles[i]->top() >= 0);
            // Tile positions are in twips, 15 per board pixel.
            QVERIFY(tiles[i]->left() + tiles[i]->width() <= board.width() * 15.f);
            QVERIFY(tiles[i]->top() + tiles[i]->height() <= board.height() * 15.f);
        }
    }

    void droppingAVisibleTileReopensIt()
    {
        FormFixture f;
        Form1 &w = *f.form;
        const Form1Probe p(w);
        p.setActiveSet(QStringLiteral("kata"));
        w.DropTile(5);
        const float left = p.Kata()[5]->left();
        w.DropTile(5);
        // A second drop of a shown tile draws a new centre and opens it again to its full width,
        // 91 × 15 twips.
        QVERIFY(p.Kata()[5]->left() != left);
        QCOMPARE(p.Kata()[5]->width(), 91.f * 15);
    }

    void zeroSizedTileTakesOneStepEach()
    {
        FormFixture f;
        Form1 &w = *f.form;
        const Form1Probe p(w);
        p.Kata()[7]->setWidth(0);
        p.Kata()[7]->setHeight(0);
        const int before = f.sleeps;
        w.DropTile(7);
        // A tile with zero width and height still takes one step per side and ends 1 twip by 1
        // twip.
        QCOMPARE(f.sleeps - before, 2);
        QCOMPARE(p.Kata()[7]->width(), 1.f);
        QCOMPARE(p.Kata()[7]->height(), 1.f);
    }

    // The same seed gives the same game: the order of draws is part of the rules.
    void randomGameIsReproducible()
    {
        FormFixture first(2024);
        FormFixture second(2024);
        first.form->Katakana_Click();
        second.form->Katakana_Click();
        // Same seed: same queue and same opening tiles.
        QCOMPARE(Form1Probe(*first.form).KanaList()->items(), Form1Probe(*second.form).KanaList()->items());
        QCOMPARE(visibleTiles(*first.form), visibleTiles(*second.form));
        QStringList sorted = Form1Probe(*first.form).KanaList()->items();
        sorted.sort();
        // A queue that differs from its own sorted copy shows that the random game is shuffled,
        // not in text order.
        QVERIFY(sorted != Form1Probe(*first.form).KanaList()->items());
        // Two colours (start-up and game), 124 insertions, two draws per drop.
        QCOMPARE(Form1Probe(*first.form).random().draws(), quint64(2 + kana::KataCount + 5 * 2));
    }

    void credits()
    {
        FormFixture f;
        Form1 &w = *f.form;
        const Form1Probe p(w);
        w.FixedList_Click();
        w.Hiragana_Click();
        w.Hira_Click(1);
        w.Hira_DblClick(1);
        const auto queue = p.KanaList()->items();
        // Credits are shown once from the menu bar and once directly.
        FormFixture::clickMenuBarItem(w, p.Credits());
        w.Credits_Click();
        const QStringList lines = p.surface()->printedLines();
        // Still six lines after both showings, so the second does not add to the first.
        QCOMPARE(lines.size(), 6);
        QCOMPARE(lines[1], QStringLiteral(" Edition : 4th November 2006"));
        QCOMPARE(lines.last(), QStringLiteral(" Licence : GNU GPL, version 3 or later"));
        for (const QString &line : lines)
            QVERIFY(line.startsWith(QLatin1Char(' ')));
        // Credits clear the board, the choices, the shadow and the stats label, but keep the
        // queue.
        QCOMPARE(visibleTiles(w).size(), 0);
        QVERIFY(!p.ChoicesList()->isVisible());
        QVERIFY(!p.Shadow()->visible());
        QVERIFY(!p.StatsLabel()->visible());
        QCOMPARE(p.KanaList()->items(), queue);
        // The choices opened by the double-click were hidden unanswered, so tile 1 has no answer
        // counted.
        QCOMPARE(p.HiraRight()[1] + p.HiraWrong()[1], 0);
        // Credits print at 26 points, the status line at 36.
        QCOMPARE(p.surface()->printFont().pointSizeF(), 26.0);
    }
};

// QTEST_MAIN gives the test a full application, as the widgets need.
QTEST_MAIN(TestGame)
#include "tst_game.moc"
