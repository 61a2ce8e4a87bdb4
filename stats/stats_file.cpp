#include "stats/stats_file.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <algorithm>

namespace stats {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The largest count's magnitude has five digits; a number with a sixth digit
// before the point is out of range whatever follows.
constexpr qint64 MaxIntegerDigits = 5;
// Exponents beyond this already push any non-zero digit far out of range or
// far below one half; capping them keeps the arithmetic from overflowing.
constexpr qint64 ExponentCap = 1'000'000'000;

qsizetype countCapacity(std::span<const qint16> right, std::span<const qint16> wrong)
{
    return qsizetype(std::min(right.size(), wrong.size()));
}

} // namespace

std::optional<qint16> fieldValue(QByteArrayView field)
{
    const qsizetype size = field.size();
    qsizetype i = 0;
    bool negative = false;
    if (i < size && (field[i] == '+' || field[i] == '-')) {
        negative = field[i] == '-';
        ++i;
    }

    // The mantissa's significant digits, leading zeros dropped, and where the
    // decimal point falls among them. Rounding works on these exact digits
    // rather than on a double, so a half is a half however many digits follow.
    QByteArray digits;
    qint64 point = 0;
    bool anyDigit = false;
    for (; i < size && isDigit(field[i]); ++i) {
        anyDigit = true;
        if (digits.isEmpty() && field[i] == '0')
            continue;
        digits.append(field[i]);
        ++point;
    }
    if (i < size && field[i] == '.') {
        for (++i; i < size && isDigit(field[i]); ++i) {
            anyDigit = true;
            if (digits.isEmpty() && field[i] == '0') {
                --point;
                continue;
            }
            digits.append(field[i]);
        }
    }
    if (!anyDigit || digits.isEmpty())
        return qint16(0);

    if (i < size && (field[i] == 'e' || field[i] == 'E')) {
        qsizetype j = i + 1;
        bool negativeExponent = false;
        if (j < size && (field[j] == '+' || field[j] == '-')) {
            negativeExponent = field[j] == '-';
            ++j;
        }
        // An "e" without digits is not an exponent; the number ends before it.
        qint64 exponent = 0;
        for (; j < size && isDigit(field[j]); ++j)
            exponent = std::min(exponent * 10 + (field[j] - '0'), ExponentCap);
        point += negativeExponent ? -exponent : exponent;
    }

    if (point > MaxIntegerDigits)
        return std::nullopt;

    const auto digitAt = [&](qint64 k) { return k >= 0 && k < digits.size() ? digits[k] : '0'; };
    qint32 whole = 0;
    for (qint64 k = 0; k < point; ++k)
        whole = whole * 10 + (digitAt(k) - '0');

    // The first digit after the point decides, unless it is a 5 with nothing
    // but zeros after it: then it is a half, which goes to the even neighbour.
    // A point before the first significant digit means a first fraction digit
    // of 0, so the value is below one half.
    const char first = point < 0 ? '0' : digitAt(point);
    bool up = first > '5';
    if (first == '5') {
        const bool moreThanHalf = std::any_of(digits.begin() + std::min<qint64>(point + 1, digits.size()),
                                              digits.end(), [](char c) { return c != '0'; });
        up = moreThanHalf || (whole % 2 == 1);
    }
    if (up)
        ++whole;

    const qint32 value = negative ? -whole : whole;
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return qint16(value);
}

ReadResult readCounts(QByteArrayView bytes, std::span<qint16> right, std::span<qint16> wrong)
{
    const qsizetype lastIndex = countCapacity(right, wrong) - 1;
    const qsizetype size = bytes.size();
    qsizetype pos = 0;
    int n = 0;
    // A final line without a line end is still a line; a file ending in a
    // line end has no empty line after it.
    while (pos < size) {
        ++n;
        qsizetype end = pos;
        while (end < size && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        const QByteArrayView line = bytes.sliced(pos, end - pos);
        pos = end;
        if (pos < size)
            pos += (bytes[pos] == '\r' && pos + 1 < size && bytes[pos + 1] == '\n') ? 2 : 1;

        if (n > lastIndex)
            return {Failure::OutOfRange, n, 0};
        if (line.isEmpty())
            return {Failure::OutOfRange, n, 1};

        const qsizetype firstSpace = line.indexOf(' ');
        const auto right1 = fieldValue(firstSpace < 0 ? line : line.first(firstSpace));
        if (!right1)
            return {Failure::Overflow, n, 1};
        right[n] = *right1;
        if (firstSpace < 0)
            return {Failure::OutOfRange, n, 2};

        const QByteArrayView rest = line.sliced(firstSpace + 1);
        const qsizetype secondSpace = rest.indexOf(' ');
        const auto wrong1 = fieldValue(secondSpace < 0 ? rest : rest.first(secondSpace));
        if (!wrong1)
            return {Failure::Overflow, n, 2};
        wrong[n] = *wrong1;
    }
    return {};
}

QByteArray writeCounts(std::span<const qint16> right, std::span<const qint16> wrong)
{
    const qsizetype count = countCapacity(right, wrong);
    QByteArray bytes;
    bytes.reserve(count * 14);
    for (qsizetype i = 1; i < count; ++i) {
        bytes += QByteArray::number(right[i]);
        bytes += ' ';
        bytes += QByteArray::number(wrong[i]);
        bytes += "\r\n";
    }
    return bytes;
}

ReadResult loadCounts(const QString &path, std::span<qint16> right, std::span<qint16> wrong)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {file.exists() ? Failure::Unreadable : Failure::Missing, 0, 0};
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {Failure::Unreadable, 0, 0};
    return readCounts(bytes, right, wrong);
}

bool saveCounts(const QString &path, std::span<const qint16> right, std::span<const qint16> wrong)
{
    const QByteArray bytes = writeCounts(right, wrong);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Without a commit the temporary file is dropped and the old file stays.
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

QString copyAside(const QString &path)
{
    // Bounded so that a folder where every name fails to copy cannot hold us.
    constexpr int MaxCopies = 1000;
    for (int k = 1; k <= MaxCopies; ++k) {
        const QString target = path + QLatin1String(".unread")
            + (k == 1 ? QString() : QLatin1Char('-') + QString::number(k));
        if (QFile::exists(target))
            continue;
        if (QFile::copy(path, target))
            return target;
        // Taken between the look and the copy: try the next name. Anything
        // else (the source cannot be read, the folder cannot be written) will
        // fail for every name.
        if (!QFile::exists(target))
            return {};
    }
    return {};
}

QString describe(QLatin1StringView fileName, const ReadResult &result)
{
    const QString name = fileName;
    const QString line = QString::number(result.line);
    switch (result.failure) {
    case Failure::None:
        return {};
    case Failure::Missing:
        return name + QLatin1String(": not found");
    case Failure::Unreadable:
        return name + QLatin1String(": cannot be read");
    case Failure::OutOfRange:
        if (result.field == 0)
            return name + QLatin1String(": line ") + line + QLatin1String(" is beyond the last kana");
        if (result.field == 1)
            return name + QLatin1String(": line ") + line + QLatin1String(" is blank");
        return name + QLatin1String(": line ") + line + QLatin1String(" has no wrong count");
    case Failure::Overflow:
        return name + QLatin1String(": the ") + QLatin1String(result.field == 1 ? "right" : "wrong")
            + QLatin1String(" count on line ") + line + QLatin1String(" is out of range");
    }
    return {};
}

QString describeAll(std::span<const FileReport> reports)
{
    QStringList parts;
    for (const FileReport &report : reports) {
        if (!report.result.ok())
            parts += describe(report.fileName, report.result);
    }
    return parts.join(QLatin1String("; "));
}

} // namespace stats
