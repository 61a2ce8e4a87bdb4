// SPDX-License-Identifier: GPL-3.0-or-later
#include "form_fixture.h"

#include "kana/homophones.h"

#include <QFile>
#include <QMenu>

namespace {

// Scans the rows in order and returns the first row whose text equals text, or -1 if none does.
int rowOf(ListBox *list, const QString &text)
{
    for (int i = 0; i < list->listCount(); ++i)
        if (list->itemText(i) == text)
            return i;
    return -1;
}

// Returns the first row whose text differs from text; the tests use it to pick a wrong answer.
// Returns -1 when the list is empty or every row matches.
int rowNotOf(ListBox *list, const QString &text)
{
    for (int i = 0; i < list->listCount(); ++i)
        if (list->itemText(i) != text)
            return i;
    return -1;
}

// Double-clicks the list's viewport at the centre of the row, as computed by FormFixture.
void doubleClickRow(ListBox *list, int row)
{
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, FormFixture::rowCentre(list, row));
}

// Builds the move event by hand so the test chooses which buttons count as held. sendEvent
// delivers it at once, so the checks that follow already see its effect.
void sendMove(Surface *surface, const QPoint &pos, Qt::MouseButtons buttons)
{
    QMouseEvent move(QEvent::MouseMove, pos, surface->mapToGlobal(pos), Qt::NoButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(surface, &move);
}

// The shadow frame and the list base take this colour after a right answer.
const QColor Green(0, 128, 0);
// They take this colour after a wrong answer.
const QColor Red(128, 0, 0);

} // namespace

// Picking a tile, the list of readings, judging answers, dragging and shaking.
class TestAnswering : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void wrongTwiceThenRight()
    {
        // This test drives real mouse events, so the window must be shown and laid out first.
        FormFixture f;
        Form1 &w = *f.form;
        const Form1Probe p(w);
        QVERIFY(f.showAndWait());
        w.FixedList_Click();
        w.Hiragana_Click();
        // Tile 100 of the hiragana set has the reading "wi", as the checks below rely on.
        ImageControl *tile = p.Hira()[100];
        const auto at = FormFixture::clickablePoint(w, tile);
        QVERIFY(at);

        QTest::mouseClick(p.surface(), Qt::LeftButton, {}, *at);
        QCOMPARE(p.HiraPick(), qint16(100));
        QVERIFY(p.Shadow()->visible());
        // The shadow reaches 150 twips past the tile on each side, so it is 150 + 150 = 300 wider
        // than the tile.
        QCOMPARE(p.Shadow()->left(), tile->left() - 150);
        QCOMPARE(p.Shadow()->width(), tile->width() + 300);
        QVERIFY(p.StatsLabel()->visible());
        // The label shows right/total with a leading blank; nothing has been answered yet.
        QCOMPARE(p.StatsLabel()->caption(), QStringLiteral(" 0/0"));
        QCOMPARE(p.StatsLabel()->left(), tile->left());
        QCOMPARE(p.StatsLabel()->top(), tile->top() + tile->height());

        const QPointF before(tile->left(), tile->top());
        for (int attempt = 1; attempt <= 2; ++attempt) {
            QTest::mouseDClick(p.surface(), Qt::LeftButton, {}, *FormFixture::clickablePoint(w, tile));
            QVERIFY(p.ChoicesList()->isVisible());
            QCOMPARE(p.ChoicesList()->listCount(), 3);
            QVERIFY(rowOf(p.ChoicesList(), QStringLiteral("wi")) >= 0);
            // The list opens 150 twips to the right of the tile's right edge.
            QCOMPARE(p.ChoicesList()->leftTwips(), tile->left() + tile->width() + 150);
            doubleClickRow(p.ChoicesList(), rowNotOf(p.ChoicesList(), QStringLiteral("wi")));
            QCOMPARE(p.HiraWrong()[100], qint16(attempt));
            QVERIFY(!p.ChoicesList()->isVisible());
            QVERIFY(tile->visible());
            QVERIFY(p.Shadow()->visible());
            QCOMPARE(p.Shadow()->backColor(), Red);
            QCOMPARE(p.ChoicesList()->palette().color(QPalette::Base), Red);
            // A wrong answer leaves the tile where it was; it only recolours the frame and the
            // list and counts the miss.
            QCOMPARE(QPointF(tile->left(), tile->top()), before);
        }
        QCOMPARE(p.StatsLabel()->caption(), QStringLiteral(" 0/2"));

        QTest::mouseDClick(p.surface(), Qt::LeftButton, {}, *FormFixture::clickablePoint(w, tile));
        doubleClickRow(p.ChoicesList(), rowOf(p.ChoicesList(), QStringLiteral("wi")));
        QCOMPARE(p.HiraRight()[100], qint16(1));
        QCOMPARE(p.HiraWrong()[100], qint16(2));
        QVERIFY(!tile->visible());
        QVERIFY(!p.Shadow()->visible());
        QVERIFY(!p.StatsLabel()->visible());
        QCOMPARE(p.Shadow()->backColor(), Green);
        // After one right answer and two wrong ones, the label reads 1 right out of 3 answers. A
        // right answer also hides the tile, its frame and its label.
        QCOMPARE(p.StatsLabel()->caption(), QStringLiteral(" 1/3"));

        // The frame keeps the colour of the latest answer for the next pick.
        QTest::mouseClick(p.surface(), Qt::LeftButton, {}, *FormFixture::clickablePoint(w, p.Hira()[1]));
        QCOMPARE(p.Shadow()->backColor(), Green);
        QCOMPARE(p.HiraPick(), qint16(1));
    }

    void judgedByExactText_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("right");
        QTest::newRow("the reading") << "chu" << true;
        QTest::newRow("upper case") << "Chu" << false;
        QTest::newRow("trailing blank") << "chu " << false;
        QTest::newRow("leading blank") << " chu" << false;
        QTest::newRow("same characters, other tile") << "tyu" << false;
    }

    void judgedByExactText()
    {
        QFETCH(QString, answer);
        QFETCH(bool, right);
        FormFixture f;
        Form1 &w = *f.form;
        // The handlers are called directly without showing the window, so only counts and
        // visibility are checked, not geometry.
        const Form1Probe p(w);
        p.setActiveSet(QStringLiteral("kata"));
        w.DropTile(13);
        w.Kata_Click(13);
        w.Kata_DblClick(13);
        // Overwriting row 0 lets any text, including ones the list would never offer, be judged
        // against the tile whose reading is "chu".
        p.ChoicesList()->setItemText(0, answer);
        p.ChoicesList()->setCurrentRow(0);
        w.ChoicesList_DblClick();
        // Exactly one counter moves per answer. A right answer hides the tile; a wrong one leaves
        // it visible.
        QCOMPARE(p.KataRight()[13], qint16(right ? 1 : 0));
        QCOMPARE(p.KataWrong()[13], qint16(right ? 0 : 1));
        QCOMPARE(p.Kata()[13]->visible(), !right);
    }

    void theTwoChuTilesEachWantTheirOwnReading()
    {
        FormFixture f;
        Form1 &w = *f.form;
        const Form1Probe p(w);
        // Katakana tiles 13 and 106 show the same characters but carry different readings.
        QCOMPARE(QString::fromUtf8(kana::KataTiles[13].shows), QString::fromUtf8(kana::KataTiles[106].shows));
        p.setActiveSet(QStringLiteral("kata"));
        for (int index : {13, 106}) {
            w.DropTile(qint16(index));
            w.Kata_Click(qint16(index));
            w.Kata_DblClick(qint16(index));
            // Each tile is given the other tile's reading ("tyu" for 13, "chu" for 106), and that
            // must count as wrong.
            p.ChoicesList()->insertItem(0, index == 13 ? QStringLiteral("tyu") : QStringLiteral("chu"));
            p.ChoicesList()->setCurrentRow(0);
            w.ChoicesList_DblClick();
            QCOMPARE(p.KataWrong()[index], qint16(1));
        }
    }

    void doubleClickWithNothingSelectedCountsNothing()
    {
        FormFixture f;
        Form1 &w = *f.form;
        const Form1Probe p(w);
        p.setActiveSet(QStringLiteral("kata"));
        w.DropTile(2);
        w.Kata_Click(2);
        w.Kata_DblClick(2);
        const QColor before = p.Shadow()->backColor();
        // With no row selected, the double-click must count nothing, keep the frame's colour and
        // leave the tile shown.
        p.ChoicesList()->clearSelection();
        w.ChoicesList_DblClick();
        QCOMPARE(p.KataRight()[2] + p.KataWrong()[2], 0);
        QCOMPARE(p.Shadow()->backColor(), before);
        QVERIFY(p.Kata()[2]->visible());
    }

    void countsStopAtTheLimit()
    {
        FormFixture f;
        Form1 &w = *f.form;
        const Form1Probe p(w);
        p.setActiveSet(QStringLiteral("hira"));
        // Both counters start at the qint16 maximum, so one more answer would overflow.
        p.HiraRight()[1] = 32767;
        p.HiraWrong()[1] = 32767;
        w.DropTile(1);
        // The first answer is the tile's reading and the second is not, so both counters are
        // pushed past the limit once each.
        for (const char *answer : {"a", "zz"}) {
            w.Hira_Click(1);
            // A right answer hides the tile, so it is shown again before the next double-click.
            p.Hira()[1]->setVisible(true);
            w.Hira_DblClick(1);
            p.ChoicesList()->setItemText(0, QString::fromLatin1(answer));
            p.ChoicesList()->setCurrentRow(0);
            w.ChoicesList_DblClick();
        }
        QCOMPARE(p.HiraRight()[1], qint16(32767));
        QCOMPARE(p.HiraWrong()[1], qint16(32767));
    }

    void answerListOffersThreeReadingsOfTheSet()
    {
        FormFixture f(5);
        Form1 &w = *f.form;
        const Form1Probe p(w);
        p.setActiveSet(QStringLiteral("kata"));
        for (int round = 0; round < 50; ++round) {
            // Odd tiles 1, 3, …, 99 are asked in turn. The list must hold three distinct readings,
            // one of them the tile's own tag.
            w.Hira_DblClick(qint16(1 + round * 2));
            const QStringList items = p.ChoicesList()->items();
            QCOMPARE(items.size(), 3);
            QCOMPARE(QSet<QString>(items.begin(), items.end()).size(), 3);
            QVERIFY(items.contains(p.Hira()[1 + round * 2]->tag()));
            for (const QString &item : items)
                QVERIFY(std::any_of(kana::HiraTiles.begin() + 1, kana::HiraTiles.end(),
                                    [&](const kana::KanaTile &t) { return item == QLatin1String(t.reading); }));
        }
    }

    // A learner who gives the reading their textbook gives must never find it
    // among the wrong ones: no other reading offered sounds like the tile's.
    void noReadingThatSoundsRightIsOfferedAsWrong()
    {
        FormFixture f(7);
        Form1 &w = *f.form;
        const Form1Probe p(w);
        for (const bool hira : {true, false}) {
            // A span over whichever array is being checked lets one loop serve both sets.
            const std::span<ImageControl *const> tiles(hira ? p.Hira().data() : p.Kata().data(),
                                                       hira ? p.Hira().size() : p.Kata().size());
            for (int i = 1; i < int(tiles.size()); ++i) {
                const QString reading = tiles[i]->tag();
                // Twelve rounds per tile give the random choice of wrong readings many chances to
                // break the rule.
                for (int round = 0; round < 12; ++round) {
                    hira ? w.Hira_DblClick(qint16(i)) : w.Kata_DblClick(qint16(i));
                    const QStringList items = p.ChoicesList()->items();
                    // The tile's own reading appears exactly once, and every other item must not
                    // sound like it.
                    QCOMPARE(items.count(reading), 1);
                    for (const QString &item : items)
                        QVERIFY2(item == reading || !kana::soundAlike(item, reading),
                                 qPrintable(reading + QLatin1String(" offered with ") + item));
                }
            }
        }
    }

    // The list of readings and the statistics label are wholly on the board
    // wherever the picked tile lies, after a double-click and after a drag.
    void listAndLabelStayOnTheBoard_data()
    {
        // Each row places the tile's top-left corner at a fraction of the free range on each axis:
        // 0 is the top or left edge, and 1 is the farthest point that still keeps the tile inside.
        QTest::addColumn<QPointF>("where");
        QTest::newRow("top left") << QPointF(0, 0);
        QTest::newRow("top") << QPointF(0.5, 0);
        QTest::newRow("top right") << QPointF(1, 0);
        QTest::newRow("right") << QPointF(1, 0.5);
        QTest::newRow("bottom right") << QPointF(1, 1);
        QTest::newRow("bottom") << QPointF(0.5, 1);
        QTest::newRow("bottom left") << QPointF(0, 1);
        QTest::newRow("left") << QPointF(0, 0.5);
        QTest::newRow("middle") << QPointF(0.5, 0.5);
    }

    void listAndLabelStayOnTheBoard()
    {
        QFETCH(QPointF, where);
        FormFixture f;
        Form1 &w = *f.form;
        const Form1Probe p(w);
        QVERIFY(f.showAndWait());
        p.setActiveSet(QStringLiteral("kata"));
        // The widest tile, its top-left corner as far as it goes inside.
        ImageControl *tile = p.Kata()[16];
        const QRect board = p.surface()->rect();
        // Dividing by 15 turns the tile's size into pixels, so the range stays inside the board.
        // For example, a board 800 pixels wide and a tile 900 twips (60 pixels) wide give x = 740
        // for the right column.
        const QPoint at(int(where.x() * (board.width() - tile->width() / 15)),
                        int(where.y() * (board.height() - tile->height() / 15)));
        tile->move(float(at.x() * 15), float(at.y() * 15));
        tile->setVisible(true);
        // Checks that the list and the label lie wholly inside the board and that the label does
        // not overlap the tile.
        const auto whole = [&](const char *when) {
            QVERIFY2(board.contains(p.ChoicesList()->geometry()), when);
            QVERIFY2(board.contains(p.StatsLabel()->pixelRect()), when);
            QVERIFY2(!p.StatsLabel()->pixelRect().intersects(tile->pixelRect()), when);
        };
        QTest::mouseClick(p.surface(), Qt::LeftButton, {}, *FormFixture::clickablePoint(w, tile));
        QTest::mouseDClick(p.surface(), Qt::LeftButton, {}, *FormFixture::clickablePoint(w, tile));
        QVERIFY(p.ChoicesList()->isVisible());
        whole("after the double-click");
        // The list never covers the tile it asks about.
        QVERIFY(!p.ChoicesList()->geometry().intersects(tile->pixelRect()));

        // Starting at the board's centre and stepping diagonally finds a point that is clear of
        // every control and of the list, so the press lands on the bare surface.
        QPoint bare(board.width() / 2, board.height() / 2);
        while (p.surface()->controlAt(bare) || p.ChoicesList()->geometry().contains(bare))
            bare += QPoint(7, 3);
        QTest::mousePress(p.surface(), Qt::LeftButton, {}, bare);
        // The drag ends at the tile's own position, so the tile must come back to exactly where it
        // was put; the checks then run again after the layout redone by the drag.
        sendMove(p.surface(), at, Qt::LeftButton);
        QTest::mouseRelease(p.surface(), Qt::LeftButton, {}, at);
        QCOMPARE(tile->left(), float(at.x() * 15));
        whole("after a drag");
    }

    void dragMovesThePickedTileWithTheLeftButtonOnly_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<bool>("moves");
        QTest::newRow("left") << int(Qt::LeftButton) << true;
        QTest::newRow("right") << int(Qt::RightButton) << false;
        QTest::newRow("middle") << int(Qt::MiddleButton) << false;
        // Only the left button held alone drags; holding left with right together does not.
        QTest::newRow("left and right") << int(Qt::LeftButton | Qt::RightButton) << false;
        QTest::newRow("none") << int(Qt::NoButton) << false;
    }

    void dragMovesThePickedTileWithTheLeftButtonOnly()
    {
        QFETCH(int, buttons);
        QFETCH(bool, moves);
        FormFixture f;
        Form1 &w = *f.form;
        const Form1Probe p(w);
        QVERIFY(f.showAndWait());
        p.setActiveSet(QStringLiteral("kata"));
        // The tile sits at 60,60 pixels, well away from the pointer's target at 400,300.
        p.Kata()[9]->move(60 * 15, 60 * 15);
        p.Kata()[9]->setVisible(true);
        w.Kata_Click(9);
        w.Kata_DblClick(9);
        const QPointF start(p.Kata()[9]->left(), p.Kata()[9]->top());

        // Motion over the bare surface, far from the tile.
        QVERIFY(!p.surface()->controlAt(QPoint(400, 300)));
        sendMove(p.surface(), QPoint(400, 300), Qt::MouseButtons(buttons));
        if (!moves) {
            QCOMPARE(QPointF(p.Kata()[9]->left(), p.Kata()[9]->top()), start);
            return;
        }
        // The tile's top-left jumps to the pointer, converted to twips (400 × 15 = 6000).
        QCOMPARE(p.Kata()[9]->left(), 400.f * 15);
        QCOMPARE(p.Kata()[9]->top(), 300.f * 15);
        // The frame, list and label keep the same offsets as after a pick: frame 150 above and
        // left, list 150 right of the tile and 150 above its top, label just under the tile.
        QCOMPARE(p.Shadow()->left(), p.Kata()[9]->left() - 150);
        QCOMPARE(p.Shadow()->top(), p.Kata()[9]->top() - 150);
        QCOMPARE(p.ChoicesList()->leftTwips(), p.Kata()[9]->left() + p.Kata()[9]->width() + 150);
        QCOMPARE(p.ChoicesList()->topTwips(), p.Kata()[9]->top() - 150);
        QCOMPARE(p.StatsLabel()->left(), p.Kata()[9]->left());
        QCOMPARE(p.StatsLabel()->top(), p.Kata()[9]->top() + p.Kata()[9]->height());
    }

    // A press on the bare surface keeps reporting motion even over tiles.
    void dragFromBareSurfaceWithRealEvents()
    {
        FormFixture f;
        Form1 &w = *f.form;
        const Form1Probe p(w);
        QVERIFY(f.showAndWait());
        w.FixedList_Click();
        w.Katakana_Click();
        w.Kata_Click(1);
        QPoint bare(5, 5);
        // Steps diagonally from the corner until no control lies under the point.
        while (p.surface()->controlAt(bare))
            bare += QPoint(7, 3);
        QTest::mousePress(p.surface(), Qt::LeftButton, {}, bare);
        // The move is sent to the surface even though the pointer may cross tiles, and the picked
        // tile follows it.
        sendMove(p.surface(), QPoint(300, 200), Qt::LeftButton);
        QCOMPARE(p.Kata()[1]->left(), 300.f * 15);
        QTest::mouseRelease(p.surface(), Qt::LeftButton, {}, QPoint(300, 200));
        // After the release, motion with no button held leaves the tile where the drag put it.
        sendMove(p.surface(), QPoint(100, 100), Qt::NoButton);
        QCOMPARE(p.Kata()[1]->left(), 300.f * 15);
    }

    void dragBeforeAnyPickMovesOnlyTheHiddenElementZero()
    {
        FormFixture f;
        Form1 &w = *f.form;
        const Form1Probe p(w);
        // With no tile picked, a drag still moves element 0 of the katakana array. That element
        // stays hidden, and no frame appears.
        w.Form_MouseMove(1, 0, 1500, 1500);
        QCOMPARE(p.Kata()[0]->left(), 1500.f);
        QVERIFY(!p.Kata()[0]->visible());
        QVERIFY(!p.Shadow()->visible());
    }

    void shakeEndsWhereItBegan_data()
    {
        QTest::addColumn<float>("left");
        QTest::addColumn<float>("top");
        QTest::newRow("on the board") << 3000.f << 2000.f;
        // A fractional position off the board's top-left checks that the tile returns to exactly
        // the same float values.
        QTest::newRow("dragged off the top left") << -745.5f << -30.25f;
    }

    void shakeEndsWhereItBegan()
    {
        QFETCH(float, left);
        QFETCH(float, top);
        FormFixture f;
        Form1 &w = *f.form;
        const Form1Probe p(w);
        p.setActiveSet(QStringLiteral("hira"));
        ImageControl *tile = p.Hira()[30];
        tile->move(left, top);
        tile->setVisible(true);
        // Every displaced position lies right of and below the resting one.
        int displaced = 0;
        // Called at each sleep during the shake. The tile may only be displaced 0 to 199 twips to
        // the right and downward from where it rests.
        f.onSleep = [&](int) {
            QVERIFY(tile->left() >= left && tile->left() < left + 200);
            QVERIFY(tile->top() >= top && tile->top() < top + 200);
            displaced += (tile->left() != left || tile->top() != top) ? 1 : 0;
        };
        const quint64 drawsBefore = p.random().draws();
        const int sleepsBefore = f.sleeps;
        w.ShakeTile(30);
        // The 40 sleeps of 10 ms each (400 ms) use 80 random draws, two per step. At most one step
        // may leave the tile undisplaced, and the shake ends at the exact starting position.
        QCOMPARE(p.random().draws() - drawsBefore, quint64(80));
        QCOMPARE(f.sleeps - sleepsBefore, 40);
        QCOMPARE(f.sleptMs, 400);
        QVERIFY(displaced >= 39);
        QCOMPARE(tile->left(), left);
        QCOMPARE(tile->top(), top);
    }
};

// The widgets these tests show need a QApplication, so the full test main is used here, unlike the
// judge tests.
QTEST_MAIN(TestAnswering)
#include "tst_answering.moc"
