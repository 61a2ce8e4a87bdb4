// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "record/count_format.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>
#include <QStringList>
#include <functional>

// The record's safe file operations: reading without blocking, replacing a
// file in one step, copies set aside, the lock among windows and the
// clean-up after a crash, in one place.
namespace stats {

// Reads the file at path without ever blocking on it: anything but a regular
// file (or a link to one) is refused unread, and reading stops at
// MaxFileBytes, taking only the lines complete by then. A file that does not
// exist is a failure. bytes, if given, receives what was read.
ReadResult loadCounts(const QString &path, std::span<qint16> right, std::span<qint16> wrong,
                      QByteArray *bytes = nullptr);

// The steps of writing a file, for a test that makes one of them fail.
enum class WriteStep : quint8 {
    Create,   // the temporary file beside the target
    Nameless, // the same without a name, which not every file system can make
    Write,
    Sync,   // flushing the data to the disk
    Rename, // the temporary file over the target
};
// Asked before each step of writing the file at the path; true makes that
// step fail as a disk error would. Empty in the program.
using WriteFault = std::function<bool(const QString &path, WriteStep step)>;

// Why writing a file failed, as far as the learner can do something about it.
enum class WriteError : quint8 {
    None,
    DiskFull,   // no room left on the disk, or in the learner's quota
    ReadOnly,   // the folder or the file may not be written
    BrokenLink, // a symbolic link that leads to no file, or round in a loop
    Other,      // anything else, a test's injected faults among them
};

// The file a save of path reads and writes: path itself, or the file its
// symbolic links lead to, so that the link stays a link. Empty for a link
// that leads to no file.
QString fileBehind(const QString &path);

// Replaces the file at path with the bytes in one step: a temporary file
// beside it, nameless while it is written where the file system allows it,
// synced to the disk, then renamed over it. Through a symbolic link it is the
// link's target that is replaced. A file with other names (hard links) is
// overwritten where it stands, so that every name shows the new bytes, as is
// one in a folder where no new file can be created; should that fail, its old
// bytes are put back. False on any failure, with the reason in error, which
// leaves the old file as it was and no temporary file behind.
bool replaceFile(const QString &path, QByteArrayView bytes, const WriteFault &fault = {}, WriteError *error = nullptr);

// What the name of a temporary file of the save has after the name of the
// file it will become, followed by sixteen random letters: a name no one
// would give a file of their own, so that one a crash left is surely ours.
inline constexpr QLatin1StringView TempInfix{".tirasol-saving-"};

// Copies the regular file at path (through its links), written as safely as
// replaceFile, with its mode, to
// "<path>.unread", or "<path>.unread-2", -3 ... whichever does not exist yet,
// so an earlier copy is never overwritten. Returns the copy's path, or an
// empty string when nothing could be copied, with the reason in error. The
// copy is a clone where the file system can share blocks; a file beyond
// MaxFileBytes becomes a second name of the same file instead, which the
// save's rename then leaves alone.
QString copyAside(const QString &path, const WriteFault &fault = {}, WriteError *error = nullptr);

// Removes what a save of the file at path (through its links) left behind
// when its process died: temporary files named as this program names them,
// and lock-removal files no live process holds. Nothing else is ever touched,
// whatever its name looks like. Returns the names removed.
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

// A copy of the file at path that copyAside made earlier and that still
// holds the same bytes, or an empty string.
QString keptCopyOf(const QString &path);

} // namespace stats
