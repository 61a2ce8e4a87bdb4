// SPDX-License-Identifier: GPL-3.0-or-later
// Ctrl+Q closes the game's window from wherever the keyboard is in the
// program, which ends the event loop as closing the window does; main saves
// the record after the loop, however it ended.

#include "app/quit_key.h"
#include "form_fixture.h"

#include <QTimer>

class TestQuitKey : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void quitKeyClosesTheWindow_data()
    {
        QTest::addColumn<QString>("keyboardIn");
        QTest::newRow("window") << QStringLiteral("window");
        QTest::newRow("open readings") << QStringLiteral("readings");
        QTest::newRow("another window of the program") << QStringLiteral("other window");
    }

    void quitKeyClosesTheWindow()
    {
        QFETCH(QString, keyboardIn);
        FormFixture f;
        Form1 &w = *f.form;
        const Form1Probe p(w);
        addQuitKey(w);
        QVERIFY(f.showAndWait());
        w.FixedList_Click();
        w.Hiragana_Click();
        w.Hira_Click(1);

        QWidget other;
        QWidget *target = &w;
        if (keyboardIn == QLatin1String("readings")) {
            w.Hira_DblClick(1);
            QVERIFY(p.ChoicesList()->isVisible());
            p.ChoicesList()->setFocus();
            target = p.ChoicesList();
        } else if (keyboardIn == QLatin1String("other window")) {
            other.show();
            QVERIFY(QTest::qWaitForWindowExposed(&other));
            other.activateWindow();
            target = &other;
        }
        const auto queue = p.KanaList()->items();

        // The program's event loop, as main runs it: it must end once the key
        // has closed the window (and the other window closes with the game).
        bool closedByKey = false;
        QTimer::singleShot(0, &w, [&] {
            QTest::keyClick(target, Qt::Key_Q, Qt::ControlModifier);
            closedByKey = !w.isVisible();
            other.close();
        });
        QTimer::singleShot(20000, qApp, [] { QCoreApplication::exit(99); });
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(closedByKey);
        // The key is no game key: the board and the queue are as they were.
        QCOMPARE(p.KanaList()->items(), queue);
    }

    // The key lives beside the menus, which stay as they are.
    void menusHaveNoQuitEntry()
    {
        FormFixture f;
        Form1 &w = *f.form;
        addQuitKey(w);
        const QList<QAction *> actions = w.menuBar()->findChildren<QAction *>();
        for (const QAction *action : actions)
            QVERIFY2(!action->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Q)), qPrintable(action->text()));
    }
};

QTEST_MAIN(TestQuitKey)
#include "tst_quit_key.moc"
