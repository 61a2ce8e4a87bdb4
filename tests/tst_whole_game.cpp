#include "form_fixture.h"

#include "stats/stats_file.h"

#include <QFile>
#include <QWindow>

// A whole katakana game played as a user would, with real mouse and key
// events on the window, then the record the program leaves behind.
class TestWholeGame : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void playAKatakanaGameToTheEnd()
    {
        FormFixture f(77);
        Form1 &w = *f.form;
        QVERIFY(f.showAndWait());

        FormFixture::clickMenuBarItem(w, w.LiveStats);
        QVERIFY(!w.LiveStatsOn); // disabled until a game starts
        FormFixture::clickMenuBarItem(w, w.Katakana);
        QCOMPARE(w.ActiveSet, QStringLiteral("kata"));
        FormFixture::clickMenuBarItem(w, w.LiveStats);
        QVERIFY(w.LiveStatsOn);

        int answered = 0;
        int wrongOnPurpose = 0;
        while (w.surface->printedLines() != QStringList{" All clear !  Game complete !"}) {
            QVERIFY2(answered + wrongOnPurpose < 400, "the game does not end");
            ImageControl *tile = nullptr;
            std::optional<QPoint> at;
            for (int i = 1; i <= kana::KataCount && !at; ++i) {
                if (w.Kata[i]->visible() && (at = FormFixture::clickablePoint(w, w.Kata[i])))
                    tile = w.Kata[i];
            }
            if (!tile) {
                QTest::keyClick(w.windowHandle(), Qt::Key_Space);
                continue;
            }
            QTest::mouseClick(w.surface, Qt::LeftButton, {}, *at);
            QTest::mouseDClick(w.surface, Qt::LeftButton, {}, *at);
            QVERIFY(w.ChoicesList->isVisible());
            // Every tenth tile first gets a wrong answer.
            const bool wrongFirst = answered % 10 == 0 && w.ChoicesList->items().size() == 3;
            int row = -1;
            for (int r = 0; r < w.ChoicesList->listCount(); ++r)
                if ((w.ChoicesList->itemText(r) == tile->tag()) != wrongFirst)
                    row = r;
            QTest::mouseDClick(w.ChoicesList->viewport(), Qt::LeftButton, {},
                               FormFixture::rowCentre(w.ChoicesList, row));
            if (wrongFirst) {
                ++wrongOnPurpose;
                QVERIFY(tile->visible());
                QTest::mouseClick(w.surface, Qt::LeftButton, {}, *at);
                QTest::mouseDClick(w.surface, Qt::LeftButton, {}, *at);
                QTest::mouseDClick(w.ChoicesList->viewport(), Qt::LeftButton, {},
                                   FormFixture::rowCentre(w.ChoicesList, int(w.ChoicesList->items().indexOf(tile->tag()))));
            }
            QVERIFY(!tile->visible());
            ++answered;
        }
        QCOMPARE(answered, kana::KataCount);
        QVERIFY(!w.Timer1->isActive() || w.KanaList->listCount() == 1);

        QVERIFY(w.Form_Terminate());
        QFile file(QStringLiteral("katastats.txt"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        std::array<qint16, kana::KataCount + 1> right{}, wrong{};
        QVERIFY(stats::readCounts(file.readAll(), right, wrong).ok());
        int wrongs = 0;
        for (int i = 1; i <= kana::KataCount; ++i) {
            QCOMPARE(right[i], qint16(1));
            wrongs += wrong[i];
        }
        QCOMPARE(wrongs, wrongOnPurpose);
        QVERIFY(f.warnings.isEmpty());
    }
};

QTEST_MAIN(TestWholeGame)
#include "tst_whole_game.moc"
