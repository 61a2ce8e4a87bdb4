#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>
#include <QtGlobal>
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
    Missing, // no file of that name
    Unreadable, // the name exists but could not be opened or read (a folder, say)
    OutOfRange, // a line beyond the last tile, or a line short of its two counts
    Overflow, // a count outside -32768 to 32767
};

struct ReadResult
{
    Failure failure = Failure::None;
    // The line, counted from 1, at which reading stopped; 0 when no line was read.
    int line = 0;
    // The field that failed: 1 (right count) or 2 (wrong count); 0 when the
    // line lay beyond the last tile and nothing of it was looked at.
    int field = 0;

    bool ok() const { return failure == Failure::None; }
    // The file is there but holds lines that were not taken in; writing the
    // counts over it would lose them.
    bool leftLinesUnread() const
    {
        return failure == Failure::Unreadable || failure == Failure::OutOfRange
            || failure == Failure::Overflow;
    }
    friend bool operator==(const ReadResult &, const ReadResult &) = default;
};

// The count a field stands for: the decimal number at its start (sign,
// digits, point and digits, exponent), the rest ignored, no number giving 0,
// rounded to the nearest whole number with halves to even. nullopt when that
// count does not fit in 16 bits.
std::optional<qint16> fieldValue(QByteArrayView field);

// Reads a file's bytes into right[1..N] and wrong[1..N], N being the spans'
// size less one; element 0 is never touched. Lines end at CRLF, LF or a lone
// CR. Reading stops at the first failure; what was stored before it stays.
ReadResult readCounts(QByteArrayView bytes, std::span<qint16> right, std::span<qint16> wrong);

// The canonical file: for 1..N, right, one space, wrong, CRLF.
QByteArray writeCounts(std::span<const qint16> right, std::span<const qint16> wrong);

// Opens and reads the file at path; a file that does not exist is a failure.
ReadResult loadCounts(const QString &path, std::span<qint16> right, std::span<qint16> wrong);

// Replaces the file at path in one step (a temporary file, then a rename), so
// a crash or a full disk never leaves half a record behind. False on failure,
// in which case the old file is untouched.
bool saveCounts(const QString &path, std::span<const qint16> right, std::span<const qint16> wrong);

// Copies the file at path to "<path>.unread", or "<path>.unread-2", -3 ...
// whichever does not exist yet, so an earlier copy is never overwritten.
// Returns the copy's path, or an empty string when nothing could be copied.
QString copyAside(const QString &path);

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
