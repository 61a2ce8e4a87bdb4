// SPDX-License-Identifier: GPL-3.0-or-later
#include "form_fixture.h"

#include "record/change_words.h"
#include "record/safe_file.h"

#include <QFile>
#include <QWindow>

// A whole katakana game played as a user would, with real mouse and key
// events on the window, then the record the program leaves behind.
class TestWholeGame : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Plays every katakana tile through the real window with mouse and key events, then terminates
    // the form and reads back the counts it saved to katastats.txt.
    void playAKatakanaGameToTheEnd()
    {
        FormFixture f(77);
        Form1 &w = *f.form;
        const Form1Probe p(w);
        QVERIFY(f.showAndWait());

        FormFixture::clickMenuBarItem(w, p.LiveStats());
        QVERIFY(!p.LiveStatsOn()); // disabled until a game starts
        FormFixture::clickMenuBarItem(w, p.Katakana());
        QCOMPARE(p.ActiveSet(), QStringLiteral("kata"));
        // Live Stats can be switched on only once a set has started; the click before choosing
        // Katakana left it off.
        FormFixture::clickMenuBarItem(w, p.LiveStats());
        QVERIFY(p.LiveStatsOn());

        int answered = 0;
        int wrongOnPurpose = 0;
        // The loop ends only when the surface shows exactly this one completion line; the 400-step
        // cap fails the test instead of hanging if the game never ends.
        while (p.surface()->printedLines() != QStringList{" All clear !  Game complete !"}) {
            QVERIFY2(answered + wrongOnPurpose < 400, "the game does not end");
            ImageControl *tile = nullptr;
            std::optional<QPoint> at;
            // Tiles are numbered from 1, so index 0 is skipped; the assignment inside the
            // condition fills at, which stops the scan at the first visible tile that has a
            // clickable point.
            for (int i = 1; i <= kana::KataCount && !at; ++i) {
                if (p.Kata()[i]->visible() && (at = FormFixture::clickablePoint(w, p.Kata()[i])))
                    tile = p.Kata()[i];
            }
            // No tile could be clicked, so Space is pressed and the scan is tried again.
            if (!tile) {
                QTest::keyClick(w.windowHandle(), Qt::Key_Space);
                continue;
            }
            // A click and then a double click on the tile must open the choices list.
            QTest::mouseClick(p.surface(), Qt::LeftButton, {}, *at);
            QTest::mouseDClick(p.surface(), Qt::LeftButton, {}, *at);
            QVERIFY(p.ChoicesList()->isVisible());
            // Every tenth tile first gets a wrong answer.
            const bool wrongFirst = answered % 10 == 0 && p.ChoicesList()->items().size() == 3;
            // Comparing with wrongFirst flips the test, so row ends on the last matching row or,
            // when wrongFirst is set, the last non-matching one. With choices {a, ka, sa}, tag ka
            // and wrongFirst set, rows 0 and 2 qualify and row is 2.
            int row = -1;
            for (int r = 0; r < p.ChoicesList()->listCount(); ++r)
                if ((p.ChoicesList()->itemText(r) == tile->tag()) != wrongFirst)
                    row = r;
            QTest::mouseDClick(p.ChoicesList()->viewport(), Qt::LeftButton, {},
                               FormFixture::rowCentre(p.ChoicesList(), row));
            // A wrong pick leaves the tile in play, so it is opened again and the row holding its
            // own reading is chosen.
            if (wrongFirst) {
                ++wrongOnPurpose;
                QVERIFY(tile->visible());
                QTest::mouseClick(p.surface(), Qt::LeftButton, {}, *at);
                QTest::mouseDClick(p.surface(), Qt::LeftButton, {}, *at);
                QTest::mouseDClick(
                    p.ChoicesList()->viewport(), Qt::LeftButton, {},
                    FormFixture::rowCentre(p.ChoicesList(), int(p.ChoicesList()->items().indexOf(tile->tag()))));
            }
            QVERIFY(!tile->visible());
            ++answered;
        }
        QCOMPARE(answered, kana::KataCount);
        QVERIFY(!p.Timer1()->isActive() || p.KanaList()->listCount() == 1);

        QVERIFY(w.Form_Terminate());
        QFile file(QStringLiteral("katastats.txt"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Both arrays have KataCount + 1 slots so they index like the tiles, from 1.
        std::array<qint16, kana::KataCount + 1> right{}, wrong{};
        QVERIFY(stats::readCounts(file.readAll(), right, wrong).ok());
        int wrongs = 0;
        for (int i = 1; i <= kana::KataCount; ++i) {
            // Each kana must be recorded as right exactly once, and the wrong counts must add up
            // to the deliberate mistakes.
            QCOMPARE(right[i], qint16(1));
            wrongs += wrong[i];
        }
        QCOMPARE(wrongs, wrongOnPurpose);
        QVERIFY(f.warnings.isEmpty());
    }
};

QTEST_MAIN(TestWholeGame)
#include "tst_whole_game.moc"
