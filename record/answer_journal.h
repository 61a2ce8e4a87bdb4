// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "record/answer_kind.h"
#include "record/journal_link.h"
#include "record/journal_store.h"

#include <QObject>
#include <QSet>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>

namespace learn {

// Keeps the journal of answers for one game window. It hears what the game
// did, makes each row on the spot (when, which tile, how long since the
// readings were shown) and hands it at once to a thread of its own that owns
// the database connection, so a slow, locked or broken journal never holds up
// the game. Rows the journal cannot take yet wait there, in order, and are
// tried again until written. Whatever goes wrong is told once on stderr and
// kept for the Progress window; the game and its statistics files never hear
// of it.
class AnswerJournal : public JournalLink
{
    Q_OBJECT

public:
    // UTC milliseconds; tests move it to play on other days.
    using Clock = std::function<qint64()>;

    explicit AnswerJournal(QString path, QObject *parent = nullptr);
    ~AnswerJournal() override;

    QString path() const { return m_path; }
    void setClock(Clock clock);
    qint64 now() const override { return m_clock(); }
    // Opens the file on the journal's thread; the first row opens it too.
    void start() override;
    // Empty while the journal works, or before it is first used.
    QString problem() const { return m_problem; }
    // Answers waiting for a journal that is busy or cannot be written; busy
    // when another program's lock is what holds them.
    int waiting() const { return m_waiting; }
    bool waitingForLock() const { return m_waitingForLock; }

    // What the game did.
    // A game of `tiles` kana, the whole set when 0; it ends once each is
    // answered right.
    void gameStarted(bool hira, const QString &selection, int tiles = 0) override;
    void choicesShown(bool hira, int index) override;
    // A typed answer keeps what was typed as `chosen`.
    void answered(bool hira, int index, const QString &chosen, bool right,
                  AnswerKind kind = AnswerKind::Chosen) override;

    // Asked of the journal's thread; the answer comes as a signal.
    void requestProgress(const ProgressRequest &request);
    void requestSpeeds(bool hira) override;
    void requestStudyFacts(bool hira) override;
    void exportCsv(const QString &target);

    // Returns once all that was handed over so far is done; for tests and
    // the bench, never on the game's path.
    void waitForWrites();

private:
    // Hands a write to the journal's thread at once; it is kept there, after
    // those still waiting, until it succeeds.
    void write(std::function<bool(JournalStore &)> job, bool answer);
    void postNow(std::function<void(JournalStore &)> job);
    // On the journal's thread: writes what waits, in order, up to the first
    // that fails, and tries again later if any is left.
    void flush(JournalStore &store);
    void retry();
    // Called on the journal's thread after each job.
    void report(JournalStore &store);

    QString m_path;
    Clock m_clock;
    QThread m_thread;
    // Lives on the journal's thread; owned here, deleted once it has ended.
    QObject *m_worker;
    // Made and used only on the journal's thread.
    std::unique_ptr<JournalStore> m_store;
    std::atomic<bool> m_stopping{false};
    bool m_started = false;
    QString m_problem;
    int m_waiting = 0;
    bool m_waitingForLock = false;
    // Seen on the journal's thread only.
    struct Write
    {
        std::function<bool(JournalStore &)> run;
        bool answer = false;
    };
    std::deque<Write> m_writes;
    QTimer *m_retry;
    int m_retryMs = 0;
    // Why the first waiting write failed; it outlives a read that succeeds.
    QString m_writeProblem;
    QString m_reported;
    std::pair<int, bool> m_waitingReported{0, false};
    QString m_setAsideReported;
    qint64 m_gameId = 0;

    // The game in play, on the game's thread.
    bool m_inGame = false;
    bool m_gameHira = false;
    int m_gameTiles = 0;
    QSet<int> m_cleared;
    std::optional<qint64> m_shownAt;
    int m_shownTile = 0;
};

} // namespace learn
