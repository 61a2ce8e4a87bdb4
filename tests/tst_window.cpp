// SPDX-License-Identifier: GPL-3.0-or-later
#include "form_fixture.h"

#include <QMenu>
#include <QScrollBar>

// The window as the player first sees it, and the pieces it is built from.
class TestWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A freshly shown window has a stopped clock, hidden lists, label and tiles, nothing printed,
    // no active set and no focused widget.
    void startsIdleWithEverythingHidden()
    {
        FormFixture f;
        Form1 &w = *f.form;
        const Form1Probe p(w);
        QVERIFY(f.showAndWait());
        QCOMPARE(w.windowTitle(), QStringLiteral("Tirasol"));
        QCOMPARE(p.surface()->size(), QSize(792, 544));
        QVERIFY(!p.Timer1()->isActive());
        QCOMPARE(p.Timer1()->interval(), 9999);
        QVERIFY(!p.KanaList()->isVisible());
        QVERIFY(!p.ChoicesList()->isVisible());
        QVERIFY(!p.StatsLabel()->visible());
        QVERIFY(!p.Shadow()->visible());
        // These loops start at 0, so the unused index-0 tiles must stay hidden too.
        for (int i = 0; i <= kana::HiraCount; ++i)
            QVERIFY(!p.Hira()[i]->visible());
        for (int i = 0; i <= kana::KataCount; ++i)
            QVERIFY(!p.Kata()[i]->visible());
        QVERIFY(p.surface()->printedLines().isEmpty());
        QVERIFY(p.ActiveSet().isEmpty());
        // Selection mode starts at 1 and stats display at 3, which matches Fractions being checked
        // in the menu test.
        QCOMPARE(qint16(p.SelectionMode()), qint16(1));
        QCOMPARE(qint16(p.StatsDisplay()), qint16(3));
        QVERIFY(!p.LiveStatsOn());
        QCOMPARE(p.HiraPick(), qint16(0));
        QCOMPARE(p.KataPick(), qint16(0));
        QCOMPARE(QApplication::focusWidget(), nullptr);
    }

    // The bar captions are checked in order, and the Selection caption names the current mode.
    void menuBarHasEveryItemInPlace()
    {
        FormFixture f;
        Form1 &w = *f.form;
        const Form1Probe p(w);
        QStringList bar;
        for (QAction *a : w.menuBar()->actions())
            bar << a->text();
        QCOMPARE(bar, (QStringList{"Hiragana", "Katakana", "Selection : Random", "Kana Stats", "Live Stats OFF",
                                   "Credits", "Learn"}));
        QStringList select;
        for (QAction *a : p.KanaSelect()->actions())
            select << a->text();
        QCOMPARE(select, (QStringList{"Random", "Least used", "Least known", "Fixed list"}));
        QStringList statsItems;
        for (QAction *a : p.KanaStats()->actions())
            statsItems << a->text();
        QCOMPARE(statsItems, (QStringList{"Hide stats", "Percentage", "Fractions"}));

        // Kana Stats and Live Stats stay disabled until a game starts; menuBarCommandRunsOnAClick
        // sees both enabled afterwards.
        QVERIFY(!p.KanaStats()->menuAction()->isEnabled());
        QVERIFY(!p.LiveStats()->isEnabled());
        QVERIFY(p.KanaSelect()->menuAction()->isEnabled());
        QVERIFY(p.Credits()->isEnabled());
        // Only Fractions carries a check mark, though the mode is already Random.
        for (QAction *a :
             {p.RandomKanas(), p.LeastUsedFirst(), p.LeastKnownFirst(), p.FixedList(), p.HideStats(), p.Percentage()})
            QVERIFY2(!a->isChecked(), qPrintable(a->text()));
        QVERIFY(p.Fractions()->isChecked());
        // Only the two game commands have keys; the captions above do not show them.
        QCOMPARE(p.Hiragana()->shortcut(), QKeySequence(QStringLiteral("Ctrl+H")));
        QCOMPARE(p.Katakana()->shortcut(), QKeySequence(QStringLiteral("Ctrl+K")));
        // Every other bar action must have an empty shortcut.
        for (QAction *a : w.menuBar()->actions())
            QVERIFY(a == p.Hiragana() || a == p.Katakana() || a->shortcut().isEmpty());
    }

    // All 200 calls to RandomBackColor must give one of the seven colours, and together they must
    // reach all seven.
    void backgroundIsOneOfSevenColours()
    {
        const QList<QColor> seven{QColor(0, 0, 64),   QColor(0, 64, 0),    QColor(64, 0, 0),   QColor(64, 0, 64),
                                  QColor(64, 64, 64), QColor(128, 64, 64), QColor(128, 128, 0)};
        // Colours are stored as QRgb values, so repeated draws of one colour count once.
        QSet<QRgb> seen;
        FormFixture f;
        for (int i = 0; i < 200; ++i) {
            f.form->RandomBackColor();
            QVERIFY(seven.contains(Form1Probe(*f.form).surface()->backColor()));
            seen.insert(Form1Probe(*f.form).surface()->backColor().rgb());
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
        // A zero-delay single shot runs only after events already queued, and QTRY_VERIFY keeps
        // the loop turning until the flag is set.
        QTimer::singleShot(0, f.form.get(), [&loopCameRound] { loopCameRound = true; });
        QTRY_VERIFY(loopCameRound);
        QVERIFY(!Form1Probe(*f.form).Timer1()->isActive());
    }

    // A click on a checkable item toggles it by itself; the marks must still
    // show exactly what the handler chose.
    void checkMarksFollowTheHandlersOnly()
    {
        FormFixture f;
        Form1 &w = *f.form;
        const Form1Probe p(w);
        // Triggering the already checked Fractions item must leave it checked and the display at
        // 3.
        p.Fractions()->trigger();
        QVERIFY(p.Fractions()->isChecked());
        QCOMPARE(qint16(p.StatsDisplay()), qint16(3));
        p.LeastUsedFirst()->trigger();
        // If the item only toggled itself, the second trigger would clear the mark, so a mark that
        // stays shows it is set by the handler.
        p.LeastUsedFirst()->trigger();
        QVERIFY(p.LeastUsedFirst()->isChecked());
        QVERIFY(!p.RandomKanas()->isChecked());
        // The title text holds two spaces, so the exact caption is compared.
        QCOMPARE(p.KanaSelect()->title(), QStringLiteral("Selection : Least  used"));
        // Hide stats sets the display to 1 and clears the Fractions mark.
        p.HideStats()->trigger();
        QVERIFY(p.HideStats()->isChecked());
        QVERIFY(!p.Fractions()->isChecked());
        QCOMPARE(qint16(p.StatsDisplay()), qint16(1));
    }

    void menuBarCommandRunsOnAClick()
    {
        FormFixture f;
        Form1 &w = *f.form;
        const Form1Probe p(w);
        QVERIFY(f.showAndWait());
        // The handler is called directly so a mode is set before the Hiragana click starts the
        // game.
        w.FixedList_Click();
        FormFixture::clickMenuBarItem(w, p.Hiragana());
        QCOMPARE(p.ActiveSet(), QStringLiteral("hira"));
        QVERIFY(p.Timer1()->isActive());
        QVERIFY(p.LiveStats()->isEnabled());
        QVERIFY(p.KanaStats()->menuAction()->isEnabled());
    }

    void choicesListShowsExactlyThreeRows()
    {
        FormFixture f;
        Form1 &w = *f.form;
        const Form1Probe p(w);
        QVERIFY(f.showAndWait());
        p.ChoicesList()->show();
        for (const char *text : {"kya", "n", "tsu"})
            p.ChoicesList()->addItem(QString::fromLatin1(text));
        // Events are processed so the rows are laid out before they are measured.
        QCoreApplication::processEvents();
        const int viewport = p.ChoicesList()->viewport()->height();
        const int row = p.ChoicesList()->visualItemRect(p.ChoicesList()->item(0)).height();
        // Together these two checks require 3 × row ≤ viewport < 4 × row, so three rows fit and a
        // fourth would not.
        QVERIFY(3 * row <= viewport);
        QVERIFY(4 * row > viewport);
        QVERIFY(!p.ChoicesList()->verticalScrollBar()->isVisible());
        QVERIFY(!p.ChoicesList()->horizontalScrollBar()->isVisible());
        QVERIFY(p.ChoicesList()->visualItemRect(p.ChoicesList()->item(2)).bottom() < viewport);
        // The font's line must fit in a row, or the readings would be cut.
        QVERIFY(QFontMetrics(p.ChoicesList()->font()).height() <= row);
        // The list has a fixed size of 169 by 233.
        QCOMPARE(p.ChoicesList()->size(), QSize(169, 233));
    }

    void statsLabelSizesItselfToItsText()
    {
        FormFixture f;
        Form1 &w = *f.form;
        const Form1Probe p(w);
        p.StatsLabel()->setCaption(QStringLiteral(" 1/150"));
        // Width is read after each caption change, so the shorter " 0%" must give a narrower label
        // than " 1/150".
        const float wide = p.StatsLabel()->width();
        p.StatsLabel()->setCaption(QStringLiteral(" 0%"));
        QVERIFY(p.StatsLabel()->width() < wide);
        // The label must not be opaque.
        QVERIFY(!p.StatsLabel()->opaque());
    }

    // Printed lines stay when a control passes over them and moves away.
    void printedTextSurvivesARepaint()
    {
        FormFixture f;
        Form1 &w = *f.form;
        const Form1Probe p(w);
        QVERIFY(f.showAndWait());
        // The printed line must survive the tile being shown over it and then moved off the
        // surface.
        w.Print(QStringLiteral(" Items left : 9"));
        ImageControl *tile = p.Kata()[1];
        tile->move(0, 0);
        tile->setVisible(true);
        QCoreApplication::processEvents();
        // Moving the tile to 6000,6000 takes it off the surface, so the region it covered has to
        // be painted again.
        tile->move(6000, 6000);
        QCoreApplication::processEvents();
        const QImage shot = p.surface()->grab().toImage();
        int white = 0;
        for (int x = 0; x < 200; ++x)
            for (int y = 0; y < 50; ++y)
                white += shot.pixelColor(x, y) == Qt::white ? 1 : 0;
        // More than 50 white pixels must remain in the top-left 200 by 50 area after the repaint.
        QVERIFY(white > 50);
        QCOMPARE(p.surface()->printedLines(), QStringList{" Items left : 9"});
    }

    // Each tile carries its picture and reading, 15 twips per picture pixel,
    // hidden and unscaled until its first drop.
    void tilesCarryTheirPicturesAndReadings()
    {
        FormFixture f;
        Form1 &w = *f.form;
        const Form1Probe p(w);
        // Both arrays hold one more entry than their kana count, because index 0 is unused.
        QCOMPARE(int(p.Hira().size()), kana::HiraCount + 1);
        QCOMPARE(int(p.Kata().size()), kana::KataCount + 1);
        // Each size is the picture's pixel size times 15, the stretch flag is off and the tag is
        // the reading.
        auto check = [](ImageControl *tile, const kana::KanaTile &row) {
            QCOMPARE(tile->tag(), QString::fromLatin1(row.reading));
            QCOMPARE(tile->width(), float(row.width * 15));
            QCOMPARE(tile->height(), float(row.height * 15));
            QCOMPARE(tile->picture().deviceIndependentSize(), QSizeF(row.width, row.height));
            QVERIFY(!tile->visible());
            QVERIFY(!tile->stretch());
        };
        for (int i = 1; i <= kana::HiraCount; ++i)
            check(p.Hira()[i], kana::HiraTiles[i]);
        for (int i = 1; i <= kana::KataCount; ++i)
            check(p.Kata()[i], kana::KataTiles[i]);
        // For example, 1485 = 99 × 15 and 1530 = 102 × 15, so the first hiragana picture is 99 by
        // 102 pixels.
        QCOMPARE(p.Hira()[1]->width(), 1485.f);
        QCOMPARE(p.Hira()[1]->height(), 1530.f);
        // The index-0 entries have no picture and no tag.
        QVERIFY(p.Hira()[0]->picture().isNull());
        QVERIFY(p.Kata()[0]->tag().isEmpty());
    }

    void controlsStackInCreationOrder()
    {
        FormFixture f;
        Form1 &w = *f.form;
        const Form1Probe p(w);
        const auto &stack = p.surface()->controls();
        // The stacking position is found as the distance from the start of controls() to the
        // control.
        auto place = [&](const PaintedControl *c) { return std::find(stack.begin(), stack.end(), c) - stack.begin(); };
        // StatsLabel is created first, then the katakana tiles from index 124 down to 0, then the
        // hiragana tiles, with Shadow added last.
        QVERIFY(place(p.StatsLabel()) < place(p.Kata()[124]));
        QVERIFY(place(p.Kata()[124]) < place(p.Kata()[0]));
        QVERIFY(place(p.Kata()[0]) < place(p.Hira()[109]));
        QVERIFY(place(p.Hira()[0]) < place(p.Shadow()));
        QCOMPARE(stack.back(), p.Shadow());
    }
};

QTEST_MAIN(TestWindow)
#include "tst_window.moc"
