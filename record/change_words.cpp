// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/change_words.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>

namespace stats {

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
    // n is the line at which reading stopped, counted from 1; last is the highest counter index,
    // which is the number of kana.
    const int n = read.line;
    switch (read.failure) {
    case Failure::BeyondLastTile:
        return QCoreApplication::translate("Record", "lines %1 and after were not read, as there are only %2 kana")
            .arg(n)
            .arg(last);
    case Failure::BlankLine:
        return withRange(QCoreApplication::translate("Record", "line %1 could not be read").arg(n), n, last);
    // readCounts stored the right count of line n before finding no wrong count, so only its wrong
    // count and the lines after it start from 0.
    case Failure::NoWrongCount:
        return withRange(
            QCoreApplication::translate("Record", "line %1 could be read only in part, as %2 right, 0 wrong")
                .arg(n)
                .arg(rightRead),
            n + 1, last);
    // Field 1 failing means nothing of line n was stored; field 2 failing means its right count
    // was, as with NoWrongCount.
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
    // Failure::None and the failures that read nothing give no words here; changesRead returns
    // before reaching this for the latter.
    default:
        return {};
    }
}

} // namespace

QString changesRead(QLatin1StringView fileName, QByteArrayView bytes, const ReadResult &read,
                    std::span<const qint16> right, std::span<const qint16> wrong)
{
    // With spans of 47 counters, last is 46: indices 1 to 46 hold the kana and index 0 is never
    // used.
    const int last = int(countCapacity(right, wrong)) - 1;
    // Nothing of these files was read, so nothing was changed; describe's caption tells what
    // happened.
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
        // CRLF counts as one line end, so a blank line is not seen between its two bytes.
        pos = end < bytes.size() ? pastLineEnd(bytes, end) : end;
        // Lines the writer's own form would keep as they are say what was read.
        if (isCanonical(line, 1))
            continue;
        // Only the first three differing lines are named; the rest are only counted, for the " and
        // N more" tail.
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
        // A line past last (BeyondLastTile) or a line of 0 has no counter, so 0 stands in for its
        // right count.
        const qint16 rightRead = read.line >= 1 && read.line <= last ? right[read.line] : qint16(0);
        parts += stopped(read, rightRead, last);
    }
    if (parts.isEmpty())
        return {};
    // The file name leads, then the differing lines, then the stop, joined by "; ".
    return QString(fileName) + QLatin1String(": ") + parts.join(QLatin1String("; "));
}

QString whereKept(const QString &copy)
{
    // An empty copy path means copying aside failed.
    if (copy.isEmpty())
        return QCoreApplication::translate("Record", "No copy of the file could be made, so it is left as it is.");
    // The path is made absolute and given the platform's separators, so the learner can find the
    // copy from any folder.
    return QCoreApplication::translate("Record", "The file as it was is kept in %1.")
        .arg(QDir::toNativeSeparators(QFileInfo(copy).absoluteFilePath()));
}

// Unlike stopped, this tells only the first failure and names the file, without saying which lines
// start from 0.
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
    // Reached only for a value outside the enumerators the switch names.
    return {};
}

QString describeAll(std::span<const FileReport> reports)
{
    QStringList parts;
    // Reports that read cleanly add nothing, so no empty part and no stray "; " appears between
    // failures.
    for (const FileReport &report : reports) {
        if (!report.result.ok())
            parts += describe(report.fileName, report.result);
    }
    return parts.join(QLatin1String("; "));
}

} // namespace stats
