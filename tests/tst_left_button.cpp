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
        QVERIFY(f.showAndWait());
        FormFixture::clickMenuBarItem(w, w.Katakana);
        const int i = FormFixture::playableTile(w);
        QVERIFY(i > 0);
        const QPoint at = *FormFixture::clickablePoint(w, w.Kata[i]);

        doubleClick(w.surface, button, at);
        QCOMPARE(w.KataPick, qint16(0));
        QVERIFY(!w.Shadow->visible());
        QVERIFY(!w.ChoicesList->isVisible());

        QTest::mouseClick(w.surface, Qt::LeftButton, {}, at);
        QTest::mouseDClick(w.surface, Qt::LeftButton, {}, at);
        QCOMPARE(w.KataPick, qint16(i));
        QVERIFY(w.ChoicesList->isVisible());

        const QPoint reading =
            FormFixture::rowCentre(w.ChoicesList, int(w.ChoicesList->items().indexOf(w.Kata[i]->tag())));
        doubleClick(w.ChoicesList->viewport(), button, reading);
        QVERIFY(w.ChoicesList->isVisible());
        QVERIFY(w.Kata[i]->visible());
        QCOMPARE(w.KataRight[i], qint16(0));

        QTest::mouseDClick(w.ChoicesList->viewport(), Qt::LeftButton, {}, reading);
        QVERIFY(!w.Kata[i]->visible());
        QCOMPARE(w.KataRight[i], qint16(1));
    }

    // The coarse timer Qt gives by default fires up to 5% early.
    void feedTimerIsPrecise()
    {
        FormFixture f;
        QCOMPARE(f.form->Timer1->timerType(), Qt::PreciseTimer);
        QCOMPARE(f.form->Timer1->interval(), 9999);
    }
};

QTEST_MAIN(TestLeftButton)
#include "tst_left_button.moc"
