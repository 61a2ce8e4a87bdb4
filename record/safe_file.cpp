// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/safe_file.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStringList>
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

} // namespace stats
