// SPDX-License-Identifier: GPL-3.0-or-later
// The study game on a real window: what a wrong answer teaches, the cap on
// the board, the free space a tile opens in, and the picked tile kept whole in
// sight in both kinds of game.

#include "app/form_constants.h"
#include "board/board_layout.h"
#include "drill/session.h"
#include "form_fixture.h"
#include "learn/learning_aids.h"
#include "record/answer_journal.h"

#include <QAction>
#include <QListWidgetItem>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

constexpr int KataN = 58;
constexpr int KataSo = 98;

drill::StudyPlan planOf(bool hira, const QList<int> &tiles)
{
    drill::StudyPlan plan;
    plan.hira = hira;
    for (int tile : tiles)
        plan.queue << QString::number(tile);
    plan.due = int(tiles.size());
    return plan;
}

void press(QWidget &w, Qt::Key key)
{
    QTest::keyClick(&w, key);
}

// Answers the picked tile wrong with `reading` by the keyboard, opening the
// list if need be: the reading takes the place of a wrong one.
void answerWrongWith(Form1 &w, const QString &reading)
{
    const Form1Probe p(w);
    if (!p.ChoicesList()->isVisible())
        press(w, Qt::Key_Return);
    const QString right = QString::fromLatin1(
        kana::tiles(p.ActiveSet() ==
                    QLatin1String("hira"))[p.ActiveSet() == QLatin1String("hira") ? p.HiraPick() : p.KataPick()]
            .reading);
    const int row = p.ChoicesList()->itemText(0) == right ? 1 : 0;
    p.ChoicesList()->setItemText(row, reading);
    press(w, Qt::Key(Qt::Key_1 + row));
}

void answerRight(Form1 &w)
{
    const Form1Probe p(w);
    if (!p.ChoicesList()->isVisible())
        press(w, Qt::Key_Return);
    const bool hira = p.ActiveSet() == QLatin1String("hira");
    const QString right = QString::fromLatin1(kana::tiles(hira)[hira ? p.HiraPick() : p.KataPick()].reading);
    press(w, Qt::Key(Qt::Key_1 + p.ChoicesList()->items().indexOf(right)));
}

QList<QRectF> tilesOnBoard(const Form1Probe &p)
{
    QList<QRectF> rects;
    for (const ImageControl *tile : p.tilesInPlay().subspan(1)) {
        if (tile->visible())
            rects << QRectF(tile->left(), tile->top(), tile->width(), tile->height());
    }
    return rects;
}

} // namespace

class StudyGameTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        QSettings().setValue(QStringLiteral("learn/showMistakes"), false);
        QSettings().setValue(QStringLiteral("learn/speakReadings"), true);
    }

    // The Learn menu's command plans the game from the journal and starts it:
    // a learner with no answers yet gets ten new kana of the set.
    void studyStartsFromTheLearnMenu()
    {
        FormFixture f;
        Form1 &w = *f.form;
        const Form1Probe p(w);
        w.learningAids()->setSpeaker([](bool, int) {});
        QVERIFY(f.showAndWait());
        w.learningAids()->studyAction(false)->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(p.ActiveSet(), QStringLiteral("kata"), 10000);
        QCOMPARE(p.session().kind(), drill::GameKind::Study);
        QCOMPARE(p.session().itemsLeft(), 10);
        QCOMPARE(p.session().onBoardCount(), 5);
        QCOMPARE(p.surface()->printedLines(), QStringList{" Study :  due  0   new  10"});
    }

    // A study game ends in the journal once its own tiles are answered, and
    // is journaled as a study game.
    void studyGameEndsInTheJournal()
    {
        FormFixture f;
        Form1 &w = *f.form;
        const Form1Probe p(w);
        w.learningAids()->setSpeaker([](bool, int) {});
        QVERIFY(f.showAndWait());
        w.startStudy(planOf(true, {1, 2}));
        for (int i = 0; i < 2; ++i) {
            press(w, Qt::Key_Tab);
            answerRight(w);
        }
        QCOMPARE(p.session().itemsLeft(), 0);
        w.learningAids()->journal()->waitForWrites();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("ended"));
            db.setDatabaseName(QDir::current().filePath(QStringLiteral("tirasol-journal.sqlite")));
            QVERIFY(db.open());
            QSqlQuery query(QStringLiteral("SELECT selection, ended_ms IS NOT NULL FROM games"), db);
            QVERIFY(query.next());
            QCOMPARE(query.value(0).toString(), QStringLiteral("study"));
            QVERIFY(query.value(1).toBool());
        }
        QSqlDatabase::removeDatabase(QStringLiteral("ended"));
    }

    // A first miss shows and says the kana whose reading was chosen; a second
    // leaves the list open with the right reading marked, and says it.
    void wrongAnswersTeach()
    {
        FormFixture f;
        Form1 &w = *f.form;
        const Form1Probe p(w);
        QList<std::pair<bool, int>> said;
        w.learningAids()->setSpeaker([&said](bool hira, int index) { said.append({hira, index}); });
        QVERIFY(f.showAndWait());
        w.startStudy(planOf(false, {KataSo}));
        QVERIFY(p.Kata()[KataSo]->visible());
        press(w, Qt::Key_Tab);
        QCOMPARE(p.KataPick(), qint16(KataSo));

        answerWrongWith(w, QStringLiteral("n"));
        QCOMPARE(p.KataWrong()[KataSo], qint16(1));
        QCOMPARE(w.mistakeShown(), QStringLiteral("ン  n"));
        QVERIFY(!p.mistake()->pixelRect().intersects(p.Kata()[KataSo]->pixelRect()));
        QCOMPARE(said, (QList<std::pair<bool, int>>{{false, KataN}}));
        QVERIFY(!p.ChoicesList()->isVisible());

        answerWrongWith(w, QStringLiteral("no"));
        QCOMPARE(p.KataWrong()[KataSo], qint16(2));
        QCOMPARE(w.mistakeShown(), QStringLiteral("ノ  no"));
        QVERIFY(p.ChoicesList()->isVisible());
        int marked = 0;
        for (int row = 0; row < p.ChoicesList()->listCount(); ++row) {
            const bool isMarked =
                p.ChoicesList()->item(row)->background().color() == QColor::fromRgb(form::RightMarkColor);
            QCOMPARE(isMarked, p.ChoicesList()->itemText(row) == QLatin1String("so"));
            marked += isMarked ? 1 : 0;
        }
        QCOMPARE(marked, 1);
        QCOMPARE(said.last(), std::make_pair(false, KataSo));
        QVERIFY(!p.mistake()->pixelRect().intersects(p.ChoicesList()->geometry()));

        // The right answer clears the tile and what was told beside it.
        answerRight(w);
        QCOMPARE(p.KataRight()[KataSo], qint16(1));
        QVERIFY(w.mistakeShown().isEmpty());
    }

    // The menu bar's games tell nothing of a miss unless the learner asks.
    void menuGamesTellOnlyWhenAsked_data()
    {
        QTest::addColumn<bool>("asked");
        QTest::newRow("option off") << false;
        QTest::newRow("option on") << true;
    }
    void menuGamesTellOnlyWhenAsked()
    {
        QFETCH(bool, asked);
        FormFixture f;
        Form1 &w = *f.form;
        const Form1Probe p(w);
        w.learningAids()->setSpeaker([](bool, int) {});
        QVERIFY(f.showAndWait());
        if (asked)
            w.learningAids()->showMistakesAction()->trigger();
        p.Katakana()->trigger();
        press(w, Qt::Key_Tab);
        const qint16 pick = p.KataPick();
        const QString wrong = pick == KataN ? QStringLiteral("so") : QStringLiteral("n");
        answerWrongWith(w, wrong);
        QCOMPARE(w.mistakeShown().isEmpty(), !asked);
        answerWrongWith(w, wrong);
        QCOMPARE(p.ChoicesList()->isVisible(), asked);
    }

    // No more than eight tiles stand on a study game's board: the clock brings
    // none while eight are there, and the next once one is answered.
    void studyBoardHoldsEightAtMost()
    {
        FormFixture f;
        Form1 &w = *f.form;
        const Form1Probe p(w);
        w.learningAids()->setSpeaker([](bool, int) {});
        QVERIFY(f.showAndWait());
        QList<int> tiles;
        for (int i = 1; i <= 20; ++i)
            tiles << i;
        w.startStudy(planOf(true, tiles));
        QCOMPARE(p.session().onBoardCount(), 5);
        for (int tick = 0; tick < 10; ++tick)
            w.Timer1_Timer();
        QCOMPARE(p.session().onBoardCount(), drill::StudyBoardCap);
        QCOMPARE(int(p.session().queue().size()), 12);
        QVERIFY(p.Timer1()->isActive());
        QCOMPARE(tilesOnBoard(p).size(), drill::StudyBoardCap);

        // No two tiles cover each other while the board has room.
        const QList<QRectF> rects = tilesOnBoard(p);
        for (int i = 0; i < rects.size(); ++i) {
            for (int j = i + 1; j < rects.size(); ++j)
                QVERIFY2(!rects[i].intersects(rects[j]), qPrintable(QStringLiteral("tiles %1 and %2").arg(i).arg(j)));
        }

        press(w, Qt::Key_Tab);
        answerRight(w);
        QCOMPARE(p.session().onBoardCount(), drill::StudyBoardCap - 1);
        w.Timer1_Timer();
        QCOMPARE(p.session().onBoardCount(), drill::StudyBoardCap);
        QCOMPARE(int(p.session().queue().size()), 11);
    }

    // A tile opened over the picked one goes under it, in both kinds of game.
    void pickedTileStaysInSight_data()
    {
        QTest::addColumn<bool>("study");
        QTest::newRow("menu game") << false;
        QTest::newRow("study game") << true;
    }
    void pickedTileStaysInSight()
    {
        QFETCH(bool, study);
        FormFixture f;
        Form1 &w = *f.form;
        const Form1Probe p(w);
        QVERIFY(f.showAndWait());
        if (study)
            w.startStudy(planOf(true, {1, 2, 3, 4, 5, 6}));
        else
            p.Hiragana()->trigger();
        press(w, Qt::Key_Tab);
        press(w, Qt::Key_Return);
        QVERIFY(p.ChoicesList()->isVisible());
        ImageControl *picked = p.Hira()[p.HiraPick()];
        const int next = p.KanaList()->itemText(1).toInt();
        ImageControl *opening = p.Hira()[next];
        // Wherever it opens, it must not end above the picked tile, nor
        // come between the tile, its frame and the live stats on the frame.
        const auto &stack = p.surface()->controls();
        const auto stackOf = [&](std::initializer_list<const PaintedControl *> controls) {
            std::vector<const PaintedControl *> order;
            std::ranges::copy_if(stack, std::back_inserter(order), [&](const PaintedControl *c) {
                return std::ranges::find(controls, c) != controls.end();
            });
            return order;
        };
        const auto before = stackOf({p.Shadow(), p.StatsLabel(), picked, p.mistake()});
        f.onSleep = [&](int) {};
        w.ShowNextKana();
        QVERIFY(opening->visible());
        auto expected = before;
        expected.insert(expected.begin(), opening);
        QVERIFY(stackOf({opening, p.Shadow(), p.StatsLabel(), picked, p.mistake()}) == expected);
        const QPoint middle = picked->pixelRect().center();
        QCOMPARE(p.surface()->controlAt(middle), picked);
        if (study)
            QVERIFY(!opening->pixelRect().intersects(picked->pixelRect()));
    }

    // With nothing due and nothing new, no game starts and the learner is
    // told when the next kana falls due.
    void nothingToStudySaysWhen()
    {
        FormFixture f;
        Form1 &w = *f.form;
        const Form1Probe p(w);
        QVERIFY(f.showAndWait());
        drill::StudyPlan plan;
        plan.hira = true;
        plan.nextDueDay = learn::dayNumber(QDate(2031, 5, 17));
        w.startStudy(plan);
        QVERIFY(!p.Timer1()->isActive());
        QVERIFY(p.ActiveSet().isEmpty());
        const QString line = p.surface()->printedLines().join(QLatin1Char('\n'));
        QVERIFY2(line.contains(QLocale().toString(QDate(2031, 5, 17), QLocale::ShortFormat)), qPrintable(line));
    }

    // The free place for a new tile: the drawn one when it is free, else the
    // nearest free one, else the one covering least; always inside the board.
    void freeDropCentre_data()
    {
        QTest::addColumn<QPointF>("wanted");
        QTest::addColumn<QList<QRectF>>("taken");
        QTest::addColumn<QPointF>("expected");
        const QList<QRectF> none;
        QTest::newRow("free as drawn") << QPointF(3000, 3000) << none << QPointF(3000, 3000);
        QTest::newRow("taken: nearest free to the right")
            << QPointF(3000, 3000) << QList<QRectF>{{1500, 0, 2000, 9000}} << QPointF(4440, 3000);
        QTest::newRow("full board: stays as drawn")
            << QPointF(3000, 3000) << QList<QRectF>{{0, 0, 12000, 9000}} << QPointF(3000, 3000);
        QTest::newRow("at the edge: kept inside") << QPointF(0, 0) << none << QPointF(750, 750);
    }
    void freeDropCentre()
    {
        QFETCH(QPointF, wanted);
        QFETCH(QList<QRectF>, taken);
        QFETCH(QPointF, expected);
        const std::vector<QRectF> rects(taken.begin(), taken.end());
        QCOMPARE(board::freeDropCentre(wanted, QSizeF(1500, 1500), QSizeF(11880, 8160), rects, 150), expected);
    }
};

QTEST_MAIN(StudyGameTest)
#include "tst_study_game.moc"
