// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/counts_store.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <array>
#include <limits>
#include <span>
#include <sys/stat.h>

namespace stats {

namespace {

qint16 countAt(const std::vector<qint16> &counts, std::size_t i)
{
    return i < counts.size() ? counts[i] : qint16(0);
}

// The count on disk with this run's change to it added, within 16 bits;
// the answers that went past the top are added to lost.
qint16 merged(qint16 onDisk, qint16 now, qint16 saved, int &lost)
{
    constexpr int Top = std::numeric_limits<qint16>::max();
    const int sum = int(onDisk) + int(now) - int(saved);
    lost += std::max(0, sum - Top);
    return qint16(std::clamp<int>(sum, std::numeric_limits<qint16>::min(), Top));
}

SaveFailure failureOf(WriteError error, SaveFailure otherwise)
{
    switch (error) {
    case WriteError::DiskFull:
        return SaveFailure::DiskFull;
    case WriteError::ReadOnly:
        return SaveFailure::ReadOnly;
    case WriteError::BrokenLink:
        return SaveFailure::NotRegular;
    case WriteError::None:
    case WriteError::Other:
        break;
    }
    return otherwise;
}

} // namespace

QString saveFailureReason(SaveFailure failure)
{
    switch (failure) {
    case SaveFailure::None:
        break;
    case SaveFailure::Busy:
        return QCoreApplication::translate("Record", "another window kept it locked");
    case SaveFailure::NotRegular:
        return QCoreApplication::translate("Record", "it is not a regular file");
    case SaveFailure::Unreadable:
        return QCoreApplication::translate("Record", "it cannot be read");
    case SaveFailure::CopyFailed:
        return QCoreApplication::translate("Record", "it could not be copied aside first");
    case SaveFailure::WriteFailed:
        return QCoreApplication::translate("Record", "it could not be written");
    case SaveFailure::DiskFull:
        return QCoreApplication::translate("Record", "the disk is full");
    case SaveFailure::ReadOnly:
        return QCoreApplication::translate("Record", "the folder or the file is read-only");
    }
    return {};
}

QString saveFailureText(const SaveResult &result, const QString &keptIn)
{
    QStringList parts;
    for (const FileSave &file : result.files) {
        if (file.ok())
            continue;
        const QString why = saveFailureReason(file.failure);
        parts += QCoreApplication::translate("Record", "%1 was not saved: %2").arg(file.path, why);
    }
    if (parts.isEmpty())
        return {};
    const QString fate =
        keptIn.isEmpty()
            ? QCoreApplication::translate("Record", "; this run's answers to it are lost")
            : QCoreApplication::translate("Record", "; this run's answers to it are kept in %1 and added to it at the "
                                                    "next start in this folder")
                  .arg(keptIn);
    return QLatin1String("tirasol: ") + parts.join(QLatin1String("; ")) + fate;
}

FileSave saveCounts(const QString &path, std::span<const qint16> right, std::span<const qint16> wrong,
                    SavedCounts &saved, const SaveOptions &options)
{
    FileSave result;
    result.path = path;
    const auto failed = [&result](SaveFailure failure) {
        result.failure = failure;
        return result;
    };

    // Through a link the file it leads to is saved, and its lock, copies and
    // temporaries lie beside that file, whichever name led there. Nothing
    // is made beside what is not a regular file.
    const QString file = fileBehind(path);
    struct stat status = {};
    if (file.isEmpty() || (::stat(QFile::encodeName(file).constData(), &status) == 0 && !S_ISREG(status.st_mode)))
        return failed(SaveFailure::NotRegular);

    // Two windows in one folder save in turn, each adding its own answers to
    // what the other left. A lock that cannot be made at all (a folder where
    // no file may be created, a full disk) does not stop the save; only one
    // that another window holds does.
    FileLock lock;
    if (lock.lock(file + QLatin1String(".lock"), std::max(0, options.lockWaitMs)) == FileLock::State::Busy)
        return failed(SaveFailure::Busy);
    // What a save killed half-way left behind goes before this one adds its
    // own; under the lock, so another window's save in progress is spared.
    if (!saved.leftoversChecked) {
        saved.leftoversChecked = true;
        removeLeftovers(file);
    }

    const std::size_t size = std::min(right.size(), wrong.size());
    std::vector<qint16> diskRight(size), diskWrong(size);
    QByteArray bytes;
    const ReadResult read = loadCounts(file, diskRight, diskWrong, &bytes);
    if (read.failure == Failure::NotRegular)
        return failed(SaveFailure::NotRegular);
    if (read.failure == Failure::Unreadable)
        return failed(SaveFailure::Unreadable);

    // What the file says beyond the counts taken from it (lines not read,
    // numbers in other forms) is kept in a copy before it is rewritten.
    const bool exists = read.failure != Failure::Missing;
    if (exists && (!read.ok() || !isCanonical(bytes, qsizetype(size) - 1)) && bytes != saved.keptAside) {
        WriteError error = WriteError::None;
        result.copy = copyAside(file, options.fault, &error);
        if (result.copy.isEmpty())
            return failed(failureOf(error, SaveFailure::CopyFailed));
        saved.keptAside = bytes;
    }

    int notCounted = 0;
    QList<int> tilesAtLimit;
    for (std::size_t i = 1; i < size; ++i) {
        const int before = notCounted;
        diskRight[i] = merged(diskRight[i], right[i], countAt(saved.right, i), notCounted);
        diskWrong[i] = merged(diskWrong[i], wrong[i], countAt(saved.wrong, i), notCounted);
        if (notCounted > before)
            tilesAtLimit += int(i);
    }
    if (WriteError error = WriteError::None;
        !replaceFile(file, writeCounts(diskRight, diskWrong), options.fault, &error))
        return failed(failureOf(error, SaveFailure::WriteFailed));
    result.notCounted = notCounted;
    result.tilesAtLimit = tilesAtLimit;
    saved.right.assign(right.begin(), right.end());
    saved.wrong.assign(wrong.begin(), wrong.end());
    return result;
}

} // namespace stats
