// SPDX-License-Identifier: GPL-3.0-or-later
#include "form_fixture.h"

#include <QTest>

namespace {

// A double-click as a mouse sends it: press, release, the double-click and
// its release. QTest's own sends only the double-click and leaves the button
// held.
void doubleClick(QWidget *widget, Qt::MouseButton button, QPoint at)
{
    QTest::mouseClick(widget, button, {}, at);
    QTest::mouseDClick(widget, button, {}, at);
    QTest::mouseRelease(widget, button, {}, at);
}

} // namespace

// Only the left button picks a tile, opens its readings and answers.
class TestLeftButton : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void otherButtonsDoNothing_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::newRow("right") << Qt::RightButton;
        QTest::newRow("middle") << Qt::MiddleButton;
    }

    void otherButtonsDoNothing()
    {
        QFETCH(Qt::MouseButton, button);

        FormFixture f;
        Form1 &w = *f.form;
        const Form1Probe p(w);
        QVERIFY(f.showAndWait());
        FormFixture::clickMenuBarItem(w, p.Katakana());
        const int i = FormFixture::playableTile(w);
        QVERIFY(i > 0);
        const QPoint at = *FormFixture::clickablePoint(w, p.Kata()[i]);

        doubleClick(p.surface(), button, at);
        QCOMPARE(p.KataPick(), qint16(0));
        QVERIFY(!p.Shadow()->visible());
        QVERIFY(!p.ChoicesList()->isVisible());

        QTest::mouseClick(p.surface(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(p.surface(), Qt::LeftButton, {}, at);
        QCOMPARE(p.KataPick(), qint16(i));
        QVERIFY(p.ChoicesList()->isVisible());

        const QPoint reading =
            FormFixture::rowCentre(p.ChoicesList(), int(p.ChoicesList()->items().indexOf(p.Kata()[i]->tag())));
        doubleClick(p.ChoicesList()->viewport(), button, reading);
        QVERIFY(p.ChoicesList()->isVisible());
        QVERIFY(p.Kata()[i]->visible());
        QCOMPARE(p.KataRight()[i], qint16(0));

        QTest::mouseDClick(p.ChoicesList()->viewport(), Qt::LeftButton, {}, reading);
        QVERIFY(!p.Kata()[i]->visible());
        QCOMPARE(p.KataRight()[i], qint16(1));
    }

    // The coarse timer Qt gives by default fires up to 5% early.
    void feedTimerIsPrecise()
    {
        FormFixture f;
        QCOMPARE(Form1Probe(*f.form).Timer1()->timerType(), Qt::PreciseTimer);
        QCOMPARE(Form1Probe(*f.form).Timer1()->interval(), 9999);
    }
};

QTEST_MAIN(TestLeftButton)
#include "tst_left_button.moc"
