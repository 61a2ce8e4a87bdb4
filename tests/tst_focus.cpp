// SPDX-License-Identifier: GPL-3.0-or-later
#include "form_fixture.h"

#include "learn/kana_chart.h"
#include "learn/learning_aids.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QWindow>
#include <algorithm>

namespace {

void press(QWidget *window, int key, Qt::KeyboardModifiers modifiers = {})
{
    QTest::keyClick(window->windowHandle(), Qt::Key(key), modifiers);
}

// Makes the window the active one, as a click on its frame would.
bool activate(QWidget *window)
{
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

bool showActive(Form1 &w)
{
    return FormFixture::showAndWait(w) && activate(&w);
}

int tilesOnBoard(Form1 &w)
{
    const std::span<ImageControl *const> tiles = Form1Probe(w).tilesInPlay();
    return int(std::count_if(tiles.begin() + 1, tiles.end(), [](const ImageControl *tile) { return tile->visible(); }));
}

int answersGiven(Form1 &w)
{
    const Form1Probe p(w);
    int answers = 0;
    for (int i = 1; i <= kana::KataCount; ++i)
        answers += p.KataRight()[i] + p.KataWrong()[i];
    return answers;
}

// What the game made of the keys: everything the player sees or keeps.
struct Outcome
{
    QString set;
    int pick = 0;
    bool listOpen = false;
    int answers = 0;
    quint64 draws = 0;
    QImage board;

    bool operator==(const Outcome &) const = default;
};

Outcome outcome(Form1 &w)
{
    const Form1Probe p(w);
    return {p.ActiveSet(),   p.KataPick(),       p.ChoicesList()->isVisible(),
            answersGiven(w), p.random().draws(), p.surface()->grab().toImage()};
}

char *toString(const Outcome &o)
{
    return QTest::toString(QStringLiteral("set %1, pick %2, list %3, %4 answers, %5 draws")
                               .arg(o.set)
                               .arg(o.pick)
                               .arg(o.listOpen ? "open" : "closed")
                               .arg(o.answers)
                               .arg(o.draws));
}

// Keys as the README names them: ctrl+k, space, tab, shift+tab, enter, up,
// down, or a digit.
void pressNamed(QWidget *window, const QString &name)
{
    static const QHash<QString, std::pair<int, Qt::KeyboardModifiers>> keys{
        {QStringLiteral("ctrl+k"), {Qt::Key_K, Qt::ControlModifier}},
        {QStringLiteral("ctrl+h"), {Qt::Key_H, Qt::ControlModifier}},
        {QStringLiteral("space"), {Qt::Key_Space, {}}},
        {QStringLiteral("tab"), {Qt::Key_Tab, {}}},
        {QStringLiteral("shift+tab"), {Qt::Key_Backtab, Qt::ShiftModifier}},
        {QStringLiteral("enter"), {Qt::Key_Return, {}}},
        {QStringLiteral("keypad enter"), {Qt::Key_Enter, Qt::KeypadModifier}},
        {QStringLiteral("up"), {Qt::Key_Up, {}}},
        {QStringLiteral("down"), {Qt::Key_Down, {}}},
        {QStringLiteral("1"), {Qt::Key_1, {}}},
        {QStringLiteral("2"), {Qt::Key_2, {}}},
        {QStringLiteral("3"), {Qt::Key_3, {}}},
        {QStringLiteral("esc"), {Qt::Key_Escape, {}}},
    };
    QVERIFY2(keys.contains(name), qPrintable(name));
    press(window, keys[name].first, keys[name].second);
}

} // namespace

// The game keeps the keyboard: neither a closed list of readings nor a Learn
// window stands between the player's keys and the game.
class TestFocus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keysReachTheGameAfterAMouseAnswer_data()
    {
        QTest::addColumn<bool>("answeredInactive");
        QTest::addColumn<QString>("key");
        for (bool inactive : {false, true}) {
            const char *when = inactive ? "answered in an inactive window" : "answered in the active window";
            for (const char *key : {"space", "tab", "enter", "2", "esc", "ctrl+h"})
                QTest::addRow("%s, then %s", when, key) << inactive << QString::fromLatin1(key);
        }
    }

    // A reading double-clicked while another window is the active one (the
    // chart, say) closes the list; from then on the keys play the game, also
    // once its window is active again, as it is after any mouse answer.
    void keysReachTheGameAfterAMouseAnswer()
    {
        QFETCH(bool, answeredInactive);
        QFETCH(QString, key);
        FormFixture f(11);
        Form1 &w = *f.form;
        const Form1Probe p(w);
        QVERIFY(showActive(w));
        FormFixture::clickMenuBarItem(w, p.Katakana());
        QWidget other;
        other.resize(200, 100);
        if (answeredInactive) {
            other.show();
            QVERIFY(activate(&other));
            QVERIFY(!w.isActiveWindow());
        }
        const int tile = FormFixture::playableTile(w);
        QVERIFY(tile > 0);
        QVERIFY(FormFixture::answer(w, tile, false));
        QVERIFY(!p.ChoicesList()->isVisible());
        QVERIFY(activate(&w));

        const int onBoard = tilesOnBoard(w);
        const int answers = answersGiven(w);
        if (key == QLatin1String("2") || key == QLatin1String("esc"))
            pressNamed(&w, QStringLiteral("enter"));
        pressNamed(&w, key);
        if (key == QLatin1String("space")) {
            QCOMPARE(tilesOnBoard(w), onBoard + 1);
        } else if (key == QLatin1String("tab")) {
            QVERIFY(p.KataPick() != tile);
        } else if (key == QLatin1String("enter")) {
            QVERIFY(p.ChoicesList()->isVisible());
        } else if (key == QLatin1String("2")) {
            QVERIFY(!p.ChoicesList()->isVisible());
            QCOMPARE(answersGiven(w), answers + 1);
        } else if (key == QLatin1String("esc")) {
            QVERIFY(!p.ChoicesList()->isVisible());
            QCOMPARE(answersGiven(w), answers);
        } else {
            QCOMPARE(p.ActiveSet(), QStringLiteral("hira"));
        }
        // And the space bar still feeds afterwards.
        if (p.ChoicesList()->isVisible())
            pressNamed(&w, QStringLiteral("esc"));
        const int before = tilesOnBoard(w);
        pressNamed(&w, QStringLiteral("space"));
        QCOMPARE(tilesOnBoard(w), before + 1);
    }

    // The chart opens without taking the keyboard from the game.
    void theChartLeavesTheGameActive()
    {
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            QSKIP("the offscreen platform makes every window it shows the active one");
        FormFixture f;
        Form1 &w = *f.form;
        QVERIFY(showActive(w));
        learn::LearningAids *aids = w.learningAids();
        aids->chartAction()->trigger();
        KanaChart *chart = aids->chart();
        QVERIFY(QTest::qWaitForWindowExposed(chart));
        // A window manager that gave it the keyboard would do so about now.
        QVERIFY(!QTest::qWaitFor([chart] { return chart->isActiveWindow(); }, 500));
        QVERIFY(w.isActiveWindow());
        QCOMPARE(QGuiApplication::focusWindow(), w.windowHandle());
    }

    void theChartPassesTheGameKeysOn_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("start, feed, pick, answer by digit")
            << QStringList{"ctrl+k", "space", "tab", "enter", "2", "tab", "tab", "enter", "3", "space"};
        QTest::newRow("arrows and keypad") << QStringList{"ctrl+k",       "shift+tab", "enter", "down", "down",
                                                          "keypad enter", "tab",       "enter", "up",   "enter"};
        QTest::newRow("a second game") << QStringList{"ctrl+k", "tab", "enter", "1", "ctrl+h", "ctrl+k", "space"};
    }

    // With the chart holding the keyboard (the player clicked a cell), the
    // game's keys play the game exactly as they do in the game's window.
    void theChartPassesTheGameKeysOn()
    {
        QFETCH(QStringList, keys);
        Outcome inGame;
        {
            FormFixture f(21);
            Form1 &w = *f.form;
            QVERIFY(showActive(w));
            w.learningAids()->chartAction()->trigger();
            QVERIFY(QTest::qWaitForWindowExposed(w.learningAids()->chart()));
            QVERIFY(activate(&w));
            for (const QString &key : keys)
                pressNamed(&w, key);
            inGame = outcome(w);
        }
        QVERIFY(inGame.answers > 0);

        FormFixture f(21);
        Form1 &w = *f.form;
        QVERIFY(showActive(w));
        w.learningAids()->chartAction()->trigger();
        KanaChart *chart = w.learningAids()->chart();
        QVERIFY(QTest::qWaitForWindowExposed(chart));
        QVERIFY(activate(chart));
        for (const QString &key : keys) {
            pressNamed(chart, key);
            QVERIFY(chart->isActiveWindow());
        }
        QCOMPARE(outcome(w), inGame);
        QVERIFY(chart->isVisible());
    }

    // Esc in the chart closes it, and closes the readings too if they are open.
    void escapeInTheChartClosesItAndTheReadings()
    {
        FormFixture f(22);
        Form1 &w = *f.form;
        const Form1Probe p(w);
        QVERIFY(showActive(w));
        learn::LearningAids *aids = w.learningAids();
        aids->chartAction()->trigger();
        QPointer<KanaChart> chart = aids->chart();
        QVERIFY(QTest::qWaitForWindowExposed(chart));
        QVERIFY(activate(chart));
        pressNamed(chart, QStringLiteral("ctrl+k"));
        pressNamed(chart, QStringLiteral("tab"));
        pressNamed(chart, QStringLiteral("enter"));
        QVERIFY(p.ChoicesList()->isVisible());
        pressNamed(chart, QStringLiteral("esc"));
        QVERIFY(!p.ChoicesList()->isVisible());
        QCOMPARE(answersGiven(w), 0);
        // Closed, the chart is deleted: its memory goes back.
        QTRY_VERIFY(!chart);
        QVERIFY(!aids->chart());
        aids->chartAction()->trigger();
        QVERIFY(aids->chart());
        QVERIFY(QTest::qWaitForWindowExposed(aids->chart()));
    }

    // Where the screen has room for both, the chart opens beside the game at a
    // readable size, and never over it; it always opens on the screen.
    void theChartOpensBesideTheGame_data()
    {
        QTest::addColumn<bool>("gameOnTheLeft");
        QTest::newRow("game at the screen's left edge") << true;
        QTest::newRow("game at the screen's right edge") << false;
    }

    void theChartOpensBesideTheGame()
    {
        QFETCH(bool, gameOnTheLeft);
        FormFixture f;
        Form1 &w = *f.form;
        QVERIFY(showActive(w));
        // Where the player put it; a window manager moves it a moment later.
        const QRect screen = w.screen()->availableGeometry();
        const QPoint corner(gameOnTheLeft ? screen.left() : screen.right() + 1 - w.frameGeometry().width(),
                            screen.top());
        w.move(corner);
        QTRY_COMPARE(w.frameGeometry().topLeft(), corner);
        w.learningAids()->chartAction()->trigger();
        KanaChart *chart = w.learningAids()->chart();
        QVERIFY(QTest::qWaitForWindowExposed(chart));
        const QRect available = w.screen()->availableGeometry();
        const QSize frame = w.frameGeometry().size() - w.size();
        const QSize readable = chart->readableSize().boundedTo(available.size() - frame);
        // A window manager, where the game has a frame, frames the chart a
        // moment after it shows.
        if (w.frameGeometry() != w.geometry())
            QTRY_VERIFY(chart->frameGeometry() != chart->geometry());
        QVERIFY2(chart->width() >= readable.width() && chart->height() >= readable.height(),
                 qPrintable(QStringLiteral("%1x%2, readable from %3x%4")
                                .arg(chart->width())
                                .arg(chart->height())
                                .arg(readable.width())
                                .arg(readable.height())));
        QVERIFY(available.contains(chart->frameGeometry()));
        const QRect game = w.frameGeometry();
        const int room = std::max(available.right() - game.right(), game.left() - available.left());
        if (room < readable.width() + frame.width() + 8)
            QSKIP("the screen has no room beside the game for a readable chart");
        QVERIFY2(!chart->frameGeometry().intersects(game),
                 qPrintable(QStringLiteral("chart at %1,%2, game from %3 to %4")
                                .arg(chart->frameGeometry().left())
                                .arg(chart->frameGeometry().top())
                                .arg(game.left())
                                .arg(game.right())));
    }
};

QTEST_MAIN(TestFocus)
#include "tst_focus.moc"
