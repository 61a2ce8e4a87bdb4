// SPDX-License-Identifier: GPL-3.0-or-later
// The Progress window read from the journal's day sums: the sums equal the
// answers after writes, after an earlier journal is upgraded and after a
// writer is killed; the window's texts fit at every range and size, in
// English plurals and German numbers.
#include "support/journal_rows.h"
#include "app/translations.h"
#include "kana/kana_sets.h"
#include "learn/progress_window.h"
#include "record/answer_journal.h"
#include "record/journal_store.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QLayout>
#include <QLineSeries>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <csignal>
#include <map>

using learn::JournalAnswer;
using learn::JournalStore;
using learn::ProgressRange;
using learn::ProgressWindow;

namespace {

// When this variable is set, main runs the writer child instead of the tests, and its value is the
// journal path.
const char *const ChildEnv = "TIRASOL_SUMMARY_CHILD";
// 24 × 60 × 60 × 1000. Day numbers times this give the at_ms of the made-up answers.
const qint64 DayMs = 86'400'000;

// The sums worked out from the answers themselves, as the tables hold them.
QStringList daysFromAnswers(const QString &path)
{
    // Answers are keyed by (set, day). The map keeps the keys sorted by set and then by day, the
    // same order that daysKept asks for, so the two lists compare line by line.
    std::map<std::pair<QString, qint64>, std::vector<int>> times;
    std::map<std::pair<QString, qint64>, int> right;
    for (const QString &row :
         journalRows(path, QStringLiteral("SELECT kana_set, day, answer_ms, is_right FROM answers"))) {
        // journalRows gives each row as its columns joined by spaces: set, day, answer_ms,
        // is_right.
        const QStringList f = row.split(QLatin1Char(' '));
        const std::pair key{f[0], f[1].toLongLong()};
        times[key].push_back(f[2].toInt());
        // Counts the answers with a nonzero is_right. Every key seen gets an entry, even when the
        // count is zero.
        right[key] += f[3].toInt() != 0 ? 1 : 0;
    }
    QStringList out;
    // Each key has at least one time, so the median is taken over a list that is never empty.
    for (const auto &[key, values] : times)
        out << QStringLiteral("%1 %2 %3 %4 %5")
                   .arg(key.first)
                   .arg(key.second)
                   .arg(values.size())
                   .arg(right[key])
                   .arg(*learn::median(values));
    return out;
}

// The day sums as the journal keeps them, in the days table.
QStringList daysKept(const QString &path)
{
    return journalRows(path, QStringLiteral("SELECT kana_set, day, answers, right_answers, median_ms FROM days"
                                            " ORDER BY kana_set, day"));
}

// Per set, day and tile: the number of answers and the number with a nonzero is_right. SUM of the
// comparison counts the trues.
QStringList tileDaysFromAnswers(const QString &path)
{
    return journalRows(path, QStringLiteral("SELECT kana_set, day, tile, COUNT(*), SUM(is_right <> 0) FROM answers"
                                            " GROUP BY kana_set, day, tile ORDER BY kana_set, day, tile"));
}

QStringList tileDaysKept(const QString &path)
{
    // SELECT * is compared against the grouping above, so tile_days must hold exactly those five
    // columns in that order.
    return journalRows(path, QStringLiteral("SELECT * FROM tile_days ORDER BY kana_set, day, tile"));
}

// Answers made up from i alone: days, sets, tiles and times all vary, and
// days get odd and even counts.
JournalAnswer madeUp(int i)
{
    // Every third answer is hiragana. Day is 20000 plus (7i mod 11); 7 and 11 share no factor, so
    // eleven days all get answers. With 300 answers, three days get 28 and eight get 27, so the
    // medians cover both odd and even counts. Example: i = 4 gives day 20006, katakana, tile 21,
    // wrong, 2752 ms.
    const bool hira = i % 3 == 0;
    const qint64 day = 20000 + (i * 7) % 11;
    // at_ms adds i to the day's start, so each answer has its own moment within its day.
    return {day * DayMs + i, day, hira, 1 + (i * 5) % 40, QStringLiteral("ka"), i % 4 != 0, 300 + (i * 613) % 5000};
}

// The child: writes answers until killed.
int writeUntilKilled()
{
    // It returns only on failure: 1 when the store does not open, 2 when an append fails.
    // Otherwise the loop runs until the kill.
    JournalStore store(qEnvironmentVariable(ChildEnv));
    if (!store.open())
        return 1;
    for (int i = 0;; ++i) {
        if (!store.append(madeUp(i), 0))
            return 2;
    }
}

// The first layout of the journal, as an earlier Tirasol left it.
void writeEarlierJournal(const QString &path, int answers)
{
    {
        // A raw connection builds the layout at user_version 1, with no days, tile_days or
        // open_state tables, so the next JournalStore open must upgrade the file.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("earlier"));
        db.setDatabaseName(path);
        db.open();
        QSqlQuery query(db);
        for (const char *sql :
             {"PRAGMA journal_mode=WAL",
              "CREATE TABLE games(id INTEGER PRIMARY KEY, started_ms INTEGER NOT NULL, ended_ms INTEGER,"
              " kana_set TEXT NOT NULL, selection TEXT NOT NULL)",
              "CREATE TABLE answers(id INTEGER PRIMARY KEY, at_ms INTEGER NOT NULL, day INTEGER NOT NULL,"
              " game_id INTEGER REFERENCES games(id), kana_set TEXT NOT NULL, tile INTEGER NOT NULL, chosen TEXT NOT "
              "NULL, is_right INTEGER NOT NULL, answer_ms INTEGER NOT NULL)",
              "CREATE INDEX answers_by_day ON answers(kana_set, day, answer_ms)", "PRAGMA application_id=1416196705",
              "PRAGMA user_version=1"})
            QVERIFY2(query.exec(QString::fromLatin1(sql)), qPrintable(query.lastError().text()));
        // One transaction, so the 500 inserts do not each wait for the disk.
        db.transaction();
        // game_id is left out, so these rows have none.
        query.prepare(QStringLiteral("INSERT INTO answers(at_ms, day, kana_set, tile, chosen, is_right, answer_ms)"
                                     " VALUES(?, ?, ?, ?, ?, ?, ?)"));
        for (int i = 0; i < answers; ++i) {
            const JournalAnswer a = madeUp(i);
            for (const QVariant &value :
                 {QVariant(a.atMs), QVariant(a.day), QVariant(a.hira ? QStringLiteral("hira") : QStringLiteral("kata")),
                  QVariant(a.tile), QVariant(a.chosen), QVariant(a.right ? 1 : 0), QVariant(a.answerMs)})
                query.addBindValue(value);
            QVERIFY(query.exec());
        }
        QVERIFY(db.commit());
    }
    // The connection is removed only after the inner scope has destroyed db and query. Qt requires
    // that no QSqlDatabase or QSqlQuery object still use a connection when it is removed.
    QSqlDatabase::removeDatabase(QStringLiteral("earlier"));
}

// Many answers in one transaction, as the journal's triggers sum them; one
// by one through the journal each would wait for the disk.
bool appendAll(const QString &path, const std::vector<JournalAnswer> &answers, qint64 game)
{
    {
        // The store is opened and closed first so that the file has the current layout and
        // triggers before the raw connection writes.
        JournalStore store(path);
        if (!store.open())
            return false;
    }
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
        db.setDatabaseName(path);
        // Once ok is false, the && skips each later exec and the commit.
        ok = db.open() && db.transaction();
        QSqlQuery query(db);
        query.prepare(
            QStringLiteral("INSERT INTO answers(at_ms, day, game_id, kana_set, tile, chosen, is_right, answer_ms)"
                           " VALUES(?, ?, ?, ?, ?, ?, ?, ?)"));
        for (const JournalAnswer &a : answers) {
            for (const QVariant &value :
                 {QVariant(a.atMs), QVariant(a.day),
                  game > 0 ? QVariant(game) : QVariant(QMetaType(QMetaType::LongLong)),
                  QVariant(a.hira ? QStringLiteral("hira") : QStringLiteral("kata")), QVariant(a.tile),
                  QVariant(a.chosen), QVariant(a.right ? 1 : 0), QVariant(a.answerMs)})
                query.addBindValue(value);
            ok = ok && query.exec();
        }
        ok = ok && db.commit();
    }
    // Removed after the scope ends, for the same reason as in writeEarlierJournal.
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
    return ok;
}

// Splits only at '\n' and does not model wrapping. Each line must fit the content width, and the
// lines stacked at the font height must fit the content height.
bool textFits(const QLabel *label)
{
    const QFontMetrics metrics(label->font());
    const QRect room = label->contentsRect();
    const QStringList lines = label->text().split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (metrics.horizontalAdvance(line) > room.width())
            return false;
    }
    // For example, 3 lines at 16 px need at least 48 px.
    return qsizetype(metrics.height()) * lines.size() <= room.height();
}

// Gathers every visible text item in the scenes of all chart views. These include the axis labels,
// which the caller checks for elision.
QStringList axisTexts(const ProgressWindow &window)
{
    QStringList texts;
    for (const QChartView *view : window.findChildren<QChartView *>()) {
        for (const QGraphicsItem *item : view->scene()->items()) {
            if (const auto *text = dynamic_cast<const QGraphicsTextItem *>(item); text && text->isVisible())
                texts << text->toPlainText();
        }
    }
    return texts;
}

} // namespace

class TestProgressView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The sums equal a grouping of the answers once rows are written one by
    // one, once an earlier journal is upgraded, and once a writer is killed
    // at whatever point it had reached.
    void summariesEqualTheAnswers_data()
    {
        // Selects how the journal comes about before the common checks below.
        QTest::addColumn<QString>("how");
        QTest::newRow("written") << QStringLiteral("written");
        QTest::newRow("upgraded") << QStringLiteral("upgraded");
        QTest::newRow("killed") << QStringLiteral("killed");
    }
    void summariesEqualTheAnswers()
    {
        QFETCH(QString, how);
        QTemporaryDir folder;
        const QString path = folder.filePath(QString::fromLatin1(learn::JournalFileName));
        int before = 0;
        if (how == QLatin1String("written")) {
            JournalStore store(path);
            QVERIFY(store.open());
            for (int i = 0; i < 300; ++i)
                QVERIFY(store.append(madeUp(i), 0));
        } else if (how == QLatin1String("upgraded")) {
            // The upgraded file gets 500 rows, and 10 more are added below, so 510 are expected.
            writeEarlierJournal(path, 500);
            before = 500;
        } else {
            // The child is this same executable with ChildEnv set, so main sends it to
            // writeUntilKilled.
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QString::fromLatin1(ChildEnv), path);
            child.setProcessEnvironment(env);
            child.start(QCoreApplication::applicationFilePath(), {});
            QVERIFY(child.waitForStarted());
            // Waits up to 30 s for more than 200 rows, so the kill lands while the child is
            // writing.
            QTRY_VERIFY_WITH_TIMEOUT(journalRows(path, QStringLiteral("SELECT COUNT(*) > 200 FROM answers")) ==
                                         QStringList{QStringLiteral("1")},
                                     30000);
            ::kill(pid_t(child.processId()), SIGKILL);
            QVERIFY(child.waitForFinished());
            QCOMPARE(child.exitStatus(), QProcess::CrashExit);
            // Killed, it left itself counted among those open.
            QCOMPARE(journalRows(path, QStringLiteral("SELECT connections FROM open_state")), QStringList{"1"});
        }
        {
            // This open must cope with each of the three files. Ten further answers then go
            // through the current layout.
            JournalStore store(path);
            QVERIFY2(store.open(), qPrintable(store.problem()));
            QCOMPARE(store.setAside(), QString());
            for (int i = 1000; i < 1010; ++i)
                QVERIFY(store.append(madeUp(i), 0));
        }
        // After any of the three, the file carries the current JournalVersion.
        QCOMPARE(journalRows(path, QStringLiteral("PRAGMA user_version")),
                 QStringList{QString::number(learn::JournalVersion)});
        // With the store closed, no connection is counted, even after the kill left one behind.
        QCOMPARE(journalRows(path, QStringLiteral("SELECT connections FROM open_state")), QStringList{"0"});
        // Only the upgraded case has a known row count: 500 + 10.
        if (before > 0)
            QCOMPARE(journalRows(path, QStringLiteral("SELECT COUNT(*) FROM answers")),
                     QStringList{QString::number(510)});
        QCOMPARE(daysKept(path), daysFromAnswers(path));
        QCOMPARE(tileDaysKept(path), tileDaysFromAnswers(path));
    }

    // Every label's text fits its rectangle and no axis label is cut short,
    // at each range, over a journal of days, of weeks and of months, at the
    // window's size and at the smallest its layout allows.
    void textsFitAtEveryRange_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("range");
        QTest::addColumn<int>("points");
        // Three journal lengths, each read over 7 and over 30 days.
        for (const auto &[days, name] : {std::pair{12, "12 days"}, {200, "200 days"}, {1200, "1200 days"}}) {
            QTest::addRow("%s, 7 days", name) << days << int(ProgressRange::Week) << 7;
            QTest::addRow("%s, 30 days", name) << days << int(ProgressRange::Month) << 30;
        }
        // By day, then by week ending today, then by calendar month.
        QTest::addRow("12 days, all time") << 12 << int(ProgressRange::AllTime) << 12;
        // 200 days is 28.6 weeks, so 29 points.
        QTest::addRow("200 days, all time") << 200 << int(ProgressRange::AllTime) << 29;
        // The number of calendar months in 1200 days depends on today's date, so -1 asks for a
        // count from 39 to 41 instead of an exact one.
        QTest::addRow("1200 days, all time") << 1200 << int(ProgressRange::AllTime) << -1;
    }
    void textsFitAtEveryRange()
    {
        QFETCH(int, days);
        QFETCH(int, range);
        QFETCH(int, points);
        QTemporaryDir folder;
        const QString path = folder.filePath(QString::fromLatin1(learn::JournalFileName));
        // Today's number in local days. The answers below count back from it.
        const qint64 today = learn::localDay(QDateTime::currentMSecsSinceEpoch());
        qint64 game = 0;
        {
            JournalStore store(path);
            QVERIFY(store.open());
            // A game begun yesterday; appendAll ties every answer to it.
            game = store.beginGame((today - 1) * DayMs, false, QStringLiteral("random"));
        }
        // Answers on every third day, all of the last game, full of look-alikes.
        std::vector<JournalAnswer> answers;
        // For 12 days, d is 11, 8, 5 and 2, which gives four days with answers. Each of those days
        // gets 8 answers from 10:00 local time, with times from 900 to 3350 ms, right unless i is
        // a multiple of 3.
        for (int d = days - 1; d >= 0; d -= 3) {
            const qint64 day = today - d;
            const qint64 at = QDateTime(learn::dayDate(day), QTime(10, 0)).toMSecsSinceEpoch();
            for (int i = 0; i < 8; ++i)
                answers.push_back(
                    {at + i, day, false, 1 + (d + i) % 45, QStringLiteral("tsu"), i % 3 != 0, 900 + 350 * i});
        }
        QVERIFY(appendAll(path, answers, game));
        // One entry per katakana index from 0 to KataCount, with 9 and 2 in every slot.
        std::vector<qint16> right(std::size_t(kana::KataCount + 1), 9), wrong(std::size_t(kana::KataCount + 1), 2);
        learn::AnswerJournal journal(path);
        ProgressWindow window(&journal, ChartCounters{{}, {}, right, wrong}, [] { return false; });
        QSignalSpy shown(&window, &ProgressWindow::shown);
        window.show();
        window.setRange(ProgressRange(range));
        // The data arrives after show and setRange, so the test polls until it holds the requested
        // range.
        QTRY_VERIFY(shown.count() > 0 && window.data() && window.data()->range == ProgressRange(range));
        if (points > 0)
            QCOMPARE(int(window.data()->days.size()), points);
        else
            QVERIFY2(window.data()->days.size() >= 39 && window.data()->days.size() <= 41,
                     qPrintable(QString::number(window.data()->days.size())));
        QVERIFY(!window.confusionTexts().isEmpty());
        // The texts are checked both at the current size and at the smallest size the layout
        // allows.
        for (const QSize size : {window.size(), window.minimumSizeHint()}) {
            window.resize(size);
            QCoreApplication::processEvents();
            // Events are processed on both sides of activate, so the geometry and the chart layout
            // settle before anything is measured.
            window.layout()->activate();
            QCoreApplication::processEvents();
            for (const QLabel *label : window.findChildren<QLabel *>()) {
                if (label->isVisible() && !label->text().isEmpty())
                    QVERIFY2(textFits(label), qPrintable(QStringLiteral("\"%1\" in %2x%3")
                                                             .arg(label->text())
                                                             .arg(label->contentsRect().width())
                                                             .arg(label->contentsRect().height())));
            }
            // Neither three dots nor the single ellipsis character U+2026 may appear.
            for (const QString &text : axisTexts(window))
                QVERIFY2(!text.contains(QLatin1String("...")) && !text.contains(QChar(0x2026)),
                         qPrintable(QStringLiteral("%1 at %2x%3").arg(text).arg(size.width()).arg(size.height())));
        }
    }

    // The green band is drawn from the journal's first day only, and the
    // plot says from when.
    void greenIsKnownFromTheJournalsFirstDay()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QString::fromLatin1(learn::JournalFileName));
        const qint64 today = learn::localDay(QDateTime::currentMSecsSinceEpoch());
        {
            JournalStore store(path);
            QVERIFY(store.open());
            // A single answer from two days ago is the journal's first day.
            QVERIFY(store.append({(today - 2) * DayMs + DayMs / 2, today - 2, false, 3, QStringLiteral("u"), true, 900},
                                 0));
        }
        std::vector<qint16> right(std::size_t(kana::KataCount + 1), 9), wrong(std::size_t(kana::KataCount + 1), 2);
        learn::AnswerJournal journal(path);
        ProgressWindow window(&journal, ChartCounters{{}, {}, right, wrong}, [] { return false; });
        window.setRange(ProgressRange::Week);
        QTRY_VERIFY(window.data());
        // The week range has 7 answer points, but green has only 3: from today-2 through today.
        QCOMPARE(window.series(ProgressWindow::Answers)->count(), 7);
        QCOMPARE(window.series(ProgressWindow::Green)->count(), 3);
        // With these counters, the test expects the first green point at KataCount.
        QCOMPARE(window.series(ProgressWindow::Green)->at(0).y(), qreal(kana::KataCount));
        // The fourth chart view's title must name the journal's first day in the short date
        // format.
        const QString title = window.findChildren<QChartView *>().at(3)->chart()->title();
        QVERIFY2(title.contains(QLocale().toString(learn::dayDate(today - 2), QLocale::ShortFormat)),
                 qPrintable(title));
    }

    // An answer written with the window open changes its last point alone,
    // and the window then shows what a fresh reading of the journal shows.
    void anAnswerRefreshesTheLastPoint_data()
    {
        QTest::addColumn<int>("range");
        QTest::newRow("7 days") << int(ProgressRange::Week);
        QTest::newRow("all time, by week") << int(ProgressRange::AllTime);
    }
    void anAnswerRefreshesTheLastPoint()
    {
        QFETCH(int, range);
        QTemporaryDir folder;
        const QString path = folder.filePath(QString::fromLatin1(learn::JournalFileName));
        // now is read once. Answers fall on every other day over 150 days, 75 in all.
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        std::vector<JournalAnswer> answers;
        for (int d = 0; d < 150; d += 2)
            answers.push_back({now - d * DayMs, learn::localDay(now - d * DayMs), false, 1 + d % 40,
                               QStringLiteral("ka"), d % 3 != 0, 1000 + 10 * d});
        QVERIFY(appendAll(path, answers, 0));
        std::vector<qint16> right(std::size_t(kana::KataCount + 1), 9), wrong(std::size_t(kana::KataCount + 1), 2);
        learn::AnswerJournal journal(path);
        // The journal clock is fixed at now, so the new answer falls on the day of the last point.
        journal.setClock([now] { return now; });
        ProgressWindow window(&journal, ChartCounters{{}, {}, right, wrong}, [] { return false; });
        QSignalSpy shown(&window, &ProgressWindow::shown);
        window.setRange(ProgressRange(range));
        QTRY_VERIFY(shown.count() == 1);
        const std::vector<learn::DayPoint> before = window.data()->days;
        // A choice is shown for tile 7 and then answered wrongly.
        journal.choicesShown(false, 7);
        journal.answered(false, 7, QStringLiteral("ki"), false);
        // The counters are set as that one wrong answer leaves them: right stays at 9, and wrong
        // goes from 2 to 3.
        right[7] = 9;
        wrong[7] = 3;
        // refreshLatest must see the answer in the file, so the writes are awaited first.
        journal.waitForWrites();
        window.refreshLatest();
        QTRY_VERIFY(shown.count() == 2);
        const learn::ProgressData latest = *window.data();
        // Only the last point changes, and by exactly one answer. Every earlier point keeps its
        // count.
        QCOMPARE(latest.days.size(), before.size());
        QCOMPARE(latest.days.back().answers, before.back().answers + 1);
        for (std::size_t i = 0; i + 1 < before.size(); ++i)
            QCOMPARE(latest.days[i].answers, before[i].answers);
        const QStringList looksAfterAnswer = window.confusionTexts();
        // A full reading must match the partial update point by point, and the confusion texts
        // must stay the same.
        window.refresh();
        QTRY_VERIFY(shown.count() == 3);
        const learn::ProgressData fresh = *window.data();
        QCOMPARE(fresh.days.size(), latest.days.size());
        for (std::size_t i = 0; i < fresh.days.size(); ++i) {
            QCOMPARE(latest.days[i].answers, fresh.days[i].answers);
            QCOMPARE(latest.days[i].right, fresh.days[i].right);
            QCOMPARE(latest.days[i].medianMs, fresh.days[i].medianMs);
            QCOMPARE(latest.days[i].green, fresh.days[i].green);
        }
        QCOMPARE(window.confusionTexts(), looksAfterAnswer);
    }

    // English says "1 tile" and "2 tiles" through its plural forms.
    void englishPlurals_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("tiles");
        QTest::addColumn<QString>("wrong");
        QTest::addColumn<QString>("times");
        // For n = 1 the plural form gives "once" in place of "1 times".
        QTest::newRow("1") << 1 << "1 tile,"
                           << "1 wrong answer."
                           << " once";
        QTest::newRow("2") << 2 << "2 tiles,"
                           << "2 wrong answers."
                           << " 2 times";
    }
    void englishPlurals()
    {
        QFETCH(int, n);
        QFETCH(QString, tiles);
        QFETCH(QString, wrong);
        QFETCH(QString, times);
        // Translations are installed for British English before the texts are built.
        installTranslations(*qApp, QLocale(QLocale::English, QLocale::UnitedKingdom));
        learn::LastGame game;
        game.tiles = n;
        game.wrong = n;
        const QString text = ProgressWindow::lastGameSummary(game);
        QVERIFY2(text.contains(tiles) && text.contains(wrong), qPrintable(text));
        // n is the third value passed to confusionText; the ending " once" or " 2 times" comes
        // from it.
        const QString confused = ProgressWindow::confusionText({6, 7, n, 0}, false);
        QVERIFY2(confused.endsWith(times), qPrintable(confused));
    }

    // German numbers have a decimal comma, in the texts and on the axes.
    void germanNumbers()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        learn::LastGame game;
        // 3200 ms is expected to read as "3,2 s" under the German default.
        game.medianMs = 3200;
        const QString text = ProgressWindow::lastGameSummary(game);
        QVERIFY2(text.contains(QStringLiteral("3,2 s")), qPrintable(text));

        QTemporaryDir folder;
        const QString path = folder.filePath(QString::fromLatin1(learn::JournalFileName));
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        {
            JournalStore store(path);
            QVERIFY(store.open());
            // One answer today, taking 2500 ms.
            QVERIFY(store.append({now, learn::localDay(now), false, 3, QStringLiteral("u"), true, 2500}, 0));
        }
        // Every counter is zero here.
        std::vector<qint16> counts(std::size_t(kana::KataCount + 1));
        learn::AnswerJournal journal(path);
        ProgressWindow window(&journal, ChartCounters{{}, {}, counts, counts}, [] { return false; });
        window.show();
        window.refresh();
        QTRY_VERIFY(window.data());
        QCoreApplication::processEvents();
        const QStringList axes = axisTexts(window);
        // The default goes back to C before the check, so a failure does not leave German for
        // other tests.
        QLocale::setDefault(QLocale::c());
        QVERIFY2(axes.contains(QStringLiteral("2,0")), qPrintable(axes.join(QLatin1Char('|'))));
    }
};

// A main of its own, so the test binary can also serve as the writer child.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(ChildEnv)) {
        // The child shows no widgets, so a QCoreApplication is enough, and no tests run in it.
        QCoreApplication app(argc, argv);
        return writeUntilKilled();
    }
    // The windows under test need a QApplication.
    QApplication app(argc, argv);
    TestProgressView test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_progress_view.moc"
