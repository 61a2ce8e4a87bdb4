// SPDX-License-Identifier: GPL-3.0-or-later
// Rules of the answer journal that only show over a game or far from UTC:
// the learner's own calendar day, a game ended only by its last right answer,
// and the speed of a kana taken from its latest answers.
#include "kana/kana_sets.h"
#include "record/answer_journal.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <ctime>

namespace {

qint64 utcMs(int y, int m, int d, int h, int min)
{
    return QDateTime(QDate(y, m, d), QTime(h, min), QTimeZone::utc()).toMSecsSinceEpoch();
}

// The journal of a test, with a clock the test moves.
struct Journal
{
    QTemporaryDir folder;
    qint64 now = utcMs(2026, 3, 10, 12, 0);
    std::unique_ptr<learn::AnswerJournal> journal;

    Journal()
        : journal(std::make_unique<learn::AnswerJournal>(folder.filePath(QStringLiteral("journal.sqlite"))))
    {
        journal->setClock([this] { return now; });
        journal->start();
    }

    // Shows a tile's readings, lets ms pass and answers it.
    void answer(bool hira, int tile, bool right, int ms = 1500)
    {
        journal->choicesShown(hira, tile);
        now += ms;
        journal->answered(hira, tile, right ? QStringLiteral("right") : QStringLiteral("wrong"), right);
        now += 100;
    }

    QVariant value(const QString &sql)
    {
        journal->waitForWrites();
        const QString name = QStringLiteral("reader");
        QVariant result;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(folder.filePath(QStringLiteral("journal.sqlite")));
            if (db.open()) {
                QSqlQuery query(db);
                if (query.exec(sql) && query.next())
                    result = query.value(0);
            }
        }
        QSqlDatabase::removeDatabase(name);
        return result;
    }
};

} // namespace

class TestJournalRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Far from UTC, so that a day counted in UTC would be another day.
        qputenv("TZ", "Asia/Tokyo");
        ::tzset();
        QVERIFY(QTimeZone::systemTimeZone().offsetFromUtc(QDateTime::currentDateTimeUtc()) == 9 * 3600);
    }

    void answersAreDatedByTheLocalDay_data();
    void answersAreDatedByTheLocalDay();
    void onlyTheLastRightAnswerEndsAGame_data();
    void onlyTheLastRightAnswerEndsAGame();
    void speedIsTakenFromTheLatestAnswers();
};

// Just after midnight in Tokyo is still the day before in UTC.
void TestJournalRules::answersAreDatedByTheLocalDay_data()
{
    QTest::addColumn<qint64>("at");
    QTest::addColumn<QDate>("day");
    QTest::newRow("after local midnight") << utcMs(2026, 3, 10, 15, 30) << QDate(2026, 3, 11);
    QTest::newRow("before local midnight") << utcMs(2026, 3, 10, 14, 30) << QDate(2026, 3, 10);
}

void TestJournalRules::answersAreDatedByTheLocalDay()
{
    QFETCH(qint64, at);
    QFETCH(QDate, day);
    Journal j;
    j.now = at;
    j.journal->gameStarted(true, QStringLiteral("random"));
    j.answer(true, 1, true, 0);
    QCOMPARE(j.value(QStringLiteral("SELECT day FROM answers")).toLongLong(), learn::dayNumber(day));
}

// A game ends when its last tile is answered right: a wrong answer, even to
// the last tile left, does not end it, nor does a tile answered right twice.
void TestJournalRules::onlyTheLastRightAnswerEndsAGame_data()
{
    QTest::addColumn<bool>("lastRight");
    QTest::addColumn<bool>("ended");
    QTest::newRow("last tile right") << true << true;
    QTest::newRow("last tile wrong") << false << false;
}

void TestJournalRules::onlyTheLastRightAnswerEndsAGame()
{
    QFETCH(bool, lastRight);
    QFETCH(bool, ended);
    Journal j;
    j.journal->gameStarted(false, QStringLiteral("random"));
    for (int tile = 1; tile < kana::KataCount; ++tile) {
        j.answer(false, tile, false);
        j.answer(false, tile, true);
    }
    j.answer(false, 1, true);
    j.answer(false, kana::KataCount, lastRight);
    QCOMPARE(!j.value(QStringLiteral("SELECT ended_ms FROM games")).isNull(), ended);
}

// Ten slow answers long ago, then ten quick ones: the kana is read quickly now.
void TestJournalRules::speedIsTakenFromTheLatestAnswers()
{
    Journal j;
    j.journal->gameStarted(true, QStringLiteral("random"));
    for (int k = 0; k < learn::SpeedWindow; ++k)
        j.answer(true, 5, true, 6000);
    for (int k = 0; k < learn::SpeedWindow; ++k)
        j.answer(true, 5, true, 1000);
    j.journal->waitForWrites();
    QSignalSpy speeds(j.journal.get(), &learn::AnswerJournal::speedsReady);
    j.journal->requestSpeeds(true);
    QVERIFY(speeds.wait(5000));
    const auto medians = speeds.first().at(1).value<std::vector<std::optional<int>>>();
    QCOMPARE(medians.size(), std::size_t(kana::HiraCount + 1));
    QCOMPARE(medians.at(5).value_or(-1), 1000);
}

QTEST_GUILESS_MAIN(TestJournalRules)
#include "tst_journal_rules.moc"
