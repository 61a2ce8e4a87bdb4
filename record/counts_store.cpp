// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/counts_store.h"

#include <QCoreApplication>
#include <QStringList>
#include <array>
#include <limits>
#include <span>

namespace stats {

namespace {

qint16 countAt(const std::vector<qint16> &counts, std::size_t i)
{
    return i < counts.size() ? counts[i] : qint16(0);
}

// The count on disk with this run's change to it added, within 16 bits.
qint16 merged(qint16 onDisk, qint16 now, qint16 saved)
{
    const int sum = int(onDisk) + int(now) - int(saved);
    return qint16(std::clamp<int>(sum, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()));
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
        return QCoreApplication::translate("Record", "the folder or the file may not be written");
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

    // Two windows in one folder save in turn, each adding its own answers to
    // what the other left. A lock that cannot be made at all (a folder where
    // no file may be created, a full disk) does not stop the save; only one
    // that another window holds does.
    FileLock lock;
    if (lock.lock(path + QLatin1String(".lock"), options.lockWaitMs) == FileLock::State::Busy)
        return failed(SaveFailure::Busy);
    // What a save killed half-way left behind goes before this one adds its
    // own; under the lock, so another window's save in progress is spared.
    if (!saved.leftoversChecked) {
        saved.leftoversChecked = true;
        removeLeftovers(path);
    }

    const std::size_t size = std::min(right.size(), wrong.size());
    std::vector<qint16> diskRight(size), diskWrong(size);
    QByteArray bytes;
    const ReadResult read = loadCounts(path, diskRight, diskWrong, &bytes);
    if (read.failure == Failure::NotRegular)
        return failed(SaveFailure::NotRegular);
    if (read.failure == Failure::Unreadable)
        return failed(SaveFailure::Unreadable);

    // What the file says beyond the counts taken from it (lines not read,
    // numbers in other forms) is kept in a copy before it is rewritten.
    const bool exists = read.failure != Failure::Missing;
    if (exists && (!read.ok() || !isCanonical(bytes, qsizetype(size) - 1)) && bytes != saved.keptAside) {
        result.copy = copyAside(path, options.fault);
        if (result.copy.isEmpty())
            return failed(SaveFailure::CopyFailed);
        saved.keptAside = bytes;
    }

    for (std::size_t i = 1; i < size; ++i) {
        diskRight[i] = merged(diskRight[i], right[i], countAt(saved.right, i));
        diskWrong[i] = merged(diskWrong[i], wrong[i], countAt(saved.wrong, i));
    }
    if (!replaceFile(path, writeCounts(diskRight, diskWrong), options.fault))
        return failed(SaveFailure::WriteFailed);
    saved.right.assign(right.begin(), right.end());
    saved.wrong.assign(wrong.begin(), wrong.end());
    return result;
}

} // namespace stats
