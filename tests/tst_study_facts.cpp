// SPDX-License-Identifier: GPL-3.0-or-later
// Each kana's memory as the study game reads it from the answer journal:
// which answers are reviews, their grades and days, and the mistakes.
#include "kana/kana_sets.h"
#include "record/answer_journal.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

using learn::Grade;
using learn::KanaMemory;
using learn::Review;

namespace {

constexpr qint64 Day = 86'400'000;

// The journal of a test, with a clock the test moves.
struct Journal
{
    QTemporaryDir folder;
    qint64 now = QDateTime(QDate(2026, 3, 10), QTime(12, 0)).toMSecsSinceEpoch();
    std::unique_ptr<learn::AnswerJournal> journal;

    // In a folder of its own unless given a journal already there.
    explicit Journal(const QString &path = {})
        : journal(std::make_unique<learn::AnswerJournal>(
              path.isEmpty() ? folder.filePath(QStringLiteral("journal.sqlite")) : path))
    {
        journal->setClock([this] { return now; });
        journal->start();
    }

    // A script of what the learner did: "H" or "K" begins a game of that set,
    // "5+" answers tile 5 right in 1.5 s, "5+s" right in 5 s, "5-" wrong,
    // "d3" lets three days pass.
    void play(const QString &script)
    {
        bool hira = true;
        for (const QString &step : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (step == QLatin1String("H") || step == QLatin1String("K")) {
                hira = step == QLatin1String("H");
                journal->gameStarted(hira, QStringLiteral("random"));
            } else if (step.startsWith(QLatin1Char('d'))) {
                now += step.mid(1).toInt() * Day;
            } else {
                const bool right = step.contains(QLatin1Char('+'));
                const int tile = step.section(QRegularExpression(QStringLiteral("[+-]")), 0, 0).toInt();
                journal->choicesShown(hira, tile);
                now += step.endsWith(QLatin1Char('s')) ? 5000 : 1500;
                // A wrong answer takes the reading of the next tile.
                const std::span<const kana::KanaTile> tiles =
                    hira ? std::span<const kana::KanaTile>(kana::HiraTiles) : kana::KataTiles;
                const QString chosen = QString::fromLatin1(tiles[std::size_t(right ? tile : tile + 1)].reading);
                journal->answered(hira, tile, chosen, right);
                now += 100;
            }
        }
    }

    std::optional<learn::StudyFacts> facts(bool hira)
    {
        QSignalSpy ready(journal.get(), &learn::AnswerJournal::studyFactsReady);
        journal->requestStudyFacts(hira);
        journal->waitForWrites();
        if (ready.count() != 1)
            return std::nullopt;
        return ready.at(0).at(0).value<learn::StudyFacts>();
    }
};

// "5:G0 5:A3": tile 5 answered Good on the first day, Again three days on.
std::vector<Review> reviewsOf(const QString &text, qint64 firstDay)
{
    std::vector<Review> reviews;
    for (const QString &item : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const int tile = item.section(QLatin1Char(':'), 0, 0).toInt();
        const QString rest = item.section(QLatin1Char(':'), 1);
        const Grade grade = rest[0] == QLatin1Char('A')   ? Grade::Again
                            : rest[0] == QLatin1Char('H') ? Grade::Hard
                                                          : Grade::Good;
        reviews.push_back({tile, firstDay + rest.mid(1).toInt(), grade});
    }
    return reviews;
}

// Everything a request answers, to the last bit of every number, so that two
// facts compare as text and a difference shows where it lies.
QStringList described(const learn::StudyFacts &facts)
{
    QStringList lines;
    for (std::size_t tile = 1; tile < facts.memory.size(); ++tile) {
        const KanaMemory &m = facts.memory[tile];
        if (m.seen) {
            lines << QStringLiteral("%1: %2 reviews, last day %3, stability %4, difficulty %5")
                         .arg(tile)
                         .arg(m.reviews)
                         .arg(m.lastDay)
                         .arg(m.state.stability, 0, 'g', 17)
                         .arg(m.state.difficulty, 0, 'g', 17);
        }
    }
    for (const learn::Mistake &m : facts.mistakes)
        lines << QStringLiteral("%1>%2:%3").arg(m.shown).arg(m.taken).arg(m.count);
    return lines;
}

// What a store that has read nothing yet makes of the journal.
QStringList freshPass(const QString &path, bool hira)
{
    learn::JournalStore store(path);
    if (!store.open())
        return {store.problem()};
    const auto facts = store.studyFacts(hira);
    return facts ? described(*facts) : QStringList{store.problem()};
}

} // namespace

class TestStudyFacts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The hiragana memory after a script: the reviews it should make of the
    // answers, and the day each seen tile falls due, in days from the first.
    void memoryFromTheJournal_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("reviews");
        QTest::addColumn<QString>("due");
        QTest::newRow("wrong, then right in the same game: one review") << "H 5- 5+"
                                                                        << "5:A0"
                                                                        << "5:1";
        QTest::newRow("wrong three times in a game") << "H 5- 5- 5- 5+"
                                                     << "5:A0"
                                                     << "5:1";
        QTest::newRow("two games the same day") << "H 5+ H 5+"
                                                << "5:G0 5:G0"
                                                << "5:3";
        QTest::newRow("games days apart, slow is hard") << "H 5+ 7+s d3 H 5+ 7- 7+"
                                                        << "5:G0 7:H0 5:G3 7:A3"
                                                        << "5:17 7:4";
        QTest::newRow("the other set's answers are not this set's") << "K 5- 5+ 6+ H 6+ K d2 6-"
                                                                    << "6:G0"
                                                                    << "6:3";
        QTest::newRow("nothing answered") << "H"
                                          << ""
                                          << "";
    }
    void memoryFromTheJournal()
    {
        QFETCH(QString, script);
        QFETCH(QString, reviews);
        QFETCH(QString, due);
        Journal journal;
        const qint64 firstDay = learn::localDay(journal.now);
        journal.play(script);
        const auto facts = journal.facts(true);
        QVERIFY(facts);
        QVERIFY(facts->hira);
        QCOMPARE(facts->memory.size(), std::size_t(kana::HiraCount + 1));
        const auto expected = learn::replayReviews(reviewsOf(reviews, firstDay), kana::HiraCount);
        QStringList dueSeen;
        for (int tile = 1; tile <= kana::HiraCount; ++tile) {
            const KanaMemory &got = facts->memory[std::size_t(tile)];
            const KanaMemory &want = expected[std::size_t(tile)];
            QCOMPARE(got.seen, want.seen);
            QCOMPARE(got.reviews, want.reviews);
            QCOMPARE(got.lastDay, want.lastDay);
            QCOMPARE(got.state.stability, want.state.stability);
            QCOMPARE(got.state.difficulty, want.state.difficulty);
            if (got.seen)
                dueSeen << QStringLiteral("%1:%2").arg(tile).arg(learn::dueDay(got) - firstDay);
        }
        QCOMPARE(dueSeen.join(QLatin1Char(' ')), due);
    }

    // Wrong answers as the tile shown and the tile whose reading was taken,
    // most first, of the set asked for only.
    void mistakesMostFirst()
    {
        Journal journal;
        journal.play(QStringLiteral("H 5- 5- 9- 9- 9- 5+ 9+ 2- 2+ K 9- 9- 9- 9-"));
        const auto facts = journal.facts(true);
        QVERIFY(facts);
        QStringList got;
        for (const learn::Mistake &m : facts->mistakes)
            got << QStringLiteral("%1>%2:%3").arg(m.shown).arg(m.taken).arg(m.count);
        QCOMPARE(got, QStringList({QStringLiteral("9>10:3"), QStringLiteral("5>6:2"), QStringLiteral("2>3:1")}));
    }

    // Written through the store itself: an answer whose game could not be
    // written is a review of its own.
    void answersWithoutAGame()
    {
        QTemporaryDir folder;
        learn::JournalStore store(folder.filePath(QString::fromLatin1(learn::JournalFileName)));
        QVERIFY(store.open());
        const qint64 day = 20500;
        const auto answer = [&](qint64 d, int tile, bool right, int ms) {
            return learn::JournalAnswer{d * Day, d, true, tile, QStringLiteral("a"), right, ms};
        };
        QVERIFY(store.append(answer(day, 3, false, 900), 0));
        QVERIFY(store.append(answer(day, 3, true, 900), 0));
        const qint64 game = store.beginGame((day + 1) * Day, true, QStringLiteral("random"));
        QVERIFY(game > 0);
        QVERIFY(store.append(answer(day + 1, 3, true, 4500), game));
        QVERIFY(store.append(answer(day + 1, 3, true, 900), game));
        const auto facts = store.studyFacts(true);
        QVERIFY(facts);
        const Review reviews[] = {{3, day, Grade::Again}, {3, day, Grade::Good}, {3, day + 1, Grade::Hard}};
        const KanaMemory want = learn::replayReviews(reviews, 3)[3];
        const KanaMemory &got = facts->memory[3];
        QCOMPARE(got.reviews, 3);
        QCOMPARE(got.lastDay, day + 1);
        QCOMPARE(got.state.stability, want.state.stability);
        QCOMPARE(got.state.difficulty, want.state.difficulty);
    }

    // The journal's thread keeps what it read and then reads only the answers
    // written since; the facts must be those of a pass over the whole journal.
    void keptEqualsAFreshPass_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("renew");
        QTest::addColumn<QString>("after");
        QTest::newRow("answers in a new game") << "H 5+ 7-"
                                               << ""
                                               << "H 5+ 7+s 9-";
        QTest::newRow("a new game days later") << "H 5+ 7-"
                                               << ""
                                               << "d3 H 5- 7+";
        QTest::newRow("more answers in the same game") << "H 5+ 7- 7+"
                                                       << ""
                                                       << "9+ 5+ 7-";
        QTest::newRow("a retry after a miss") << "H 5-"
                                              << ""
                                              << "5- 5+";
        QTest::newRow("another set's answers") << "H 5+ K 5- 5+"
                                               << ""
                                               << "K 6+ 5+ H 5- 5+";
        QTest::newRow("the journal begun anew in another file") << "H 5- 5+ 7+ 9-"
                                                                << "file"
                                                                << "H 5+";
        QTest::newRow("the journal's answers cleared") << "H 5- 5+ 7+ 9-"
                                                       << "rows"
                                                       << "H 5+";
    }
    void keptEqualsAFreshPass()
    {
        QFETCH(QString, before);
        QFETCH(QString, renew);
        QFETCH(QString, after);
        Journal journal;
        const QString path = journal.journal->path();
        journal.play(before);
        for (const bool hira : {true, false})
            QVERIFY(journal.facts(hira));
        if (renew == QLatin1String("file")) {
            for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
                QFile::remove(path + suffix);
        } else if (renew == QLatin1String("rows")) {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("clear"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("DELETE FROM answers")));
            db.close();
            db = {};
            QSqlDatabase::removeDatabase(QStringLiteral("clear"));
        }
        // Split as a game may be: the view asks after every answer.
        for (const QString &step : after.split(QLatin1Char(' '))) {
            journal.play(step);
            for (const bool hira : {true, false}) {
                const auto kept = journal.facts(hira);
                QVERIFY(kept);
                QCOMPARE(described(*kept), freshPass(path, hira));
            }
        }
    }

    // Worked out once as the journal opens: later requests read on from there,
    // and a row changed behind the journal's back shows that they do.
    void readOnceAtStart()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("journal.sqlite"));
        {
            Journal earlier(path);
            earlier.play(QStringLiteral("H 5+ 7+"));
            earlier.journal->waitForWrites();
        }
        Journal journal(path);
        journal.journal->waitForWrites();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("change"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("UPDATE answers SET is_right = 0 WHERE tile = 5")));
            db.close();
            db = {};
            QSqlDatabase::removeDatabase(QStringLiteral("change"));
        }
        journal.play(QStringLiteral("H 9+"));
        const auto facts = journal.facts(true);
        QVERIFY(facts);
        QCOMPARE(facts->memory[5].state.stability, learn::firstState(Grade::Good).stability);
        QVERIFY(facts->memory[9].seen);
        QVERIFY(facts->mistakes.empty());
        QCOMPARE(freshPass(path, true).filter(QStringLiteral("5>")).size(), 1);
    }

    // A file that is not a journal is left alone and the request says why.
    void notAJournal()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("journal.sqlite"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("some notes of the learner's own\n");
        }
        learn::AnswerJournal other(path);
        QSignalSpy ready(&other, &learn::AnswerJournal::studyFactsReady);
        QSignalSpy failed(&other, &learn::AnswerJournal::studyFactsFailed);
        other.requestStudyFacts(false);
        other.waitForWrites();
        QCOMPARE(ready.count(), 0);
        QCOMPARE(failed.count(), 1);
        QCOMPARE(failed.at(0).at(0).toBool(), false);
        QVERIFY(!failed.at(0).at(1).toString().isEmpty());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("some notes of the learner's own\n"));
    }
};

QTEST_GUILESS_MAIN(TestStudyFacts)
#include "tst_study_facts.moc"
