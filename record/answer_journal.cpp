// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/answer_journal.h"

#include "kana/kana_sets.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QSemaphore>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <limits>

namespace learn {

namespace {

// Another program's lock is waited for this long at a time, so that the
// journal's thread stays free for the Progress window's questions.
constexpr int BusyWaitMs = 100;
// Waiting rows are tried again after this long, then less often.
constexpr int FirstRetryMs = 250;
constexpr int LastRetryMs = 2000;

} // namespace

AnswerJournal::AnswerJournal(QString path, QObject *parent)
    : JournalLink(parent)
    , m_path(std::move(path))
    , m_clock([] { return QDateTime::currentMSecsSinceEpoch(); })
    , m_worker(new QObject)
    , m_retry(new QTimer(m_worker))
    , m_retryMs(FirstRetryMs)
{
    qRegisterMetaType<learn::StudyFacts>();
    m_thread.setObjectName(QStringLiteral("answer journal"));
    m_retry->setSingleShot(true);
    connect(m_retry, &QTimer::timeout, m_worker, [this] { retry(); });
    m_worker->moveToThread(&m_thread);
}

AnswerJournal::~AnswerJournal()
{
    if (!m_thread.isRunning()) {
        delete m_worker;
        return;
    }
    // Rows still queued are written unless the journal already failed; a
    // locked journal must not hold up the program's end.
    m_stopping = true;
    QMetaObject::invokeMethod(
        m_worker,
        [this] {
            // One last try for rows that waited on a lock.
            if (m_store && !m_writes.empty())
                flush(*m_store);
            m_retry->stop();
            m_store.reset();
            m_thread.quit();
        },
        Qt::QueuedConnection);
    m_thread.wait();
    // Its thread is over; nothing else can touch it now.
    delete m_worker;
}

void AnswerJournal::setClock(Clock clock)
{
    m_clock = std::move(clock);
}

void AnswerJournal::start()
{
    if (m_started)
        return;
    m_started = true;
    // Not below the game's priority: a row must be on disk in a moment even
    // while the game's thread is busy.
    m_thread.start();
    // A journal already there is checked now, so a damaged one is told before
    // the first answer; a new one is made by the first row, so a run that
    // plays nothing leaves the folder as it found it.
    // The kana's memory is read once now too, both sets in one pass, so that
    // a study game's start or the Memory view reads only the answers since.
    postNow([](JournalStore &store) {
        const QFileInfo file(store.path());
        if ((file.exists() || file.isSymLink()) && store.open())
            store.studyFacts(true);
    });
}

void AnswerJournal::postNow(std::function<void(JournalStore &)> job)
{
    start();
    QMetaObject::invokeMethod(
        m_worker,
        [this, job = std::move(job)] {
            if (!m_store)
                m_store = std::make_unique<JournalStore>(m_path, BusyWaitMs);
            if (m_stopping && !m_store->problem().isEmpty())
                return;
            job(*m_store);
            report(*m_store);
        },
        Qt::QueuedConnection);
}

void AnswerJournal::write(std::function<bool(JournalStore &)> job, bool answer)
{
    // Straight to the journal's thread, not through the game's event loop: a
    // shake or a tile's opening holds that for hundreds of milliseconds, and
    // a kill meanwhile would lose the row. The record's own save no longer
    // goes first; it is made at once on a thread of its own.
    postNow([this, job = std::move(job), answer](JournalStore &store) {
        m_writes.push_back({job, answer});
        flush(store);
    });
}

void AnswerJournal::flush(JournalStore &store)
{
    bool wrote = false;
    while (!m_writes.empty() && m_writes.front().run(store)) {
        m_writes.pop_front();
        wrote = true;
    }
    if (m_writes.empty()) {
        m_writeProblem.clear();
        m_retry->stop();
        m_retryMs = FirstRetryMs;
    } else {
        m_writeProblem = store.problem();
        if (!m_retry->isActive())
            m_retry->start(m_retryMs);
    }
    if (wrote)
        QMetaObject::invokeMethod(this, &AnswerJournal::answerWritten, Qt::QueuedConnection);
}

void AnswerJournal::retry()
{
    if (!m_store || m_stopping)
        return;
    m_retryMs = std::min(2 * m_retryMs, LastRetryMs);
    flush(*m_store);
    report(*m_store);
}

void AnswerJournal::report(JournalStore &store)
{
    const int answers = int(std::count_if(m_writes.begin(), m_writes.end(), [](const Write &w) { return w.answer; }));
    const std::pair<int, bool> waiting{answers, answers > 0 && store.busy()};
    if (waiting != m_waitingReported) {
        m_waitingReported = waiting;
        QMetaObject::invokeMethod(
            this,
            [this, waiting] {
                m_waiting = waiting.first;
                m_waitingForLock = waiting.second;
                Q_EMIT waitingChanged(waiting.first, waiting.second);
            },
            Qt::QueuedConnection);
    }
    const QString problem = m_writeProblem.isEmpty() ? store.problem() : m_writeProblem;
    const QString name = QFileInfo(store.path()).fileName();
    if (store.setAside() != m_setAsideReported) {
        m_setAsideReported = store.setAside();
        std::fprintf(stderr, "tirasol: the answer journal %s was damaged; it is kept as %s and a new one begun\n",
                     qPrintable(name), qPrintable(QFileInfo(m_setAsideReported).fileName()));
    }
    if (problem == m_reported)
        return;
    m_reported = problem;
    if (!problem.isEmpty())
        std::fprintf(stderr, "tirasol: the answer journal %s is unavailable: %s\n", qPrintable(name),
                     qPrintable(problem));
    QMetaObject::invokeMethod(
        this,
        [this, problem] {
            m_problem = problem;
            Q_EMIT problemChanged(problem);
        },
        Qt::QueuedConnection);
}

void AnswerJournal::gameStarted(bool hira, const QString &selection, int tiles)
{
    m_inGame = true;
    m_gameHira = hira;
    m_gameTiles = tiles > 0 ? tiles : kana::tileCount(hira);
    m_cleared.clear();
    m_shownAt.reset();
    const qint64 at = m_clock();
    write(
        [this, at, hira, selection](JournalStore &store) {
            m_gameId = store.beginGame(at, hira, selection);
            return m_gameId > 0;
        },
        false);
}

void AnswerJournal::choicesShown(bool hira, int index)
{
    Q_UNUSED(hira);
    m_shownAt = m_clock();
    m_shownTile = index;
}

void AnswerJournal::answered(bool hira, int index, const QString &chosen, bool right, AnswerKind kind)
{
    Q_UNUSED(kind);
    JournalAnswer row;
    row.atMs = m_clock();
    row.day = localDay(row.atMs);
    row.hira = hira;
    row.tile = index;
    row.chosen = chosen;
    row.right = right;
    row.kind = kind;
    // The readings are always shown before an answer; a clock set back
    // meanwhile counts as no time.
    if (m_shownAt && m_shownTile == index)
        row.answerMs = int(std::clamp<qint64>(row.atMs - *m_shownAt, 0, std::numeric_limits<int>::max()));
    m_shownAt.reset();

    bool cleared = false;
    if (m_inGame && right && hira == m_gameHira) {
        m_cleared.insert(index);
        cleared = m_cleared.size() == m_gameTiles;
    }
    if (cleared)
        m_inGame = false;
    write([this, row](JournalStore &store) { return store.append(row, m_gameId); }, true);
    if (cleared)
        write([this, at = row.atMs](JournalStore &store) { return store.endGame(m_gameId, at); }, false);
}

void AnswerJournal::requestProgress(const ProgressRequest &request)
{
    postNow([this, request](JournalStore &store) {
        std::optional<ProgressData> data = store.progress(request);
        const QString problem = store.problem();
        QMetaObject::invokeMethod(
            this,
            [this, data = std::move(data), problem] {
                if (data)
                    Q_EMIT progressReady(*data);
                else
                    Q_EMIT progressFailed(problem);
            },
            Qt::QueuedConnection);
    });
}

void AnswerJournal::requestSpeeds(bool hira)
{
    postNow([this, hira](JournalStore &store) {
        auto medians = store.speeds(hira);
        if (!medians)
            return;
        QMetaObject::invokeMethod(
            this, [this, hira, medians = std::move(*medians)] { Q_EMIT speedsReady(hira, medians); },
            Qt::QueuedConnection);
    });
}

void AnswerJournal::requestStudyFacts(bool hira)
{
    // Queued behind every write handed over so far, so the facts include them.
    postNow([this, hira](JournalStore &store) {
        if (!m_writes.empty())
            flush(store);
        std::optional<StudyFacts> facts = store.studyFacts(hira);
        const QString problem = store.problem();
        QMetaObject::invokeMethod(
            this,
            [this, hira, facts = std::move(facts), problem] {
                if (facts)
                    Q_EMIT studyFactsReady(*facts);
                else
                    Q_EMIT studyFactsFailed(hira, problem);
            },
            Qt::QueuedConnection);
    });
}

void AnswerJournal::exportCsv(const QString &target)
{
    postNow([this, target](JournalStore &store) {
        QString error;
        store.exportCsv(target, &error);
        QMetaObject::invokeMethod(
            this, [this, target, error] { Q_EMIT exported(target, error); }, Qt::QueuedConnection);
    });
}

void AnswerJournal::waitForWrites()
{
    // The thread is waited for, then what it sent back is delivered.
    QSemaphore done;
    postNow([&done](JournalStore &) { done.release(); });
    done.acquire();
    QCoreApplication::sendPostedEvents(this);
}

} // namespace learn
