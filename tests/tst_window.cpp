#include "form_fixture.h"

#include <QMenu>
#include <QScrollBar>

// The window as the player first sees it, and the pieces it is built from.
class TestWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsIdleWithEverythingHidden()
    {
        FormFixture f;
        Form1 &w = *f.form;
        QVERIFY(f.showAndWait());
        QCOMPARE(w.windowTitle(), QStringLiteral("Tirasol"));
        QCOMPARE(w.surface->size(), QSize(792, 544));
        QVERIFY(!w.Timer1->isActive());
        QCOMPARE(w.Timer1->interval(), 9999);
        QVERIFY(!w.KanaList->isVisible());
        QVERIFY(!w.ChoicesList->isVisible());
        QVERIFY(!w.StatsLabel->visible());
        QVERIFY(!w.Shadow->visible());
        for (int i = 0; i <= kana::HiraCount; ++i)
            QVERIFY(!w.Hira[i]->visible());
        for (int i = 0; i <= kana::KataCount; ++i)
            QVERIFY(!w.Kata[i]->visible());
        QVERIFY(w.surface->printedLines().isEmpty());
        QVERIFY(w.ActiveSet.isEmpty());
        QCOMPARE(w.SelectionMode, qint16(1));
        QCOMPARE(w.StatsDisplay, qint16(3));
        QVERIFY(!w.LiveStatsOn);
        QCOMPARE(w.HiraPick, qint16(0));
        QCOMPARE(w.KataPick, qint16(0));
        QCOMPARE(QApplication::focusWidget(), nullptr);
    }

    void menuBarHasEveryItemInPlace()
    {
        FormFixture f;
        Form1 &w = *f.form;
        QStringList bar;
        for (QAction *a : w.menuBar()->actions())
            bar << a->text();
        QCOMPARE(bar, (QStringList{"Hiragana", "Katakana", "Selection : Random", "Kana Stats", "Live Stats OFF",
                                   "Credits", "Learn"}));
        QStringList select;
        for (QAction *a : w.KanaSelect->actions())
            select << a->text();
        QCOMPARE(select, (QStringList{"Random", "Least used", "Least known", "Fixed list"}));
        QStringList statsItems;
        for (QAction *a : w.KanaStats->actions())
            statsItems << a->text();
        QCOMPARE(statsItems, (QStringList{"Hide stats", "Percentage", "Fractions"}));

        QVERIFY(!w.KanaStats->menuAction()->isEnabled());
        QVERIFY(!w.LiveStats->isEnabled());
        QVERIFY(w.KanaSelect->menuAction()->isEnabled());
        QVERIFY(w.Credits->isEnabled());
        // Only Fractions carries a check mark, though the mode is already Random.
        for (QAction *a : {w.RandomKanas, w.LeastUsedFirst, w.LeastKnownFirst, w.FixedList, w.HideStats, w.Percentage})
            QVERIFY2(!a->isChecked(), qPrintable(a->text()));
        QVERIFY(w.Fractions->isChecked());
        // Only the two game commands have keys; the captions above do not show them.
        QCOMPARE(w.Hiragana->shortcut(), QKeySequence(QStringLiteral("Ctrl+H")));
        QCOMPARE(w.Katakana->shortcut(), QKeySequence(QStringLiteral("Ctrl+K")));
        for (QAction *a : w.menuBar()->actions())
            QVERIFY(a == w.Hiragana || a == w.Katakana || a->shortcut().isEmpty());
    }

    void backgroundIsOneOfSevenColours()
    {
        const QList<QColor> seven{QColor(0, 0, 64),   QColor(0, 64, 0),    QColor(64, 0, 0),   QColor(64, 0, 64),
                                  QColor(64, 64, 64), QColor(128, 64, 64), QColor(128, 128, 0)};
        QSet<QRgb> seen;
        FormFixture f;
        for (int i = 0; i < 200; ++i) {
            f.form->RandomBackColor();
            QVERIFY(seven.contains(f.form->surface->backColor()));
            seen.insert(f.form->surface->backColor().rgb());
        }
        QCOMPARE(seen.size(), 7);
    }

    // Nothing the window queues while it is first shown starts the clock:
    // once the event loop has come round to a later call, it is still off.
    void timerNeverTicksBeforeAGame()
    {
        FormFixture f;
        QVERIFY(f.showAndWait());
        bool loopCameRound = false;
        QTimer::singleShot(0, f.form.get(), [&loopCameRound] { loopCameRound = true; });
        QTRY_VERIFY(loopCameRound);
        QVERIFY(!f.form->Timer1->isActive());
    }

    // A click on a checkable item toggles it by itself; the marks must still
    // show exactly what the handler chose.
    void checkMarksFollowTheHandlersOnly()
    {
        FormFixture f;
        Form1 &w = *f.form;
        w.Fractions->trigger();
        QVERIFY(w.Fractions->isChecked());
        QCOMPARE(w.StatsDisplay, qint16(3));
        w.LeastUsedFirst->trigger();
        w.LeastUsedFirst->trigger();
        QVERIFY(w.LeastUsedFirst->isChecked());
        QVERIFY(!w.RandomKanas->isChecked());
        QCOMPARE(w.KanaSelect->title(), QStringLiteral("Selection : Least  used"));
        w.HideStats->trigger();
        QVERIFY(w.HideStats->isChecked());
        QVERIFY(!w.Fractions->isChecked());
        QCOMPARE(w.StatsDisplay, qint16(1));
    }

    void menuBarCommandRunsOnAClick()
    {
        FormFixture f;
        Form1 &w = *f.form;
        QVERIFY(f.showAndWait());
        w.FixedList_Click();
        FormFixture::clickMenuBarItem(w, w.Hiragana);
        QCOMPARE(w.ActiveSet, QStringLiteral("hira"));
        QVERIFY(w.Timer1->isActive());
        QVERIFY(w.LiveStats->isEnabled());
        QVERIFY(w.KanaStats->menuAction()->isEnabled());
    }

    void choicesListShowsExactlyThreeRows()
    {
        FormFixture f;
        Form1 &w = *f.form;
        QVERIFY(f.showAndWait());
        w.ChoicesList->show();
        for (const char *text : {"kya", "n", "tsu"})
            w.ChoicesList->addItem(QString::fromLatin1(text));
        QCoreApplication::processEvents();
        const int viewport = w.ChoicesList->viewport()->height();
        const int row = w.ChoicesList->visualItemRect(w.ChoicesList->item(0)).height();
        QVERIFY(3 * row <= viewport);
        QVERIFY(4 * row > viewport);
        QVERIFY(!w.ChoicesList->verticalScrollBar()->isVisible());
        QVERIFY(!w.ChoicesList->horizontalScrollBar()->isVisible());
        QVERIFY(w.ChoicesList->visualItemRect(w.ChoicesList->item(2)).bottom() < viewport);
        // The font's line must fit in a row, or the readings would be cut.
        QVERIFY(QFontMetrics(w.ChoicesList->font()).height() <= row);
        QCOMPARE(w.ChoicesList->size(), QSize(169, 233));
    }

    void statsLabelSizesItselfToItsText()
    {
        FormFixture f;
        Form1 &w = *f.form;
        w.StatsLabel->setCaption(QStringLiteral(" 1/150"));
        const float wide = w.StatsLabel->width();
        w.StatsLabel->setCaption(QStringLiteral(" 0%"));
        QVERIFY(w.StatsLabel->width() < wide);
        QVERIFY(!w.StatsLabel->opaque());
    }

    // Printed lines stay when a control passes over them and moves away.
    void printedTextSurvivesARepaint()
    {
        FormFixture f;
        Form1 &w = *f.form;
        QVERIFY(f.showAndWait());
        w.Print(QStringLiteral(" Items left : 9"));
        ImageControl *tile = w.Kata[1];
        tile->move(0, 0);
        tile->setVisible(true);
        QCoreApplication::processEvents();
        tile->move(6000, 6000);
        QCoreApplication::processEvents();
        const QImage shot = w.surface->grab().toImage();
        int white = 0;
        for (int x = 0; x < 200; ++x)
            for (int y = 0; y < 50; ++y)
                white += shot.pixelColor(x, y) == Qt::white ? 1 : 0;
        QVERIFY(white > 50);
        QCOMPARE(w.surface->printedLines(), QStringList{" Items left : 9"});
    }

    // Each tile carries its picture and reading, 15 twips per picture pixel,
    // hidden and unscaled until its first drop.
    void tilesCarryTheirPicturesAndReadings()
    {
        FormFixture f;
        Form1 &w = *f.form;
        QCOMPARE(int(w.Hira.size()), kana::HiraCount + 1);
        QCOMPARE(int(w.Kata.size()), kana::KataCount + 1);
        auto check = [](ImageControl *tile, const kana::KanaTile &row) {
            QCOMPARE(tile->tag(), QString::fromLatin1(row.reading));
            QCOMPARE(tile->width(), float(row.width * 15));
            QCOMPARE(tile->height(), float(row.height * 15));
            QCOMPARE(tile->picture().deviceIndependentSize(), QSizeF(row.width, row.height));
            QVERIFY(!tile->visible());
            QVERIFY(!tile->stretch());
        };
        for (int i = 1; i <= kana::HiraCount; ++i)
            check(w.Hira[i], kana::HiraTiles[i]);
        for (int i = 1; i <= kana::KataCount; ++i)
            check(w.Kata[i], kana::KataTiles[i]);
        QCOMPARE(w.Hira[1]->width(), 1485.f);
        QCOMPARE(w.Hira[1]->height(), 1530.f);
        QVERIFY(w.Hira[0]->picture().isNull());
        QVERIFY(w.Kata[0]->tag().isEmpty());
    }

    void controlsStackInCreationOrder()
    {
        FormFixture f;
        Form1 &w = *f.form;
        const auto &stack = w.surface->controls();
        auto place = [&](const PaintedControl *c) { return std::find(stack.begin(), stack.end(), c) - stack.begin(); };
        QVERIFY(place(w.StatsLabel) < place(w.Kata[124]));
        QVERIFY(place(w.Kata[124]) < place(w.Kata[0]));
        QVERIFY(place(w.Kata[0]) < place(w.Hira[109]));
        QVERIFY(place(w.Hira[0]) < place(w.Shadow));
        QCOMPARE(stack.back(), w.Shadow);
    }
};

QTEST_MAIN(TestWindow)
#include "tst_window.moc"
