// SPDX-License-Identifier: GPL-3.0-or-later
#include "form_fixture.h"

#include "app/tab_order.h"

#include <QFile>
#include <QWindow>
#include <algorithm>

using keyboard::TilePlace;

namespace {

// One move of a game, as the keys made it; enough for the mouse to make it again.
struct Move
{
    QString token;
    int tile = 0;
    int row = -1;
};

// What the player sees of the board, and how far the random sequence has gone.
struct Snapshot
{
    QImage board;
    quint64 draws = 0;
};

Snapshot snapshot(Form1 &w)
{
    const Form1Probe p(w);
    return {p.surface()->grab().toImage(), p.random().draws()};
}

void compareSnapshots(const Snapshot &keys, const Snapshot &mouse, const QString &when)
{
    QVERIFY2(
        keys.draws == mouse.draws,
        qPrintable(QStringLiteral("%1: %2 draws by keys, %3 by mouse").arg(when).arg(keys.draws).arg(mouse.draws)));
    QVERIFY2(keys.board == mouse.board, qPrintable(when + QStringLiteral(": the boards differ")));
}

void press(Form1 &w, int key, Qt::KeyboardModifiers modifiers = {})
{
    QTest::keyClick(w.windowHandle(), Qt::Key(key), modifiers);
}

// A key held down: one press, then the platform's repeats, then the release.
void hold(Form1 &w, int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    QTest::simulateEvent(w.windowHandle(), true, key, modifiers, text, false);
    for (int i = 0; i < 3; ++i)
        QTest::simulateEvent(w.windowHandle(), true, key, modifiers, text, true);
    QTest::simulateEvent(w.windowHandle(), false, key, modifiers, text, false);
}

bool showActive(FormFixture &f)
{
    if (!f.showAndWait())
        return false;
    f.form->activateWindow();
    return QTest::qWaitForWindowActive(f.form.get());
}

// The row of the open list that holds the picked katakana's reading, or one that does not.
int answerRow(Form1 &w, bool right)
{
    const Form1Probe p(w);
    const QString reading = p.Kata()[p.KataPick()]->tag();
    for (int row = 0; row < p.ChoicesList()->listCount(); ++row)
        if ((p.ChoicesList()->itemText(row) == reading) == right)
            return row;
    return -1;
}

bool boardIsEmpty(Form1 &w)
{
    const auto &tiles = Form1Probe(w).Kata();
    return std::none_of(tiles.begin() + 1, tiles.end(), [](const ImageControl *tile) { return tile->visible(); });
}

QByteArray savedRecord(Form1 &w)
{
    if (!w.Form_Terminate())
        return {};
    QByteArray record;
    for (const char *name : {"hirastats.txt", "katastats.txt"}) {
        QFile file(QString::fromLatin1(name));
        if (file.open(QIODevice::ReadOnly))
            record += file.readAll();
    }
    return record;
}

// Tokens: tab, backtab, shift+tab, enter, keypad enter, esc, space, and the
// answers "<how> right" or "<how> wrong", how being digit, keypad (a digit
// of the number pad), down or up (arrows from no selection, then Enter) or
// clamp (Up past the top first).
void playByKeys(Form1 &w, Move &move)
{
    const Form1Probe p(w);
    const QString &token = move.token;
    if (token == QLatin1String("tab")) {
        press(w, Qt::Key_Tab);
    } else if (token == QLatin1String("backtab")) {
        press(w, Qt::Key_Backtab, Qt::ShiftModifier);
    } else if (token == QLatin1String("shift+tab")) {
        press(w, Qt::Key_Tab, Qt::ShiftModifier);
    } else if (token == QLatin1String("enter")) {
        press(w, Qt::Key_Return);
    } else if (token == QLatin1String("keypad enter")) {
        press(w, Qt::Key_Enter, Qt::KeypadModifier);
    } else if (token == QLatin1String("esc")) {
        press(w, Qt::Key_Escape);
    } else if (token == QLatin1String("space")) {
        press(w, Qt::Key_Space);
    } else {
        const QStringList how = token.split(QLatin1Char(' '));
        QVERIFY2(p.ChoicesList()->isVisible(), qPrintable(token + QStringLiteral(" with the list closed")));
        QCOMPARE(p.ChoicesList()->listCount(), 3);
        move.row = answerRow(w, how.at(1) == QLatin1String("right"));
        if (how.at(0) == QLatin1String("digit")) {
            press(w, Qt::Key_1 + move.row);
        } else if (how.at(0) == QLatin1String("keypad")) {
            press(w, Qt::Key_1 + move.row, Qt::KeypadModifier);
        } else {
            if (how.at(0) == QLatin1String("down")) {
                for (int i = 0; i <= move.row; ++i)
                    press(w, Qt::Key_Down);
            } else if (how.at(0) == QLatin1String("up")) {
                for (int i = move.row; i <= 2; ++i)
                    press(w, Qt::Key_Up);
            } else {
                for (int i = 0; i < 4; ++i)
                    press(w, Qt::Key_Up);
                for (int i = 0; i < move.row; ++i)
                    press(w, Qt::Key_Down);
            }
            press(w, Qt::Key_Return);
        }
        QVERIFY2(!p.ChoicesList()->isVisible(), qPrintable(token + QStringLiteral(" left the list open")));
    }
    move.tile = p.KataPick();
}

// The same move made as a mouse user makes it: a double-click always comes
// after a click on the same spot.
void playByMouse(Form1 &w, const Move &move)
{
    const Form1Probe p(w);
    if (move.token == QLatin1String("space")) {
        press(w, Qt::Key_Space);
    } else if (move.row >= 0) {
        QVERIFY(p.ChoicesList()->isVisible());
        const QPoint at = FormFixture::rowCentre(p.ChoicesList(), move.row);
        QTest::mouseClick(p.ChoicesList()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(p.ChoicesList()->viewport(), Qt::LeftButton, {}, at);
    } else {
        const std::optional<QPoint> at = FormFixture::clickablePoint(w, p.Kata()[move.tile]);
        QVERIFY2(at, qPrintable(QStringLiteral("katakana %1 is covered").arg(move.tile)));
        QTest::mouseClick(p.surface(), Qt::LeftButton, {}, *at);
        if (move.token.contains(QLatin1String("enter")))
            QTest::mouseDClick(p.surface(), Qt::LeftButton, {}, *at);
    }
}

} // namespace

// Playing from the keyboard: each key does what the mouse does, no more.
class TestKeyboardPlay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Tiles are read in rows of RowTwips by their centre, left to right in a row.
    void tabOrder_data()
    {
        QTest::addColumn<QList<TilePlace>>("tiles");
        QTest::addColumn<QList<int>>("order");
        // Tiles 1500 twips square, so a tile's centre is 750 past its corner.
        QTest::newRow("none") << QList<TilePlace>{} << QList<int>{};
        QTest::newRow("one row, left to right, whatever the tops")
            << QList<TilePlace>{{1, 6000, 100, 1500, 1500}, {2, 3000, 800, 1500, 1500}, {3, 100, 0, 1500, 1500}}
            << QList<int>{3, 2, 1};
        QTest::newRow("rows top to bottom before left to right")
            << QList<TilePlace>{{1, 100, 1000, 1500, 1500}, {2, 9000, 0, 1500, 1500}, {3, 5000, 3000, 1500, 1500}}
            << QList<int>{2, 1, 3};
        QTest::newRow("a row ends where the centre crosses it, not the top")
            << QList<TilePlace>{{1, 100, 899, 1500, 1500}, {2, 0, 901, 1500, 1500}, {3, 5000, 0, 1500, 1500}}
            << QList<int>{1, 3, 2};
        QTest::newRow("above the window comes first")
            << QList<TilePlace>{{1, 100, 100, 1500, 1500}, {2, 9000, -1000, 1500, 1500}} << QList<int>{2, 1};
        QTest::newRow("same centre goes by index")
            << QList<TilePlace>{{7, 100, 100, 1500, 1500}, {4, 100, 100, 1500, 1500}, {5, 400, 400, 900, 900}}
            << QList<int>{4, 5, 7};
        QTest::newRow("wide tile by its centre")
            << QList<TilePlace>{{1, 0, 0, 3000, 1500}, {2, 1000, 0, 1500, 1500}} << QList<int>{1, 2};
    }

    void tabOrder()
    {
        QFETCH(QList<TilePlace>, tiles);
        QFETCH(QList<int>, order);
        QCOMPARE(keyboard::tabOrder(tiles), order);
    }

    void stepThrough_data()
    {
        QTest::addColumn<QList<int>>("order");
        QTest::addColumn<int>("current");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<int>("next");
        QTest::newRow("empty board") << QList<int>{} << 0 << true << 0;
        QTest::newRow("empty board, backwards") << QList<int>{} << 3 << false << 0;
        QTest::newRow("nothing picked") << QList<int>{5, 2, 9} << 0 << true << 5;
        QTest::newRow("nothing picked, backwards") << QList<int>{5, 2, 9} << 0 << false << 9;
        QTest::newRow("pick off the board") << QList<int>{5, 2, 9} << 7 << true << 5;
        QTest::newRow("middle") << QList<int>{5, 2, 9} << 2 << true << 9;
        QTest::newRow("middle, backwards") << QList<int>{5, 2, 9} << 2 << false << 5;
        QTest::newRow("wraps at the end") << QList<int>{5, 2, 9} << 9 << true << 5;
        QTest::newRow("wraps at the start") << QList<int>{5, 2, 9} << 5 << false << 9;
        QTest::newRow("the only tile") << QList<int>{4} << 4 << false << 4;
    }

    void stepThrough()
    {
        QFETCH(QList<int>, order);
        QFETCH(int, current);
        QFETCH(bool, forward);
        QFETCH(int, next);
        QCOMPARE(keyboard::stepThrough(order, current, forward), next);
    }

    // A short game by keys leaves, after every move, the board and the random
    // sequence exactly where the same moves by mouse leave them.
    void keysPlayAsTheMouseDoes_data()
    {
        QTest::addColumn<quint64>("seed");
        QTest::addColumn<QStringList>("script");
        QTest::newRow("digits") << quint64(3)
                                << QStringList{"tab",   "enter",       "digit wrong", "enter", "digit wrong",
                                               "enter", "digit right", "tab",         "enter", "keypad right"};
        QTest::newRow("arrows") << quint64(4)
                                << QStringList{"tab", "tab",   "enter",       "down wrong", "keypad enter", "up right",
                                               "tab", "enter", "clamp wrong", "enter",      "clamp right"};
        QTest::newRow("escape, then another tile")
            << quint64(15)
            << QStringList{"tab", "enter", "esc", "enter", "esc", "tab", "enter", "tab", "enter", "up right"};
        QTest::newRow("backwards") << quint64(6)
                                   << QStringList{"backtab", "shift+tab", "tab",        "enter",   "digit right",
                                                  "backtab", "enter",     "down wrong", "backtab", "backtab"};
        QTest::newRow("feeding between moves")
            << quint64(7) << QStringList{"space", "tab", "space", "enter",      "digit wrong",
                                         "space", "tab", "enter", "down right", "tab"};
    }

    void keysPlayAsTheMouseDoes()
    {
        QFETCH(quint64, seed);
        QFETCH(QStringList, script);

        QList<Move> moves;
        QList<Snapshot> byKeys;
        QByteArray keysRecord;
        {
            FormFixture f(seed);
            Form1 &w = *f.form;
            const Form1Probe p(w);
            QVERIFY(showActive(f));
            press(w, Qt::Key_K, Qt::ControlModifier);
            QCOMPARE(p.ActiveSet(), QStringLiteral("kata"));
            for (const QString &token : script) {
                moves << Move{token};
                playByKeys(w, moves.last());
                if (QTest::currentTestFailed())
                    return;
                byKeys << snapshot(w);
            }
            keysRecord = savedRecord(w);
        }

        FormFixture f(seed);
        Form1 &w = *f.form;
        const Form1Probe p(w);
        QVERIFY(f.showAndWait());
        // Not made active: without a window manager it stays inactive, and
        // the keys must still play as the mouse does. A window manager makes
        // it active a moment after it shows, which recolours an open list;
        // that moment is waited for, so no picture falls on either side of it.
        static_cast<void>(QTest::qWaitFor([&w] { return w.isActiveWindow(); }, 1000));
        FormFixture::clickMenuBarItem(w, p.Katakana());
        for (qsizetype i = 0; i < moves.size(); ++i) {
            playByMouse(w, moves.at(i));
            if (QTest::currentTestFailed())
                return;
            compareSnapshots(byKeys.at(i), snapshot(w),
                             QStringLiteral("after move %1, %2").arg(i + 1).arg(moves.at(i).token));
            if (QTest::currentTestFailed())
                return;
        }
        QCOMPARE(savedRecord(w), keysRecord);
    }

    // Tab reads the board like text, from wherever the focus is.
    void tabGoesByRowsThenLeftToRight()
    {
        FormFixture f;
        Form1 &w = *f.form;
        const Form1Probe p(w);
        QVERIFY(showActive(f));
        press(w, Qt::Key_K, Qt::ControlModifier);
        w.HideAllKata();
        // 40 above the window, then 20 before 10 in the first row though lower, then 30.
        const struct
        {
            int index;
            float left, top;
        } places[] = {{10, 6000, 100}, {20, 3000, 600}, {30, 500, 1900}, {40, 9000, -900}};
        for (const auto &place : places) {
            p.Kata()[place.index]->move(place.left, place.top);
            p.Kata()[place.index]->setVisible(true);
        }

        QList<int> picks;
        for (int i = 0; i < 5; ++i) {
            press(w, Qt::Key_Tab);
            picks << p.KataPick();
        }
        press(w, Qt::Key_Backtab, Qt::ShiftModifier);
        picks << p.KataPick();
        press(w, Qt::Key_Tab, Qt::ShiftModifier);
        picks << p.KataPick();
        QCOMPARE(picks, (QList<int>{40, 20, 10, 30, 40, 30, 10}));
        QVERIFY(p.Shadow()->visible());
        QCOMPARE(p.Shadow()->left(), p.Kata()[10]->left() - 150);

        // With the focus in the open list, Tab still picks the next tile.
        press(w, Qt::Key_Return);
        QTest::mouseClick(p.ChoicesList()->viewport(), Qt::LeftButton, {}, FormFixture::rowCentre(p.ChoicesList(), 0));
        QVERIFY(p.ChoicesList()->hasFocus());
        press(w, Qt::Key_Tab);
        QCOMPARE(p.KataPick(), qint16(30));
        QVERIFY(!p.ChoicesList()->isVisible());
    }

    // The answer keys reach the game when a click has put the focus in the list.
    void answerKeysWorkWithTheFocusInTheList_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("answeredRow");
        QTest::newRow("digit") << QList<int>{Qt::Key_3} << 2;
        QTest::newRow("down from the clicked row, then enter") << QList<int>{Qt::Key_Down, Qt::Key_Return} << 1;
        QTest::newRow("enter on the clicked row") << QList<int>{Qt::Key_Return} << 0;
        QTest::newRow("escape") << QList<int>{Qt::Key_Escape} << -1;
    }

    void answerKeysWorkWithTheFocusInTheList()
    {
        QFETCH(QList<int>, keys);
        QFETCH(int, answeredRow);
        FormFixture f;
        Form1 &w = *f.form;
        const Form1Probe p(w);
        QVERIFY(showActive(f));
        press(w, Qt::Key_K, Qt::ControlModifier);
        press(w, Qt::Key_Tab);
        press(w, Qt::Key_Return);
        const int pick = p.KataPick();
        const bool rightAnswer = answeredRow >= 0 && answeredRow == answerRow(w, true);
        QTest::mouseClick(p.ChoicesList()->viewport(), Qt::LeftButton, {}, FormFixture::rowCentre(p.ChoicesList(), 0));
        QVERIFY(p.ChoicesList()->hasFocus());
        for (int key : keys)
            press(w, key);
        QVERIFY(!p.ChoicesList()->isVisible());
        QCOMPARE(p.KataRight()[pick], qint16(rightAnswer ? 1 : 0));
        QCOMPARE(p.KataWrong()[pick], qint16(answeredRow >= 0 && !rightAnswer ? 1 : 0));
        QCOMPARE(p.Kata()[pick]->visible(), !rightAnswer);
    }

    // A key that does not apply at that moment changes nothing on the board,
    // in the random sequence or in the record.
    void keysThatDoNotApplyDoNothing_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        const Qt::KeyboardModifiers none;
        QTest::newRow("no game: tab") << "no game" << int(Qt::Key_Tab) << none;
        QTest::newRow("no game: enter") << "no game" << int(Qt::Key_Return) << none;
        QTest::newRow("no game: 1") << "no game" << int(Qt::Key_1) << none;
        QTest::newRow("nothing picked: enter") << "game" << int(Qt::Key_Return) << none;
        QTest::newRow("nothing picked: 2") << "game" << int(Qt::Key_2) << none;
        QTest::newRow("nothing picked: escape") << "game" << int(Qt::Key_Escape) << none;
        QTest::newRow("picked: 3") << "picked" << int(Qt::Key_3) << none;
        QTest::newRow("picked: down") << "picked" << int(Qt::Key_Down) << none;
        QTest::newRow("picked: up") << "picked" << int(Qt::Key_Up) << none;
        QTest::newRow("picked: escape") << "picked" << int(Qt::Key_Escape) << none;
        QTest::newRow("list open: enter with nothing chosen") << "open" << int(Qt::Key_Return) << none;
        QTest::newRow("list open: 4") << "open" << int(Qt::Key_4) << none;
        QTest::newRow("list open: 0") << "open" << int(Qt::Key_0) << none;
        QTest::newRow("list open: ctrl+1") << "open" << int(Qt::Key_1) << Qt::KeyboardModifiers(Qt::ControlModifier);
        QTest::newRow("list open: alt+2") << "open" << int(Qt::Key_2) << Qt::KeyboardModifiers(Qt::AltModifier);
        QTest::newRow("answered and gone: enter") << "answered" << int(Qt::Key_Return) << none;
        QTest::newRow("after the credits: tab") << "credits" << int(Qt::Key_Tab) << none;
        QTest::newRow("after the credits: enter") << "credits" << int(Qt::Key_Return) << none;
    }

    void keysThatDoNotApplyDoNothing()
    {
        QFETCH(QString, state);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        FormFixture f(11);
        Form1 &w = *f.form;
        const Form1Probe p(w);
        // Active before the first picture: a window manager that activates it
        // between the two would change the list's colours, not the key.
        QVERIFY(showActive(f));
        // The states are reached by mouse, so that only the key under test is a key.
        if (state != QLatin1String("no game"))
            FormFixture::clickMenuBarItem(w, p.Katakana());
        ImageControl *tile = nullptr;
        for (int i = 1; i <= kana::KataCount && !tile; ++i)
            if (p.Kata()[i]->visible() && FormFixture::clickablePoint(w, p.Kata()[i]))
                tile = p.Kata()[i];
        if (state != QLatin1String("no game") && state != QLatin1String("game")) {
            QVERIFY(tile);
            const QPoint at = *FormFixture::clickablePoint(w, tile);
            QTest::mouseClick(p.surface(), Qt::LeftButton, {}, at);
            if (state == QLatin1String("open") || state == QLatin1String("answered")) {
                QTest::mouseDClick(p.surface(), Qt::LeftButton, {}, at);
                QVERIFY(p.ChoicesList()->isVisible());
            }
            if (state == QLatin1String("answered")) {
                const QPoint row = FormFixture::rowCentre(p.ChoicesList(), answerRow(w, true));
                QTest::mouseDClick(p.ChoicesList()->viewport(), Qt::LeftButton, {}, row);
                QVERIFY(!tile->visible());
            }
            if (state == QLatin1String("credits"))
                FormFixture::clickMenuBarItem(w, p.Credits());
        }

        const Snapshot before = snapshot(w);
        const QByteArray recordBefore = savedRecord(w);
        const bool listOpen = p.ChoicesList()->isVisible();
        press(w, key, modifiers);
        compareSnapshots(before, snapshot(w), QStringLiteral("the key"));
        QCOMPARE(p.ChoicesList()->isVisible(), listOpen);
        QCOMPARE(savedRecord(w), recordBefore);
    }

    // Holding Enter on a wrong reading answers once; the platform's repeats
    // must not open the list of the tile that stays on the board again.
    void aHeldKeyAnswersOnce()
    {
        QList<Snapshot> after;
        QList<QByteArray> records;
        for (bool held : {false, true}) {
            FormFixture f(12);
            Form1 &w = *f.form;
            const Form1Probe p(w);
            QVERIFY(showActive(f));
            press(w, Qt::Key_K, Qt::ControlModifier);
            press(w, Qt::Key_Tab);
            press(w, Qt::Key_Return);
            const int pick = p.KataPick();
            for (int row = answerRow(w, false); row >= 0; --row)
                press(w, Qt::Key_Down);
            if (held)
                hold(w, Qt::Key_Return, {}, QStringLiteral("\r"));
            else
                press(w, Qt::Key_Return);
            QVERIFY(!p.ChoicesList()->isVisible());
            QCOMPARE(p.KataWrong()[pick], qint16(1));
            after << snapshot(w);
            records << savedRecord(w);
        }
        compareSnapshots(after.at(0), after.at(1), QStringLiteral("held against pressed once"));
        QCOMPARE(records.at(1), records.at(0));
    }

    // Ctrl+H and Ctrl+K start games as the menu bar's commands do, from
    // wherever the focus is, once however long they are held.
    void controlKeysStartGames_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("set");
        QTest::addColumn<bool>("focusInList");
        QTest::addColumn<bool>("held");
        QTest::newRow("ctrl+h") << int(Qt::Key_H) << "hira" << false << false;
        QTest::newRow("ctrl+k") << int(Qt::Key_K) << "kata" << false << false;
        QTest::newRow("ctrl+h with the focus in the list") << int(Qt::Key_H) << "hira" << true << false;
        QTest::newRow("ctrl+k held") << int(Qt::Key_K) << "kata" << false << true;
    }

    void controlKeysStartGames()
    {
        QFETCH(int, key);
        QFETCH(QString, set);
        QFETCH(bool, focusInList);
        QFETCH(bool, held);

        QList<Snapshot> after;
        for (bool byKey : {true, false}) {
            FormFixture f(13);
            Form1 &w = *f.form;
            const Form1Probe p(w);
            QVERIFY(showActive(f));
            if (focusInList) {
                // A katakana game with its list of readings open and clicked.
                FormFixture::clickMenuBarItem(w, p.Katakana());
                ImageControl *tile = nullptr;
                for (int i = 1; i <= kana::KataCount && !tile; ++i)
                    if (p.Kata()[i]->visible() && FormFixture::clickablePoint(w, p.Kata()[i]))
                        tile = p.Kata()[i];
                QVERIFY(tile);
                const QPoint at = *FormFixture::clickablePoint(w, tile);
                QTest::mouseClick(p.surface(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(p.surface(), Qt::LeftButton, {}, at);
                QTest::mouseClick(p.ChoicesList()->viewport(), Qt::LeftButton, {},
                                  FormFixture::rowCentre(p.ChoicesList(), 0));
                QVERIFY(p.ChoicesList()->hasFocus());
            }
            if (!byKey)
                FormFixture::clickMenuBarItem(w, key == Qt::Key_H ? p.Hiragana() : p.Katakana());
            else if (held)
                hold(w, key, Qt::ControlModifier, QString(QChar(key - Qt::Key_A + 1)));
            else
                press(w, key, Qt::ControlModifier);
            QCOMPARE(p.ActiveSet(), set);
            QVERIFY(!p.ChoicesList()->isVisible());
            after << snapshot(w);
        }
        compareSnapshots(after.at(0), after.at(1), QStringLiteral("key against menu"));
    }

    // A whole katakana game can be played to its end without the mouse, and
    // the same game played by mouse from the same seed draws the same numbers
    // and leaves the same record behind.
    void aWholeKatakanaGameByKeys()
    {
        constexpr quint64 Seed = 21;
        QList<Move> moves;
        QList<quint64> draws;
        QByteArray keysRecord;
        QImage keysBoard;
        {
            FormFixture f(Seed);
            Form1 &w = *f.form;
            const Form1Probe p(w);
            QVERIFY(showActive(f));
            press(w, Qt::Key_K, Qt::ControlModifier);
            // The ten-second tick would feed a tile whenever a slow machine
            // reaches it, so the two games would draw apart: space feeds here.
            p.Timer1()->stop();
            p.LiveStats()->trigger();
            QVERIFY(p.LiveStatsOn());

            int answered = 0;
            const auto play = [&](const QString &token) {
                moves << Move{token};
                playByKeys(w, moves.last());
                draws << p.random().draws();
            };
            while (p.surface()->printedLines() != QStringList{" All clear !  Game complete !"}) {
                QVERIFY2(moves.size() < 2000, "the game does not end");
                if (boardIsEmpty(w)) {
                    play(QStringLiteral("space"));
                    continue;
                }
                play(QStringLiteral("tab"));
                // Every tenth tile first gets a wrong answer, by digit, and then
                // the right one by arrows; the others the right one by digit.
                play(QStringLiteral("enter"));
                if (answered % 10 == 0) {
                    play(QStringLiteral("digit wrong"));
                    play(QStringLiteral("enter"));
                    play(QStringLiteral("down right"));
                } else {
                    play(QStringLiteral("digit right"));
                }
                if (QTest::currentTestFailed())
                    return;
                QVERIFY(!p.Kata()[p.KataPick()]->visible());
                ++answered;
            }
            QCOMPARE(answered, kana::KataCount);
            keysBoard = p.surface()->grab().toImage();
            keysRecord = savedRecord(w);
            QVERIFY(!keysRecord.isEmpty());
        }

        FormFixture f(Seed);
        Form1 &w = *f.form;
        const Form1Probe p(w);
        QVERIFY(f.showAndWait());
        FormFixture::clickMenuBarItem(w, p.Katakana());
        p.Timer1()->stop();
        FormFixture::clickMenuBarItem(w, p.LiveStats());
        for (qsizetype i = 0; i < moves.size(); ++i) {
            playByMouse(w, moves.at(i));
            if (QTest::currentTestFailed())
                return;
            QCOMPARE(p.random().draws(), draws.at(i));
        }
        QCOMPARE(p.surface()->printedLines(), QStringList{" All clear !  Game complete !"});
        QCOMPARE(p.surface()->grab().toImage(), keysBoard);
        QCOMPARE(savedRecord(w), keysRecord);
    }
};

QTEST_MAIN(TestKeyboardPlay)
#include "tst_keyboard_play.moc"
