// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <limits>
#include <optional>
#include <span>

// The statistics files: one line per tile, "right wrong" with CRLF, read at
// start-up and written back at the end. Everything here works on bytes and
// counter spans so that it can be checked without a window.
namespace stats {

inline constexpr QLatin1StringView HiraFileName{"hirastats.txt"};
inline constexpr QLatin1StringView KataFileName{"katastats.txt"};

// Why reading a file stopped.
enum class Failure : quint8 {
    None,
    Missing,        // no file of that name
    Unreadable,     // the name exists but could not be opened or read
    NotRegular,     // the name is a folder, a FIFO, a device or a socket, never read
    BeyondLastTile, // a line after the last tile's, nothing of it looked at
    BlankLine,      // an empty line, which has not even the right count
    NoWrongCount,   // a line with the right count but no space and wrong count after it
    Overflow,       // a count outside -32768 to 32767
    TooLarge,       // reading stopped at MaxFileBytes, before this line
};

// A real statistics file is under 2 KB; reading never goes further than this.
inline constexpr qsizetype MaxFileBytes = 1 << 20;

struct ReadResult
{
    Failure failure = Failure::None;
    // The line, counted from 1, at which reading stopped; 0 when no line was read.
    int line = 0;
    // The field that failed: 1 (right count) or 2 (wrong count); 0 when the
    // line lay beyond the last tile and nothing of it was looked at.
    int field = 0;

    bool ok() const { return failure == Failure::None; }
    friend bool operator==(const ReadResult &, const ReadResult &) = default;
};

// The count a field stands for: the decimal number at its start (sign,
// digits, point and digits, exponent), the rest ignored, no number giving 0,
// rounded to the nearest whole number with halves to even. nullopt when that
// count does not fit in 16 bits.
std::optional<qint16> fieldValue(QByteArrayView field);

// Reads a file's bytes into right[1..N] and wrong[1..N], N being the spans'
// size less one; element 0 is never touched. Lines end at CRLF, LF or a lone
// CR; a UTF-8 byte-order mark before the first line is skipped. Reading stops
// at the first failure; what was stored before it stays.
ReadResult readCounts(QByteArrayView bytes, std::span<qint16> right, std::span<qint16> wrong);

// Whether writing back what readCounts takes from the bytes keeps everything
// they say: at most `tiles` lines, each digits, one space, digits, either
// count with an optional leading minus (the writer's own negative counts),
// ended by CRLF, LF or a lone CR.
bool isCanonical(QByteArrayView bytes, qsizetype tiles);

// The canonical file: for 1..N, right, one space, wrong, CRLF.
QByteArray writeCounts(std::span<const qint16> right, std::span<const qint16> wrong);

// Reads the file at path without ever blocking on it: anything but a regular
// file (or a link to one) is refused unread, and reading stops at
// MaxFileBytes, taking only the lines complete by then. A file that does not
// exist is a failure. bytes, if given, receives what was read.
ReadResult loadCounts(const QString &path, std::span<qint16> right, std::span<qint16> wrong,
                      QByteArray *bytes = nullptr);

// The steps of writing a file, for a test that makes one of them fail.
enum class WriteStep : quint8 {
    Create, // the temporary file beside the target
    Write,
    Sync,   // flushing the data to the disk
    Rename, // the temporary file over the target
};
// Asked before each step of writing the file at the path; true makes that
// step fail as a disk error would. Empty in the program.
using WriteFault = std::function<bool(const QString &path, WriteStep step)>;

// Replaces the file at path with the bytes in one step: a temporary file
// beside it, written, synced to the disk, then renamed over it. In a folder
// where no new file can be created the file is overwritten where it stands,
// and its old bytes are put back if that fails. False on any failure, which
// leaves the old file as it was and no temporary file behind.
bool replaceFile(const QString &path, QByteArrayView bytes, const WriteFault &fault = {});

// What the name of a temporary file of the save has between the name of the
// file it will become and six random letters.
inline constexpr QLatin1StringView TempInfix{".saving-"};

// Copies the regular file at path, written as safely as replaceFile, with its
// mode, to
// "<path>.unread", or "<path>.unread-2", -3 ... whichever does not exist yet,
// so an earlier copy is never overwritten. Returns the copy's path, or an
// empty string when nothing could be copied. The copy is a clone where the
// file system can share blocks; a file beyond MaxFileBytes becomes a second
// name of the same file instead, which the save's rename then leaves alone.
QString copyAside(const QString &path, const WriteFault &fault = {});

// Removes what a save of the file at path left behind when its process
// died: its temporary files and those of its copies, and lock-removal files
// no live process holds. Only names the save itself makes are looked at.
// Returns the names removed.
QStringList removeLeftovers(const QString &path);

// One save of a file at a time among the programs of this machine: a lock
// file beside it, held by flock(2), so that it is free the moment its holder
// dies, whatever the file holds (an old program's process number, another
// host's, nothing at all). The file is removed when the lock is let go.
class FileLock
{
public:
    enum class State : quint8 {
        Held,
        Busy,        // another live process held it for all of the wait
        Unavailable, // no lock file can be made or opened there
    };

    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    State lock(const QString &lockPath, int waitMs);
    void unlock();

private:
    int m_fd = -1;
    QByteArray m_name;
};

// In plain words, what reading the bytes of a file changed in its record:
// the lines read otherwise than they are written, and the lines not read at
// all, which start from 0. Empty when the record is what the file says (or
// the file could not be read at all, which its caption tells).
QString changesRead(QLatin1StringView fileName, QByteArrayView bytes, const ReadResult &read,
                    std::span<const qint16> right, std::span<const qint16> wrong);

// Where the learner finds the file as it was before it was read with
// changes; `copy` is empty when no copy could be made, so the file is left
// as it is.
QString whereKept(const QString &copy);

// A copy of the file at path that copyAside made earlier and that still
// holds the same bytes, or an empty string.
QString keptCopyOf(const QString &path);

// A caption telling what went wrong with one file, naming it; empty when the
// read succeeded.
QString describe(QLatin1StringView fileName, const ReadResult &result);

struct FileReport
{
    QLatin1StringView fileName;
    ReadResult result;
};

// The caption for several files: each failure's description, in order,
// joined by "; "; empty when every file was read.
QString describeAll(std::span<const FileReport> reports);

// One more answer on a count that must never wrap round to negative.
constexpr qint16 addOne(qint16 count)
{
    return count < std::numeric_limits<qint16>::max() ? qint16(count + 1) : count;
}

} // namespace stats
