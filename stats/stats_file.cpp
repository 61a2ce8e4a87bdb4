// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/stats_file.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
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

bool writeAllAt(int fd, QByteArrayView bytes, qint64 offset = 0)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t put = ::pwrite(fd, bytes.data() + done, size_t(bytes.size() - done), off_t(offset + done));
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
    // A file with another name (a copy set aside as a link) would change
    // under that name too.
    struct stat status = {};
    if (::fstat(fd, &status) != 0 || status.st_nlink > 1)
        return false;
    QByteArray old;
    if (!readUpTo(fd, MaxFileBytes, old) || old.size() > MaxFileBytes)
        return false;

    const auto fails = [&](WriteStep step) { return fault && fault(path, step); };
    const auto put = [fd](QByteArrayView what) {
        return writeAllAt(fd, what) && ::ftruncate(fd, off_t(what.size())) == 0;
    };
    if (!fails(WriteStep::Write) && put(bytes) && !fails(WriteStep::Sync) && ::fdatasync(fd) == 0)
        return true;
    if (put(old))
        ::fdatasync(fd);
    return false;
}

// A new file beside target, named target + TempInfix + six random letters,
// a name only the save makes, so that one left by a crash can be told from
// the learner's own files. Its mode is `mode` when given, else what the
// umask leaves of 0666. Returns the descriptor, or -1.
int createTemporary(const QString &target, std::optional<mode_t> mode, QString &name)
{
    static constexpr char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString suffix;
        for (int i = 0; i < 6; ++i)
            suffix += QLatin1Char(Letters[QRandomGenerator::global()->bounded(int(sizeof Letters) - 1)]);
        name = target + TempInfix + suffix;
        const int fd =
            ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd >= 0 && mode && ::fchmod(fd, *mode) != 0) {
            ::close(fd);
            ::unlink(QFile::encodeName(name).constData());
            return -1;
        }
        return fd;
    }
    return -1;
}

std::optional<mode_t> modeOf(const QString &path)
{
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return mode_t(status.st_mode & 07777);
}

// Fills fd with the whole of source: a clone where the file system shares
// blocks, else a copy inside the kernel, else read and write.
bool copyContents(int source, int fd, const WriteFault &fails, const QString &target)
{
    if (fails && fails(target, WriteStep::Write))
        return false;
    if (::ioctl(fd, FICLONE, source) == 0)
        return true;
    if (::lseek(source, 0, SEEK_SET) != 0)
        return false;
    for (;;) {
        const ssize_t moved = ::copy_file_range(source, nullptr, fd, nullptr, 1 << 30, 0);
        if (moved == 0)
            return true;
        if (moved > 0)
            continue;
        if (errno == EINTR)
            continue;
        if (errno != ENOSYS && errno != EXDEV && errno != EINVAL && errno != EOPNOTSUPP)
            return false;
        break;
    }
    // Only a copy that has not begun falls back to plain reading.
    if (::lseek(fd, 0, SEEK_CUR) != 0 || ::lseek(source, 0, SEEK_SET) != 0)
        return false;
    char chunk[65536];
    for (qint64 done = 0;;) {
        const ssize_t got = ::read(source, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        if (!writeAllAt(fd, QByteArrayView(chunk, got), done))
            return false;
        done += got;
    }
}

// Gives from the name to target unless target exists; false leaves from.
bool renameNoReplace(const QByteArray &from, const QByteArray &target)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without that kind of rename: a link never replaces.
    if (::link(from.constData(), target.constData()) != 0)
        return false;
    ::unlink(from.constData());
    return true;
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
    QString temporary;
    // The new file keeps the old one's mode: the learner may have shared it.
    const int fd = fails(WriteStep::Create) ? -1 : createTemporary(path, modeOf(path), temporary);
    if (fd < 0)
        return writeInPlace(path, bytes, fault);
    const QByteArray temporaryName = QFile::encodeName(temporary);
    bool closed = false;
    auto dropTemporary = qScopeGuard([&] {
        if (!closed)
            ::close(fd);
        ::unlink(temporaryName.constData());
    });
    // The sync comes before the rename, so that a power cut leaves either the
    // old file or the whole new one; the folder's sync makes the rename last.
    if (fails(WriteStep::Write) || !writeAllAt(fd, bytes))
        return false;
    if (fails(WriteStep::Sync) || ::fdatasync(fd) != 0)
        return false;
    closed = true;
    if (::close(fd) != 0)
        return false;
    if (fails(WriteStep::Rename) || ::rename(temporaryName.constData(), QFile::encodeName(path).constData()) != 0)
        return false;
    dropTemporary.dismiss();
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
    struct stat status = {};
    if (::fstat(source, &status) != 0)
        return {};
    const QByteArray sourceName = QFile::encodeName(path);

    // Bounded so that a folder where every name is taken cannot hold us.
    constexpr int MaxCopies = 1000;
    for (int k = 1; k <= MaxCopies; ++k) {
        const QString target =
            path + QLatin1String(".unread") + (k == 1 ? QString() : QLatin1Char('-') + QString::number(k));
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
            continue;
        const QByteArray targetName = QFile::encodeName(target);
        const auto fails = [&](const QString &name, WriteStep step) { return fault && fault(name, step); };
        // A file far beyond anything the game writes is kept under a second
        // name rather than copied: the save then writes a new file in its
        // place and never touches the old one's blocks.
        if (status.st_size > MaxFileBytes && !fails(target, WriteStep::Create)) {
            if (::link(sourceName.constData(), targetName.constData()) == 0) {
                syncFolder(target);
                return target;
            }
            if (errno == EEXIST)
                continue;
        }
        QString temporary;
        const int fd =
            fails(target, WriteStep::Create) ? -1 : createTemporary(target, mode_t(status.st_mode & 07777), temporary);
        if (fd < 0)
            return {};
        const QByteArray temporaryName = QFile::encodeName(temporary);
        bool closed = false;
        auto dropTemporary = qScopeGuard([&] {
            if (!closed)
                ::close(fd);
            ::unlink(temporaryName.constData());
        });
        if (!copyContents(source, fd, fault, target))
            return {};
        if (fails(target, WriteStep::Sync) || ::fdatasync(fd) != 0)
            return {};
        closed = true;
        if (::close(fd) != 0 || fails(target, WriteStep::Rename))
            return {};
        // A copy made meanwhile under that name is kept, and the next name
        // is tried.
        if (renameNoReplace(temporaryName, targetName)) {
            dropTemporary.dismiss();
            syncFolder(target);
            return target;
        }
        if (errno != EEXIST)
            return {};
    }
    return {};
}

namespace {

// Whether a file of the folder is one that a save of `base` makes and
// removes again: its temporary files, and the lock-removal files of the
// lock it was once taken under. Six letters after a dot are the temporary
// names of earlier versions; those of a word in the learner's own naming
// (all small letters, or a capital and small letters) are never taken.
bool isSaveLeftover(const QString &name, const QString &base)
{
    static const QRegularExpression temporary(
        QStringLiteral(
            "^(?:\\.unread(?:-[0-9]+)?)?(?:%1[A-Za-z0-9]{6}|\\.(?![a-z]{6}$)(?![A-Z][a-z]{5}$)[A-Za-z0-9]{6})$")
            .arg(QRegularExpression::escape(TempInfix)));
    static const QRegularExpression lockRemoval(QStringLiteral("^\\.lock(?:\\.rmlock)+$"));
    if (!name.startsWith(base))
        return false;
    const QString rest = name.sliced(base.size());
    return temporary.match(rest).hasMatch() || lockRemoval.match(rest).hasMatch();
}

} // namespace

QStringList removeLeftovers(const QString &path)
{
    const QFileInfo info(path);
    const QString base = info.fileName();
    QDir folder = info.absoluteDir();
    QStringList removed;
    const QStringList names =
        folder.entryList({base + QLatin1String(".*")}, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString &name : names) {
        if (!isSaveLeftover(name, base))
            continue;
        const QByteArray file = QFile::encodeName(folder.filePath(name));
        // A lock-removal file still held by a live process is its, not ours.
        const int fd = ::open(file.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat status = {};
        const bool free = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (free && ::unlink(file.constData()) == 0)
            removed += name;
        ::close(fd);
    }
    return removed;
}

FileLock::~FileLock()
{
    unlock();
}

FileLock::State FileLock::lock(const QString &path, int waitMs)
{
    unlock();
    const QByteArray name = QFile::encodeName(path);
    QDeadlineTimer deadline(waitMs);
    for (;;) {
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
        if (fd < 0)
            return State::Unavailable;
        struct stat held = {};
        struct stat named = {};
        // Only a regular file is ever taken, and so removed.
        if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
            ::close(fd);
            return State::Unavailable;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // The holder before us may have removed the file once done; a
            // lock on a file no longer under the name holds nothing.
            if (::stat(name.constData(), &named) == 0 && held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
                m_fd = fd;
                m_name = name;
                return State::Held;
            }
            ::close(fd);
            continue;
        }
        const bool busy = errno == EWOULDBLOCK;
        ::close(fd);
        if (!busy)
            return State::Unavailable;
        if (deadline.hasExpired())
            return State::Busy;
        ::usleep(2000);
    }
}

void FileLock::unlock()
{
    if (m_fd < 0)
        return;
    // Removed while still held, so whoever opens the name next makes a new
    // file, and whoever waits on this one sees it is gone.
    ::unlink(m_name.constData());
    ::close(m_fd);
    m_fd = -1;
}

namespace {

// "line 7" or "lines 7-109"; empty when first lies past last.
QString lineRange(int first, int last)
{
    if (first > last)
        return {};
    if (first == last)
        return QCoreApplication::translate("Record", "line %1 starts from 0").arg(first);
    return QCoreApplication::translate("Record", "lines %1-%2 start from 0").arg(first).arg(last);
}

QString withRange(QString text, int first, int last)
{
    const QString range = lineRange(first, last);
    return range.isEmpty() ? text : text + QLatin1String("; ") + range;
}

// What reading stopped by a failure did to the record.
QString stopped(const ReadResult &read, qint16 rightRead, int last)
{
    const int n = read.line;
    switch (read.failure) {
    case Failure::BeyondLastTile:
        return QCoreApplication::translate("Record", "lines %1 and after were not read, as there are only %2 kana")
            .arg(n)
            .arg(last);
    case Failure::BlankLine:
        return withRange(QCoreApplication::translate("Record", "line %1 could not be read").arg(n), n, last);
    case Failure::NoWrongCount:
        return withRange(
            QCoreApplication::translate("Record", "line %1 could be read only in part, as %2 right, 0 wrong")
                .arg(n)
                .arg(rightRead),
            n + 1, last);
    case Failure::Overflow:
        if (read.field == 1)
            return withRange(QCoreApplication::translate("Record", "line %1 could not be read").arg(n), n, last);
        return withRange(
            QCoreApplication::translate("Record", "line %1 could be read only in part, as %2 right, 0 wrong")
                .arg(n)
                .arg(rightRead),
            n + 1, last);
    case Failure::TooLarge:
        return withRange(
            QCoreApplication::translate("Record", "the file is too large and reading stopped at line %1").arg(n), n,
            last);
    default:
        return {};
    }
}

} // namespace

QString changesRead(QLatin1StringView fileName, QByteArrayView bytes, const ReadResult &read,
                    std::span<const qint16> right, std::span<const qint16> wrong)
{
    const int last = int(countCapacity(right, wrong)) - 1;
    if (read.failure == Failure::Missing || read.failure == Failure::Unreadable || read.failure == Failure::NotRegular)
        return {};
    // Only the lines read whole are compared; the one that stopped reading
    // is told below.
    const int readWhole = read.ok() ? last : std::min(read.line - 1, last);
    QStringList differ;
    int differCount = 0;
    qsizetype pos = bytes.startsWith(ByteOrderMark) ? ByteOrderMark.size() : 0;
    for (int n = 1; n <= readWhole && pos < bytes.size(); ++n) {
        qsizetype end = pos;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        const QByteArrayView line = bytes.sliced(pos, end - pos);
        pos = end < bytes.size() ? pastLineEnd(bytes, end) : end;
        // Lines the writer's own form would keep as they are say what was read.
        if (isCanonical(line, 1))
            continue;
        if (++differCount <= 3)
            differ += QCoreApplication::translate("Record", "line %1 as %2 right, %3 wrong")
                          .arg(n)
                          .arg(right[n])
                          .arg(wrong[n]);
    }
    QStringList parts;
    if (differCount > 0) {
        QString text = QCoreApplication::translate("Record", "some lines were read differently: %1")
                           .arg(differ.join(QLatin1String(", ")));
        if (differCount > 3)
            text += QCoreApplication::translate("Record", " and %1 more").arg(differCount - 3);
        parts += text;
    }
    if (!read.ok()) {
        const qint16 rightRead = read.line >= 1 && read.line <= last ? right[read.line] : qint16(0);
        parts += stopped(read, rightRead, last);
    }
    if (parts.isEmpty())
        return {};
    return QString(fileName) + QLatin1String(": ") + parts.join(QLatin1String("; "));
}

QString whereKept(const QString &copy)
{
    if (copy.isEmpty())
        return QCoreApplication::translate("Record", "No copy of the file could be made, so it is left as it is.");
    return QCoreApplication::translate("Record", "The file as it was is kept in %1.")
        .arg(QDir::toNativeSeparators(QFileInfo(copy).absoluteFilePath()));
}

QString keptCopyOf(const QString &path)
{
    Failure failure = Failure::None;
    const int fd = openRegular(path, O_RDONLY, failure);
    if (fd < 0)
        return {};
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    struct stat status = {};
    QByteArray bytes;
    if (::fstat(fd, &status) != 0 || (status.st_size <= MaxFileBytes && !readUpTo(fd, MaxFileBytes, bytes)))
        return {};
    const QFileInfo info(path);
    const QDir folder = info.absoluteDir();
    static const QRegularExpression copyName(QStringLiteral("^\\.unread(?:-[0-9]+)?$"));
    const QStringList names =
        folder.entryList({info.fileName() + QLatin1String(".unread*")}, QDir::Files | QDir::Hidden);
    for (const QString &name : names) {
        if (!copyName.match(name.sliced(info.fileName().size())).hasMatch())
            continue;
        const QString candidate = folder.filePath(name);
        Failure candidateFailure = Failure::None;
        const int other = openRegular(candidate, O_RDONLY, candidateFailure);
        if (other < 0)
            continue;
        struct stat otherStatus = {};
        QByteArray otherBytes;
        bool same = ::fstat(other, &otherStatus) == 0 && otherStatus.st_size == status.st_size;
        if (same && status.st_size > MaxFileBytes)
            same = otherStatus.st_dev == status.st_dev && otherStatus.st_ino == status.st_ino;
        else if (same)
            same = readUpTo(other, MaxFileBytes, otherBytes) && otherBytes == bytes;
        ::close(other);
        if (same)
            return path + name.sliced(info.fileName().size());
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
        return QCoreApplication::translate("Record", "%1: not found").arg(name);
    case Failure::Unreadable:
        return QCoreApplication::translate("Record", "%1: cannot be read").arg(name);
    case Failure::NotRegular:
        return QCoreApplication::translate("Record", "%1: not a regular file").arg(name);
    case Failure::TooLarge:
        return QCoreApplication::translate("Record", "%1: too large, reading stopped at line %2").arg(name, line);
    case Failure::BeyondLastTile:
        return QCoreApplication::translate("Record", "%1: line %2 is beyond the last kana").arg(name, line);
    case Failure::BlankLine:
        return QCoreApplication::translate("Record", "%1: line %2 is blank").arg(name, line);
    case Failure::NoWrongCount:
        return QCoreApplication::translate("Record", "%1: line %2 has no wrong count").arg(name, line);
    case Failure::Overflow:
        return result.field == 1
                   ? QCoreApplication::translate("Record", "%1: the right count on line %2 is out of range")
                         .arg(name, line)
                   : QCoreApplication::translate("Record", "%1: the wrong count on line %2 is out of range")
                         .arg(name, line);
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
