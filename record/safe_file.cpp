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
#include <cstdlib>
#include <optional>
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
        const int openError = errno;
        if (openError == ENOENT)
            failure = Failure::Missing;
        else
            failure = ::stat(name.constData(), &status) == 0 && !S_ISREG(status.st_mode) ? Failure::NotRegular
                                                                                         : Failure::Unreadable;
        errno = openError;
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
        if (put == 0)
            errno = EIO;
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

WriteError errorOf(int errnum)
{
    switch (errnum) {
    case ENOSPC:
    case EDQUOT:
        return WriteError::DiskFull;
    case EROFS:
    case EACCES:
    case EPERM:
        return WriteError::ReadOnly;
    default:
        return WriteError::Other;
    }
}

// The file is overwritten where it stands: where no temporary file can be
// created beside it, and where it has other names that must all show the new
// bytes. Should that fail, its old bytes go back: they fit in the room they
// took before. A missing file gives whyNoTemporary, the reason it could not
// be made anew.
WriteError writeInPlace(const QString &path, QByteArrayView bytes, const WriteFault &fault, WriteError whyNoTemporary)
{
    Failure failure = Failure::None;
    const int fd = openRegular(path, O_RDWR, failure);
    if (fd < 0)
        return failure == Failure::Unreadable ? errorOf(errno) : whyNoTemporary;
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    QByteArray old;
    if (!readUpTo(fd, MaxFileBytes, old) || old.size() > MaxFileBytes)
        return whyNoTemporary;

    const auto fails = [&](WriteStep step) { return fault && fault(path, step); };
    // Shorter new bytes are cut off only once they are all in, so that a
    // crash in between leaves every tile's line new and the old rest after
    // the last tile, where reading stops.
    const auto put = [fd](QByteArrayView what) {
        return writeAllAt(fd, what) && ::ftruncate(fd, off_t(what.size())) == 0;
    };
    WriteError error = WriteError::Other;
    if (!fails(WriteStep::Write)) {
        if (!put(bytes))
            error = errorOf(errno);
        else if (fails(WriteStep::Sync))
            error = WriteError::Other;
        else if (::fdatasync(fd) == 0)
            return WriteError::None;
        else
            error = errorOf(errno);
    }
    if (put(old))
        ::fdatasync(fd);
    return error;
}

// A file written to become target, nameless while it is written where the
// file system allows it, so that a crash leaves nothing behind; otherwise,
// and in the moment between being linked and renamed, named target +
// TempInfix + sixteen random letters, a name only the save makes.
class Temporary
{
public:
    Temporary(const QString &target, const WriteFault &fault)
        : m_target(target)
        , m_fault(fault)
    {
    }
    ~Temporary()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_name.isEmpty())
            ::unlink(m_name.constData());
    }
    Temporary(const Temporary &) = delete;
    Temporary &operator=(const Temporary &) = delete;

    int fd() const { return m_fd; }

    // Its mode is `mode` when given, else what the umask leaves of 0666.
    WriteError create(std::optional<mode_t> mode)
    {
        if (fails(WriteStep::Create))
            return WriteError::Other;
        if (!fails(WriteStep::Nameless)) {
            const QByteArray folder = QFile::encodeName(QFileInfo(m_target).path());
            m_fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
            // Without /proc a nameless file could never be given its name.
            if (m_fd >= 0 && ::access(procName().constData(), F_OK) != 0) {
                ::close(m_fd);
                m_fd = -1;
            }
            m_nameless = m_fd >= 0;
        }
        for (int attempt = 0; m_fd < 0 && attempt < 100; ++attempt) {
            const QByteArray name = markedName();
            m_fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (m_fd >= 0)
                m_name = name;
            else if (errno != EEXIST)
                return errorOf(errno);
        }
        if (m_fd < 0)
            return WriteError::Other;
        if (mode && ::fchmod(m_fd, *mode) != 0)
            return errorOf(errno);
        return WriteError::None;
    }

    // Makes what was written last through a power cut. It stays open: a
    // nameless file is named through its descriptor.
    WriteError sync()
    {
        if (fails(WriteStep::Sync))
            return WriteError::Other;
        return ::fdatasync(m_fd) == 0 ? WriteError::None : errorOf(errno);
    }

    // Renames it over the target, which is then the new file in one step.
    WriteError replaceTarget()
    {
        if (m_nameless) {
            // The nameless file cannot replace a name; it gets its own first.
            for (int attempt = 0; m_name.isEmpty() && attempt < 100; ++attempt) {
                const QByteArray name = markedName();
                if (::linkat(AT_FDCWD, procName().constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0)
                    m_name = name;
                else if (errno != EEXIST)
                    return errorOf(errno);
            }
            if (m_name.isEmpty())
                return WriteError::Other;
        }
        if (fails(WriteStep::Rename))
            return WriteError::Other;
        if (::rename(m_name.constData(), QFile::encodeName(m_target).constData()) != 0)
            return errorOf(errno);
        m_name.clear();
        syncFolder(m_target);
        return WriteError::None;
    }

    // Gives it the target's name unless that exists (taken is then set), so
    // a file made meanwhile under that name is never replaced.
    WriteError becomeTarget(bool &taken)
    {
        taken = false;
        if (fails(WriteStep::Rename))
            return WriteError::Other;
        const QByteArray target = QFile::encodeName(m_target);
        const bool named = m_nameless ? ::linkat(AT_FDCWD, procName().constData(), AT_FDCWD, target.constData(),
                                                 AT_SYMLINK_FOLLOW) == 0
                                      : renameNoReplace(m_name, target);
        if (!named) {
            taken = errno == EEXIST;
            return errorOf(errno);
        }
        m_name.clear();
        syncFolder(m_target);
        return WriteError::None;
    }

private:
    bool fails(WriteStep step) const { return m_fault && m_fault(m_target, step); }

    QByteArray procName() const { return "/proc/self/fd/" + QByteArray::number(m_fd); }

    QByteArray markedName() const
    {
        static constexpr char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        QString name = m_target + TempInfix;
        for (int i = 0; i < 16; ++i)
            name += QLatin1Char(Letters[QRandomGenerator::global()->bounded(int(sizeof Letters) - 1)]);
        return QFile::encodeName(name);
    }

    QString m_target;
    const WriteFault &m_fault;
    int m_fd = -1;
    bool m_nameless = false;
    // The name it has now, removed with it unless it became the target.
    QByteArray m_name;
};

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

QString fileBehind(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status = {};
    if (::lstat(name.constData(), &status) != 0 || !S_ISLNK(status.st_mode))
        return path;
    // Dangling, or a loop: nothing to write through, and the link is never
    // replaced by a file of its own.
    char *resolved = ::realpath(name.constData(), nullptr);
    if (!resolved)
        return {};
    const QString file = QFile::decodeName(resolved);
    std::free(resolved);
    return file;
}

bool replaceFile(const QString &path, QByteArrayView bytes, const WriteFault &fault, WriteError *error)
{
    WriteError why = WriteError::None;
    const auto tell = qScopeGuard([&] {
        if (error)
            *error = why;
    });
    const QString file = fileBehind(path);
    if (file.isEmpty()) {
        why = WriteError::BrokenLink;
        return false;
    }
    struct stat status = {};
    const bool exists = ::stat(QFile::encodeName(file).constData(), &status) == 0 && S_ISREG(status.st_mode);
    // All names of the file show the new bytes. One beyond MaxFileBytes has
    // its second name from copyAside, which the rename is to leave alone.
    if (exists && status.st_nlink > 1 && status.st_size <= MaxFileBytes) {
        why = writeInPlace(file, bytes, fault, WriteError::Other);
        return why == WriteError::None;
    }

    Temporary temporary(file, fault);
    // The new file keeps the old one's mode: the learner may have shared it.
    why = temporary.create(exists ? std::optional<mode_t>(status.st_mode & 07777) : std::nullopt);
    if (why != WriteError::None) {
        why = writeInPlace(file, bytes, fault, why);
        return why == WriteError::None;
    }
    // The sync comes before the rename, so that a power cut leaves either the
    // old file or the whole new one; the folder's sync makes the rename last.
    if (fault && fault(file, WriteStep::Write))
        why = WriteError::Other;
    else if (!writeAllAt(temporary.fd(), bytes))
        why = errorOf(errno);
    else if (why = temporary.sync(); why == WriteError::None)
        why = temporary.replaceTarget();
    return why == WriteError::None;
}

QString copyAside(const QString &path, const WriteFault &fault, WriteError *error)
{
    WriteError why = WriteError::Other;
    const auto tell = qScopeGuard([&] {
        if (error)
            *error = why;
    });
    const QString file = fileBehind(path);
    if (file.isEmpty()) {
        why = WriteError::BrokenLink;
        return {};
    }
    Failure failure = Failure::None;
    const int source = openRegular(file, O_RDONLY, failure);
    if (source < 0)
        return {};
    const auto closeSource = qScopeGuard([source] { ::close(source); });
    struct stat status = {};
    if (::fstat(source, &status) != 0)
        return {};
    const QByteArray sourceName = QFile::encodeName(file);

    // Bounded so that a folder where every name is taken cannot hold us.
    constexpr int MaxCopies = 1000;
    for (int k = 1; k <= MaxCopies; ++k) {
        const QString target =
            file + QLatin1String(".unread") + (k == 1 ? QString() : QLatin1Char('-') + QString::number(k));
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
            continue;
        // A file far beyond anything the game writes is kept under a second
        // name rather than copied: the save then writes a new file in its
        // place and never touches the old one's blocks.
        if (status.st_size > MaxFileBytes && !(fault && fault(target, WriteStep::Create))) {
            if (::link(sourceName.constData(), QFile::encodeName(target).constData()) == 0) {
                syncFolder(target);
                why = WriteError::None;
                return target;
            }
            if (errno == EEXIST)
                continue;
        }
        Temporary temporary(target, fault);
        why = temporary.create(mode_t(status.st_mode & 07777));
        if (why != WriteError::None)
            return {};
        errno = 0;
        if (!copyContents(source, temporary.fd(), fault, target)) {
            why = errno == 0 ? WriteError::Other : errorOf(errno);
            return {};
        }
        bool taken = false;
        why = temporary.sync();
        if (why == WriteError::None)
            why = temporary.becomeTarget(taken);
        if (why == WriteError::None)
            return target;
        // A copy made meanwhile under that name is kept, and the next name
        // is tried.
        if (!taken)
            return {};
    }
    why = WriteError::Other;
    return {};
}

namespace {

// Whether a file of the folder is one that a save of `base` makes and
// removes again: the temporary files of the file and of its copies, named
// exactly as Temporary names them, and the lock-removal files of the lock it
// was once taken under. Nothing is guessed from a name's mere shape.
bool isSaveLeftover(const QString &name, const QString &base)
{
    static const QRegularExpression temporary(
        QStringLiteral("^(?:\\.unread(?:-[0-9]+)?)?%1[A-Za-z0-9]{16}$").arg(QRegularExpression::escape(TempInfix)));
    static const QRegularExpression lockRemoval(QStringLiteral("^\\.lock(?:\\.rmlock)+$"));
    if (!name.startsWith(base))
        return false;
    const QString rest = name.sliced(base.size());
    return temporary.match(rest).hasMatch() || lockRemoval.match(rest).hasMatch();
}

} // namespace

QStringList removeLeftovers(const QString &path)
{
    const QString file = fileBehind(path);
    if (file.isEmpty())
        return {};
    const QFileInfo info(file);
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
    const QString file = fileBehind(path);
    Failure failure = Failure::None;
    const int fd = file.isEmpty() ? -1 : openRegular(file, O_RDONLY, failure);
    if (fd < 0)
        return {};
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    struct stat status = {};
    QByteArray bytes;
    if (::fstat(fd, &status) != 0 || (status.st_size <= MaxFileBytes && !readUpTo(fd, MaxFileBytes, bytes)))
        return {};
    const QFileInfo info(file);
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
            return file + name.sliced(info.fileName().size());
    }
    return {};
}

} // namespace stats
