// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1StringView>
#include <QtGlobal>
#include <limits>
#include <optional>
#include <span>

// The statistics files' format: one line per tile, "right wrong" with CRLF.
// Pure functions on bytes and counter spans, checked (and fuzzed) without a
// file or a window.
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

// One more answer on a count that must never wrap round to negative.
constexpr qint16 addOne(qint16 count)
{
    return count < std::numeric_limits<qint16>::max() ? qint16(count + 1) : count;
}

// Helpers the readers of the format share.
inline constexpr QByteArrayView ByteOrderMark("\xEF\xBB\xBF");
// Where the line end at pos ends: CRLF counts as one, so does a lone CR or LF.
qsizetype pastLineEnd(QByteArrayView bytes, qsizetype pos);
qsizetype lineCount(QByteArrayView bytes);
qsizetype countCapacity(std::span<const qint16> right, std::span<const qint16> wrong);

} // namespace stats
