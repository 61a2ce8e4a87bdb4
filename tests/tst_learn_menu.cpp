// SPDX-License-Identifier: GPL-3.0-or-later
#include "form_fixture.h"

#include "learn/chart_page.h"
#include "learn/kana_chart.h"
#include "learn/learning_aids.h"
#include "learn/reading_voice.h"
#include "support/paint_watch.h"

#include <QMenu>
#include <QPointer>
#include <QSettings>
#include <QStandardPaths>

namespace {

using Spoken = QList<std::pair<bool, int>>;

learn::LearningAids *aidsOf(Form1 &w)
{
    return w.learningAids();
}

void doubleClickRow(ListBox *list, int row)
{
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, FormFixture::rowCentre(list, row));
}

// The row holding the tile's reading, or, with right false, another one.
int answerRow(ListBox *list, const QString &reading, bool right)
{
    for (int i = 0; i < list->listCount(); ++i) {
        if ((list->itemText(i) == reading) == right)
            return i;
    }
    return -1;
}

// Opens the tile's readings with real clicks and answers it; false when the
// tile could not be reached.
bool answerWithTheMouse(Form1 &w, ImageControl *tile, bool right)
{
    const Form1Probe p(w);
    const auto at = FormFixture::clickablePoint(w, tile);
    if (!at)
        return false;
    QTest::mouseClick(p.surface(), Qt::LeftButton, {}, *at);
    QTest::mouseDClick(p.surface(), Qt::LeftButton, {}, *at);
    if (!p.ChoicesList()->isVisible())
        return false;
    doubleClickRow(p.ChoicesList(), answerRow(p.ChoicesList(), tile->tag(), right));
    return true;
}

// The lowest-numbered hiragana tile on the board.
int firstTileOnBoard(Form1 &w)
{
    const Form1Probe p(w);
    for (int i = 1; i <= kana::HiraCount; ++i) {
        if (p.Hira()[i]->visible())
            return i;
    }
    return 0;
}

} // namespace

// The Learn menu beside the game: the kana chart and the spoken readings.
class TestLearnMenu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The setting goes to a folder of the test's own, never the player's.
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsFolder.path());
        QCoreApplication::setOrganizationName(QStringLiteral("tirasol"));
        QCoreApplication::setApplicationName(QStringLiteral("tirasol"));
    }

    void init() { QSettings().clear(); }

    // The game's six items keep their places; Learn comes last and makes
    // nothing until it is used.
    void learnIsTheLastMenu()
    {
        FormFixture f;
        Form1 &w = *f.form;
        QStringList bar;
        for (QAction *a : w.menuBar()->actions())
            bar << a->text();
        QCOMPARE(bar, (QStringList{"Hiragana", "Katakana", "Selection : Random", "Kana Stats", "Live Stats OFF",
                                   "Credits", "Learn"}));
        learn::LearningAids *aids = aidsOf(w);
        QVERIFY(aids);
        QCOMPARE(w.menuBar()->actions().last(), aids->menu()->menuAction());
        QStringList items;
        for (QAction *a : aids->menu()->actions())
            items << a->text();
        QCOMPARE(items, (QStringList{"Kana chart", "Speak readings", "Progress", "", "Study Hiragana", "Study Katakana",
                                     "Show my mistakes", "Type the readings", "", "Listen: Hiragana",
                                     "Listen: Katakana", "Count heard answers in the record"}));
        QVERIFY(!aids->chartAction()->isCheckable());
        QVERIFY(aids->speakAction()->isCheckable());
        QVERIFY(aids->speakAction()->isChecked());
        QVERIFY(!aids->chart());
        QVERIFY(!aidsOf(w)->findChild<learn::ReadingVoice *>());
    }

    // The chart opens on the set being played, hiragana before any game; a
    // second opening while it is open brings back the same window; closed, it
    // is deleted, and it closes with the game.
    void chartOpensOnTheSetBeingPlayed()
    {
        FormFixture f;
        Form1 &w = *f.form;
        const Form1Probe p(w);
        QVERIFY(f.showAndWait());
        learn::LearningAids *aids = aidsOf(w);
        aids->chartAction()->trigger();
        QPointer<KanaChart> chart = aids->chart();
        QVERIFY(chart);
        QVERIFY(QTest::qWaitForWindowExposed(chart));
        QVERIFY(chart->isWindow());
        QVERIFY(chart->showsHira());
        aids->chartAction()->trigger();
        QCOMPARE(aids->chart(), chart.data());

        QTest::keyClick(chart, Qt::Key_Escape);
        QVERIFY(!chart->isVisible());
        QTRY_VERIFY(!chart);
        QVERIFY(!aids->chart());
        FormFixture::clickMenuBarItem(w, p.Katakana());
        QCOMPARE(p.ActiveSet(), QStringLiteral("kata"));
        QVERIFY(p.Timer1()->isActive());
        aids->chartAction()->trigger();
        chart = aids->chart();
        QVERIFY(chart);
        QVERIFY(chart->isVisible());
        QVERIFY(!chart->showsHira());

        FormFixture::clickMenuBarItem(w, p.Hiragana());
        aids->chartAction()->trigger();
        QVERIFY(chart->showsHira());
        QVERIFY(p.Timer1()->isActive());

        w.close();
        QVERIFY(!chart->isVisible());
    }

    // An answer in the game repaints that character's cell in the open chart,
    // which then shows the new record.
    void openChartFollowsEachAnswer()
    {
        FormFixture f;
        Form1 &w = *f.form;
        const Form1Probe p(w);
        QVERIFY(f.showAndWait());
        // With the readings on, the voice is made as the first game starts,
        // ready before the first answer, and not for a window nobody plays in.
        QCoreApplication::processEvents();
        QVERIFY(!aidsOf(w)->findChild<learn::ReadingVoice *>());
        w.FixedList_Click();
        FormFixture::clickMenuBarItem(w, p.Hiragana());
        QVERIFY(aidsOf(w)->findChild<learn::ReadingVoice *>());
        aidsOf(w)->chartAction()->trigger();
        KanaChart *chart = aidsOf(w)->chart();
        QVERIFY(QTest::qWaitForWindowExposed(chart));
        ChartPage *page = chart->page(true);
        const int index = firstTileOnBoard(w);
        QVERIFY(index > 0);
        const QString reading = p.Hira()[index]->tag();
        QCOMPARE(page->cellToolTip(index), reading + QStringLiteral(": not answered yet"));

        PaintWatch watch;
        page->installEventFilter(&watch);
        for (bool right : {false, true}) {
            watch.painted = {};
            QVERIFY(answerWithTheMouse(w, p.Hira()[index], right));
            QTRY_VERIFY(watch.painted.contains(page->cellRect(index)));
        }
        QCOMPARE(p.HiraRight()[index], qint16(1));
        QCOMPARE(p.HiraWrong()[index], qint16(1));
        QCOMPARE(page->cellToolTip(index), reading + QStringLiteral(": 1 right, 1 wrong (50 %)"));
        QCOMPARE(page->cellColor(index), learn::bandColor(stats::RecordBand::Yellow));
    }

    // The same seed gives the same game whether or not the chart is opened,
    // before the game and in the middle of it.
    void openingTheChartDrawsNoNumber()
    {
        const QStringList without = playShortGame(false);
        const QStringList with = playShortGame(true);
        QVERIFY(without.size() > 8);
        QCOMPARE(with, without);
    }

    void whatIsSaidAloud_data()
    {
        QTest::addColumn<bool>("speakOn");
        QTest::newRow("speak readings on") << true;
        QTest::newRow("speak readings off") << false;
    }

    // Only a right answer and a click on a chart cell say a reading; picking,
    // opening the readings and a wrong answer say nothing.
    void whatIsSaidAloud()
    {
        QFETCH(bool, speakOn);
        FormFixture f;
        Form1 &w = *f.form;
        const Form1Probe p(w);
        QVERIFY(f.showAndWait());
        learn::LearningAids *aids = aidsOf(w);
        Spoken spoken;
        aids->setSpeaker([&spoken](bool hira, int index) { spoken.append({hira, index}); });
        if (!speakOn)
            aids->speakAction()->trigger();
        QCOMPARE(aids->speakAction()->isChecked(), speakOn);
        w.FixedList_Click();
        FormFixture::clickMenuBarItem(w, p.Katakana());
        const int index = [&p] {
            for (int i = 1; i <= kana::KataCount; ++i) {
                if (p.Kata()[i]->visible())
                    return i;
            }
            return 0;
        }();
        QVERIFY(index > 0);
        ImageControl *tile = p.Kata()[index];

        const auto at = FormFixture::clickablePoint(w, tile);
        QVERIFY(at);
        QTest::mouseClick(p.surface(), Qt::LeftButton, {}, *at);
        QTest::mouseDClick(p.surface(), Qt::LeftButton, {}, *at);
        QVERIFY(p.ChoicesList()->isVisible());
        QCOMPARE(spoken, Spoken{});
        doubleClickRow(p.ChoicesList(), answerRow(p.ChoicesList(), tile->tag(), false));
        QCOMPARE(p.KataWrong()[index], qint16(1));
        QCOMPARE(spoken, Spoken{});
        QVERIFY(answerWithTheMouse(w, tile, true));
        QCOMPARE(p.KataRight()[index], qint16(1));
        QCOMPARE(spoken, (speakOn ? Spoken{{false, index}} : Spoken{}));

        spoken.clear();
        aids->chartAction()->trigger();
        ChartPage *page = aids->chart()->page(false);
        QVERIFY(QTest::qWaitForWindowExposed(aids->chart()));
        QTRY_VERIFY(page->isVisible());
        QTest::mouseClick(page, Qt::LeftButton, {}, page->cellRect(7).center());
        QCOMPARE(spoken, (speakOn ? Spoken{{false, 7}} : Spoken{}));
        QVERIFY(!aidsOf(w)->findChild<learn::ReadingVoice *>());
    }

    // The choice outlives the window and is read back by the next one.
    void speakChoiceIsRemembered()
    {
        for (bool expected : {true, false, true}) {
            FormFixture f;
            QAction *speak = aidsOf(*f.form)->speakAction();
            QCOMPARE(speak->isChecked(), expected);
            speak->trigger();
            QCOMPARE(QSettings().value(QStringLiteral("learn/speakReadings")).toBool(), !expected);
        }
        QVERIFY(QFile::exists(QSettings().fileName()));
        QVERIFY(QSettings().fileName().startsWith(m_settingsFolder.path()));
    }

private:
    QTemporaryDir m_settingsFolder;

    // Starts a hiragana game, brings two more tiles with the space bar,
    // answers a tile wrong and right, and returns where each tile landed, the
    // readings offered and how many numbers were drawn.
    static QStringList playShortGame(bool openChart)
    {
        QStringList trace;
        FormFixture f(42);
        Form1 &w = *f.form;
        const Form1Probe p(w);
        if (!f.showAndWait())
            return {QStringLiteral("window not shown")};
        learn::LearningAids *aids = aidsOf(w);
        aids->setSpeaker([](bool, int) {});
        if (openChart)
            aids->chartAction()->trigger();
        FormFixture::clickMenuBarItem(w, p.Hiragana());
        QTest::keyClick(w.windowHandle(), Qt::Key_Space);
        if (openChart)
            aids->chartAction()->trigger();
        QTest::keyClick(w.windowHandle(), Qt::Key_Space);
        for (int i = 1; i <= kana::HiraCount; ++i) {
            if (p.Hira()[i]->visible())
                trace << QStringLiteral("%1 at %2,%3").arg(i).arg(p.Hira()[i]->left()).arg(p.Hira()[i]->top());
        }
        ImageControl *tile = p.Hira()[firstTileOnBoard(w)];
        for (bool right : {false, true}) {
            const auto at = FormFixture::clickablePoint(w, tile);
            if (!at)
                return trace << QStringLiteral("tile out of reach");
            QTest::mouseClick(p.surface(), Qt::LeftButton, {}, *at);
            QTest::mouseDClick(p.surface(), Qt::LeftButton, {}, *at);
            for (int row = 0; row < p.ChoicesList()->listCount(); ++row)
                trace << p.ChoicesList()->itemText(row);
            doubleClickRow(p.ChoicesList(), answerRow(p.ChoicesList(), tile->tag(), right));
        }
        trace << QStringLiteral("colour %1").arg(p.surface()->backColor().name());
        trace << QStringLiteral("%1 draws").arg(p.random().draws());
        return trace;
    }
};

QTEST_MAIN(TestLearnMenu)
#include "tst_learn_menu.moc"
