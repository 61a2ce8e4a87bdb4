// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/count_format.h"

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

// A number as a field writes it, kept exactly: rounding works on its digits
// rather than on a double, so a half is a half however many digits follow.
struct Decimal
{
    bool negative = false;
    // The significant digits, leading zeros dropped; empty when the number is
    // zero or the field holds none.
    QByteArray digits;
    // How many of the digits stand before the decimal point: negative when
    // zeros come between the point and the first digit, more than there are
    // digits when zeros follow the last one.
    qint64 point = 0;

    char digitAt(qint64 k) const { return k >= 0 && k < digits.size() ? digits[k] : '0'; }
};

// Moves text past a leading sign; true when that sign is a minus.
bool takeSign(QByteArrayView &text)
{
    if (!text.startsWith('+') && !text.startsWith('-'))
        return false;
    const bool minus = text.front() == '-';
    text = text.sliced(1);
    return minus;
}

// The run of digits at the start of text, which then moves past it.
QByteArrayView takeDigits(QByteArrayView &text)
{
    qsizetype count = 0;
    while (count < text.size() && isDigit(text[count]))
        ++count;
    const QByteArrayView digits = text.first(count);
    text = text.sliced(count);
    return digits;
}

// The power of ten of an exponent at the start of text: "e" or "E", a sign
// or none, digits. An "e" without digits is not an exponent; the number
// ends before it.
qint64 exponentOf(QByteArrayView text)
{
    if (!text.startsWith('e') && !text.startsWith('E'))
        return 0;
    text = text.sliced(1);
    const bool negative = takeSign(text);
    qint64 exponent = 0;
    for (const char c : takeDigits(text))
        exponent = std::min(exponent * 10 + (c - '0'), ExponentCap);
    return negative ? -exponent : exponent;
}

// The number at the start of a field: a sign, digits, a point and digits,
// an exponent; whatever follows is not looked at.
Decimal scanDecimal(QByteArrayView text)
{
    Decimal number;
    number.negative = takeSign(text);
    const QByteArrayView integer = takeDigits(text);
    QByteArrayView fraction;
    if (text.startsWith('.')) {
        text = text.sliced(1);
        fraction = takeDigits(text);
    }
    // No digit, no number: an "e" after a sign or a point is only a letter.
    if (integer.isEmpty() && fraction.isEmpty())
        return number;

    const QByteArray mantissa = integer.toByteArray().append(fraction);
    qsizetype zeros = 0;
    while (zeros < mantissa.size() && mantissa[zeros] == '0')
        ++zeros;
    number.digits = mantissa.sliced(zeros);
    number.point = integer.size() - zeros + exponentOf(text);
    return number;
}

qint32 wholePart(const Decimal &number)
{
    qint32 whole = 0;
    for (qint64 k = 0; k < number.point; ++k)
        whole = whole * 10 + (number.digitAt(k) - '0');
    return whole;
}

// The first digit after the point decides, unless it is a 5 with nothing but
// zeros after it: then it is a half, which goes to the even neighbour. A
// point before the first significant digit means a first fraction digit of
// 0, so the number is below one half.
bool roundsUp(const Decimal &number, bool wholeIsOdd)
{
    const char first = number.digitAt(number.point);
    if (first != '5')
        return first > '5';
    const qsizetype next = qsizetype(std::min<qint64>(number.point + 1, number.digits.size()));
    const bool moreThanHalf =
        std::any_of(number.digits.begin() + next, number.digits.end(), [](char c) { return c != '0'; });
    return moreThanHalf || wholeIsOdd;
}

// The nearest whole number, halves to even; nullopt outside 16 bits.
std::optional<qint16> roundedCount(const Decimal &number)
{
    if (number.digits.isEmpty())
        return qint16(0);
    if (number.point > MaxIntegerDigits)
        return std::nullopt;
    qint32 whole = wholePart(number);
    if (roundsUp(number, whole % 2 == 1))
        ++whole;
    const qint32 value = number.negative ? -whole : whole;
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return qint16(value);
}

} // namespace

qsizetype countCapacity(std::span<const qint16> right, std::span<const qint16> wrong)
{
    return qsizetype(std::min(right.size(), wrong.size()));
}

qsizetype pastLineEnd(QByteArrayView bytes, qsizetype pos)
{
    if (pos < bytes.size() && bytes[pos] == '\r' && pos + 1 < bytes.size() && bytes[pos + 1] == '\n')
        return pos + 2;
    return pos + 1;
}

qsizetype lineCount(QByteArrayView bytes)
{
    qsizetype lines = 0;
    for (qsizetype pos = 0; pos < bytes.size();) {
        if (bytes[pos] == '\r' || bytes[pos] == '\n') {
            ++lines;
            pos = pastLineEnd(bytes, pos);
        } else {
            ++pos;
        }
    }
    return lines;
}

std::optional<qint16> fieldValue(QByteArrayView field)
{
    return roundedCount(scanDecimal(field));
}

ReadResult readCounts(QByteArrayView bytes, std::span<qint16> right, std::span<qint16> wrong)
{
    const qsizetype lastIndex = countCapacity(right, wrong) - 1;
    const qsizetype size = bytes.size();
    qsizetype pos = bytes.startsWith(ByteOrderMark) ? ByteOrderMark.size() : 0;
    int n = 0;
    // A final line without a line end is still a line; a file ending in a
    // line end has no empty line after it.
    while (pos < size) {
        ++n;
        qsizetype end = pos;
        while (end < size && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        const QByteArrayView line = bytes.sliced(pos, end - pos);
        pos = end < size ? pastLineEnd(bytes, end) : end;

        if (n > lastIndex)
            return {Failure::BeyondLastTile, n, 0};
        if (line.isEmpty())
            return {Failure::BlankLine, n, 1};

        const qsizetype firstSpace = line.indexOf(' ');
        const auto right1 = fieldValue(firstSpace < 0 ? line : line.first(firstSpace));
        if (!right1)
            return {Failure::Overflow, n, 1};
        right[n] = *right1;
        if (firstSpace < 0)
            return {Failure::NoWrongCount, n, 2};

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

bool isCanonical(QByteArrayView bytes, qsizetype tiles)
{
    const qsizetype size = bytes.size();
    qsizetype pos = 0;
    const auto count = [&] {
        if (pos < size && bytes[pos] == '-')
            ++pos;
        const qsizetype digits = pos;
        while (pos < size && isDigit(bytes[pos]))
            ++pos;
        return pos > digits;
    };
    for (qsizetype line = 1; pos < size; ++line) {
        if (line > tiles || !count() || pos == size || bytes[pos++] != ' ' || !count())
            return false;
        if (pos < size) {
            if (bytes[pos] != '\r' && bytes[pos] != '\n')
                return false;
            pos = pastLineEnd(bytes, pos);
        }
    }
    return true;
}

} // namespace stats
