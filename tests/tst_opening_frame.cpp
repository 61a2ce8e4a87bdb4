// SPDX-License-Identifier: GPL-3.0-or-later
// When a tile's opening reaches the screen, read on a clock of the test's own:
// the surface's animation clock moves only when the animation pauses.
#include "form_fixture.h"
#include "support/paint_watch.h"

#include <QAction>
#include <QTest>
#include <algorithm>

namespace {

// Tiles of the game in play that show at least one pixel.
int tilesOnScreen(Form1 &w)
{
    int count = 0;
    for (const ImageControl *tile : Form1Probe(w).tilesInPlay().subspan(1))
        count += tile->visible() && !tile->pixelRect().isEmpty();
    return count;
}

} // namespace

class TestOpeningFrame : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The space bar opens a tile; its first visible step is painted at once
    // when the board was still, and within a frame of the key when a frame was
    // painted a moment before. The rest of the opening is paced at no more
    // than one frame per frame time.
    void firstStepWithinAFrame_data()
    {
        QTest::addColumn<qint64>("idleNs");
        QTest::addColumn<bool>("hira");
        QTest::addColumn<qint64>("withinNs");
        const qint64 second = 1'000'000'000;
        QTest::newRow("hiragana, a second after the last opening") << second << true << qint64(1'000'000);
        QTest::newRow("katakana, a second after the last opening") << second << false << qint64(1'000'000);
        QTest::newRow("right after the last opening") << qint64(0) << true << Surface::FrameNs;
        QTest::newRow("half a frame after the last opening") << Surface::FrameNs / 2 << true << Surface::FrameNs;
    }
    void firstStepWithinAFrame()
    {
        QFETCH(qint64, idleNs);
        QFETCH(bool, hira);
        QFETCH(qint64, withinNs);
        FormFixture f;
        Form1Options options = f.options();
        // The window's own pacing, not the fixture's instant animations.
        options.sleep = nullptr;
        f.form = std::make_unique<Form1>(options);
        Form1 &w = *f.form;
        QVERIFY(f.showAndWait());

        Surface *surface = Form1Probe(w).surface();
        qint64 nowNs = 5'000'000'000;
        std::optional<qint64> firstFrameNs;
        quint64 framesBefore = 0;
        int tilesBefore = 0;
        qint64 lastPauseNs = 0;
        PaintWatch watch;
        std::vector<const ImageControl *> shownBefore;
        const auto paintsNewTile = [&] {
            for (const ImageControl *tile : Form1Probe(w).tilesInPlay().subspan(1)) {
                if (tile->visible() && watch.painted.intersects(tile->pixelRect()) &&
                    std::find(shownBefore.begin(), shownBefore.end(), tile) == shownBefore.end())
                    return true;
            }
            return false;
        };
        surface->setAnimationClock([&] { return nowNs; },
                                   [&](qint64 ns) {
                                       QVERIFY(ns > 0);
                                       // The opening is on screen once a frame
                                       // painted a pixel of the new tile, not
                                       // merely when some frame follows its
                                       // first change.
                                       if (!firstFrameNs && paintsNewTile())
                                           firstFrameNs = nowNs;
                                       watch.painted = QRegion();
                                       nowNs += ns;
                                       lastPauseNs = nowNs;
                                   });
        (hira ? w.Hiragana_Click() : w.Katakana_Click());
        QVERIFY(w.isVisible());
        nowNs += idleNs;
        // What the game start left on the board is painted while the player
        // waits, as the event loop does.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        // So is the frame of a tile picked before the key: a change that no
        // animation step saw, which must not hold the opening back a frame.
        QTest::keyClick(w.windowHandle(), Qt::Key_Tab);
        QVERIFY(Form1Probe(w).Shadow()->visible());
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();

        framesBefore = surface->framesPresented();
        tilesBefore = tilesOnScreen(w);
        for (const ImageControl *tile : Form1Probe(w).tilesInPlay().subspan(1)) {
            if (tile->visible() && !tile->pixelRect().isEmpty())
                shownBefore.push_back(tile);
        }
        surface->installEventFilter(&watch);
        const qint64 keyNs = nowNs;
        QTest::keyClick(w.windowHandle(), Qt::Key_Space);
        QCOMPARE(tilesOnScreen(w), tilesBefore + 1);
        QVERIFY2(firstFrameNs.has_value(), "the opening was never seen");
        QVERIFY2(
            *firstFrameNs - keyNs < withinNs,
            qPrintable(
                QStringLiteral("first step on screen %1 ms after the key").arg(double(*firstFrameNs - keyNs) / 1e6)));
        const quint64 frames = surface->framesPresented() - framesBefore;
        const qint64 openingNs = lastPauseNs - keyNs;
        QVERIFY2(frames >= 2, "the opening showed no steps between its first and its last");
        QVERIFY2(qint64(frames) <= openingNs / Surface::FrameNs + 2,
                 qPrintable(QStringLiteral("%1 frames in %2 ms").arg(frames).arg(double(openingNs) / 1e6)));
    }
};

QTEST_MAIN(TestOpeningFrame)
#include "tst_opening_frame.moc"
