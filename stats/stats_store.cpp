// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/main_window.h"

#include "stats/stats_file.h"
#include "stats/stats_store.h"

#include <QLockFile>
#include <QMessageBox>
#include <QTimer>
#include <array>
#include <limits>
#include <span>

namespace stats {

namespace {

// A save takes milliseconds; a lock this old was left by a window that hangs.
// One left by a process that has died is taken over at once.
constexpr int StaleLockMs = 10'000;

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

std::unique_ptr<QMessageBox> saveWarningBox(QWidget *parent, const QString &title, const QString &text)
{
    auto box = std::make_unique<QMessageBox>(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    box->setTextFormat(Qt::PlainText);
    return box;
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
    QLockFile lock(path + QLatin1String(".lock"));
    lock.setStaleLockTime(StaleLockMs);
    if (!lock.tryLock(options.lockWaitMs) && lock.error() == QLockFile::LockFailedError)
        return failed(SaveFailure::Busy);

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

namespace {

bool allSaved(std::span<const qint16> counts, const std::vector<qint16> &saved)
{
    return std::equal(counts.begin(), counts.end(), saved.begin(), saved.end());
}

} // namespace

void Form1::LoadStats()
{
    // The katakana file is read even when the hiragana one fails: otherwise
    // one missing file would cost the other set its record at the next save.
    const std::array<stats::FileReport, 2> reports{{
        {stats::HiraFileName, stats::loadCounts(stats::HiraFileName, HiraRight, HiraWrong)},
        {stats::KataFileName, stats::loadCounts(stats::KataFileName, KataRight, KataWrong)},
    }};
    m_hiraSaved = {{HiraRight.begin(), HiraRight.end()}, {HiraWrong.begin(), HiraWrong.end()}, {}};
    m_kataSaved = {{KataRight.begin(), KataRight.end()}, {KataWrong.begin(), KataWrong.end()}, {}};

    const bool firstRun = std::all_of(reports.begin(), reports.end(), [](const stats::FileReport &report) {
        return report.result.failure == stats::Failure::Missing;
    });
    const QString caption = firstRun ? QString(stats::FirstRunCaption) : stats::describeAll(reports);
    if (!caption.isEmpty())
        setWindowTitle(caption);
}

stats::FileSave Form1::saveSet(bool hira)
{
    stats::SaveOptions options;
    options.fault = m_options.writeFault;
    if (hira)
        return stats::saveCounts(stats::HiraFileName, HiraRight, HiraWrong, m_hiraSaved, options);
    return stats::saveCounts(stats::KataFileName, KataRight, KataWrong, m_kataSaved, options);
}

stats::SaveResult Form1::saveRecord()
{
    // Each file on its own: one that cannot be written does not stop the other.
    return {{saveSet(true), saveSet(false)}};
}

void Form1::queueSave()
{
    if (m_saveQueued)
        return;
    m_saveQueued = true;
    QTimer::singleShot(0, this, &Form1::saveAnswers);
}

void Form1::saveAnswers()
{
    m_saveQueued = false;
    // The answer is on screen before the disk is touched.
    m_surface->present();
    // A set whose save fails keeps its answers in memory, and the next answer
    // or the end tries again; only the end tells the player.
    if (!allSaved(HiraRight, m_hiraSaved.right) || !allSaved(HiraWrong, m_hiraSaved.wrong))
        saveSet(true);
    if (!allSaved(KataRight, m_kataSaved.right) || !allSaved(KataWrong, m_kataSaved.wrong))
        saveSet(false);
}

void Form1::saveForSession(const std::function<bool()> &mayInteract)
{
    if (!saveRecord().ok() && mayInteract && mayInteract())
        warnSaveFailed();
}

bool Form1::Form_Terminate()
{
    setWindowTitle(stats::SavingCaption);
    const bool saved = saveRecord().ok();
    if (!saved)
        warnSaveFailed();
    return saved;
}

void Form1::warnSaveFailed()
{
    if (m_saveFailureTold)
        return;
    m_saveFailureTold = true;
    const QString title = stats::SaveWarningTitle;
    const QString text = stats::SaveWarningText;
    if (m_options.warn) {
        m_options.warn(title, text);
        return;
    }
    // The window has usually closed by now; a box tied to a hidden window
    // would open wherever that window last was.
    const auto box = stats::saveWarningBox(isVisible() ? this : nullptr, title, text);
    box->exec();
}
