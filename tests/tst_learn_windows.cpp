// SPDX-License-Identifier: GPL-3.0-or-later
#include "form_fixture.h"
#include "learn/chart_page.h"
#include "learn/kana_chart.h"
#include "learn/learning_aids.h"
#include "learn/progress_window.h"

#include <QGuiApplication>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <algorithm>

namespace {

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10000))
        return {};
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

int field(const QString &text, const QString &name)
{
    const QRegularExpression pattern(QRegularExpression::escape(name) + QStringLiteral(":\\s*(-?\\d+)"));
    return pattern.match(text).captured(1).toInt();
}

// A window's frame as the X server has it: the inside where xwininfo finds
// it, grown by the frame the window manager says it drew.
QRect xFrame(const QWidget *window)
{
    const QString id = QString::number(window->winId());
    const QString info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
    QRect inside(field(info, QStringLiteral("Absolute upper-left X")),
                 field(info, QStringLiteral("Absolute upper-left Y")), field(info, QStringLiteral("Width")),
                 field(info, QStringLiteral("Height")));
    const QString extents =
        run(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS")});
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)")).match(extents);
    if (m.hasMatch())
        inside.adjust(-m.captured(1).toInt(), -m.captured(3).toInt(), m.captured(2).toInt(), m.captured(4).toInt());
    return inside;
}

QString text(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

// The Learn windows opened from the game's menu, with a tile picked and its
// readings open, land wholly on the screen, readable, and off the picked tile
// and its readings. On an X server (learn_windows.cmake gives it a 1280x800
// screen with openbox) where they landed is read back from the server itself.
class LearnWindowsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void opensOnTheScreen_data()
    {
        QTest::addColumn<QPointF>("corner");
        QTest::newRow("game top left") << QPointF(0, 0);
        QTest::newRow("game top right") << QPointF(1, 0);
        QTest::newRow("game bottom left") << QPointF(0, 1);
        QTest::newRow("game bottom right") << QPointF(1, 1);
        QTest::newRow("game in the middle") << QPointF(0.5, 0.5);
    }

    void opensOnTheScreen()
    {
        QFETCH(QPointF, corner);
        const bool onX = QGuiApplication::platformName() == QLatin1String("xcb");
        FormFixture f;
        Form1 &w = *f.form;
        const Form1Probe p(w);
        QVERIFY(f.showAndWait());
        const QRect available = w.screen()->availableGeometry();
        const QSize room = available.size() - w.frameGeometry().size();
        const QPoint at = available.topLeft() + QPoint(int(room.width() * corner.x()), int(room.height() * corner.y()));
        w.move(at);
        QTRY_COMPARE(w.frameGeometry().topLeft(), at);

        // A tile picked, its readings open.
        FormFixture::clickMenuBarItem(w, p.Katakana());
        const int tile = FormFixture::playableTile(w);
        QVERIFY(tile > 0);
        const std::optional<QPoint> point = FormFixture::clickablePoint(w, p.tilesInPlay()[tile]);
        QVERIFY(point);
        QTest::mouseClick(p.surface(), Qt::LeftButton, {}, *point);
        QTest::mouseDClick(p.surface(), Qt::LeftButton, {}, *point);
        QVERIFY(p.ChoicesList()->isVisible());
        const QList<QRect> answer = w.answerPlaces();
        QCOMPARE(answer.size(), 3);

        learn::LearningAids *aids = w.learningAids();
        const auto openFromMenu = [&](QAction *item) {
            FormFixture::clickMenuBarItem(w, aids->menu()->menuAction());
            QTRY_VERIFY(aids->menu()->isVisible());
            QTest::mouseClick(aids->menu(), Qt::LeftButton, {}, aids->menu()->actionGeometry(item).center());
        };
        openFromMenu(aids->chartAction());
        QTRY_VERIFY(aids->chart());
        QVERIFY(QTest::qWaitForWindowExposed(aids->chart()));
        openFromMenu(aids->progressAction());
        QTRY_VERIFY(aids->progress());
        QVERIFY(QTest::qWaitForWindowExposed(aids->progress()));

        const QList<QWidget *> windows = {aids->chart(), aids->progress()};
        for (QWidget *window : windows) {
            // Framed, where the game is, and settled: Qt and the server agree.
            if (w.frameGeometry() != w.geometry())
                QTRY_VERIFY(window->frameGeometry() != window->geometry());
            if (onX)
                QTRY_COMPARE(xFrame(window), window->frameGeometry());
            const QRect frame = onX ? xFrame(window) : window->frameGeometry();
            const QString where = QStringLiteral("%1 at %2 on %3, game at %4")
                                      .arg(window->windowTitle(), text(frame), text(available),
                                           text(onX ? xFrame(&w) : w.frameGeometry()));
            QVERIFY2(available.contains(frame), qPrintable(where));
            // Off the answer wherever the screen has a place for that.
            const auto clear = [&](const QRect &r) {
                return std::none_of(answer.begin(), answer.end(),
                                    [&](const QRect &keep) { return r.intersects(keep); });
            };
            bool canBeClear = false;
            for (int y = available.top(); !canBeClear && y + frame.height() <= available.bottom() + 1; y += 2) {
                for (int x = available.left(); !canBeClear && x + frame.width() <= available.right() + 1; x += 2)
                    canBeClear = clear(QRect(QPoint(x, y), frame.size()));
            }
            if (canBeClear)
                QVERIFY2(clear(frame), qPrintable(where + QStringLiteral(", keep clear ") + text(answer.first()) +
                                                  QStringLiteral(" and ") + text(answer.last())));
        }
        // Every cell of the chart at least readable, none scrolled away.
        ChartPage *page = aids->chart()->page(false);
        QCOMPARE(page->width(), page->parentWidget()->width());
        QVERIFY(page->cellRect(1).width() >= ChartPage::ReadableCell.width() - 1);
        QVERIFY(page->cellRect(1).height() >= ChartPage::ReadableCell.height() - 1);
        QVERIFY(p.ChoicesList()->isVisible());
    }
};

QTEST_MAIN(LearnWindowsTest)
#include "tst_learn_windows.moc"
