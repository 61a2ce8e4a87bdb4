// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "record/safe_file.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <algorithm>
#include <span>
#include <vector>

namespace stats {

// Shown in the window's caption while the files are written at the end.
inline constexpr QLatin1StringView SavingCaption{QT_TRANSLATE_NOOP("Record", "Saving files on current folder...")};

// The caption of a first run, when neither file exists yet.
inline constexpr QLatin1StringView FirstRunCaption{
    QT_TRANSLATE_NOOP("Record", "Tirasol: a new record will be kept in this folder")};

// The one warning given when a statistics file could not be saved. The two
// carriage returns make an empty line between the sentences; Qt's plain-text
// layout breaks paragraphs at a carriage return as it does at a line feed.
inline constexpr QLatin1StringView SaveWarningTitle{QT_TRANSLATE_NOOP("Record", "ATTENTION")};
inline constexpr QLatin1StringView SaveWarningText{
    QT_TRANSLATE_NOOP("Record", "Unable to save stats files for Tirasol.\r\r"
                                "Maybe you are using Tirasol on a write-protected device (CD-Rom or DVD)")};
// The same warning where another window's lock or a full disk was the cause.
inline constexpr QLatin1StringView SaveWarningBusyText{
    QT_TRANSLATE_NOOP("Record", "Unable to save stats files for Tirasol.\r\r"
                                "Another window of Tirasol in this folder holds them locked.")};
inline constexpr QLatin1StringView SaveWarningFullText{QT_TRANSLATE_NOOP("Record",
                                                                         "Unable to save stats files for Tirasol.\r\r"
                                                                         "The disk is full.")};
// Added to any of them when the answers not saved are kept for the next start.
inline constexpr QLatin1StringView SaveWarningKeptText{
    QT_TRANSLATE_NOOP("Record", "\r\rThe answers of this game are kept and will be added to the record when "
                                "Tirasol next starts in this folder.")};

// The box at start-up that tells of a record read with changes.
inline constexpr QLatin1StringView ChangesTitle{
    QT_TRANSLATE_NOOP("Record", "Tirasol: your record was read with changes")};
inline constexpr QLatin1StringView ChangesIntro{QT_TRANSLATE_NOOP(
    "Record", "Your record of answers was not read exactly as it was written. The counts below are what the "
              "game uses now, and what it will write back after your next answer.\n\n")};

// Why a statistics file was not saved.
enum class SaveFailure : quint8 {
    None,
    Busy,        // another window held the file's lock for longer than the save waits
    NotRegular,  // the name is not a regular file nor a link to one, and is never written over
    Unreadable,  // the file is there but cannot be read, so nothing can be added to it
    CopyFailed,  // the file had to be copied aside first, and could not be
    WriteFailed, // creating, writing, syncing or renaming the new file failed otherwise
    DiskFull,    // no room left on the disk or in the learner's quota
    ReadOnly,    // the folder or the file may not be written
};

// A short phrase telling why, for the window and the error stream.
QString saveFailureReason(SaveFailure failure);

struct FileSave
{
    QString path;
    SaveFailure failure = SaveFailure::None;
    // Where the file was copied aside before it was replaced, if it was.
    QString copy;
    // Answers of this run saved without being counted, as their count was
    // at the format's limit, and the tiles they were given to, in order.
    // Only a save that succeeded tells these.
    int notCounted = 0;
    QList<int> tilesAtLimit;

    bool ok() const { return failure == SaveFailure::None; }
};

struct SaveResult
{
    // The files that had answers to save; none when everything was on disk.
    QList<FileSave> files;

    bool ok() const
    {
        return std::all_of(files.begin(), files.end(), [](const FileSave &file) { return file.ok(); });
    }
};

// A set's counters as this run last read them from its file or wrote them to
// it: whatever the counters hold beyond these is not on disk yet.
struct SavedCounts
{
    std::vector<qint16> right;
    std::vector<qint16> wrong;
    // The file's bytes as last copied aside, so that a save tried again does
    // not copy the same bytes twice.
    QByteArray keptAside;
    // Whether what earlier runs' saves left behind has been cleared away.
    bool leftoversChecked = false;
};

struct SaveOptions
{
    // How long a save waits for another window's save of the same file; 0
    // tries once and gives up at once.
    int lockWaitMs = 3000;
    WriteFault fault;
};

// One line for the error stream naming each file not saved and why, and
// where its answers are kept (keptIn), if they are.
QString saveFailureText(const SaveResult &result, const QString &keptIn = {});

// Saves one set's file without a word to the user. Through a symbolic link
// it is the link's target that is saved. Under a lock file beside that file,
// it is read as it is now, which another window may have changed,
// and this run's answers not yet on disk (right less saved.right, and so on)
// are added to its counts, which stop at the 16-bit limits. A file whose
// rewriting would lose anything is copied aside first. On success `saved`
// takes the counters.
FileSave saveCounts(const QString &path, std::span<const qint16> right, std::span<const qint16> wrong,
                    SavedCounts &saved, const SaveOptions &options = {});

} // namespace stats
