// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/stats_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QScopeGuard>
#include <QStringList>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace stats {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The largest count's magnitude has five digits; a number with a sixth digit
// before the point is out of range whatever follows.
constexpr qint64 MaxIntegerDigits = 5;
// Exponents beyond this already push any non-zero digit far out of range or
// far below one half; capping them keeps the arithmetic from overflowing.
constexpr qint64 ExponentCap = 1'000'000'000;

// A number as a field writes it, kept exactly: rounding works on its digits
// rather than on a double, so a half is a half however many digits follow.
struct Decimal
{
    bool negative = false;
    // The significant digits, leading zeros dropped; empty when the number is
    // zero or the field holds none.
    QByteArray digits;
    // How many of the digits stand before the decimal point: negative when
    // zeros come between the point and the first digit, more than there are
    // digits when zeros follow the last one.
    qint64 point = 0;

    char digitAt(qint64 k) const { return k >= 0 && k < digits.size() ? digits[k] : '0'; }
};

// Moves text past a leading sign; true when that sign is a minus.
bool takeSign(QByteArrayView &text)
{
    if (!text.startsWith('+') && !text.startsWith('-'))
        return false;
    const bool minus = text.front() == '-';
    text = text.sliced(1);
    return minus;
}

// The run of digits at the start of text, which then moves past it.
QByteArrayView takeDigits(QByteArrayView &text)
{
    qsizetype count = 0;
    while (count < text.size() && isDigit(text[count]))
        ++count;
    const QByteArrayView digits = text.first(count);
    text = text.sliced(count);
    return digits;
}

// The power of ten of an exponent at the start of text: "e" or "E", a sign
// or none, digits. An "e" without digits is not an exponent; the number
// ends before it.
qint64 exponentOf(QByteArrayView text)
{
    if (!text.startsWith('e') && !text.startsWith('E'))
        return 0;
    text = text.sliced(1);
    const bool negative = takeSign(text);
    qint64 exponent = 0;
    for (const char c : takeDigits(text))
        exponent = std::min(exponent * 10 + (c - '0'), ExponentCap);
    return negative ? -exponent : exponent;
}

// The number at the start of a field: a sign, digits, a point and digits,
// an exponent; whatever follows is not looked at.
Decimal scanDecimal(QByteArrayView text)
{
    Decimal number;
    number.negative = takeSign(text);
    const QByteArrayView integer = takeDigits(text);
    QByteArrayView fraction;
    if (text.startsWith('.')) {
        text = text.sliced(1);
        fraction = takeDigits(text);
    }
    // No digit, no number: an "e" after a sign or a point is only a letter.
    if (integer.isEmpty() && fraction.isEmpty())
        return number;

    const QByteArray mantissa = integer.toByteArray().append(fraction);
    qsizetype zeros = 0;
    while (zeros < mantissa.size() && mantissa[zeros] == '0')
        ++zeros;
    number.digits = mantissa.sliced(zeros);
    number.point = integer.size() - zeros + exponentOf(text);
    return number;
}

qint32 wholePart(const Decimal &number)
{
    qint32 whole = 0;
    for (qint64 k = 0; k < number.point; ++k)
        whole = whole * 10 + (number.digitAt(k) - '0');
    return whole;
}

// The first digit after the point decides, unless it is a 5 with nothing but
// zeros after it: then it is a half, which goes to the even neighbour. A
// point before the first significant digit means a first fraction digit of
// 0, so the number is below one half.
bool roundsUp(const Decimal &number, bool wholeIsOdd)
{
    const char first = number.digitAt(number.point);
    if (first != '5')
        return first > '5';
    const qsizetype next = qsizetype(std::min<qint64>(number.point + 1, number.digits.size()));
    const bool moreThanHalf =
        std::any_of(number.digits.begin() + next, number.digits.end(), [](char c) { return c != '0'; });
    return moreThanHalf || wholeIsOdd;
}

// The nearest whole number, halves to even; nullopt outside 16 bits.
std::optional<qint16> roundedCount(const Decimal &number)
{
    if (number.digits.isEmpty())
        return qint16(0);
    if (number.point > MaxIntegerDigits)
        return std::nullopt;
    qint32 whole = wholePart(number);
    if (roundsUp(number, whole % 2 == 1))
        ++whole;
    const qint32 value = number.negative ? -whole : whole;
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return qint16(value);
}

qsizetype countCapacity(std::span<const qint16> right, std::span<const qint16> wrong)
{
    return qsizetype(std::min(right.size(), wrong.size()));
}

constexpr QByteArrayView ByteOrderMark("\xEF\xBB\xBF");

// Where the line end at pos ends: CRLF counts as one, so does a lone CR or LF.
qsizetype pastLineEnd(QByteArrayView bytes, qsizetype pos)
{
    if (pos < bytes.size() && bytes[pos] == '\r' && pos + 1 < bytes.size() && bytes[pos + 1] == '\n')
        return pos + 2;
    return pos + 1;
}

qsizetype lineCount(QByteArrayView bytes)
{
    qsizetype lines = 0;
    for (qsizetype pos = 0; pos < bytes.size();) {
        if (bytes[pos] == '\r' || bytes[pos] == '\n') {
            ++lines;
            pos = pastLineEnd(bytes, pos);
        } else {
            ++pos;
        }
    }
    return lines;
}

// Opens the name non-blocking, so that a FIFO or a device cannot hold us, and
// looks at the type of what was opened rather than of the name, which could
// change in between. Returns the descriptor, or -1 with the failure.
int openRegular(const QString &path, int flags, Failure &failure)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), flags | O_NONBLOCK | O_CLOEXEC);
    struct stat status = {};
    if (fd < 0) {
        if (errno == ENOENT)
            failure = Failure::Missing;
        else
            failure = ::stat(name.constData(), &status) == 0 && !S_ISREG(status.st_mode) ? Failure::NotRegular
                                                                                         : Failure::Unreadable;
        return -1;
    }
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        failure = S_ISREG(status.st_mode) ? Failure::Unreadable : Failure::NotRegular;
        ::close(fd);
        return -1;
    }
    failure = Failure::None;
    return fd;
}

// Reads from fd until its end or until more than limit bytes are in.
bool readUpTo(int fd, qsizetype limit, QByteArray &bytes)
{
    char chunk[16384];
    while (bytes.size() <= limit) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            break;
        bytes.append(chunk, got);
    }
    return true;
}

bool writeAllAt(int fd, QByteArrayView bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t put = ::pwrite(fd, bytes.data() + done, size_t(bytes.size() - done), off_t(done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        done += put;
    }
    return true;
}

// Makes a rename in the folder of path last through a power cut. Not every
// file system can sync a folder, and the rename is done either way.
void syncFolder(const QString &path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Where no temporary file can be created beside it, the file is overwritten
// where it stands. Should that fail, its old bytes go back: they fit in the
// room they took before.
bool writeInPlace(const QString &path, QByteArrayView bytes, const WriteFault &fault)
{
    Failure failure = Failure::None;
    const int fd = openRegular(path, O_RDWR, failure);
    if (fd < 0)
        return false;
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    QByteArray old;
    if (!readUpTo(fd, MaxFileBytes, old) || old.size() > MaxFileBytes)
        return false;

    const auto fails = [&](WriteStep step) { return fault && fault(path, step); };
    const auto put = [fd](QByteArrayView what) {
        return writeAllAt(fd, what) && ::ftruncate(fd, off_t(what.size())) == 0;
    };
    if (!fails(WriteStep::Write) && put(bytes) && !fails(WriteStep::Sync) && ::fsync(fd) == 0)
        return true;
    if (put(old))
        ::fsync(fd);
    return false;
}

} // namespace

std::optional<qint16> fieldValue(QByteArrayView field)
{
    return roundedCount(scanDecimal(field));
}

ReadResult readCounts(QByteArrayView bytes, std::span<qint16> right, std::span<qint16> wrong)
{
    const qsizetype lastIndex = countCapacity(right, wrong) - 1;
    const qsizetype size = bytes.size();
    qsizetype pos = bytes.startsWith(ByteOrderMark) ? ByteOrderMark.size() : 0;
    int n = 0;
    // A final line without a line end is still a line; a file ending in a
    // line end has no empty line after it.
    while (pos < size) {
        ++n;
        qsizetype end = pos;
        while (end < size && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        const QByteArrayView line = bytes.sliced(pos, end - pos);
        pos = end < size ? pastLineEnd(bytes, end) : end;

        if (n > lastIndex)
            return {Failure::BeyondLastTile, n, 0};
        if (line.isEmpty())
            return {Failure::BlankLine, n, 1};

        const qsizetype firstSpace = line.indexOf(' ');
        const auto right1 = fieldValue(firstSpace < 0 ? line : line.first(firstSpace));
        if (!right1)
            return {Failure::Overflow, n, 1};
        right[n] = *right1;
        if (firstSpace < 0)
            return {Failure::NoWrongCount, n, 2};

        const QByteArrayView rest = line.sliced(firstSpace + 1);
        const qsizetype secondSpace = rest.indexOf(' ');
        const auto wrong1 = fieldValue(secondSpace < 0 ? rest : rest.first(secondSpace));
        if (!wrong1)
            return {Failure::Overflow, n, 2};
        wrong[n] = *wrong1;
    }
    return {};
}

QByteArray writeCounts(std::span<const qint16> right, std::span<const qint16> wrong)
{
    const qsizetype count = countCapacity(right, wrong);
    QByteArray bytes;
    bytes.reserve(count * 14);
    for (qsizetype i = 1; i < count; ++i) {
        bytes += QByteArray::number(right[i]);
        bytes += ' ';
        bytes += QByteArray::number(wrong[i]);
        bytes += "\r\n";
    }
    return bytes;
}

bool isCanonical(QByteArrayView bytes, qsizetype tiles)
{
    const qsizetype size = bytes.size();
    qsizetype pos = 0;
    const auto count = [&] {
        if (pos < size && bytes[pos] == '-')
            ++pos;
        const qsizetype digits = pos;
        while (pos < size && isDigit(bytes[pos]))
            ++pos;
        return pos > digits;
    };
    for (qsizetype line = 1; pos < size; ++line) {
        if (line > tiles || !count() || pos == size || bytes[pos++] != ' ' || !count())
            return false;
        if (pos < size) {
            if (bytes[pos] != '\r' && bytes[pos] != '\n')
                return false;
            pos = pastLineEnd(bytes, pos);
        }
    }
    return true;
}

ReadResult loadCounts(const QString &path, std::span<qint16> right, std::span<qint16> wrong, QByteArray *bytesRead)
{
    QByteArray bytes;
    const auto keepBytes = qScopeGuard([&] {
        if (bytesRead)
            *bytesRead = bytes;
    });
    Failure failure = Failure::None;
    const int fd = openRegular(path, O_RDONLY, failure);
    if (fd < 0)
        return {failure, 0, 0};
    const bool read = readUpTo(fd, MaxFileBytes, bytes);
    ::close(fd);
    if (!read) {
        bytes.clear();
        return {Failure::Unreadable, 0, 0};
    }
    if (bytes.size() <= MaxFileBytes)
        return readCounts(bytes, right, wrong);

    // Past the bound only the lines complete within it are taken, so that no
    // count is read from half its digits.
    bytes.truncate(MaxFileBytes);
    const qsizetype lastEnd = std::max(bytes.lastIndexOf('\n'), bytes.lastIndexOf('\r'));
    const QByteArrayView complete = QByteArrayView(bytes).first(lastEnd + 1);
    const ReadResult result = readCounts(complete, right, wrong);
    if (!result.ok())
        return result;
    return {Failure::TooLarge, int(lineCount(complete) + 1), 0};
}

bool replaceFile(const QString &path, QByteArrayView bytes, const WriteFault &fault)
{
    const auto fails = [&](WriteStep step) { return fault && fault(path, step); };
    QSaveFile file(path);
    // Unbuffered, so that a failing write fails here rather than in a flush
    // whose error the commit would not look at.
    if (fails(WriteStep::Create) || !file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return writeInPlace(path, bytes, fault);
    // Returning before the commit drops the temporary file; the old file
    // stays as it was. The sync comes before the rename, so that a power cut
    // leaves either the old file or the whole new one.
    if (fails(WriteStep::Write) || file.write(bytes.data(), bytes.size()) != bytes.size())
        return false;
    if (fails(WriteStep::Sync) || !file.flush() || ::fsync(file.handle()) != 0)
        return false;
    if (fails(WriteStep::Rename) || !file.commit())
        return false;
    syncFolder(path);
    return true;
}

QString copyAside(const QString &path, const WriteFault &fault)
{
    Failure failure = Failure::None;
    const int source = openRegular(path, O_RDONLY, failure);
    if (source < 0)
        return {};
    const auto closeSource = qScopeGuard([source] { ::close(source); });

    // Bounded so that a folder where every name is taken cannot hold us.
    constexpr int MaxCopies = 1000;
    for (int k = 1; k <= MaxCopies; ++k) {
        const QString target =
            path + QLatin1String(".unread") + (k == 1 ? QString() : QLatin1Char('-') + QString::number(k));
        if (QFileInfo::exists(target))
            continue;
        const auto fails = [&](WriteStep step) { return fault && fault(target, step); };
        QTemporaryFile copy(target + QLatin1String(".XXXXXX"));
        if (fails(WriteStep::Create) || !copy.open() || ::lseek(source, 0, SEEK_SET) != 0)
            return {};
        char chunk[65536];
        for (;;) {
            const ssize_t got = ::read(source, chunk, sizeof chunk);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return {};
            if (got == 0)
                break;
            if (fails(WriteStep::Write) || copy.write(chunk, got) != got)
                return {};
        }
        if (fails(WriteStep::Sync) || !copy.flush() || ::fsync(copy.handle()) != 0)
            return {};
        copy.close();
        // A rename that never replaces: a copy made meanwhile under that name
        // is kept, and the next name is tried.
        if (fails(WriteStep::Rename))
            return {};
        if (QFile::rename(copy.fileName(), target)) {
            copy.setAutoRemove(false);
            syncFolder(target);
            return target;
        }
        if (!QFileInfo::exists(target))
            return {};
    }
    return {};
}

QString describe(QLatin1StringView fileName, const ReadResult &result)
{
    const QString name = fileName;
    const QString line = QString::number(result.line);
    switch (result.failure) {
    case Failure::None:
        return {};
    case Failure::Missing:
        return name + QLatin1String(": not found");
    case Failure::Unreadable:
        return name + QLatin1String(": cannot be read");
    case Failure::NotRegular:
        return name + QLatin1String(": not a regular file");
    case Failure::TooLarge:
        return name + QLatin1String(": too large, reading stopped at line ") + line;
    case Failure::BeyondLastTile:
        return name + QLatin1String(": line ") + line + QLatin1String(" is beyond the last kana");
    case Failure::BlankLine:
        return name + QLatin1String(": line ") + line + QLatin1String(" is blank");
    case Failure::NoWrongCount:
        return name + QLatin1String(": line ") + line + QLatin1String(" has no wrong count");
    case Failure::Overflow:
        return name + QLatin1String(": the ") + QLatin1String(result.field == 1 ? "right" : "wrong") +
               QLatin1String(" count on line ") + line + QLatin1String(" is out of range");
    }
    return {};
}

QString describeAll(std::span<const FileReport> reports)
{
    QStringList parts;
    for (const FileReport &report : reports) {
        if (!report.result.ok())
            parts += describe(report.fileName, report.result);
    }
    return parts.join(QLatin1String("; "));
}

} // namespace stats
