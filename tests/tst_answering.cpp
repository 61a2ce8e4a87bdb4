#include "form_fixture.h"

#include <QFile>
#include <QMenu>

namespace {

int rowOf(ListBox *list, const QString &text)
{
    for (int i = 0; i < list->listCount(); ++i)
        if (list->itemText(i) == text)
            return i;
    return -1;
}

int rowNotOf(ListBox *list, const QString &text)
{
    for (int i = 0; i < list->listCount(); ++i)
        if (list->itemText(i) != text)
            return i;
    return -1;
}

void doubleClickRow(ListBox *list, int row)
{
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, FormFixture::rowCentre(list, row));
}

void sendMove(Surface *surface, const QPoint &pos, Qt::MouseButtons buttons)
{
    QMouseEvent move(QEvent::MouseMove, pos, surface->mapToGlobal(pos), Qt::NoButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(surface, &move);
}

const QColor Green(0, 128, 0);
const QColor Red(128, 0, 0);

} // namespace

// Picking a tile, the list of readings, judging answers, dragging and shaking.
class TestAnswering : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void wrongTwiceThenRight()
    {
        FormFixture f;
        Form1 &w = *f.form;
        QVERIFY(f.showAndWait());
        w.FixedList_Click();
        w.Hiragana_Click();
        ImageControl *tile = w.Hira[100];
        const auto at = FormFixture::clickablePoint(w, tile);
        QVERIFY(at);

        QTest::mouseClick(w.surface, Qt::LeftButton, {}, *at);
        QCOMPARE(w.HiraPick, qint16(100));
        QVERIFY(w.Shadow->visible());
        QCOMPARE(w.Shadow->left(), tile->left() - 150);
        QCOMPARE(w.Shadow->width(), tile->width() + 300);
        QVERIFY(w.StatsLabel->visible());
        QCOMPARE(w.StatsLabel->caption(), QStringLiteral(" 0/0"));
        QCOMPARE(w.StatsLabel->left(), tile->left());
        QCOMPARE(w.StatsLabel->top(), tile->top() + tile->height());

        const QPointF before(tile->left(), tile->top());
        for (int attempt = 1; attempt <= 2; ++attempt) {
            QTest::mouseDClick(w.surface, Qt::LeftButton, {}, *FormFixture::clickablePoint(w, tile));
            QVERIFY(w.ChoicesList->isVisible());
            QCOMPARE(w.ChoicesList->listCount(), 3);
            QVERIFY(rowOf(w.ChoicesList, QStringLiteral("wi")) >= 0);
            QCOMPARE(w.ChoicesList->leftTwips(), tile->left() + tile->width() + 150);
            doubleClickRow(w.ChoicesList, rowNotOf(w.ChoicesList, QStringLiteral("wi")));
            QCOMPARE(w.HiraWrong[100], qint16(attempt));
            QVERIFY(!w.ChoicesList->isVisible());
            QVERIFY(tile->visible());
            QVERIFY(w.Shadow->visible());
            QCOMPARE(w.Shadow->backColor(), Red);
            QCOMPARE(w.ChoicesList->palette().color(QPalette::Base), Red);
            QCOMPARE(QPointF(tile->left(), tile->top()), before);
        }
        QCOMPARE(w.StatsLabel->caption(), QStringLiteral(" 0/2"));

        QTest::mouseDClick(w.surface, Qt::LeftButton, {}, *FormFixture::clickablePoint(w, tile));
        doubleClickRow(w.ChoicesList, rowOf(w.ChoicesList, QStringLiteral("wi")));
        QCOMPARE(w.HiraRight[100], qint16(1));
        QCOMPARE(w.HiraWrong[100], qint16(2));
        QVERIFY(!tile->visible());
        QVERIFY(!w.Shadow->visible());
        QVERIFY(!w.StatsLabel->visible());
        QCOMPARE(w.Shadow->backColor(), Green);
        QCOMPARE(w.StatsLabel->caption(), QStringLiteral(" 1/3"));

        // The frame keeps the colour of the latest answer for the next pick.
        QTest::mouseClick(w.surface, Qt::LeftButton, {}, *FormFixture::clickablePoint(w, w.Hira[1]));
        QCOMPARE(w.Shadow->backColor(), Green);
        QCOMPARE(w.HiraPick, qint16(1));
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
        w.ActiveSet = QStringLiteral("kata");
        w.DropTile(13);
        w.Kata_Click(13);
        w.Kata_DblClick(13);
        w.ChoicesList->setItemText(0, answer);
        w.ChoicesList->setCurrentRow(0);
        w.ChoicesList_DblClick();
        QCOMPARE(w.KataRight[13], qint16(right ? 1 : 0));
        QCOMPARE(w.KataWrong[13], qint16(right ? 0 : 1));
        QCOMPARE(w.Kata[13]->visible(), !right);
    }

    void theTwoChuTilesEachWantTheirOwnReading()
    {
        FormFixture f;
        Form1 &w = *f.form;
        QCOMPARE(QString::fromUtf8(kana::KataTiles[13].shows), QString::fromUtf8(kana::KataTiles[106].shows));
        w.ActiveSet = QStringLiteral("kata");
        for (int index : {13, 106}) {
            w.DropTile(qint16(index));
            w.Kata_Click(qint16(index));
            w.Kata_DblClick(qint16(index));
            w.ChoicesList->insertItem(0, index == 13 ? QStringLiteral("tyu") : QStringLiteral("chu"));
            w.ChoicesList->setCurrentRow(0);
            w.ChoicesList_DblClick();
            QCOMPARE(w.KataWrong[index], qint16(1));
        }
    }

    void doubleClickWithNothingSelectedCountsNothing()
    {
        FormFixture f;
        Form1 &w = *f.form;
        w.ActiveSet = QStringLiteral("kata");
        w.DropTile(2);
        w.Kata_Click(2);
        w.Kata_DblClick(2);
        const QColor before = w.Shadow->backColor();
        w.ChoicesList->clearSelection();
        w.ChoicesList_DblClick();
        QCOMPARE(w.KataRight[2] + w.KataWrong[2], 0);
        QCOMPARE(w.Shadow->backColor(), before);
        QVERIFY(w.Kata[2]->visible());
    }

    void countsStopAtTheLimit()
    {
        FormFixture f;
        Form1 &w = *f.form;
        w.ActiveSet = QStringLiteral("hira");
        w.HiraRight[1] = 32767;
        w.HiraWrong[1] = 32767;
        w.DropTile(1);
        for (const char *answer : {"a", "zz"}) {
            w.Hira_Click(1);
            w.Hira[1]->setVisible(true);
            w.Hira_DblClick(1);
            w.ChoicesList->setItemText(0, QString::fromLatin1(answer));
            w.ChoicesList->setCurrentRow(0);
            w.ChoicesList_DblClick();
        }
        QCOMPARE(w.HiraRight[1], qint16(32767));
        QCOMPARE(w.HiraWrong[1], qint16(32767));
    }

    void answerListOffersThreeReadingsOfTheSet()
    {
        FormFixture f(5);
        Form1 &w = *f.form;
        w.ActiveSet = QStringLiteral("kata");
        for (int round = 0; round < 50; ++round) {
            w.Hira_DblClick(qint16(1 + round * 2));
            const QStringList items = w.ChoicesList->items();
            QCOMPARE(items.size(), 3);
            QCOMPARE(QSet<QString>(items.begin(), items.end()).size(), 3);
            QVERIFY(items.contains(w.Hira[1 + round * 2]->tag()));
            for (const QString &item : items)
                QVERIFY(std::any_of(kana::HiraTiles.begin() + 1, kana::HiraTiles.end(),
                                    [&](const kana::KanaTile &t) { return item == QLatin1String(t.reading); }));
        }
    }

    void dragMovesThePickedTileWithTheLeftButtonOnly_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<bool>("moves");
        QTest::newRow("left") << int(Qt::LeftButton) << true;
        QTest::newRow("right") << int(Qt::RightButton) << false;
        QTest::newRow("middle") << int(Qt::MiddleButton) << false;
        QTest::newRow("left and right") << int(Qt::LeftButton | Qt::RightButton) << false;
        QTest::newRow("none") << int(Qt::NoButton) << false;
    }

    void dragMovesThePickedTileWithTheLeftButtonOnly()
    {
        QFETCH(int, buttons);
        QFETCH(bool, moves);
        FormFixture f;
        Form1 &w = *f.form;
        QVERIFY(f.showAndWait());
        w.ActiveSet = QStringLiteral("kata");
        w.Kata[9]->move(60 * 15, 60 * 15);
        w.Kata[9]->setVisible(true);
        w.Kata_Click(9);
        w.Kata_DblClick(9);
        const QPointF start(w.Kata[9]->left(), w.Kata[9]->top());

        // Motion over the bare surface, far from the tile.
        QVERIFY(!w.surface->controlAt(QPoint(400, 300)));
        sendMove(w.surface, QPoint(400, 300), Qt::MouseButtons(buttons));
        if (!moves) {
            QCOMPARE(QPointF(w.Kata[9]->left(), w.Kata[9]->top()), start);
            return;
        }
        QCOMPARE(w.Kata[9]->left(), 400.f * 15);
        QCOMPARE(w.Kata[9]->top(), 300.f * 15);
        QCOMPARE(w.Shadow->left(), w.Kata[9]->left() - 150);
        QCOMPARE(w.Shadow->top(), w.Kata[9]->top() - 150);
        QCOMPARE(w.ChoicesList->leftTwips(), w.Kata[9]->left() + w.Kata[9]->width() + 150);
        QCOMPARE(w.ChoicesList->topTwips(), w.Kata[9]->top() - 150);
        QCOMPARE(w.StatsLabel->left(), w.Kata[9]->left());
        QCOMPARE(w.StatsLabel->top(), w.Kata[9]->top() + w.Kata[9]->height());
    }

    // A press on the bare surface keeps reporting motion even over tiles.
    void dragFromBareSurfaceWithRealEvents()
    {
        FormFixture f;
        Form1 &w = *f.form;
        QVERIFY(f.showAndWait());
        w.FixedList_Click();
        w.Katakana_Click();
        w.Kata_Click(1);
        QPoint bare(5, 5);
        while (w.surface->controlAt(bare))
            bare += QPoint(7, 3);
        QTest::mousePress(w.surface, Qt::LeftButton, {}, bare);
        sendMove(w.surface, QPoint(300, 200), Qt::LeftButton);
        QCOMPARE(w.Kata[1]->left(), 300.f * 15);
        QTest::mouseRelease(w.surface, Qt::LeftButton, {}, QPoint(300, 200));
        sendMove(w.surface, QPoint(100, 100), Qt::NoButton);
        QCOMPARE(w.Kata[1]->left(), 300.f * 15);
    }

    void dragBeforeAnyPickMovesOnlyTheHiddenElementZero()
    {
        FormFixture f;
        Form1 &w = *f.form;
        w.Form_MouseMove(1, 0, 1500, 1500);
        QCOMPARE(w.Kata[0]->left(), 1500.f);
        QVERIFY(!w.Kata[0]->visible());
        QVERIFY(!w.Shadow->visible());
    }

    void shakeEndsWhereItBegan_data()
    {
        QTest::addColumn<float>("left");
        QTest::addColumn<float>("top");
        QTest::newRow("on the board") << 3000.f << 2000.f;
        QTest::newRow("dragged off the top left") << -745.5f << -30.25f;
    }

    void shakeEndsWhereItBegan()
    {
        QFETCH(float, left);
        QFETCH(float, top);
        FormFixture f;
        Form1 &w = *f.form;
        w.ActiveSet = QStringLiteral("hira");
        ImageControl *tile = w.Hira[30];
        tile->move(left, top);
        tile->setVisible(true);
        // Every displaced position lies right of and below the resting one.
        int displaced = 0;
        f.onSleep = [&](int) {
            QVERIFY(tile->left() >= left && tile->left() < left + 200);
            QVERIFY(tile->top() >= top && tile->top() < top + 200);
            displaced += (tile->left() != left || tile->top() != top) ? 1 : 0;
        };
        const quint64 drawsBefore = w.Rnd.draws();
        const int sleepsBefore = f.sleeps;
        w.ShakeTile(30);
        QCOMPARE(w.Rnd.draws() - drawsBefore, quint64(80));
        QCOMPARE(f.sleeps - sleepsBefore, 40);
        QCOMPARE(f.sleptMs, 400);
        QVERIFY(displaced >= 39);
        QCOMPARE(tile->left(), left);
        QCOMPARE(tile->top(), top);
    }
};

QTEST_MAIN(TestAnswering)
#include "tst_answering.moc"
