// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/answer_judge.h"

#include <QTest>

class TestAnswerJudge : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row pairs a chosen text with a tile's reading and gives two verdicts: one for a typed
    // answer and one for a tile picked from the list.
    void judge_data();
    void judge();
};

void TestAnswerJudge::judge_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("reading");
    // Right when typed (any spelling of the sound), and right when picked from
    // a list (the tile's own text only).
    QTest::addColumn<bool>("right");
    QTest::addColumn<bool>("rightChoice");

    QTest::newRow("the reading itself") << QStringLiteral("ka") << QStringLiteral("ka") << true << true;
    // These homophone rows are right when typed but wrong when picked. The chosen text sounds like
    // the reading but is not the tile's own text.
    QTest::newRow("ぢ for じ") << QStringLiteral("di") << QStringLiteral("zi") << true << false;
    QTest::newRow("ヂ for ジ") << QStringLiteral("ji") << QStringLiteral("zi") << true << false;
    QTest::newRow("じ for ヂ") << QStringLiteral("zi") << QStringLiteral("ji") << true << false;
    QTest::newRow("を for お") << QStringLiteral("wo") << QStringLiteral("o") << true << false;
    QTest::newRow("お for を") << QStringLiteral("o") << QStringLiteral("wo") << true << false;
    QTest::newRow("ヅ for ズ") << QStringLiteral("dzu") << QStringLiteral("zu") << true << false;
    QTest::newRow("the other チュ") << QStringLiteral("tyu") << QStringLiteral("chu") << true << false;
    QTest::newRow("another reading") << QStringLiteral("ki") << QStringLiteral("ka") << false << false;
    // Both "zu" and "zi" have sound-alike partners elsewhere in the table, but they belong to
    // different groups, so neither judge accepts one for the other.
    QTest::newRow("readings of two homophone groups") << QStringLiteral("zu") << QStringLiteral("zi") << false << false;
    // A shared prefix is not enough: "kya" starts with "k" like "ka" but differs as a whole.
    QTest::newRow("a reading that only begins alike")
        << QStringLiteral("kya") << QStringLiteral("ka") << false << false;
    // Both judges compare case-sensitively.
    QTest::newRow("case counts") << QStringLiteral("Ka") << QStringLiteral("ka") << false << false;
    // An empty choice is never right, even against a one-letter reading.
    QTest::newRow("nothing chosen") << QStringLiteral("") << QStringLiteral("a") << false << false;
}

void TestAnswerJudge::judge()
{
    QFETCH(QString, chosen);
    QFETCH(QString, reading);
    QFETCH(bool, right);
    QFETCH(bool, rightChoice);
    // Both judges get the same arguments on every row, so each row checks typing and picking
    // together.
    QCOMPARE(drill::isRightReading(chosen, reading), right);
    QCOMPARE(drill::isRightChoice(chosen, reading), rightChoice);
}

QTEST_APPLESS_MAIN(TestAnswerJudge)
#include "tst_answer_judge.moc"
