// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/record_saver.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <algorithm>
#include <chrono>
#include <pthread.h>

namespace stats {

namespace {

// write puts this header first and read refuses any bytes that do not start with it, so a file of
// another form reads as nothing.
constexpr QByteArrayView UnsavedHeader("Tirasol unsaved answers 1\n");

// Per tile, how far a counter now runs ahead of its saved value; a tile past the end of saved
// counts as saved 0, and a counter below its saved value gives 0, never less. For example, now 5
// and saved 3 gives 2, while now 2 and saved 3 gives 0. Element 0 stays 0.
std::vector<int> difference(std::span<const qint16> now, const std::vector<qint16> &saved)
{
    std::vector<int> out(now.size());
    for (std::size_t i = 1; i < now.size(); ++i)
        out[i] = std::max(0, int(now[i]) - (i < saved.size() ? int(saved[i]) : 0));
    return out;
}

int sum(const std::vector<int> &values)
{
    int total = 0;
    for (const int value : values)
        total += value;
    return total;
}

} // namespace

// The wanted and on-disk counters both start as the saved ones, so dirty() is false until a
// submit. The thread starts only in the body, once every member it reads is set.
RecordSaver::RecordSaver(Set hira, Set kata, QString unsavedPath, bool unsavedTaken, SaveOptions options, Report report)
    : m_sets{std::move(hira), std::move(kata)}
    , m_unsavedPath(std::move(unsavedPath))
    , m_unsavedIsOurs(unsavedTaken)
    , m_options(std::move(options))
    , m_report(std::move(report))
{
    for (int s = 0; s < 2; ++s) {
        m_wanted[s] = {m_sets[s].saved.right, m_sets[s].saved.wrong};
        m_onDisk[s] = m_wanted[s];
    }
    m_thread = std::thread([this] {
        pthread_setname_np(pthread_self(), "record saver");
        run();
    });
}

// run sees m_quit, makes one last try if anything is still dirty, and returns. The join therefore
// waits out a save under way.
RecordSaver::~RecordSaver()
{
    {
        const std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

// The counters are whole totals, not increments: each call replaces the set's wanted counters.
// m_submitted lets run and flush tell a submission from one already tried.
void RecordSaver::submit(bool hira, std::span<const qint16> right, std::span<const qint16> wrong)
{
    {
        const std::lock_guard lock(m_mutex);
        Wanted &wanted = m_wanted[hira ? 0 : 1];
        wanted.right.assign(right.begin(), right.end());
        wanted.wrong.assign(wrong.begin(), wrong.end());
        ++m_submitted;
        m_hurry = true;
    }
    m_wake.notify_all();
}

// Raising m_submitted here gives a number that only a try starting after this call can reach,
// since each try records the m_submitted it copied when it began.
SaverState RecordSaver::flush(int waitMs)
{
    std::unique_lock lock(m_mutex);
    const quint64 asked = ++m_submitted;
    m_hurry = true;
    m_wake.notify_all();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    // At least one try after the call; done once nothing is left to write.
    m_tried.wait_until(lock, deadline, [&] { return m_triedUpTo >= asked && !dirty(); });
    // A try still under way is waited for a little longer rather than being
    // reported as failed while it may yet succeed.
    if (m_triedUpTo < asked)
        m_tried.wait_for(lock, std::chrono::milliseconds(waitMs / 2 + 1), [&] { return m_triedUpTo >= asked; });
    // This is the last finished try's state, which predates the call if no try finished in time.
    return m_state;
}

// m_onDisk is refreshed from the sets' saved counters after each try, so a set whose file failed
// to take its counters stays dirty.
bool RecordSaver::dirty() const
{
    for (int s = 0; s < 2; ++s) {
        if (m_wanted[s].right != m_onDisk[s].right || m_wanted[s].wrong != m_onDisk[s].wrong)
            return true;
    }
    return false;
}

// With retryMs at 0 the thread sleeps until a submit, a flush or a quit. After a failure it wakes
// on a timeout even with m_hurry false, and tries again.
void RecordSaver::run()
{
    int retryMs = 0;
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (retryMs > 0) {
            m_wake.wait_for(lock, std::chrono::milliseconds(retryMs), [this] { return m_quit || m_hurry; });
        } else {
            m_wake.wait(lock, [this] { return m_quit || m_hurry; });
        }
        // Answers still to save when the window goes get one last try.
        const bool last = m_quit;
        if (last && !dirty())
            return;
        m_hurry = false;
        // The wanted counters are copied so that the mutex is free during disk work, and submit
        // never waits on a slow disk.
        const quint64 trying = m_submitted;
        Wanted wanted[2] = {m_wanted[0], m_wanted[1]};
        lock.unlock();

        SaverState state;
        for (int s = 0; s < 2; ++s) {
            SavedCounts &saved = m_sets[s].saved;
            if (wanted[s].right == saved.right && wanted[s].wrong == saved.wrong)
                continue;
            state.result.files += saveCounts(m_sets[s].path, wanted[s].right, wanted[s].wrong, saved, m_options);
            state.notCounted += state.result.files.last().notCounted;
        }
        // These are measured against the saved counters after the try, so they hold only the
        // answers that did not reach their files.
        const UnsavedAnswers::Counts unsaved = UnsavedAnswers::between(
            wanted[0].right, wanted[0].wrong, wanted[1].right, wanted[1].wrong, m_sets[0].saved, m_sets[1].saved);
        state.unsaved = unsaved.total();
        // An empty path means no unsaved-answers file is kept.
        if (!m_unsavedPath.isEmpty()) {
            if (state.unsaved == 0) {
                // Only a file this run took over or wrote: another window in
                // the same folder may be keeping its own answers there.
                if (m_unsavedIsOurs)
                    QFile::remove(m_unsavedPath);
                m_unsavedIsOurs = false;
            } else {
                m_unsavedIsOurs = true;
                const QString folder = QFileInfo(m_unsavedPath).absolutePath();
                QDir().mkpath(folder);
                state.keptInStateFolder = replaceFile(
                    m_unsavedPath, UnsavedAnswers::write(QFileInfo(m_sets[0].path).absolutePath(), unsaved));
            }
        }
        // The retry delay backs off on failure: 0 after success, then clamp(0*2) gives 250, and
        // after that 500, 1000, 2000, and 2000 again.
        retryMs = state.result.ok() ? 0 : std::clamp(retryMs * 2, FirstRetryMs, LongestRetryMs);
        if (m_report)
            m_report(state);

        lock.lock();
        for (int s = 0; s < 2; ++s)
            m_onDisk[s] = {m_sets[s].saved.right, m_sets[s].saved.wrong};
        m_state = state;
        m_triedUpTo = trying;
        // Counters submitted while this try ran are saved without waiting.
        if (m_submitted != trying)
            m_hurry = true;
        m_tried.notify_all();
        if (last)
            return;
        // Nothing left to retry once a try has saved everything it had.
        if (retryMs > 0 && !dirty())
            retryMs = 0;
    }
}

namespace UnsavedAnswers {

// A relative XDG_STATE_HOME is ignored as if unset. The folder is only named here; run makes it
// before writing.
QString folder()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QLatin1String("/.local/state");
    return state + QLatin1String("/tirasol");
}

// The name uses the first 16 hex digits of the digest, which are its first 8 bytes.
QString pathFor(const QString &recordFolder)
{
    // One file per record folder, named by a digest of its path so that any
    // path makes a short, plain name.
    const QByteArray digest = QCryptographicHash::hash(QFile::encodeName(recordFolder), QCryptographicHash::Sha256);
    return folder() + QLatin1String("/unsaved-") + QString::fromLatin1(digest.toHex().left(16)) + QLatin1String(".txt");
}

int Counts::total() const
{
    return sum(hiraRight) + sum(hiraWrong) + sum(kataRight) + sum(kataWrong);
}

// Each of the four vectors is as long as its counters span.
Counts between(std::span<const qint16> hiraRight, std::span<const qint16> hiraWrong, std::span<const qint16> kataRight,
               std::span<const qint16> kataWrong, const SavedCounts &hira, const SavedCounts &kata)
{
    return {difference(hiraRight, hira.right), difference(hiraWrong, hira.wrong), difference(kataRight, kata.right),
            difference(kataWrong, kata.wrong)};
}

// The folder is percent-encoded with '/' kept, so a space or newline in it cannot split the header
// line. Only tiles with a nonzero count are written, for example "hira 5 2 0".
QByteArray write(const QString &recordFolder, const Counts &counts)
{
    QByteArray out(UnsavedHeader.data(), UnsavedHeader.size());
    out += "folder " + recordFolder.toUtf8().toPercentEncoding("/") + '\n';
    const auto lines = [&out](const char *set, const std::vector<int> &right, const std::vector<int> &wrong) {
        for (std::size_t i = 1; i < right.size() && i < wrong.size(); ++i) {
            if (right[i] > 0 || wrong[i] > 0)
                out += QByteArray(set) + ' ' + QByteArray::number(qulonglong(i)) + ' ' + QByteArray::number(right[i]) +
                       ' ' + QByteArray::number(wrong[i]) + '\n';
        }
    };
    lines("hira", counts.hiraRight, counts.hiraWrong);
    lines("kata", counts.kataRight, counts.kataWrong);
    return out;
}

// The folder line must match exactly. Lines with a wrong field count, an unknown set, a tile out
// of range, a negative count or text that is not a number are skipped; this includes the empty
// piece after the final newline. Repeated lines for a tile add up.
std::optional<Counts> read(QByteArrayView bytes, const QString &recordFolder, qsizetype hiraTiles, qsizetype kataTiles)
{
    if (!bytes.startsWith(UnsavedHeader))
        return std::nullopt;
    const QList<QByteArray> lines = bytes.sliced(UnsavedHeader.size()).toByteArray().split('\n');
    if (lines.isEmpty() || lines.first() != "folder " + recordFolder.toUtf8().toPercentEncoding("/"))
        return std::nullopt;
    // Sized one past the tile count because element 0 belongs to no tile.
    Counts counts{std::vector<int>(std::size_t(hiraTiles) + 1), std::vector<int>(std::size_t(hiraTiles) + 1),
                  std::vector<int>(std::size_t(kataTiles) + 1), std::vector<int>(std::size_t(kataTiles) + 1)};
    for (qsizetype n = 1; n < lines.size(); ++n) {
        const QList<QByteArray> fields = lines[n].split(' ');
        if (fields.size() != 4)
            continue;
        const bool hira = fields[0] == "hira";
        if (!hira && fields[0] != "kata")
            continue;
        bool ok[3] = {};
        const int tile = fields[1].toInt(&ok[0]);
        const int right = fields[2].toInt(&ok[1]);
        const int wrong = fields[3].toInt(&ok[2]);
        if (!ok[0] || !ok[1] || !ok[2] || tile < 1 || tile > (hira ? hiraTiles : kataTiles) || right < 0 || wrong < 0)
            continue;
        (hira ? counts.hiraRight : counts.kataRight)[std::size_t(tile)] += right;
        (hira ? counts.hiraWrong : counts.kataWrong)[std::size_t(tile)] += wrong;
    }
    return counts;
}

} // namespace UnsavedAnswers

} // namespace stats
