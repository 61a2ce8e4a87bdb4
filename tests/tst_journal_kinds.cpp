// SPDX-License-Identifier: GPL-3.0-or-later
// The journal keeps the kind of each answer: a journal of the layout before
// is upgraded in place, whole or not at all even when killed meanwhile, and
// each kind's sums can be read apart or all together.
#include "support/journal_rows.h"
#include "kana/kana_sets.h"
#include "record/journal_store.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

using learn::AnswerKind;
using learn::JournalAnswer;
using learn::JournalStore;

namespace {

const char *const ChildEnv = "TIRASOL_UPGRADE_CHILD";
const qint64 DayMs = 86'400'000;

// A journal the layout-2 program wrote: three games of twelve answers.
QString layout2Copy(const QTemporaryDir &folder)
{
    const QString path = folder.filePath(QString::fromLatin1(learn::JournalFileName));
    QFile::copy(QFINDTESTDATA("data/journal-layout2.sqlite"), path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

// Each kind's sums as the answers give them, and as the journal keeps them.
QStringList kindDaysFromAnswers(const QString &path)
{
    return journalRows(path, QStringLiteral("SELECT kana_set, kind, day, COUNT(*), SUM(is_right <> 0) FROM answers"
                                            " GROUP BY kana_set, kind, day ORDER BY kana_set, kind, day"));
}
QStringList kindDaysKept(const QString &path)
{
    return journalRows(path, QStringLiteral("SELECT kana_set, kind, day, answers, right_answers FROM kind_days"
                                            " ORDER BY kana_set, kind, day"));
}
QStringList kindTileDaysFromAnswers(const QString &path)
{
    return journalRows(path,
                       QStringLiteral("SELECT kana_set, kind, day, tile, COUNT(*), SUM(is_right <> 0) FROM answers"
                                      " GROUP BY kana_set, kind, day, tile ORDER BY kana_set, kind, day, tile"));
}
QStringList kindTileDaysKept(const QString &path)
{
    return journalRows(path, QStringLiteral("SELECT * FROM kind_tile_days ORDER BY kana_set, kind, day, tile"));
}

// The child: opens, and so upgrades, the journal it is given, after saying so.
int openWhenTold()
{
    std::fputs("opening\n", stdout);
    std::fflush(stdout);
    JournalStore store(qEnvironmentVariable(ChildEnv));
    return store.open() ? 0 : 1;
}

} // namespace

class TestJournalKinds : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A layout-2 journal gains the kind column, every earlier answer chosen,
    // and sums by kind equal to its day sums; nothing it held changes.
    void upgradesALayout2Journal()
    {
        QTemporaryDir folder;
        const QString path = layout2Copy(folder);
        QCOMPARE(journalRows(path, QStringLiteral("PRAGMA user_version")), QStringList{"2"});
        const QString answersSql = QStringLiteral("SELECT id, at_ms, day, game_id, kana_set, tile, chosen, is_right,"
                                                  " answer_ms FROM answers ORDER BY id");
        const QStringList answers = journalRows(path, answersSql);
        const QStringList days = journalRows(path, QStringLiteral("SELECT * FROM days ORDER BY kana_set, day"));
        const QStringList games = journalRows(path, QStringLiteral("SELECT * FROM games ORDER BY id"));
        QCOMPARE(answers.size(), 36);
        {
            JournalStore store(path);
            QVERIFY2(store.open(), qPrintable(store.problem()));
            QVERIFY(
                store.append({20403 * DayMs, 20403, true, 5, QStringLiteral("si"), false, 700, AnswerKind::Typed}, 1));
        }
        QCOMPARE(journalRows(path, QStringLiteral("PRAGMA user_version")), QStringList{"3"});
        QCOMPARE(journalRows(path, answersSql).mid(0, 36), answers);
        QCOMPARE(journalRows(path, QStringLiteral("SELECT * FROM days WHERE day < 20403 ORDER BY kana_set, day")),
                 days);
        QCOMPARE(journalRows(path, QStringLiteral("SELECT * FROM games ORDER BY id")), games);
        QCOMPARE(journalRows(path, QStringLiteral("SELECT kind, COUNT(*) FROM answers GROUP BY kind")),
                 (QStringList{"0 36", "1 1"}));
        QCOMPARE(journalRows(path, QStringLiteral("SELECT chosen FROM answers WHERE kind = 1")), QStringList{"si"});
        QCOMPARE(kindDaysKept(path), kindDaysFromAnswers(path));
        QCOMPARE(kindTileDaysKept(path), kindTileDaysFromAnswers(path));
        // The medians of the earlier days, kept for all answers, are those of
        // the chosen ones alone.
        QCOMPARE(journalRows(path, QStringLiteral("SELECT kana_set, day, median_ms FROM kind_days WHERE kind = 0"
                                                  " ORDER BY kana_set, day")),
                 journalRows(path, QStringLiteral("SELECT kana_set, day, median_ms FROM days WHERE day < 20403"
                                                  " ORDER BY kana_set, day")));
    }

    // Killed in the middle of the upgrade, the journal is the layout-2 one it
    // was; the next opening upgrades it with every sum right.
    void aKillDuringTheUpgradeLosesNothing()
    {
        QTemporaryDir folder;
        const QString path = layout2Copy(folder);
        // Enough answers, summed by the layout-2 triggers, that the upgrade
        // takes a while.
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery query(db);
            // As the program leaves it, so that the child's first write is the upgrade.
            QVERIFY(query.exec(QStringLiteral("PRAGMA journal_mode=WAL")));
            QVERIFY(db.transaction());
            QVERIFY(query.exec(QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 19999)"
                " INSERT INTO answers(at_ms, day, game_id, kana_set, tile, chosen, is_right, answer_ms)"
                " SELECT (20000 + i % 300) * 86400000 + i, 20000 + i % 300, NULL, CASE WHEN i % 3 THEN 'kata'"
                " ELSE 'hira' END, 1 + i % 40, 'ka', i % 4 <> 0, 300 + (i * 613) % 5000 FROM n")));
            QVERIFY(db.commit());
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fill"));
        const QStringList answers = journalRows(path, QStringLiteral("SELECT COUNT(*) FROM answers"));

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(ChildEnv), path);
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForStarted());
        QVERIFY(child.waitForReadyRead(30000));
        QCOMPARE(child.readLine(), QByteArray("opening\n"));
        // Killed while it holds the journal's write lock: inside the upgrade.
        bool upgrading = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("watch"));
            db.setDatabaseName(path);
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
            QVERIFY(db.open());
            QSqlQuery query(db);
            QDeadlineTimer deadline(30000);
            while (!upgrading && !deadline.hasExpired() && child.state() == QProcess::Running) {
                upgrading = !query.exec(QStringLiteral("BEGIN IMMEDIATE"));
                if (upgrading)
                    break;
                query.exec(QStringLiteral("ROLLBACK"));
                // Room for the child to take the lock it may be waiting for.
                child.waitForFinished(1);
            }
            if (upgrading)
                ::kill(pid_t(child.processId()), SIGKILL);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("watch"));
        QVERIFY2(upgrading, "the upgrade was never seen under way");
        QVERIFY(child.waitForFinished());
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        // Nothing of the upgrade was kept.
        QCOMPARE(journalRows(path, QStringLiteral("PRAGMA user_version")), QStringList{"2"});
        QVERIFY(journalRows(path, QStringLiteral("SELECT name FROM sqlite_master WHERE name LIKE 'kind%'")).isEmpty());
        QCOMPARE(
            journalRows(path, QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('answers') WHERE name = 'kind'")),
            QStringList{"0"});
        QCOMPARE(journalRows(path, QStringLiteral("SELECT COUNT(*) FROM answers")), answers);
        {
            JournalStore store(path);
            QVERIFY2(store.open(), qPrintable(store.problem()));
            QCOMPARE(store.setAside(), QString());
        }
        QCOMPARE(journalRows(path, QStringLiteral("PRAGMA user_version")), QStringList{"3"});
        QCOMPARE(journalRows(path, QStringLiteral("SELECT COUNT(*) FROM answers WHERE kind = 0")), answers);
        QCOMPARE(kindDaysKept(path), kindDaysFromAnswers(path));
        QCOMPARE(kindTileDaysKept(path), kindTileDaysFromAnswers(path));
    }

    // Progress of one kind counts only that kind's answers, its median from
    // its own times; all answers together are the sum, as before kinds.
    void progressByKind_data()
    {
        QTest::addColumn<int>("kind");       // -1: all answers
        QTest::addColumn<QString>("points"); // answers/right/median for the last three days
        QTest::addColumn<int>("lastGameTiles");
        QTest::newRow("all") << -1 << QStringLiteral("4/3/450 3/1/900 1/1/100") << 3;
        QTest::newRow("chosen") << int(AnswerKind::Chosen) << QStringLiteral("2/2/300 0/0/- 0/0/-") << 2;
        QTest::newRow("typed") << int(AnswerKind::Typed) << QStringLiteral("2/1/600 3/1/900 0/0/-") << 3;
        QTest::newRow("heard") << int(AnswerKind::Heard) << QStringLiteral("0/0/- 0/0/- 1/1/100") << 0;
    }
    void progressByKind()
    {
        QFETCH(int, kind);
        QFETCH(QString, points);
        QFETCH(int, lastGameTiles);
        QTemporaryDir folder;
        const QString path = folder.filePath(QString::fromLatin1(learn::JournalFileName));
        const qint64 today = 20500;
        JournalStore store(path);
        QVERIFY(store.open());
        const qint64 chosenGame = store.beginGame((today - 2) * DayMs, true, QStringLiteral("study"));
        const qint64 typedGame = store.beginGame((today - 1) * DayMs, true, QStringLiteral("study"));
        const struct
        {
            qint64 day;
            AnswerKind kind;
            bool right;
            int ms;
            qint64 game;
        } given[] = {
            {today - 2, AnswerKind::Chosen, true, 200, chosenGame},
            {today - 2, AnswerKind::Chosen, true, 400, chosenGame},
            {today - 2, AnswerKind::Typed, false, 500, 0},
            {today - 2, AnswerKind::Typed, true, 700, 0},
            {today - 1, AnswerKind::Typed, false, 900, typedGame},
            {today - 1, AnswerKind::Typed, false, 800, typedGame},
            {today - 1, AnswerKind::Typed, true, 1000, typedGame},
            {today, AnswerKind::Heard, true, 100, 0},
        };
        int tile = 0;
        for (const auto &a : given) {
            ++tile;
            QVERIFY(store.append({a.day * DayMs + tile, a.day, true, tile, QStringLiteral("ka"), a.right, a.ms, a.kind},
                                 a.game));
        }
        learn::ProgressRequest request;
        request.hira = true;
        request.today = today;
        request.right.resize(std::size_t(kana::HiraCount + 1));
        request.wrong.resize(std::size_t(kana::HiraCount + 1));
        if (kind >= 0)
            request.kind = AnswerKind(kind);
        const std::optional<learn::ProgressData> data = store.progress(request);
        QVERIFY2(data, qPrintable(store.problem()));
        QCOMPARE(data->kind, request.kind);
        QStringList shown;
        for (std::size_t i = data->days.size() - 3; i < data->days.size(); ++i) {
            const learn::DayPoint &day = data->days[i];
            shown << QStringLiteral("%1/%2/%3")
                         .arg(day.answers)
                         .arg(day.right)
                         .arg(day.medianMs ? QString::number(*day.medianMs) : QStringLiteral("-"));
        }
        QCOMPARE(shown.join(QLatin1Char(' ')), points);
        QCOMPARE(data->lastGame ? data->lastGame->tiles : 0, lastGameTiles);
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(ChildEnv))
        return openWhenTold();
    TestJournalKinds test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_journal_kinds.moc"
