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

// A copy of the file at path that copyAside made earlier and that still
// holds the same bytes, or an empty string.
QString keptCopyOf(const QString &path);

} // namespace stats
