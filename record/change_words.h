// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "record/count_format.h"

#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>
#include <span>

// The words that tell the learner what reading the record changed in it.
namespace stats {

// In plain words, what reading the bytes of a file changed in its record:
// the lines read otherwise than they are written, and the lines not read at
// all, which start from 0. Empty when the record is what the file says (or
// the file could not be read at all, which its caption tells).
QString changesRead(QLatin1StringView fileName, QByteArrayView bytes, const ReadResult &read,
                    std::span<const qint16> right, std::span<const qint16> wrong);

// Where the learner finds the file as it was before it was read with
// changes; `copy` is empty when no copy could be made, so the file is left
// as it is.
QString whereKept(const QString &copy);

// A caption telling what went wrong with one file, naming it; empty when the
// read succeeded.
QString describe(QLatin1StringView fileName, const ReadResult &result);

struct FileReport
{
    QLatin1StringView fileName;
    ReadResult result;
};

// The caption for several files: each failure's description, in order,
// joined by "; "; empty when every file was read.
QString describeAll(std::span<const FileReport> reports);

} // namespace stats
