// SPDX-License-Identifier: GPL-3.0-or-later
// Prints what the answer journal costs over a journal of a million answers
// (three years of daily play in both sets, made up here): the Progress
// window's queries for each range and its opening to the first drawn plots,
// the chart's speed view, and the writing of one more row, on the game's
// thread and on the journal's own. bench_journal FILE.png also saves a
// picture of the Progress window over that journal. First of all it times
// an answer's way to a committed row, with the game's thread idle and with it
// held busy after each answer as a shake or a tile's opening holds it.
#include "kana/kana_sets.h"
#include "record/answer_journal.h"
#include "record/journal_store.h"
#include "learn/progress_window.h"

#include <QApplication>
#include <QDir>
#include <QDateTime>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// bench_journal FILE.png COUNT makes a journal of COUNT answers instead.
int Answers = 1'000'000;
constexpr int Days = 3 * 365;
constexpr int Runs = 7;

double medianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <typename F> void report(const char *what, F &&run)
{
    std::vector<double> times;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf("  %-44s min %8.2f ms, median %8.2f ms, max %8.2f ms\n", what,
                *std::min_element(times.begin(), times.end()), medianOf(times),
                *std::max_element(times.begin(), times.end()));
}

// The nanoseconds a thread of this process named `name` has run on a CPU.
qint64 threadCpuNs(const QByteArray &name)
{
    for (const QString &task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != name)
            continue;
        QFile stat(QStringLiteral("/proc/self/task/%1/schedstat").arg(task));
        if (stat.open(QIODevice::ReadOnly))
            return stat.readAll().split(' ').value(0).toLongLong();
    }
    return -1;
}

// The rows go in through a connection of the bench's own, in one
// transaction: the journal's own writes take one each.
void generate(const QString &path, qint64 today)
{
    {
        learn::JournalStore store(path);
        store.open();
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("generate"));
    db.setDatabaseName(path);
    db.open();
    db.transaction();
    QSqlQuery game(db);
    game.prepare(
        QStringLiteral("INSERT INTO games(started_ms, ended_ms, kana_set, selection) VALUES(?, ?, ?, 'random')"));
    QSqlQuery answer(db);
    answer.prepare(
        QStringLiteral("INSERT INTO answers(at_ms, day, game_id, kana_set, tile, chosen, is_right, answer_ms)"
                       " VALUES(?, ?, ?, ?, ?, ?, ?, ?)"));
    QRandomGenerator random(42);
    const qint64 firstNoon = QDateTime(learn::dayDate(today - Days + 1), QTime(9, 0)).toMSecsSinceEpoch();
    const int perSet = (Answers + 2 * Days - 1) / (2 * Days);
    int written = 0;
    // Newest day first, so that a count that does not divide evenly leaves
    // the oldest day short, not today.
    for (int d = Days - 1; d >= 0 && written < Answers; --d) {
        for (const bool hira : {true, false}) {
            const int count = std::min(perSet, Answers - written);
            qint64 at = firstNoon + qint64(d) * 86'400'000 + (hira ? 0 : 3'600'000);
            game.bindValue(0, at);
            game.bindValue(1, at + count * 4000);
            game.bindValue(2, hira ? QStringLiteral("hira") : QStringLiteral("kata"));
            game.exec();
            const qint64 gameId = game.lastInsertId().toLongLong();
            const int tiles = hira ? kana::HiraCount : kana::KataCount;
            for (int i = 0; i < count; ++i, ++written) {
                const int tile = 1 + int(random.bounded(tiles));
                const bool right = random.bounded(100) < 75;
                const int other = 1 + int(random.bounded(tiles));
                at += 4000;
                answer.bindValue(0, at);
                answer.bindValue(1, learn::localDay(at));
                answer.bindValue(2, gameId);
                answer.bindValue(3, hira ? QStringLiteral("hira") : QStringLiteral("kata"));
                answer.bindValue(4, tile);
                answer.bindValue(5, QString::fromLatin1((hira ? kana::HiraTiles[right ? tile : other]
                                                              : kana::KataTiles[right ? tile : other])
                                                            .reading));
                answer.bindValue(6, right ? 1 : 0);
                answer.bindValue(7, 700 + int(random.bounded(5000)));
                answer.exec();
            }
        }
    }
    db.commit();
    db.close();
    db = {};
    QSqlDatabase::removeDatabase(QStringLiteral("generate"));
}

qint64 steadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// From answered() on the game's thread to the row seen by another connection,
// which polls the file as another program reading the journal would.
void answerToRow(const char *what, int count, int busyMs)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QString::fromLatin1(learn::JournalFileName));
    {
        learn::JournalStore store(path);
        store.open();
    }
    auto seenAt = std::make_unique<std::atomic<qint64>[]>(std::size_t(count));
    for (int i = 0; i < count; ++i)
        seenAt[std::size_t(i)] = -1;
    std::atomic<bool> stop{false};
    std::unique_ptr<QThread> poller(QThread::create([&] {
        const QString name = QStringLiteral("poller");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(path);
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=1000"));
            db.open();
            QSqlQuery query(db);
            int seen = 0;
            while (!stop && seen < count) {
                if (query.exec(QStringLiteral("SELECT COUNT(*) FROM answers")) && query.next()) {
                    const int rows = std::min(count, query.value(0).toInt());
                    const qint64 now = steadyNs();
                    for (; seen < rows; ++seen)
                        seenAt[std::size_t(seen)] = now;
                }
                query.finish();
                QThread::usleep(100);
            }
        }
        QSqlDatabase::removeDatabase(name);
    }));
    poller->start();

    learn::AnswerJournal journal(path);
    journal.start();
    journal.waitForWrites();
    std::vector<double> times;
    for (int i = 0; i < count; ++i) {
        journal.choicesShown(false, 3);
        const qint64 start = steadyNs();
        journal.answered(false, 3, QStringLiteral("u"), true);
        if (busyMs > 0) {
            // What a blocking animation does: no event is handled meanwhile.
            while (steadyNs() - start < qint64(busyMs) * 1'000'000) {
            }
        }
        while (seenAt[std::size_t(i)] < 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        times.push_back((seenAt[std::size_t(i)] - start) / 1e6);
    }
    stop = true;
    poller->wait();
    std::sort(times.begin(), times.end());
    std::printf("  %-44s min %7.2f ms, median %7.2f ms, max %7.2f ms (%d answers)\n", what, times.front(),
                times[times.size() / 2], times.back(), count);
}

} // namespace

int main(int argc, char *argv[])
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication app(argc, argv);
    if (argc > 2)
        Answers = std::max(1000, QByteArray(argv[2]).toInt());
    std::printf("answer to committed row:\n");
    answerToRow("game's thread idle", 300, 0);
    answerToRow("game's thread busy 200 ms after each answer", 200, 200);

    QTemporaryDir folder;
    // BENCH_JOURNAL_COPY names a file that keeps a copy of the made journal,
    // taken instead of making it anew when it is there: a profiler then sees
    // the readings, not the making.
    const QString copy = qEnvironmentVariable("BENCH_JOURNAL_COPY");
    const QString path = folder.filePath(QString::fromLatin1(learn::JournalFileName));
    const qint64 today = learn::localDay(QDateTime::currentMSecsSinceEpoch());

    QElapsedTimer timer;
    timer.start();
    if (copy.isEmpty() || !QFile::copy(copy, path)) {
        generate(path, today);
        if (!copy.isEmpty())
            QFile::copy(path, copy);
    }
    std::printf("answer journal: %d answers over %d days, made in %.1f s, %.1f MB\n", Answers, Days,
                timer.nsecsElapsed() / 1e9, QFileInfo(path).size() / 1e6);

    std::array<qint16, kana::KataCount + 1> right{}, wrong{};
    for (int i = 1; i <= kana::KataCount; ++i) {
        right[i] = qint16(5000 + i);
        wrong[i] = qint16(1500 + i);
    }
    learn::JournalStore store(path);
    store.open();
    for (const auto &[range, name] : {std::pair{learn::ProgressRange::Week, "7 days"},
                                      {learn::ProgressRange::Month, "30 days"},
                                      {learn::ProgressRange::AllTime, "all time"}}) {
        learn::ProgressRequest request;
        request.range = range;
        request.today = today;
        request.right.assign(right.begin(), right.end());
        request.wrong.assign(wrong.begin(), wrong.end());
        report(qPrintable(QStringLiteral("Progress queries, %1").arg(QLatin1String(name))),
               [&] { store.progress(request); });
    }
    report("speed view queries (124 cells, last 10 each)", [&] { store.speeds(false); });
    store.close();
    // A journal closed cleanly, opened again: what every start pays.
    report("opening after a clean end (integrity check)", [&] {
        store.open();
        store.close();
    });
    store.open();
    qint64 at = QDateTime::currentMSecsSinceEpoch();
    report("one more row, on the journal's thread", [&] {
        ++at;
        store.append({at, learn::localDay(at), false, 3, QStringLiteral("u"), false, 1234}, 0);
    });

    // What the window meets: the journal's thread, the hop back and the
    // drawing, from the menu command to the plots on screen.
    learn::AnswerJournal journal(path);
    journal.start();
    const ChartCounters counters{{}, {}, right, wrong};
    for (const auto &[range, name] : {std::pair{learn::ProgressRange::Week, "7 days"},
                                      {learn::ProgressRange::Month, "30 days"},
                                      {learn::ProgressRange::AllTime, "all time"}}) {
        report(qPrintable(QStringLiteral("Progress window open and drawn, %1").arg(QLatin1String(name))), [&] {
            learn::ProgressWindow window(&journal, counters, [] { return false; });
            bool shown = false;
            QObject::connect(&window, &learn::ProgressWindow::shown, [&] { shown = true; });
            window.setRange(range);
            window.show();
            while (!shown)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            // The plots lay out their axes on the next pass of the loop.
            QCoreApplication::processEvents();
            window.repaint();
        });
    }
    report("a row handed over, on the game's thread", [&] {
        journal.choicesShown(false, 3);
        journal.answered(false, 3, QStringLiteral("u"), true);
    });
    journal.waitForWrites();

    // Each answer with Progress open on all time, as the game's window wires
    // it: the row, then the window's refresh, all on the journal's thread.
    {
        learn::ProgressWindow window(&journal, counters, [] { return false; });
        int shown = 0;
        QObject::connect(&window, &learn::ProgressWindow::shown, [&] { ++shown; });
        QObject::connect(&journal, &learn::AnswerJournal::answerWritten, &window,
                         &learn::ProgressWindow::refreshLatest);
        window.setRange(learn::ProgressRange::AllTime);
        window.show();
        while (shown == 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::vector<double> cpu;
        for (int i = 0; i < 30; ++i) {
            const int before = shown;
            const qint64 start = threadCpuNs("answer journal");
            journal.choicesShown(false, 3);
            journal.answered(false, 3, QStringLiteral("u"), i % 2 == 0);
            while (shown == before)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            journal.waitForWrites();
            cpu.push_back((threadCpuNs("answer journal") - start) / 1e6);
        }
        std::sort(cpu.begin(), cpu.end());
        std::printf("  %-44s min %8.2f ms, median %8.2f ms, max %8.2f ms\n",
                    "journal thread CPU per answer, Progress open", cpu.front(), cpu[cpu.size() / 2], cpu.back());
    }

    // Given a file name, the window over the last 30 days is saved there, as
    // the README shows it.
    if (argc > 1) {
        learn::ProgressWindow window(&journal, counters, [] { return false; });
        bool shown = false;
        QObject::connect(&window, &learn::ProgressWindow::shown, [&] { shown = true; });
        window.setRange(learn::ProgressRange::Month);
        window.show();
        while (!shown)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::processEvents();
        std::printf("picture %s: %s\n", argv[1],
                    window.savePicture(QString::fromLocal8Bit(argv[1])) ? "saved" : "failed");
    }
    return 0;
}
