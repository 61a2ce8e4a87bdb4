// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "record/counts_store.h"

#include <QString>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <vector>

namespace stats {

// Where the record stands after a save was tried.
struct SaverState
{
    // The last try of each file that had answers to save.
    SaveResult result;
    // Answers counted in the window and not yet in their files.
    int unsaved = 0;
    // Whether those answers are kept in the unsaved-answers file meanwhile.
    bool keptInStateFolder = false;
    // Answers a file could not count, as a count there was at its limit.
    int notCounted = 0;
};

// Saves the two statistics files on a thread of its own, at once after each
// answer: a held lock, a full or read-only disk or a slow one never holds up
// the game. A save that fails is tried again by itself, more slowly each
// time up to every few seconds, and meanwhile the answers not yet in their
// files are kept in a file of the program's own (see UnsavedAnswers), so
// that neither a quit nor a kill loses them.
class RecordSaver
{
public:
    struct Set
    {
        QString path;
        // The counters as last read from the file or written to it.
        SavedCounts saved;
    };
    // Called on the saver's thread after each try.
    using Report = std::function<void(const SaverState &)>;

    // unsavedTaken: the answers in the file at unsavedPath are already in
    // the counters, so the file is this run's to rewrite and to remove.
    RecordSaver(Set hira, Set kata, QString unsavedPath, bool unsavedTaken, SaveOptions options, Report report);
    ~RecordSaver();
    RecordSaver(const RecordSaver &) = delete;
    RecordSaver &operator=(const RecordSaver &) = delete;

    // The counters as they are now; saved as soon as the thread can.
    void submit(bool hira, std::span<const qint16> right, std::span<const qint16> wrong);
    // Tries at once, and waits for everything submitted so far to be on disk
    // or for waitMs to pass; returns where things stand.
    SaverState flush(int waitMs);

    // The first wait before a failed save is tried again, and the longest.
    static constexpr int FirstRetryMs = 250;
    static constexpr int LongestRetryMs = 2000;

private:
    struct Wanted
    {
        std::vector<qint16> right;
        std::vector<qint16> wrong;
    };
    void run();
    // Under the mutex: whether the wanted counts differ from what is on disk.
    bool dirty() const;

    Set m_sets[2];
    QString m_unsavedPath;
    // Seen on the saver's thread only, once it runs.
    bool m_unsavedIsOurs;
    SaveOptions m_options;
    Report m_report;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_tried;
    Wanted m_wanted[2];
    // What the thread last wrote, seen by flush() under the mutex.
    Wanted m_onDisk[2];
    SaverState m_state;
    quint64 m_submitted = 0;
    quint64 m_triedUpTo = 0;
    bool m_hurry = false;
    bool m_quit = false;
    std::thread m_thread;
};

// The unsaved-answers file: for a record folder, the answers a run could not
// write to its statistics files, per set and tile, as "set tile right wrong"
// lines under a header naming the folder. It lives in the user's state
// folder, away from the record, so that whatever stops the record being
// written does not stop it.
namespace UnsavedAnswers {

// $XDG_STATE_HOME/tirasol (or ~/.local/state/tirasol), made when needed.
QString folder();
// The file for the record in recordFolder.
QString pathFor(const QString &recordFolder);

struct Counts
{
    // Indexed by tile as the counters are; element 0 belongs to no tile.
    std::vector<int> hiraRight, hiraWrong, kataRight, kataWrong;
    int total() const;
};

// The answers in the counters beyond the saved ones.
Counts between(std::span<const qint16> hiraRight, std::span<const qint16> hiraWrong, std::span<const qint16> kataRight,
               std::span<const qint16> kataWrong, const SavedCounts &hira, const SavedCounts &kata);
QByteArray write(const QString &recordFolder, const Counts &counts);
// Nothing for a file of another folder or of another form.
std::optional<Counts> read(QByteArrayView bytes, const QString &recordFolder, qsizetype hiraTiles, qsizetype kataTiles);

} // namespace UnsavedAnswers

} // namespace stats
