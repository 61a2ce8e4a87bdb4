// SPDX-License-Identifier: GPL-3.0-or-later
// Prints what working out each kana's memory from the answer journal costs
// (the query of each tile's first answer per game, the replay, the mistakes)
// on journals of 100,000 and 1,000,000 answers: years of daily games in both
// sets, made up here. The first pass reads the whole journal; a call after
// one more answer shows what the Memory view costs while a game goes on.
// bench_memory COUNT... times other sizes.
#include "kana/kana_sets.h"
#include "record/journal_store.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr int Runs = 9;

// Games of a set alternate, one a day each, as many as the count needs; in a
// game every tile is answered until right, a wrong answer or two at times
// before it.
void generate(const QString &path, int answers)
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
    QRandomGenerator random(7);
    const int perGame = 150;
    const int games = (answers + perGame - 1) / perGame;
    qint64 at = QDateTime::currentMSecsSinceEpoch() - qint64(games / 2 + 1) * 86'400'000;
    int written = 0;
    for (int g = 0; written < answers; ++g) {
        const bool hira = g % 2 == 0;
        const std::span<const kana::KanaTile> tiles =
            hira ? std::span<const kana::KanaTile>(kana::HiraTiles) : kana::KataTiles;
        const int count = int(tiles.size()) - 1;
        at += hira ? 86'400'000 : 3'600'000;
        game.bindValue(0, at);
        game.bindValue(1, at + perGame * 4000);
        game.bindValue(2, hira ? QStringLiteral("hira") : QStringLiteral("kata"));
        game.exec();
        const qint64 gameId = game.lastInsertId().toLongLong();
        qint64 when = at;
        for (int tile = 1; tile <= count && written < answers; ++tile) {
            for (bool right = false; !right && written < answers; ++written) {
                right = random.bounded(100) < 80;
                const int other = 1 + int(random.bounded(count));
                when += 4000;
                answer.bindValue(0, when);
                answer.bindValue(1, learn::localDay(when));
                answer.bindValue(2, gameId);
                answer.bindValue(3, hira ? QStringLiteral("hira") : QStringLiteral("kata"));
                answer.bindValue(4, tile);
                answer.bindValue(5, QString::fromLatin1(tiles[std::size_t(right ? tile : other)].reading));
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

// The thread's own processor time, which a loaded machine does not stretch.
double cpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

struct Times
{
    std::vector<double> wall;
    std::vector<double> cpu;
};

template <typename Call> bool timed(Times &times, Call call)
{
    QElapsedTimer timer;
    const double cpu = cpuMs();
    timer.start();
    const bool ok = call();
    times.wall.push_back(timer.nsecsElapsed() / 1e6);
    times.cpu.push_back(cpuMs() - cpu);
    return ok;
}

void report(const char *what, Times times)
{
    for (auto *list : {&times.wall, &times.cpu})
        std::sort(list->begin(), list->end());
    const auto line = [](const char *kind, const std::vector<double> &t) {
        std::printf("  %s min %8.2f ms, median %8.2f ms, max %8.2f ms", kind, t.front(), t[t.size() / 2], t.back());
    };
    std::printf("    %-22s", what);
    line("wall", times.wall);
    std::printf("\n    %-22s", "");
    line(" cpu", times.cpu);
    std::printf("\n");
}

void measure(int answers)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QString::fromLatin1(learn::JournalFileName));
    generate(path, answers);
    std::printf("  %d answers:\n", answers);
    // The first pass: a journal just opened, as at start-up.
    Times first;
    for (int i = 0; i < Runs; ++i) {
        learn::JournalStore store(path);
        store.open();
        if (!timed(first, [&] { return store.studyFacts(true).has_value(); })) {
            std::printf("  failed: %s\n", qPrintable(store.problem()));
            return;
        }
    }
    report("first pass", first);
    // Then one answer more each time, as while the Memory view is open.
    learn::JournalStore store(path);
    store.open();
    store.studyFacts(true);
    const qint64 game = store.beginGame(QDateTime::currentMSecsSinceEpoch(), true, QStringLiteral("random"));
    Times next;
    for (int i = 0; i < Runs; ++i) {
        const qint64 at = QDateTime::currentMSecsSinceEpoch();
        store.append({at, learn::localDay(at), true, 1 + i, QStringLiteral("a"), i % 2 == 0, 1500}, game);
        if (!timed(next, [&] { return store.studyFacts(true).has_value(); })) {
            std::printf("  failed: %s\n", qPrintable(store.problem()));
            return;
        }
    }
    report("after one more answer", next);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(QByteArray(argv[i]).toInt());
    if (sizes.empty())
        sizes = {100'000, 1'000'000};
    std::printf("Each kana's memory from the journal, hiragana, %d runs:\n", Runs);
    for (int answers : sizes)
        measure(answers);
    return 0;
}
