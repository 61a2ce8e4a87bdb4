// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "record/answer_kind.h"
#include "record/history_rules.h"
#include "record/memory_model.h"

#include <QSqlDatabase>
#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace learn {

// The journal's file, beside the statistics files.
inline constexpr char JournalFileName[] = "tirasol-journal.sqlite";
// The layout of the tables; a later program that changes them migrates from
// this number up.
inline constexpr int JournalVersion = 3;
// Marks a file as Tirasol's journal (PRAGMA application_id: the bytes
// "Tira"); a database without it is another program's and is left alone.
inline constexpr quint32 JournalApplicationId = 0x54697261;

inline constexpr std::size_t KindCount = 3;

struct JournalAnswer
{
    qint64 atMs = 0; // UTC
    qint64 day = 0;  // the learner's local day then
    bool hira = false;
    int tile = 0;
    QString chosen;
    bool right = false;
    int answerMs = 0; // from the readings shown to the answer
    // A typed answer keeps what was typed in `chosen`.
    AnswerKind kind = AnswerKind::Chosen;
};

// The last game of a set, as the journal holds it.
struct LastGame
{
    qint64 startedMs = 0;
    std::optional<qint64> endedMs; // none for a game left unfinished
    qint64 lastAnswerMs = 0;
    int tiles = 0;
    int rightFirstTry = 0;
    int wrong = 0;
    std::optional<int> medianMs;
    // Up to five tiles, slowest first, each with its longest answer time.
    std::vector<std::pair<int, int>> slowest;
};

struct ProgressData
{
    bool hira = false;
    ProgressRange range = ProgressRange::Week;
    std::optional<AnswerKind> kind;
    std::vector<DayPoint> days;
    // The journal's first day of the set: the green band is known from it.
    std::optional<qint64> knownFrom;
    // Only the range's last point, for a window that shows the rest already.
    bool latestOnly = false;
    std::optional<LastGame> lastGame;
    std::vector<Confusion> confusions;
};

struct ProgressRequest
{
    bool hira = false;
    ProgressRange range = ProgressRange::Week;
    qint64 today = 0;
    // The record now, indexed by tile, element 0 unused.
    std::vector<qint16> right;
    std::vector<qint16> wrong;
    // Only the last point, the last game and the look-alikes: what an answer
    // just written can change.
    bool latestOnly = false;
    // The answers of one kind only; all of them when none.
    std::optional<AnswerKind> kind;
};

// What the study game orders its kana by: each tile's memory replayed from
// the journal, and the learner's mistakes in the set.
struct StudyFacts
{
    bool hira = false;
    // Indexed by tile, element 0 unused.
    std::vector<KanaMemory> memory;
    // Wrong answers as tile shown, tile whose reading was taken, most first.
    std::vector<Mistake> mistakes;
    // Each kind's answers alone, indexed by the kind, then by tile: the
    // memory they give, and how many were right and wrong.
    std::array<std::vector<KanaMemory>, KindCount> kindMemory;
    std::array<std::vector<qint16>, KindCount> kindRight;
    std::array<std::vector<qint16>, KindCount> kindWrong;
};

// The journal's one connection, used from one thread. Every call fails
// softly: it reports why and leaves the caller's game alone. Only a file that
// is the journal is written: a missing one is made, an empty one made the
// journal, one of an earlier Tirasol (same tables, no mark yet) marked as
// ours; anything else is left as it is, byte for byte. A journal of ours that
// is damaged is set aside under another name and a new one begun; one that
// vanishes while in use is begun anew.
class JournalStore
{
public:
    explicit JournalStore(QString path, int busyTimeoutMs = 2000);
    ~JournalStore();
    JournalStore(const JournalStore &) = delete;
    JournalStore &operator=(const JournalStore &) = delete;

    QString path() const { return m_path; }
    // Empty while the journal works; otherwise why it does not.
    QString problem() const { return m_problem; }
    // Whether the last failure was another connection's lock, which passes.
    bool busy() const { return m_busy; }
    bool open();
    void close();

    // The game's row id, or 0 when it could not be written.
    // selection names the order the game's tiles come in.
    qint64 beginGame(qint64 startedMs, bool hira, const QString &selection);
    bool endGame(qint64 gameId, qint64 endedMs);
    bool append(const JournalAnswer &answer, qint64 gameId);

    std::optional<ProgressData> progress(const ProgressRequest &request);
    // Each tile's median answer time over its last SpeedWindow answers,
    // indexed by tile; nothing for a tile never answered.
    std::optional<std::vector<std::optional<int>>> speeds(bool hira);
    // Only a tile's first answer in a game is a review: a retry among the
    // readings left is half a guess. What a call learns is kept, so the next
    // reads only the answers written since.
    std::optional<StudyFacts> studyFacts(bool hira);
    // Every answer, oldest first; false with problem() set when it failed.
    bool exportCsv(const QString &target, QString *error);

    // Where a journal that was not a database went, if one did.
    QString setAside() const { return m_setAside; }

private:
    bool ready();
    bool roomToWrite();
    bool openFresh();
    bool mayOpen();
    bool looksOurs();
    bool createOrCheck();
    bool fail(const QString &what, const class QSqlError &error);
    bool fail(const QString &problem);
    bool isCorrupt(const class QSqlError &error) const;
    bool moveAside();
    bool stillOurFile() const;
    // What was kept of the set's wrong answers, in no order.
    std::vector<Mistake> keptMistakes(bool hira) const;
    bool readNewAnswers();

    QString m_path;
    int m_busyTimeoutMs;
    QString m_connection;
    QString m_problem;
    QString m_setAside;
    bool m_open = false;
    bool m_busy = false;
    // Set when the connection must be closed and opened again before use.
    bool m_broken = false;
    // Whether this connection is counted among those open.
    bool m_counted = false;
    quint64 m_inode = 0;
    // Each set's memory as far as the journal was read; for this
    // connection's file only.
    struct Kept;
    std::unique_ptr<Kept> m_kept;
};

} // namespace learn
