// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes at all may sit in a statistics file. Besides the sanitizers'
// findings, this checks what must hold for every input: reading touches only
// tiles 1..N, stops where it says, and what it stored survives a write and a
// second read; and a field's count agrees with the C library's own reading of
// the number wherever a double is exact enough to settle the rounding.
#include "record/change_words.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using stats::Failure;

constexpr qint16 Sentinel = -4321;

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

void check(bool condition, const char *what)
{
    if (!condition)
        fail(what);
}

void readWriteRead(QByteArrayView bytes, std::size_t slots)
{
    // Exactly sized on the heap, so a stray index is an AddressSanitizer error.
    std::vector<qint16> right(slots, 0), wrong(slots, 0);
    if (slots > 0)
        right[0] = wrong[0] = Sentinel;
    const int last = int(slots) - 1;

    const stats::ReadResult result = stats::readCounts(bytes, right, wrong);
    if (slots > 0)
        check(right[0] == Sentinel && wrong[0] == Sentinel, "element 0 was written");
    check(result.failure == Failure::None || result.failure == Failure::BeyondLastTile ||
              result.failure == Failure::BlankLine || result.failure == Failure::NoWrongCount ||
              result.failure == Failure::Overflow,
          "bytes gave a file-level failure");
    if (result.ok()) {
        check(result.line == 0 && result.field == 0, "success names a line");
        check(stats::describe(stats::HiraFileName, result).isEmpty(), "success has a description");
    } else {
        check(result.line >= 1 && result.line <= std::max(last, 0) + 1, "failure line out of bounds");
        check((result.line > last) == (result.field == 0), "beyond-last failure and field disagree");
        check(result.field >= 0 && result.field <= 2, "failure field out of bounds");
        check((result.field == 0) == (result.failure == Failure::BeyondLastTile), "field 0 and beyond-last disagree");
        check(result.failure != Failure::BlankLine || result.field == 1, "a blank line does not name field 1");
        check(result.failure != Failure::NoWrongCount || result.field == 2, "no wrong count does not name field 2");
        check(stats::describe(stats::HiraFileName, result).startsWith(QLatin1String("hirastats.txt: ")),
              "description does not name the file");
        // Nothing is stored from the line after the failing one on.
        for (int k = result.line + 1; k <= last; ++k)
            check(right[k] == 0 && wrong[k] == 0, "stored past the failure");
        if (result.line <= last && result.field == 1)
            check(right[result.line] == 0 && wrong[result.line] == 0, "stored from a failed first field");
        if (result.line <= last && result.field == 2)
            check(wrong[result.line] == 0, "stored from a failed second field");
    }
    // The learner is told whenever reading stopped early, and never of a
    // file in the writer's own form.
    const QString told = stats::changesRead(stats::HiraFileName, bytes, result, right, wrong);
    if (!result.ok())
        check(told.startsWith(QLatin1String("hirastats.txt: ")), "a stopped read is not told");
    else if (stats::isCanonical(bytes, std::max(last, 0)))
        check(told.isEmpty(), "a file in the writer's form is told of changes");

    const QByteArray written = stats::writeCounts(right, wrong);
    check(written.size() >= 5 * qsizetype(std::max(last, 0)), "written file too short");
    // Otherwise every save would set the file aside once more.
    check(stats::isCanonical(written, std::max(last, 0)), "the writer's own file is not canonical");
    std::vector<qint16> right2(slots, 0), wrong2(slots, 0);
    if (slots > 0)
        right2[0] = wrong2[0] = Sentinel;
    check(stats::readCounts(written, right2, wrong2).ok(), "written file does not read back");
    check(right2 == right && wrong2 == wrong, "counts changed on the way through a file");
    check(stats::writeCounts(right2, wrong2) == written, "second write differs");
}

// Compares a field with strtod where both read the same grammar: only sign,
// digits, point and exponent characters, and at most 15 digits in all, so the
// double lies on the same side of every half as the exact number.
void compareWithStrtod(QByteArrayView field)
{
    int digits = 0;
    for (char c : field) {
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c != '+' && c != '-' && c != '.' && c != 'e' && c != 'E')
            return;
    }
    if (digits > 15)
        return;

    const std::string text(field.data(), std::size_t(field.size()));
    const double rounded = std::nearbyint(std::strtod(text.c_str(), nullptr));
    const std::optional<qint16> value = stats::fieldValue(field);
    if (rounded < -32768.0 || rounded > 32767.0) {
        check(!value.has_value(), "strtod says overflow, the reader does not");
    } else {
        check(value.has_value(), "the reader says overflow, strtod does not");
        check(double(*value) == rounded, "the reader and strtod round differently");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    readWriteRead(bytes, 110);
    // A short file size makes the line beyond the last one easy to reach.
    readWriteRead(bytes, 4);
    readWriteRead(bytes, 0);

    qsizetype end = 0;
    while (end < bytes.size() && bytes[end] != ' ' && bytes[end] != '\r' && bytes[end] != '\n')
        ++end;
    compareWithStrtod(bytes.first(end));
    return 0;
}
