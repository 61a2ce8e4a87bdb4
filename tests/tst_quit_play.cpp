// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/quit_signals.h"
#include "form_fixture.h"

#include <QTest>
#include <csignal>

namespace {

// The tiles of the game in play that show.
QList<int> shownTiles(Form1 &w)
{
    QList<int> shown;
    const std::span<ImageControl *const> tiles = Form1Probe(w).tilesInPlay();
    for (int i = 1; i < int(tiles.size()); ++i) {
        if (tiles[i]->visible())
            shown += i;
    }
    return shown;
}

} // namespace

// What a request to end does to a game in progress: the running animation
// ends at once with its tile where it belongs, and input still queued is
// dropped, so the end follows within a moment.
class TestQuitPlay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A signal during a shake: no further step is played, the tile is back
    // where it stood, and the wrong answer is counted and on disk.
    void shakeEndsAtOnce();
    // A signal during a drop: no further step is played, the tile is whole.
    void dropEndsAtOnce();
    // Once a quit is pending, keys and clicks for the window do nothing; a
    // close of the window makes a quit pending too.
    void queuedInputIsDropped_data();
    void queuedInputIsDropped();
};

void TestQuitPlay::shakeEndsAtOnce()
{
    FormFixture f(5);
    Form1 &w = *f.form;
    const Form1Probe p(w);
    QuitSignals quit;
    QVERIFY(quit.isActive());
    quit.watchWindow(&w);
    QVERIFY(f.showAndWait());
    FormFixture::clickMenuBarItem(w, p.Katakana());
    const int i = FormFixture::playableTile(w);
    QVERIFY(i > 0);
    const ImageControl *tile = p.tilesInPlay()[i];
    const QPointF place(tile->left(), tile->top());

    int steps = 0;
    f.onSleep = [&](int) {
        if (++steps == 5)
            QCOMPARE(::raise(SIGTERM), 0);
    };
    QVERIFY(FormFixture::answer(w, i, false));
    QCOMPARE(steps, 5);
    QCOMPARE(QPointF(tile->left(), tile->top()), place);
    QVERIFY(tile->visible());
    QCOMPARE(p.KataWrong()[i], qint16(1));
    const auto line = [i](const QByteArray &file) { return file.split('\n').value(i - 1); };
    const QByteArray file = FormFixture::awaitFile(QStringLiteral("katastats.txt"),
                                                   [&](const QByteArray &bytes) { return line(bytes) == "0 1\r"; });
    QCOMPARE(line(file), QByteArray("0 1\r"));
    QVERIFY(QuitSignals::quitPending());
    QVERIFY(quit.signalled());
}

void TestQuitPlay::dropEndsAtOnce()
{
    FormFixture f(6);
    Form1 &w = *f.form;
    const Form1Probe p(w);
    QuitSignals quit;
    quit.watchWindow(&w);
    QVERIFY(f.showAndWait());
    FormFixture::clickMenuBarItem(w, p.Katakana());
    const QList<int> before = shownTiles(w);

    int steps = 0;
    f.onSleep = [&](int) {
        if (++steps == 3)
            QCOMPARE(::raise(SIGINT), 0);
    };
    w.ShowNextKana();
    QCOMPARE(steps, 3);
    QList<int> after = shownTiles(w);
    for (const int shown : before)
        after.removeOne(shown);
    QCOMPARE(after.size(), 1);
    const ImageControl *tile = p.tilesInPlay()[after.first()];
    const kana::KanaTile &row = kana::KataTiles[after.first()];
    QCOMPARE(tile->width(), float(row.width * TwipsPerPixel));
    QCOMPARE(tile->height(), float(row.height * TwipsPerPixel));
}

void TestQuitPlay::queuedInputIsDropped_data()
{
    QTest::addColumn<bool>("bySignal");
    QTest::newRow("signal") << true;
    QTest::newRow("window closed") << false;
}

void TestQuitPlay::queuedInputIsDropped()
{
    QFETCH(bool, bySignal);
    FormFixture f(7);
    Form1 &w = *f.form;
    const Form1Probe p(w);
    QuitSignals quit;
    quit.watchWindow(&w);
    QVERIFY(f.showAndWait());
    FormFixture::clickMenuBarItem(w, p.Katakana());
    const QList<int> before = shownTiles(w);
    QVERIFY(!QuitSignals::quitPending());

    if (bySignal) {
        QCOMPARE(::raise(SIGHUP), 0);
    } else {
        w.close();
        // The window is gone; its input may still be on its way.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
    }
    QVERIFY(QuitSignals::quitPending());
    QCOMPARE(quit.signalled(), bySignal);
    f.sleeps = 0;
    for (int k = 0; k < 5; ++k)
        QTest::keyClick(w.windowHandle(), Qt::Key_Space);
    QTest::keyClick(w.windowHandle(), Qt::Key_H, Qt::ControlModifier);
    FormFixture::clickMenuBarItem(w, p.Hiragana());
    QCOMPARE(f.sleeps, 0);
    QCOMPARE(shownTiles(w), before);
    QCOMPARE(p.ActiveSet(), QStringLiteral("kata"));
}

QTEST_MAIN(TestQuitPlay)
#include "tst_quit_play.moc"
