// SPDX-License-Identifier: GPL-3.0-or-later
// Study games with the readings typed, on a real window: played to the end
// from the keyboard and with the mouse, a miss told by the kana the text
// reads, Esc closing the line unanswered, and each answer journaled as typed
// with what was typed.

#include "form_fixture.h"
#include "learn/chart_page.h"
#include "learn/chart_summary.h"
#include "learn/kana_chart.h"
#include "learn/learning_aids.h"
#include "learn/progress_window.h"
#include "record/answer_journal.h"

#include <QAction>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

const QString TypeKey = QStringLiteral("learn/typeReadings");

int kataShowing(const char *shown)
{
    for (int i = 1; i <= kana::KataCount; ++i) {
        if (qstrcmp(kana::KataTiles[std::size_t(i)].shows, shown) == 0)
            return i;
    }
    return 0;
}

drill::StudyPlan planOf(const QList<int> &tiles)
{
    drill::StudyPlan plan;
    plan.hira = false;
    for (int tile : tiles)
        plan.queue << QString::number(tile);
    plan.fresh = int(tiles.size());
    return plan;
}

// Keys go to the window, which hands them to whatever holds its focus.
void key(Form1 &w, Qt::Key k)
{
    QTest::keyClick(w.windowHandle(), k);
}

void type(Form1 &w, const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(w.windowHandle(), c.toLatin1());
}

// The journal's answers, oldest first: tile, kind, what was given, right.
QStringList journalRows(Form1 &w)
{
    w.learningAids()->journal()->waitForWrites();
    QStringList out;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("typed"));
        db.setDatabaseName(w.learningAids()->journal()->path());
        if (db.open()) {
            QSqlQuery query(QStringLiteral("SELECT tile, kind, chosen, is_right FROM answers ORDER BY id"), db);
            while (query.next())
                out << QStringLiteral("%1 %2 %3 %4")
                           .arg(query.value(0).toInt())
                           .arg(query.value(1).toInt())
                           .arg(query.value(2).toString())
                           .arg(query.value(3).toInt());
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("typed"));
    return out;
}

// Chooses a row of a combo box as a learner does: a click opens its list,
// the arrows move to the row and Enter takes it.
void choose(QComboBox *box, const QString &text)
{
    QTest::mouseClick(box, Qt::LeftButton);
    QAbstractItemView *view = box->view();
    QTRY_VERIFY(view->isVisible());
    const int steps = box->findText(text) - box->currentIndex();
    for (int i = 0; i < std::abs(steps); ++i)
        QTest::keyClick(view, steps > 0 ? Qt::Key_Down : Qt::Key_Up);
    QTest::keyClick(view, Qt::Key_Return);
    QTRY_VERIFY(!view->isVisible());
    QCOMPARE(box->currentText(), text);
}

QRect frameOf(const Form1Probe &p)
{
    return p.Shadow()->pixelRect();
}

} // namespace

class TypedAnswersTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        QSettings().setValue(QStringLiteral("learn/showMistakes"), false);
        QSettings().setValue(TypeKey, true);
    }
    // Other tests of the same settings must find the option off.
    void cleanup() { QSettings().setValue(TypeKey, false); }

    // Tab picks, Enter opens the line beside the tile, the reading is typed,
    // in any common spelling the set in play leaves unambiguous, and Enter
    // answers; the game ends with every kana right once, journaled as typed.
    void aStudyGamePlayedByTypingKeys()
    {
        FormFixture f;
        Form1 &w = *f.form;
        const Form1Probe p(w);
        w.learningAids()->setSpeaker([](bool, int) {});
        QVERIFY(w.learningAids()->typeReadingsAction()->isChecked());
        QVERIFY(f.showAndWait());
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // No ティ in play: ti reads チ; シ by si, ン by nn, ヲ by o.
        const std::map<int, QString> typed{{kataShowing("チ"), QStringLiteral("ti")},
                                           {kataShowing("シ"), QStringLiteral("Si")},
                                           {kataShowing("ン"), QStringLiteral("nn")},
                                           {kataShowing("ヲ"), QStringLiteral("o")},
                                           {kataShowing("カ"), QStringLiteral(" ka")}};
        QList<int> tiles;
        for (const auto &entry : typed)
            tiles << entry.first;
        w.startStudy(planOf(tiles));

        QStringList expected;
        for (int round = 0; round < 5; ++round) {
            key(w, Qt::Key_Tab);
            const int pick = p.KataPick();
            QVERIFY(typed.count(pick));
            key(w, Qt::Key_Return);
            QVERIFY(p.typing()->isVisible());
            QVERIFY(!p.ChoicesList()->isVisible());
            QCOMPARE(QApplication::focusWidget(), p.typing());
            QVERIFY(!p.typing()->geometry().intersects(frameOf(p)));
            QVERIFY(p.surface()->rect().contains(p.typing()->geometry()));
            type(w, typed.at(pick));
            QCOMPARE(p.typing()->text(), typed.at(pick));
            key(w, Qt::Key_Return);
            QVERIFY(!p.typing()->isVisible());
            QVERIFY(!p.Kata()[std::size_t(pick)]->visible());
            QCOMPARE(p.KataRight()[std::size_t(pick)], qint16(1));
            expected << QStringLiteral("%1 1 %2 1").arg(pick).arg(typed.at(pick));
        }
        QCOMPARE(p.session().itemsLeft(), 0);
        QCOMPARE(journalRows(w), expected);
    }

    // A click on a tile opens the line at once; typing and Enter answer.
    void aStudyGamePlayedWithTheMouse()
    {
        FormFixture f;
        Form1 &w = *f.form;
        const Form1Probe p(w);
        w.learningAids()->setSpeaker([](bool, int) {});
        QVERIFY(f.showAndWait());
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        const QList<int> tiles{kataShowing("ア"), kataShowing("ツ"), kataShowing("フ")};
        w.startStudy(planOf(tiles));
        for (int round = 0; round < 3; ++round) {
            const int tile = FormFixture::playableTile(w);
            QVERIFY(tile > 0);
            const std::optional<QPoint> at = FormFixture::clickablePoint(w, p.Kata()[std::size_t(tile)]);
            QVERIFY(at);
            QTest::mouseClick(p.surface(), Qt::LeftButton, {}, *at);
            QCOMPARE(p.KataPick(), qint16(tile));
            QVERIFY(p.typing()->isVisible());
            QVERIFY(!p.typing()->geometry().intersects(p.Kata()[std::size_t(tile)]->pixelRect()));
            const QString reading = QString::fromLatin1(kana::KataTiles[std::size_t(tile)].reading);
            type(w, reading == QLatin1String("fu") ? QStringLiteral("hu") : reading);
            key(w, Qt::Key_Enter);
            QCOMPARE(p.KataRight()[std::size_t(tile)], qint16(1));
        }
        QCOMPARE(p.session().itemsLeft(), 0);
        QCOMPARE(journalRows(w).size(), 3);
    }

    // A miss counts as a chosen one does and tells the kana the text reads
    // (ティ for ti, with ティ in play); from the second miss the line opens
    // again showing the right reading; a right answer clears it all.
    void aMissIsToldByTheKanaTyped()
    {
        FormFixture f;
        Form1 &w = *f.form;
        const Form1Probe p(w);
        QList<std::pair<bool, int>> said;
        w.learningAids()->setSpeaker([&said](bool hira, int index) { said.append({hira, index}); });
        QVERIFY(f.showAndWait());
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        const int chi = kataShowing("チ");
        const int ti = kataShowing("ティ");
        const int tsu = kataShowing("ツ");
        w.startStudy(planOf({chi, ti}));
        while (p.KataPick() != chi)
            key(w, Qt::Key_Tab);

        key(w, Qt::Key_Return);
        type(w, QStringLiteral("ti"));
        key(w, Qt::Key_Return);
        QCOMPARE(p.KataWrong()[std::size_t(chi)], qint16(1));
        QCOMPARE(p.KataRight()[std::size_t(chi)], qint16(0));
        QCOMPARE(w.mistakeShown(), QStringLiteral("ティ  ti"));
        QVERIFY(!p.mistake()->pixelRect().intersects(p.Kata()[std::size_t(chi)]->pixelRect()));
        QCOMPARE(said, (QList<std::pair<bool, int>>{{false, ti}}));
        QVERIFY(!p.typing()->isVisible());

        key(w, Qt::Key_Return);
        QVERIFY(p.typing()->placeholderText().isEmpty());
        type(w, QStringLiteral("TSU"));
        key(w, Qt::Key_Return);
        QCOMPARE(p.KataWrong()[std::size_t(chi)], qint16(2));
        QCOMPARE(w.mistakeShown(), QStringLiteral("ツ  tsu"));
        QVERIFY(p.typing()->isVisible());
        QCOMPARE(p.typing()->placeholderText(), QStringLiteral("chi"));
        QVERIFY(!p.mistake()->pixelRect().intersects(p.typing()->geometry()));
        QCOMPARE(said.last(), std::make_pair(false, chi));
        Q_UNUSED(tsu);

        type(w, QStringLiteral("chi"));
        key(w, Qt::Key_Return);
        QCOMPARE(p.KataRight()[std::size_t(chi)], qint16(1));
        QVERIFY(w.mistakeShown().isEmpty());
        QCOMPARE(journalRows(w),
                 (QStringList{QStringLiteral("%1 1 ti 0").arg(chi), QStringLiteral("%1 1 TSU 0").arg(chi),
                              QStringLiteral("%1 1 chi 1").arg(chi)}));
    }

    // Esc closes the line without an answer and gives the keys back to the
    // game; Enter on an empty line answers nothing.
    void escapeClosesUnanswered()
    {
        FormFixture f;
        Form1 &w = *f.form;
        const Form1Probe p(w);
        w.learningAids()->setSpeaker([](bool, int) {});
        QVERIFY(f.showAndWait());
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.startStudy(planOf({kataShowing("ア"), kataShowing("イ")}));
        key(w, Qt::Key_Tab);
        const qint16 first = p.KataPick();
        key(w, Qt::Key_Return);
        key(w, Qt::Key_Return);
        QVERIFY(p.typing()->isVisible());
        type(w, QStringLiteral("zz"));
        key(w, Qt::Key_Escape);
        QVERIFY(!p.typing()->isVisible());
        QVERIFY(p.typing()->text().isEmpty() || !p.typing()->isVisible());
        QCOMPARE(p.KataWrong()[std::size_t(first)], qint16(0));
        key(w, Qt::Key_Tab);
        QVERIFY(p.KataPick() != first);
        QVERIFY(journalRows(w).isEmpty());
    }

    // Progress and the chart show typed answers apart from chosen ones; all
    // answers together stay what they were.
    void progressAndChartByKind()
    {
        FormFixture f;
        Form1 &w = *f.form;
        const Form1Probe p(w);
        w.learningAids()->setSpeaker([](bool, int) {});
        QVERIFY(f.showAndWait());
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        const int a = kataShowing("ア");
        const int ka = kataShowing("カ");
        w.startStudy(planOf({a, ka}));
        for (int round = 0; round < 2; ++round) {
            key(w, Qt::Key_Tab);
            const int pick = p.KataPick();
            if (pick == ka) {
                key(w, Qt::Key_Return);
                type(w, QStringLiteral("ki"));
                key(w, Qt::Key_Return);
            }
            key(w, Qt::Key_Return);
            type(w, QString::fromLatin1(kana::KataTiles[std::size_t(pick)].reading));
            key(w, Qt::Key_Return);
        }
        QCOMPARE(p.session().itemsLeft(), 0);
        w.learningAids()->journal()->waitForWrites();

        w.learningAids()->progressAction()->trigger();
        learn::ProgressWindow *progress = w.learningAids()->progress();
        QVERIFY(progress);
        QTRY_VERIFY(progress->data());
        QCOMPARE(progress->kindBox()->currentText(), QStringLiteral("All answers"));
        const auto lastPoint = [progress] { return progress->data()->days.back().answers; };
        QCOMPARE(lastPoint(), 3);
        choose(progress->kindBox(), QStringLiteral("Chosen"));
        QTRY_VERIFY(progress->data()->kind == learn::AnswerKind::Chosen);
        QCOMPARE(lastPoint(), 0);
        choose(progress->kindBox(), QStringLiteral("Typed"));
        QTRY_VERIFY(progress->data()->kind == learn::AnswerKind::Typed);
        QCOMPARE(lastPoint(), 3);
        QCOMPARE(progress->data()->days.back().right, 2);

        w.learningAids()->chartAction()->trigger();
        KanaChart *chart = w.learningAids()->chart();
        QVERIFY(chart);
        ChartPage *page = chart->page(false);
        const auto tip = [](int tile, int right, int wrong) {
            return learn::cellToolTip(QString::fromLatin1(kana::KataTiles[std::size_t(tile)].reading), qint16(right),
                                      qint16(wrong));
        };
        QCOMPARE(page->cellToolTip(ka), tip(ka, 1, 1));
        choose(chart->kindBox(), QStringLiteral("Chosen"));
        QTRY_COMPARE(page->cellToolTip(ka), tip(ka, 0, 0));
        choose(chart->kindBox(), QStringLiteral("Typed"));
        QTRY_COMPARE(page->cellToolTip(ka), tip(ka, 1, 1));
        QCOMPARE(page->cellToolTip(a), tip(a, 1, 0));
        chart->memoryButton()->click();
        QTRY_VERIFY(page->showsMemory());
        QVERIFY(page->recallOf(ka));
        choose(chart->kindBox(), QStringLiteral("Heard"));
        QTRY_VERIFY(!page->recallOf(ka));
        choose(chart->kindBox(), QStringLiteral("All answers"));
        QTRY_VERIFY(page->recallOf(ka));
        chart->memoryButton()->click();
        QCOMPARE(page->cellToolTip(ka), tip(ka, 1, 1));
    }

    // The menu bar's games keep their list of readings with the option on.
    void menuGamesStillChoose()
    {
        FormFixture f;
        Form1 &w = *f.form;
        const Form1Probe p(w);
        w.learningAids()->setSpeaker([](bool, int) {});
        QVERIFY(f.showAndWait());
        p.Katakana()->trigger();
        const int tile = FormFixture::playableTile(w);
        QVERIFY(FormFixture::answer(w, tile, true));
        QVERIFY(!p.typing()->isVisible());
        QCOMPARE(journalRows(w), QStringList{QStringLiteral("%1 0 %2 1").arg(tile).arg(p.Kata()[tile]->tag())});
    }
};

QTEST_MAIN(TypedAnswersTest)
#include "tst_typed_answers.moc"
