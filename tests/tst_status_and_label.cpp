// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/status_line.h"
#include "stats/stats_caption.h"

#include <QColor>
#include <QTest>

namespace {

const QColor Red(255, 0, 0);
const QColor Yellow(255, 255, 0);
const QColor Green(0, 255, 0);

} // namespace

// Each slot pair below is a Qt data-driven test: the _data slot adds columns and named rows, and
// the matching slot runs once per row, fetching its values with QFETCH.
class TestStatusAndLabel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void statusLine_data();
    void statusLine();
    void liveStatsCaption_data();
    void liveStatsCaption();
    void statsCaption_data();
    void statsCaption();
    void negativeCountsFromEditedFile_data();
    void negativeCountsFromEditedFile();
};

void TestStatusAndLabel::statusLine_data()
{
    QTest::addColumn<int>("itemsLeft");
    QTest::addColumn<int>("onScreen");
    QTest::addColumn<QString>("expected");

    // The count goes between two leading spaces and three trailing spaces in both fields, whatever
    // its width, as the one-, two- and three-digit rows show.
    QTest::newRow("mid game") << 12 << 5 << QStringLiteral(" Items left :  12   [ On screen :  5 ]");
    QTest::newRow("last tile on the board") << 1 << 1 << QStringLiteral(" Items left :  1   [ On screen :  1 ]");
    QTest::newRow("board empty, tiles queued") << 124 << 0 << QStringLiteral(" Items left :  124   [ On screen :  0 ]");
    // Once no items are left, the completion text replaces the counts, and the on-screen count is
    // not shown.
    QTest::newRow("nothing left") << 0 << 0 << QStringLiteral(" All clear !  Game complete !");
    // A negative count of items left gives the same completion text as zero.
    QTest::newRow("below zero") << -1 << 0 << QStringLiteral(" All clear !  Game complete !");
}

void TestStatusAndLabel::statusLine()
{
    QFETCH(int, itemsLeft);
    QFETCH(int, onScreen);
    QFETCH(QString, expected);
    QCOMPARE(game::statusLine(itemsLeft, onScreen), expected);
}

void TestStatusAndLabel::liveStatsCaption_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("expected");

    QTest::newRow("on") << true << QStringLiteral("Live Stats ON");
    QTest::newRow("off") << false << QStringLiteral("Live Stats OFF");
}

void TestStatusAndLabel::liveStatsCaption()
{
    QFETCH(bool, on);
    QFETCH(QString, expected);
    QCOMPARE(game::liveStatsCaption(on), expected);
}

// Each record gives three rows: the hidden display fills the label as the
// percentage does, the fraction display writes R/T; the colour never depends
// on the display.
void TestStatusAndLabel::statsCaption_data()
{
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("wrong");
    QTest::addColumn<int>("display");
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<QColor>("expectedColor");

    // Each call adds three rows named like "1 of 3, percentage", with r + w summed in int for the
    // name, so a total such as 65534 is spelled out in full.
    const auto record = [](int r, int w, const QString &percentage, const QString &fraction, const QColor &color) {
        const QByteArray name = QByteArray::number(r) + " of " + QByteArray::number(r + w);
        QTest::newRow(name + ", percentage") << r << w << int(stats::ShowPercentage) << percentage << color;
        QTest::newRow(name + ", hidden") << r << w << int(stats::Hidden) << percentage << color;
        QTest::newRow(name + ", fraction") << r << w << int(stats::ShowFraction) << fraction << color;
    };

    // The examples table.
    record(0, 0, QStringLiteral("0 %"), QStringLiteral(" 0/0"), Red);
    // With nothing right out of a nonzero total, the caption is " 0%", spelled differently from
    // the "0 %" of an empty record.
    record(0, 3, QStringLiteral(" 0%"), QStringLiteral(" 0/3"), Red);
    // One third is 33.33...; one decimal gives " 33.3%", and the whole part 33 falls in the red
    // band.
    record(1, 2, QStringLiteral(" 33.3%"), QStringLiteral(" 1/3"), Red);
    record(2, 3, QStringLiteral(" 40%"), QStringLiteral(" 2/5"), Red);
    // The whole part 50 lies between 41 and 60, so it is yellow.
    record(1, 1, QStringLiteral(" 50%"), QStringLiteral(" 1/2"), Yellow);
    record(3, 2, QStringLiteral(" 60%"), QStringLiteral(" 3/5"), Yellow);
    record(2, 1, QStringLiteral(" 66.7%"), QStringLiteral(" 2/3"), Green);
    record(4, 0, QStringLiteral(" 100%"), QStringLiteral(" 4/4"), Green);
    // 1 of 150 is 0.666...%, shown as " .7%" with no leading zero.
    record(1, 149, QStringLiteral(" .7%"), QStringLiteral(" 1/150"), Red);

    // Colour bands by the whole part of the percentage.
    record(41, 59, QStringLiteral(" 41%"), QStringLiteral(" 41/100"), Yellow);
    // These rows fix the band edges: a whole part up to 40 is red, 41 to 60 is yellow, and 61 up
    // is green.
    record(40, 60, QStringLiteral(" 40%"), QStringLiteral(" 40/100"), Red);
    record(61, 39, QStringLiteral(" 61%"), QStringLiteral(" 61/100"), Green);
    // 81 of 200 is 40.5%; the whole part 40 keeps it red even though it is above 40.
    record(81, 119, QStringLiteral(" 40.5%"), QStringLiteral(" 81/200"), Red);
    record(409, 591, QStringLiteral(" 40.9%"), QStringLiteral(" 409/1000"), Red);
    // 60.9% has whole part 60, so it stays yellow.
    record(609, 391, QStringLiteral(" 60.9%"), QStringLiteral(" 609/1000"), Yellow);
    record(400, 10, QStringLiteral(" 97.6%"), QStringLiteral(" 400/410"), Green);

    // One decimal, halves to even.
    record(1, 15, QStringLiteral(" 6.2%"), QStringLiteral(" 1/16"), Red);
    // Each of these shares ends in an exact half: 6.25 gives 6.2, 18.75 gives 18.8, 31.25 gives
    // 31.2, 43.75 gives 43.8 and 1.25 gives 1.2.
    record(3, 13, QStringLiteral(" 18.8%"), QStringLiteral(" 3/16"), Red);
    record(5, 11, QStringLiteral(" 31.2%"), QStringLiteral(" 5/16"), Red);
    record(7, 9, QStringLiteral(" 43.8%"), QStringLiteral(" 7/16"), Yellow);
    record(1, 79, QStringLiteral(" 1.2%"), QStringLiteral(" 1/80"), Red);

    // Sums past 16 bits; a share that rounds to nothing is " 0%", not "0 %".
    record(32767, 32767, QStringLiteral(" 50%"), QStringLiteral(" 32767/65534"), Yellow);
    // 32767 of 32768 is 99.997%, which rounds to 100 and shows no decimal.
    record(32767, 1, QStringLiteral(" 100%"), QStringLiteral(" 32767/32768"), Green);
    // 1 of 32768 is about 0.003%, which rounds to zero and gives " 0%", red.
    record(1, 32767, QStringLiteral(" 0%"), QStringLiteral(" 1/32768"), Red);
    record(0, 32767, QStringLiteral(" 0%"), QStringLiteral(" 0/32767"), Red);
}

void TestStatusAndLabel::statsCaption()
{
    QFETCH(int, right);
    QFETCH(int, wrong);
    QFETCH(int, display);
    QFETCH(QString, expectedText);
    QFETCH(QColor, expectedColor);

    // The rows hold int, but each count is at most 32767, so the qint16 casts keep the values;
    // only the sum would go past 16 bits.
    const stats::StatsCaption caption = stats::statsCaption(qint16(right), qint16(wrong), qint16(display));
    QCOMPARE(caption.text, expectedText);
    QCOMPARE(caption.color, expectedColor);
}

// A hand-edited statistics file can hold negative counts; the label must still
// get some caption in one of its three colours.
void TestStatusAndLabel::negativeCountsFromEditedFile_data()
{
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("wrong");

    QTest::newRow("negative right") << -5 << 0;
    QTest::newRow("negative wrong") << 5 << -10;
    // The counts are nonzero but their sum is zero, unlike the 0 of 0 record.
    QTest::newRow("sum zero") << -1 << 1;
    // Here the sum is -65536, out of qint16 range.
    QTest::newRow("both at the lower limit") << -32768 << -32768;
    // The sum is -1, the only negative total from opposed limits.
    QTest::newRow("limits opposed") << -32768 << 32767;
}

void TestStatusAndLabel::negativeCountsFromEditedFile()
{
    QFETCH(int, right);
    QFETCH(int, wrong);

    // Every display mode is checked for the same counts, since the row gives no mode.
    for (const qint16 display : {stats::Hidden, stats::ShowPercentage, stats::ShowFraction}) {
        const stats::StatsCaption caption = stats::statsCaption(qint16(right), qint16(wrong), display);
        QVERIFY(!caption.text.isEmpty());
        // On failure, the message names the colour that was returned.
        QVERIFY2(caption.color == Red || caption.color == Yellow || caption.color == Green,
                 qPrintable(caption.color.name()));
    }
}

// The slots use QColor but no widgets, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestStatusAndLabel)
#include "tst_status_and_label.moc"
