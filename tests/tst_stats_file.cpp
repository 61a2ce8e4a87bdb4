// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/change_words.h"
#include "record/safe_file.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <array>
#include <sys/stat.h>
#include <unistd.h>

using stats::Failure;
using stats::ReadResult;

// Lets Failure and ReadResult be used as QTest data columns and fetched with QFETCH.
Q_DECLARE_METATYPE(stats::Failure)
Q_DECLARE_METATYPE(stats::ReadResult)

namespace {

// Three tiles are enough to see every rule; a fourth line is beyond the last.
constexpr int Tiles = 3;
using Counts = std::array<qint16, Tiles + 1>;
// Element 0 belongs to no tile: reading must leave this mark in it.
constexpr qint16 Untouched = 1234;

// Each line is "0 0" with CRLF, 5 bytes, so 109 lines make 545 bytes.
QByteArray zeroFile(int lines)
{
    QByteArray bytes;
    for (int i = 0; i < lines; ++i)
        bytes += "0 0\r\n";
    return bytes;
}

// Returns empty bytes when the file cannot be opened, so a missing file and an empty one read back
// the same.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// WriteOnly truncates an existing file; the result is true only when every byte was written.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// Checks the record file reader and writer, the number parser for one field, the failure captions
// and notices, and the on-disk steps (loading, replacing, copying aside, removing leftovers,
// locking) on three-tile counts in temporary folders.
class TestStatsFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every reading rule on a three-tile file: what is stored, where reading
    // stops and why.
    void readsFile_data();
    void readsFile();

    // A field's count: the number at its start, halves to even, 16-bit range.
    void fieldValue_data();
    void fieldValue();

    // The hiragana file of a fresh record is 109 lines "0 0" CRLF, 545 bytes,
    // and the katakana one 124 lines.
    void zeroFileIsCanonical();

    // Writing then reading gives back every count, and reading a canonical
    // file then writing it gives back every byte.
    void roundTripsCountsAndBytes_data();
    void roundTripsCountsAndBytes();

    // Which files rewriting would change: anything but lines of two counts.
    void isCanonical_data();
    void isCanonical();

    // The caption names the file and says what went wrong, in our words.
    void describesFailures_data();
    void describesFailures();
    void captionNamesEveryFailedFile();

    void loadsFromDisk();
    // Past MaxFileBytes only the lines complete by then are read.
    void loadsLargeFilesInPart_data();
    void loadsLargeFilesInPart();
    void saveReplacesWholeFile();
    void saveFailsWhereAFolderStands();
    void copiesAsideWithoutOverwriting();
    void copyAsideOfMissingFileFails();

    // The learner is told, in plain words, what reading changed: a table of
    // hostile forms with the notice each gives.
    void tellsChangesRead_data();
    void tellsChangesRead();
    // The file written and its copy keep the original's mode.
    void keepsTheFileMode();
    // A file far beyond any record is set aside under a second name, not
    // copied; an earlier copy of the same bytes is found again.
    void setsHugeFilesAsideByName();
    void findsAnEarlierCopy();
    // Leftovers of a save killed half-way go; everything else stays.
    void removesOnlySaveLeftovers();
    // A lock file no live process holds is taken at once, whatever it holds;
    // one that is held makes the other wait, then gives up.
    void takesUnheldLocksAtOnce_data();
    void takesUnheldLocksAtOnce();
    void waitsForAHeldLock();

    // Counters stop at 32767 instead of wrapping to -32768.
    void addOneSaturates_data();
    void addOneSaturates();
};

// Line and field are both 0 when reading succeeds; a failure names the 1-based line, with field 1
// for the first count or the whole line, 2 for the second count and 0 for a line beyond the last
// tile.
void TestStatsFile::readsFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<int>>("right"); // tiles 1..3
    QTest::addColumn<QList<int>>("wrong");
    QTest::addColumn<Failure>("failure");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("field");

    const QList<int> zero{0, 0, 0};
    // Empty bytes hold no line at all, which is not a failure.
    QTest::newRow("empty file: no lines, no failure") << QByteArray() << zero << zero << Failure::None << 0 << 0;
    QTest::newRow("full canonical file") << QByteArray("1 2\r\n3 4\r\n5 6\r\n") << QList<int>{1, 3, 5}
                                         << QList<int>{2, 4, 6} << Failure::None << 0 << 0;
    QTest::newRow("fewer lines leave the rest at 0")
        << QByteArray("1 2\r\n") << QList<int>{1, 0, 0} << QList<int>{2, 0, 0} << Failure::None << 0 << 0;
    QTest::newRow("last line without line end")
        << QByteArray("1 2\r\n3 4") << QList<int>{1, 3, 0} << QList<int>{2, 4, 0} << Failure::None << 0 << 0;
    QTest::newRow("LF-only line ends") << QByteArray("1 2\n3 4\n5 6\n") << QList<int>{1, 3, 5} << QList<int>{2, 4, 6}
                                       << Failure::None << 0 << 0;
    QTest::newRow("lone CR line ends") << QByteArray("1 2\r3 4\r") << QList<int>{1, 3, 0} << QList<int>{2, 4, 0}
                                       << Failure::None << 0 << 0;
    QTest::newRow("mixed line ends") << QByteArray("1 2\n3 4\r\n5 6") << QList<int>{1, 3, 5} << QList<int>{2, 4, 6}
                                     << Failure::None << 0 << 0;

    // The fourth line is counted as beyond the last tile before its fields are read, so 7 and 8
    // are never stored.
    QTest::newRow("one line too many: nothing of it stored")
        << QByteArray("1 2\r\n3 4\r\n5 6\r\n7 8\r\n") << QList<int>{1, 3, 5} << QList<int>{2, 4, 6}
        << Failure::BeyondLastTile << 4 << 0;
    QTest::newRow("a blank line fails") << QByteArray("1 2\r\n\r\n5 6\r\n") << QList<int>{1, 0, 0}
                                        << QList<int>{2, 0, 0} << Failure::BlankLine << 2 << 1;
    QTest::newRow("a trailing blank line fails")
        << QByteArray("1 2\r\n\r\n") << QList<int>{1, 0, 0} << QList<int>{2, 0, 0} << Failure::BlankLine << 2 << 1;
    QTest::newRow("CR then LF apart make two line ends")
        << QByteArray("1 2\n\r3 4") << QList<int>{1, 0, 0} << QList<int>{2, 0, 0} << Failure::BlankLine << 2 << 1;
    // The lone 7 is stored as the right count before the missing wrong count stops reading at
    // field 2.
    QTest::newRow("7 alone: right stored, then fails") << QByteArray("1 2\r\n7\r\n5 6\r\n") << QList<int>{1, 7, 0}
                                                       << QList<int>{2, 0, 0} << Failure::NoWrongCount << 2 << 2;
    QTest::newRow("7 3 9: third field ignored")
        << QByteArray("7 3 9\r\n") << QList<int>{7, 0, 0} << QList<int>{3, 0, 0} << Failure::None << 0 << 0;
    // Fields are split on single spaces, giving "7", "" and "3"; the empty second field reads 0
    // and the third is ignored.
    QTest::newRow("7, two spaces, 3: empty second field")
        << QByteArray("7  3\r\n") << QList<int>{7, 0, 0} << QList<int>{0, 0, 0} << Failure::None << 0 << 0;
    // The leading space makes an empty first field, so right is 0 and the 7 becomes the wrong
    // count.
    QTest::newRow("leading space: empty first field")
        << QByteArray(" 7 3\r\n") << QList<int>{0, 0, 0} << QList<int>{7, 0, 0} << Failure::None << 0 << 0;
    QTest::newRow("a single space: two empty fields") << QByteArray(" \r\n") << zero << zero << Failure::None << 0 << 0;
    QTest::newRow("trailing space: empty second field")
        << QByteArray("7 \r\n") << QList<int>{7, 0, 0} << QList<int>{0, 0, 0} << Failure::None << 0 << 0;
    QTest::newRow("7.5 2.5: halves to even")
        << QByteArray("7.5 2.5\r\n") << QList<int>{8, 0, 0} << QList<int>{2, 0, 0} << Failure::None << 0 << 0;
    QTest::newRow("abc 5: no number is 0")
        << QByteArray("abc 5\r\n") << QList<int>{0, 0, 0} << QList<int>{5, 0, 0} << Failure::None << 0 << 0;
    QTest::newRow("12abc 3x: the rest of a field is ignored")
        << QByteArray("12abc 3x\r\n") << QList<int>{12, 0, 0} << QList<int>{3, 0, 0} << Failure::None << 0 << 0;
    // The tab stays inside the first field "7\t3", which reads as 7 with the rest ignored, and "4"
    // is the second field.
    QTest::newRow("tab is not a separator")
        << QByteArray("7\t3 4\r\n") << QList<int>{7, 0, 0} << QList<int>{4, 0, 0} << Failure::None << 0 << 0;
    QTest::newRow("-3 4: negative kept") << QByteArray("-3 4\r\n") << QList<int>{-3, 0, 0} << QList<int>{4, 0, 0}
                                         << Failure::None << 0 << 0;
    // Fields are read as decimal numbers, so exponents, signs and leading zeros are taken: 1e3 is
    // 1000 and 1.5E1 is 15.
    QTest::newRow("exponent and leading zeros") << QByteArray("1e3 0012\r\n+5 1.5E1\r\n") << QList<int>{1000, 5, 0}
                                                << QList<int>{12, 15, 0} << Failure::None << 0 << 0;
    QTest::newRow("40000 1: overflow, right not stored")
        << QByteArray("1 2\r\n40000 1\r\n5 6\r\n") << QList<int>{1, 0, 0} << QList<int>{2, 0, 0} << Failure::Overflow
        << 2 << 1;
    // The right count is stored before the wrong count overflows at field 2; the wrong count stays
    // 0.
    QTest::newRow("1 40000: right stored, wrong overflows")
        << QByteArray("1 40000\r\n") << QList<int>{1, 0, 0} << zero << Failure::Overflow << 1 << 2;
    // The fourth line is beyond the last tile, and that takes precedence over its overflowing
    // field.
    QTest::newRow("overflow on a line beyond the last: beyond the last")
        << QByteArray("1 1\n1 1\n1 1\n99999 1\n") << QList<int>{1, 1, 1} << QList<int>{1, 1, 1}
        << Failure::BeyondLastTile << 4 << 0;
    QTest::newRow("blank line beyond the last: beyond the last at that line")
        << QByteArray("1 1\n1 1\n1 1\n\n") << QList<int>{1, 1, 1} << QList<int>{1, 1, 1} << Failure::BeyondLastTile << 4
        << 0;
    // The UTF-8 byte-order mark is skipped only at the very start of the bytes.
    QTest::newRow("byte-order mark before the first line is skipped")
        << QByteArray("\xEF\xBB\xBF"
                      "12 3\r\n4 5\r\n")
        << QList<int>{12, 4, 0} << QList<int>{3, 5, 0} << Failure::None << 0 << 0;
    QTest::newRow("byte-order mark alone: no lines")
        << QByteArray("\xEF\xBB\xBF") << zero << zero << Failure::None << 0 << 0;
    // Anywhere else the mark is part of the first field, which then reads 0, while 6 is still the
    // wrong count.
    QTest::newRow("byte-order mark on a later line is no number")
        << QByteArray("1 2\r\n\xEF\xBB\xBF"
                      "5 6\r\n")
        << QList<int>{1, 0, 0} << QList<int>{2, 6, 0} << Failure::None << 0 << 0;
}

// Reads the row's bytes into four-element arrays and compares the result, the counts for tiles 1
// to 3, and element 0.
void TestStatsFile::readsFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<int>, right);
    QFETCH(QList<int>, wrong);
    QFETCH(Failure, failure);
    QFETCH(int, line);
    QFETCH(int, field);

    // Element 0 starts at the Untouched mark, so any write by the reader to index 0 is seen.
    Counts r{Untouched, 0, 0, 0};
    Counts w{Untouched, 0, 0, 0};
    const ReadResult result = stats::readCounts(bytes, r, w);

    QCOMPARE(result.failure, failure);
    QCOMPARE(result.line, line);
    QCOMPARE(result.field, field);
    // ok() must agree with the failure being None.
    QCOMPARE(result.ok(), failure == Failure::None);
    QCOMPARE(r[0], Untouched);
    QCOMPARE(w[0], Untouched);
    QCOMPARE((QList<int>{r[1], r[2], r[3]}), right);
    QCOMPARE((QList<int>{w[1], w[2], w[3]}), wrong);
}

// A field counts for the number at its start, rounded half to even, and fits only within
// -32768..32767; the value column is ignored when fits is false.
void TestStatsFile::fieldValue_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("fits");

    QTest::newRow("empty") << QByteArray() << 0 << true;
    QTest::newRow("letters") << QByteArray("abc") << 0 << true;
    QTest::newRow("sign alone") << QByteArray("-") << 0 << true;
    QTest::newRow("point alone") << QByteArray(".") << 0 << true;
    QTest::newRow("exponent without mantissa") << QByteArray("e5") << 0 << true;
    // A second sign means no number starts the field, so it counts 0.
    QTest::newRow("two signs") << QByteArray("+-5") << 0 << true;
    QTest::newRow("hex is not read") << QByteArray("0x10") << 0 << true;
    QTest::newRow("plain") << QByteArray("12") << 12 << true;
    QTest::newRow("plus sign") << QByteArray("+12") << 12 << true;
    QTest::newRow("leading zeros") << QByteArray("000012") << 12 << true;
    QTest::newRow("minus") << QByteArray("-12") << -12 << true;
    QTest::newRow("trailing text") << QByteArray("12.7kg") << 13 << true;
    // The number ends at the second point, so only 1.2 is read and rounds to 1.
    QTest::newRow("second point ends it") << QByteArray("1.2.9") << 1 << true;
    // ".6" is 0.6, which rounds to 1.
    QTest::newRow("no digit before point") << QByteArray(".6") << 1 << true;
    QTest::newRow("no digit after point") << QByteArray("5.") << 5 << true;
    QTest::newRow("2.5 to 2") << QByteArray("2.5") << 2 << true;
    QTest::newRow("3.5 to 4") << QByteArray("3.5") << 4 << true;
    QTest::newRow("-2.5 to -2") << QByteArray("-2.5") << -2 << true;
    QTest::newRow("-3.5 to -4") << QByteArray("-3.5") << -4 << true;
    QTest::newRow("0.5 to 0") << QByteArray("0.5") << 0 << true;
    QTest::newRow("-0.5 to 0") << QByteArray("-0.5") << 0 << true;
    QTest::newRow("1.5 to 2") << QByteArray("1.5") << 2 << true;
    QTest::newRow("half with trailing zeros") << QByteArray("2.5000") << 2 << true;
    // Rounding is decided on the exact decimal digits: the tiny excess above 2.5 rounds up to 3.
    QTest::newRow("just above a half") << QByteArray("2.5000000000000000000001") << 3 << true;
    // A double would round this to 2.5 and then to 2 or 3 by accident.
    QTest::newRow("just below a half") << QByteArray("2.4999999999999999999999") << 2 << true;
    QTest::newRow("2.49 to 2") << QByteArray("2.49") << 2 << true;
    QTest::newRow("small fraction") << QByteArray("0.0001") << 0 << true;
    QTest::newRow("exponent") << QByteArray("1e3") << 1000 << true;
    QTest::newRow("capital exponent, plus") << QByteArray("2E+2") << 200 << true;
    // 25e-1 is exactly 2.5, a half, so it goes to the even 2.
    QTest::newRow("negative exponent") << QByteArray("25e-1") << 2 << true;
    // 35e-1 is 3.5, which goes to the even 4.
    QTest::newRow("exponent makes a half") << QByteArray("35e-1") << 4 << true;
    QTest::newRow("fraction and exponent") << QByteArray("1.25e2") << 125 << true;
    QTest::newRow("point then exponent") << QByteArray("5.e2") << 500 << true;
    QTest::newRow("no digit before point, exponent") << QByteArray(".25e1") << 2 << true;
    // Leading zeros on both sides of the point move it; the exponent moves it back.
    QTest::newRow("zeros around the point, exponent") << QByteArray("00.0035e3") << 4 << true;
    // An 'e' without digits after it is not an exponent, so reading stops before it and gives 7.
    QTest::newRow("exponent without digits is not one") << QByteArray("7e") << 7 << true;
    QTest::newRow("exponent sign without digits") << QByteArray("7e-x") << 7 << true;
    // An exponent too large for any integer type must still give 0 here, and the zero mantissa on
    // the next row gives 0 whatever the exponent.
    QTest::newRow("huge negative exponent") << QByteArray("5e-99999999999999999999") << 0 << true;
    QTest::newRow("zero with huge exponent") << QByteArray("0e99999999999999999999") << 0 << true;
    QTest::newRow("zeros with point and exponent") << QByteArray("000.000e9") << 0 << true;
    QTest::newRow("largest") << QByteArray("32767") << 32767 << true;
    QTest::newRow("smallest") << QByteArray("-32768") << -32768 << true;
    QTest::newRow("rounds down to largest") << QByteArray("32767.4") << 32767 << true;
    // -32768.5 lies on a half and goes to the even -32768, which fits.
    QTest::newRow("half below smallest goes to even") << QByteArray("-32768.5") << -32768 << true;
    QTest::newRow("largest written with exponent") << QByteArray("3.2767e4") << 32767 << true;
    QTest::newRow("one past largest") << QByteArray("32768") << 0 << false;
    QTest::newRow("one below smallest") << QByteArray("-32769") << 0 << false;
    // 32767.5 goes to the even 32768, which is out of range.
    QTest::newRow("half above largest goes to even") << QByteArray("32767.5") << 0 << false;
    QTest::newRow("40000") << QByteArray("40000") << 0 << false;
    QTest::newRow("six digits") << QByteArray("100000") << 0 << false;
    QTest::newRow("many digits") << QByteArray("123456789012345678901234567890") << 0 << false;
    QTest::newRow("huge exponent") << QByteArray("1e99999999999999999999") << 0 << false;
}

// fieldValue returns an empty optional when the number does not fit the 16-bit range; the value is
// checked only when it fits.
void TestStatsFile::fieldValue()
{
    QFETCH(QByteArray, field);
    QFETCH(int, value);
    QFETCH(bool, fits);

    const std::optional<qint16> result = stats::fieldValue(field);
    QCOMPARE(result.has_value(), fits);
    if (fits)
        QCOMPARE(int(*result), value);
}

// The arrays hold one more element than there are lines, element 0 being no tile, so 110 gives 109
// lines and 125 gives 124.
void TestStatsFile::zeroFileIsCanonical()
{
    std::array<qint16, 110> hiraRight{}, hiraWrong{};
    const QByteArray hira = stats::writeCounts(hiraRight, hiraWrong);
    // 109 lines of 5 bytes give 545.
    QCOMPARE(hira.size(), 545);
    QCOMPARE(hira, zeroFile(109));

    std::array<qint16, 125> kataRight{}, kataWrong{};
    QCOMPARE(stats::writeCounts(kataRight, kataWrong), zeroFile(124));
}

// Each row is already in written form, so the bytes themselves are the expected output.
void TestStatsFile::roundTripsCountsAndBytes_data()
{
    QTest::addColumn<QByteArray>("canonical");
    QTest::newRow("zeros") << zeroFile(3);
    QTest::newRow("extremes") << QByteArray("32767 -32768\r\n-1 0\r\n12 3\r\n");
    QTest::newRow("mixed") << QByteArray("0 5\r\n-3 4\r\n100 2000\r\n");
}

// Reads the canonical bytes, writes them back and expects the same bytes, then reads the written
// bytes and expects the same counts.
void TestStatsFile::roundTripsCountsAndBytes()
{
    QFETCH(QByteArray, canonical);

    // Value-initialised, so element 0 is 0 in both arrays and in the copies below, letting whole
    // arrays be compared.
    Counts r{}, w{};
    QVERIFY(stats::readCounts(canonical, r, w).ok());
    QCOMPARE(stats::writeCounts(r, w), canonical);

    Counts r2{}, w2{};
    QVERIFY(stats::readCounts(stats::writeCounts(r, w), r2, w2).ok());
    QCOMPARE(r2, r);
    QCOMPARE(w2, w);
}

// Canonical here means that rewriting would change no count: line ends and a short file still are,
// while anything the reader skips, rounds, defaults or stops at is not.
void TestStatsFile::isCanonical_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("canonical");

    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("as written") << QByteArray("1 2\r\n30 4\r\n0 0\r\n") << true;
    QTest::newRow("negative counts, as written") << QByteArray("-3 4\r\n5 -32768\r\n") << true;
    QTest::newRow("LF line ends") << QByteArray("1 2\n3 4\n") << true;
    QTest::newRow("lone CR line ends") << QByteArray("1 2\r3 4\r") << true;
    QTest::newRow("last line without line end") << QByteArray("1 2\r\n3 4") << true;
    QTest::newRow("fewer lines than tiles") << QByteArray("1 2\r\n") << true;
    // A byte-order mark is skipped on reading but would not be written back.
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF"
                                                   "1 2\r\n")
                                     << false;
    QTest::newRow("leading blank") << QByteArray(" 12 3\r\n") << false;
    QTest::newRow("two blanks") << QByteArray("12  3\r\n") << false;
    QTest::newRow("trailing blank") << QByteArray("12 3 \r\n") << false;
    QTest::newRow("third field") << QByteArray("12 3 9\r\n") << false;
    QTest::newRow("decimals") << QByteArray("7.5 2.5\r\n") << false;
    QTest::newRow("plus sign") << QByteArray("+7 2\r\n") << false;
    QTest::newRow("minus alone") << QByteArray("- 2\r\n") << false;
    QTest::newRow("one count") << QByteArray("7\r\n") << false;
    QTest::newRow("blank line") << QByteArray("1 2\r\n\r\n3 4\r\n") << false;
    // LF followed by CR reads as a blank line, so the file is not canonical.
    QTest::newRow("LF then CR make a blank line") << QByteArray("1 2\n\r3 4") << false;
    // Four lines exceed the three tiles passed below.
    QTest::newRow("a line beyond the last tile") << QByteArray("1 1\n1 1\n1 1\n1 1\n") << false;
    QTest::newRow("tab") << QByteArray("1\t2\r\n") << false;
}

void TestStatsFile::isCanonical()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, canonical);
    // Tiles is the largest number of lines that may be present.
    QCOMPARE(stats::isCanonical(bytes, Tiles), canonical);
}

// Each row pairs a read result with the caption for the hiragana file; line and field decide the
// wording, as field 1 against 2 for the right or the wrong count.
void TestStatsFile::describesFailures_data()
{
    QTest::addColumn<ReadResult>("result");
    QTest::addColumn<QString>("caption");

    QTest::newRow("missing") << ReadResult{Failure::Missing, 0, 0} << QStringLiteral("hirastats.txt: not found");
    QTest::newRow("unreadable") << ReadResult{Failure::Unreadable, 0, 0}
                                << QStringLiteral("hirastats.txt: cannot be read");
    QTest::newRow("not regular") << ReadResult{Failure::NotRegular, 0, 0}
                                 << QStringLiteral("hirastats.txt: not a regular file");
    QTest::newRow("too large") << ReadResult{Failure::TooLarge, 5, 0}
                               << QStringLiteral("hirastats.txt: too large, reading stopped at line 5");
    QTest::newRow("beyond last") << ReadResult{Failure::BeyondLastTile, 110, 0}
                                 << QStringLiteral("hirastats.txt: line 110 is beyond the last kana");
    QTest::newRow("blank") << ReadResult{Failure::BlankLine, 7, 1} << QStringLiteral("hirastats.txt: line 7 is blank");
    QTest::newRow("one field") << ReadResult{Failure::NoWrongCount, 8, 2}
                               << QStringLiteral("hirastats.txt: line 8 has no wrong count");
    QTest::newRow("right overflow") << ReadResult{Failure::Overflow, 9, 1}
                                    << QStringLiteral("hirastats.txt: the right count on line 9 is out of range");
    QTest::newRow("wrong overflow") << ReadResult{Failure::Overflow, 9, 2}
                                    << QStringLiteral("hirastats.txt: the wrong count on line 9 is out of range");
    // A default-constructed result is success and gives no caption.
    QTest::newRow("ok") << ReadResult{} << QString();
}

void TestStatsFile::describesFailures()
{
    QFETCH(ReadResult, result);
    QFETCH(QString, caption);
    QCOMPARE(stats::describe(stats::HiraFileName, result), caption);
}

// describeAll joins the captions of the failed files with "; " in the array's order and leaves out
// files read without failure.
void TestStatsFile::captionNamesEveryFailedFile()
{
    const std::array<stats::FileReport, 2> both{{
        {stats::HiraFileName, {Failure::Missing, 0, 0}},
        {stats::KataFileName, {Failure::BeyondLastTile, 125, 0}},
    }};
    QCOMPARE(stats::describeAll(both),
             QStringLiteral("hirastats.txt: not found; katastats.txt: line 125 is beyond the last kana"));

    const std::array<stats::FileReport, 2> kataOnly{{
        {stats::HiraFileName, {}},
        {stats::KataFileName, {Failure::Missing, 0, 0}},
    }};
    QCOMPARE(stats::describeAll(kataOnly), QStringLiteral("katastats.txt: not found"));

    const std::array<stats::FileReport, 2> none{{{stats::HiraFileName, {}}, {stats::KataFileName, {}}}};
    // When no file failed the caption is empty.
    QVERIFY(stats::describeAll(none).isEmpty());
}

// A missing file, one that cannot be read and anything but a regular file
// are told apart; the last is never read, so a FIFO or a device cannot hold
// the program.
void TestStatsFile::loadsFromDisk()
{
    // loadCounts looks at the path before reading it, so folders, FIFOs and a link to /dev/zero
    // all give NotRegular instead of being opened for reading.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Counts r{}, w{};
    const auto load = [&](const char *name) { return stats::loadCounts(dir.filePath(QLatin1String(name)), r, w); };

    QCOMPARE(load("none.txt").failure, Failure::Missing);
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.txt")));
    QCOMPARE(load("folder.txt").failure, Failure::NotRegular);
    QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("fifo.txt"))).constData(), 0644), 0);
    QCOMPARE(load("fifo.txt").failure, Failure::NotRegular);
    // The symbolic link is followed, and its target, a character device, is not a regular file.
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), dir.filePath(QStringLiteral("zero.txt"))));
    QCOMPARE(load("zero.txt").failure, Failure::NotRegular);

    const QString path = dir.filePath(QStringLiteral("counts.txt"));
    QVERIFY(writeFile(path, "4 5\n6 7\n8 9\n1 1\n"));
    QByteArray bytes;
    // The optional last argument receives the bytes read; the counts of the three lines are stored
    // before the fourth is found beyond the last tile.
    QCOMPARE(stats::loadCounts(path, r, w, &bytes), (ReadResult{Failure::BeyondLastTile, 4, 0}));
    // r and w went through the failed loads above with their initial zeros untouched, so element 0
    // is still 0 here.
    QCOMPARE(r, (Counts{0, 4, 6, 8}));
    QCOMPARE(w, (Counts{0, 5, 7, 9}));
    QCOMPARE(bytes, QByteArray("4 5\n6 7\n8 9\n1 1\n"));

    // Without the right to read it, root aside, the file is there but unread.
    if (::geteuid() != 0) {
        // Only the owner's write bit is left, so opening for reading fails; root skips this step
        // since it reads regardless of the mode bits.
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        QCOMPARE(stats::loadCounts(path, r, w).failure, Failure::Unreadable);
    }
}

// Each row writes head and filler to one file past MaxFileBytes; the expected result names the
// first line not complete within the bound.
void TestStatsFile::loadsLargeFilesInPart_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("filler"); // repeated past the bound
    QTest::addColumn<ReadResult>("result");
    QTest::addColumn<QList<int>>("right");

    // One more byte than the bound, so the file is always cut.
    const QByteArray pastBound(stats::MaxFileBytes + 1, '9');
    QTest::newRow("one line of digits") << QByteArray() << pastBound << ReadResult{Failure::TooLarge, 1, 0}
                                        << QList<int>{0, 0, 0};
    QTest::newRow("a long line after good ones")
        << QByteArray("1 2\r\n3 4\r\n") << pastBound << ReadResult{Failure::TooLarge, 3, 0} << QList<int>{1, 3, 0};
    QTest::newRow("a line cut at the bound is not read")
        << QByteArray("1 2\r\n") << QByteArray(stats::MaxFileBytes - 6, ' ') + "7 7\r\n"
        << ReadResult{Failure::TooLarge, 2, 0} << QList<int>{1, 0, 0};
    // A failure found inside the bound is reported as it is, not as TooLarge.
    QTest::newRow("a failure within the bound is the reader's")
        << QByteArray("1 2\r\n\r\n") << pastBound << ReadResult{Failure::BlankLine, 2, 1} << QList<int>{1, 0, 0};
}

void TestStatsFile::loadsLargeFilesInPart()
{
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, filler);
    QFETCH(ReadResult, result);
    QFETCH(QList<int>, right);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("large.txt"));
    QVERIFY(writeFile(path, head + filler));
    Counts r{}, w{};
    QByteArray bytes;
    QCOMPARE(stats::loadCounts(path, r, w, &bytes), result);
    QCOMPARE((QList<int>{r[1], r[2], r[3]}), right);
    // The bytes handed back are exactly the first MaxFileBytes of the file.
    QCOMPARE(bytes, (head + filler).first(stats::MaxFileBytes));
}

// A shorter file replaces a longer one completely, and no temporary file is
// left behind.
void TestStatsFile::saveReplacesWholeFile()
{
    // A 4000-byte file is replaced by 11 bytes; nothing of the old tail may remain, and the
    // listing, hidden and system files included, must hold only the record.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QString(stats::HiraFileName));
    QVERIFY(writeFile(path, QByteArray(4000, '9')));

    QVERIFY(stats::replaceFile(path, "1 0\r\n-2 5\r\n"));
    QCOMPARE(readFile(path), QByteArray("1 0\r\n-2 5\r\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList{QString(stats::HiraFileName)});
}

// replaceFile fails where a folder has the file's name, leaves the folder, and leaves no stray
// file beside it.
void TestStatsFile::saveFailsWhereAFolderStands()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QString(stats::KataFileName));
    QVERIFY(QDir(dir.path()).mkdir(QString(stats::KataFileName)));

    QVERIFY(!stats::replaceFile(path, "0 0\r\n"));
    QVERIFY(QFileInfo(path).isDir());
    QVERIFY(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty());

    // It also fails when the parent folder does not exist.
    QVERIFY(!stats::replaceFile(dir.filePath(QStringLiteral("no/such/folder.txt")), "0 0\r\n"));
}

// copyAside picks the first free name among ".unread", ".unread-2", ".unread-3" and so on, never
// overwriting a copy: after ".unread" is removed the third copy takes it, and the fourth skips
// ahead to ".unread-3".
void TestStatsFile::copiesAsideWithoutOverwriting()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QString(stats::HiraFileName));

    QVERIFY(writeFile(path, "first\r\n"));
    QCOMPARE(stats::copyAside(path), path + QStringLiteral(".unread"));
    QVERIFY(writeFile(path, "second\r\n"));
    QCOMPARE(stats::copyAside(path), path + QStringLiteral(".unread-2"));
    // A gap left by a copy the player removed is filled before going on.
    QVERIFY(QFile::remove(path + QStringLiteral(".unread")));
    QVERIFY(writeFile(path, "third\r\n"));
    QCOMPARE(stats::copyAside(path), path + QStringLiteral(".unread"));
    QVERIFY(writeFile(path, "fourth\r\n"));
    QCOMPARE(stats::copyAside(path), path + QStringLiteral(".unread-3"));

    QCOMPARE(readFile(path + QStringLiteral(".unread")), QByteArray("third\r\n"));
    QCOMPARE(readFile(path + QStringLiteral(".unread-2")), QByteArray("second\r\n"));
    QCOMPARE(readFile(path + QStringLiteral(".unread-3")), QByteArray("fourth\r\n"));
    QCOMPARE(readFile(path), QByteArray("fourth\r\n"));
}

// A missing file, a folder and a FIFO each give an empty name, and no copy appears: only the FIFO
// and the folder remain.
void TestStatsFile::copyAsideOfMissingFileFails()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QString(stats::HiraFileName));
    QVERIFY(stats::copyAside(path).isEmpty());
    QVERIFY(QDir(dir.path()).mkdir(QString(stats::KataFileName)));
    QVERIFY(stats::copyAside(dir.filePath(QString(stats::KataFileName))).isEmpty());
    const QString fifo = dir.filePath(QStringLiteral("fifo.txt"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    QVERIFY(stats::copyAside(fifo).isEmpty());
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
             (QStringList{QStringLiteral("fifo.txt"), QString(stats::KataFileName)}));
}

// addOne stops only at the top: 32767 stays 32767, while -32768 goes up to -32767 as usual.
void TestStatsFile::addOneSaturates_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("next");
    QTest::newRow("zero") << 0 << 1;
    QTest::newRow("negative") << -3 << -2;
    QTest::newRow("below the limit") << 32766 << 32767;
    QTest::newRow("at the limit") << 32767 << 32767;
    QTest::newRow("smallest") << -32768 << -32767;
}

void TestStatsFile::addOneSaturates()
{
    QFETCH(int, count);
    QFETCH(int, next);
    QCOMPARE(int(stats::addOne(qint16(count))), next);
}

// Each row pairs bytes with the notice changesRead gives after readCounts; forms that read as
// their plain text shows, like leading zeros or "-0", give none.
void TestStatsFile::tellsChangesRead_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("notice");

    const QString name = QStringLiteral("hirastats.txt: ");
    // Three tiles: "lines 2-3" stands for "lines 21-109" of the real file.
    QTest::newRow("canonical") << QByteArray("1 2\r\n3 4\r\n5 6\r\n") << QString();
    QTest::newRow("fewer lines, LF, no final end") << QByteArray("1 2\n3 4") << QString();
    QTest::newRow("leading zeros, minus zero") << QByteArray("007 1\r\n-0 3\r\n") << QString();
    QTest::newRow("byte-order mark, plus sign, lone CR")
        << QByteArray("\xEF\xBB\xBF"
                      "1 2\r+3 4\r")
        << name + QStringLiteral("some lines were read differently: line 2 as 3 right, 4 wrong");
    QTest::newRow("leading blank on each line")
        << QByteArray(" 5 3\r\n 5 3\r\n 5 3\r\n")
        << name + QStringLiteral("some lines were read differently: line 1 as 0 right, 5 wrong, "
                                 "line 2 as 0 right, 5 wrong, line 3 as 0 right, 5 wrong");
    QTest::newRow("two blanks") << QByteArray("5  3\r\n")
                                << name +
                                       QStringLiteral("some lines were read differently: line 1 as 5 right, 0 wrong");
    QTest::newRow("words") << QByteArray("abc def\r\n")
                           << name + QStringLiteral("some lines were read differently: line 1 as 0 right, 0 wrong");
    QTest::newRow("blank line") << QByteArray("1 2\r\n\r\n5 6\r\n")
                                << name + QStringLiteral("line 2 could not be read; lines 2-3 start from 0");
    QTest::newRow("blank last line") << QByteArray("1 2\r\n3 4\r\n\r\n")
                                     << name + QStringLiteral("line 3 could not be read; line 3 starts from 0");
    // "7\t3" is one field, so the right count 7 is kept and the missing wrong count ends reading.
    QTest::newRow("tab between the counts")
        << QByteArray("7\t3\r\n")
        << name + QStringLiteral("line 1 could be read only in part, as 7 right, 0 wrong; "
                                 "lines 2-3 start from 0");
    QTest::newRow("right count too large") << QByteArray("1 2\r\n40000 1\r\n")
                                           << name + QStringLiteral("line 2 could not be read; lines 2-3 start from 0");
    // The right count 3 is kept before the wrong count overflows.
    QTest::newRow("wrong count too large")
        << QByteArray("1 2\r\n3 99999\r\n")
        << name + QStringLiteral("line 2 could be read only in part, as 3 right, 0 wrong; line 3 starts from 0");
    QTest::newRow("one line too many") << QByteArray("1 2\r\n3 4\r\n5 6\r\n7 8\r\n")
                                       << name + QStringLiteral(
                                                     "lines 4 and after were not read, as there are only 3 kana");
    QTest::newRow("differences, then a stop")
        << QByteArray("+1 2\r\n\r\n")
        << name + QStringLiteral("some lines were read differently: line 1 as 1 right, 2 wrong; "
                                 "line 2 could not be read; lines 2-3 start from 0");
    // Builds UTF-16LE bytes: FF FE, then each character of "1 2\r\n" followed by a zero byte.
    QByteArray utf16;
    for (const char c : QByteArray("\xFF\xFE"))
        utf16 += c;
    for (const char c : QByteArray("1 2\r\n"))
        utf16 += QByteArray(1, c) + QByteArray(1, '\0');
    QTest::newRow("UTF-16") << utf16
                            << name + QStringLiteral("some lines were read differently: line 1 as 0 right, 0 wrong; "
                                                     "line 2 could be read only in part, as 0 right, 0 wrong; "
                                                     "line 3 starts from 0");
}

// The counts are read first, and the same bytes, result and counts are given to changesRead.
void TestStatsFile::tellsChangesRead()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, notice);
    Counts right{}, wrong{};
    const ReadResult read = stats::readCounts(bytes, right, wrong);
    QCOMPARE(stats::changesRead(stats::HiraFileName, bytes, read, right, wrong), notice);
}

// The copy set aside and each file written by replaceFile take the mode the record had: first
// 0644, then 0640 after the mode is changed.
void TestStatsFile::keepsTheFileMode()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = QDir(dir.path()).filePath(QStringLiteral("hirastats.txt"));
    QVERIFY(writeFile(path, " 5 3\r\n"));
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    const auto modeOf = [](const QString &name) {
        // The mask keeps the permission and special bits, dropping the file-type bits; 0 means
        // stat failed.
        struct stat status = {};
        return ::stat(QFile::encodeName(name).constData(), &status) == 0 ? status.st_mode & 07777 : 0u;
    };
    const QString copy = stats::copyAside(path);
    QCOMPARE(copy, path + QStringLiteral(".unread"));
    QCOMPARE(modeOf(copy), 0644u);
    QCOMPARE(readFile(copy), QByteArray(" 5 3\r\n"));
    QVERIFY(stats::replaceFile(path, "0 5\r\n"));
    QCOMPARE(modeOf(path), 0644u);
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    QVERIFY(stats::replaceFile(path, "1 5\r\n"));
    QCOMPARE(modeOf(path), 0640u);
}

// A 500 MiB file (500 << 20 = 524288000 bytes) is set aside under the ".unread" name, the same
// inode, rather than copied, and within a second.
void TestStatsFile::setsHugeFilesAsideByName()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = QDir(dir.path()).filePath(QStringLiteral("hirastats.txt"));
    QVERIFY(writeFile(path, "1 1\r\n"));
    // Sparse: no block of it is ever written.
    QVERIFY(::truncate(QFile::encodeName(path).constData(), 500LL << 20) == 0);
    const auto inode = [](const QString &name) {
        struct stat status = {};
        return ::stat(QFile::encodeName(name).constData(), &status) == 0 ? status.st_ino : ino_t(0);
    };
    const ino_t original = inode(path);
    QElapsedTimer clock;
    clock.start();
    const QString copy = stats::copyAside(path);
    const qint64 ms = clock.elapsed();
    QCOMPARE(copy, path + QStringLiteral(".unread"));
    // The same inode proves the kept name points at the original data, not at a copy.
    QCOMPARE(inode(copy), original);
    // keptCopyOf finds the name just set aside.
    QCOMPARE(stats::keptCopyOf(path), copy);
    // The save's rename leaves the kept name alone.
    QVERIFY(stats::replaceFile(path, "1 2\r\n"));
    QCOMPARE(inode(copy), original);
    QCOMPARE(QFileInfo(copy).size(), 500LL << 20);
    QCOMPARE(readFile(path), QByteArray("1 2\r\n"));
    QVERIFY2(ms < 1000, qPrintable(QStringLiteral("%1 ms").arg(ms)));
}

// keptCopyOf finds only a copy-aside name with the same bytes: ".unread" holds other bytes and
// ".unread-7.bak" is not such a name; the next copyAside then takes ".unread-2" because ".unread"
// is in use.
void TestStatsFile::findsAnEarlierCopy()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = QDir(dir.path()).filePath(QStringLiteral("katastats.txt"));
    QVERIFY(writeFile(path, "5  3\r\n"));
    QVERIFY(stats::keptCopyOf(path).isEmpty());
    QVERIFY(writeFile(path + QStringLiteral(".unread"), "other\r\n"));
    QVERIFY(writeFile(path + QStringLiteral(".unread-7.bak"), "5  3\r\n"));
    QVERIFY(stats::keptCopyOf(path).isEmpty());
    QCOMPARE(stats::copyAside(path), path + QStringLiteral(".unread-2"));
    QCOMPARE(stats::keptCopyOf(path), path + QStringLiteral(".unread-2"));
}

// Only names of the given record followed by the saving suffix with sixteen characters, whether
// directly or after an ".unread" name, or its lock followed by one or more ".rmlock", are removed;
// the other file's name and shorter or different suffixes stay.
void TestStatsFile::removesOnlySaveLeftovers()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir folder(dir.path());
    const QString path = folder.filePath(QStringLiteral("hirastats.txt"));
    const QStringList leftovers{
        QStringLiteral("hirastats.txt.tirasol-saving-FYaBCYa1b2c3Q2xk"),
        QStringLiteral("hirastats.txt.unread.tirasol-saving-Q2xkWmFYaBCY0000"),
        QStringLiteral("hirastats.txt.unread-3.tirasol-saving-X1y2Z3X1y2Z3X1y2"),
        QStringLiteral("hirastats.txt.lock.rmlock"),
        QStringLiteral("hirastats.txt.lock.rmlock.rmlock"),
    };
    // Names of the shapes earlier versions gave their temporaries are kept:
    // a learner's own file can have them too.
    const QStringList kept{
        QStringLiteral("hirastats.txt"),
        QStringLiteral("hirastats.txt.backup"),
        QStringLiteral("hirastats.txt.Backup"),
        QStringLiteral("hirastats.txt.unread"),
        QStringLiteral("hirastats.txt.unread-2"),
        QStringLiteral("hirastats.txt.lock"),
        QStringLiteral("hirastats.txt.FYaBCY7"),
        QStringLiteral("katastats.txt.FYaBCY"),
        QStringLiteral("hirastats.txt.rmlock"),
        QStringLiteral("hirastats.txt.FYaBCY"),
        QStringLiteral("hirastats.txt.a1b2c3"),
        QStringLiteral("hirastats.txt.saving-abcdef"),
        QStringLiteral("hirastats.txt.unread.Q2xkWm"),
        QStringLiteral("hirastats.txt.unread-3.saving-X1y2Z3"),
        QStringLiteral("katastats.txt.tirasol-saving-FYaBCYa1b2c3Q2xk"),
    };
    for (const QString &name : leftovers + kept)
        QVERIFY(writeFile(folder.filePath(name), "1 2\r\n"));
    // The removed names come back in no fixed order, so both lists are sorted before comparing.
    QStringList removed = stats::removeLeftovers(path);
    removed.sort();
    QStringList expected = leftovers;
    expected.sort();
    QCOMPARE(removed, expected);
    QStringList left = folder.entryList(QDir::Files | QDir::Hidden);
    QStringList keptSorted = kept;
    keptSorted.sort();
    left.sort();
    QCOMPARE(left, keptSorted);
}

// Whatever an unheld lock file holds, empty, garbage or naming another host or a gone process, it
// must not delay taking the lock.
void TestStatsFile::takesUnheldLocksAtOnce_data()
{
    QTest::addColumn<QByteArray>("lockBytes");
    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("garbage") << QByteArray("\x01\x02 not a lock at all");
    QTest::newRow("another host") << QByteArray("4242\ntirasol\nfaraway-host\n");
    QTest::newRow("a process of this host that is gone") << QByteArray("999999\ntirasol\n") + qgetenv("HOSTNAME");
}

// The timeout is 3000 ms, but the lock must be Held within 500 ms, so no waiting happens on a
// stale file.
void TestStatsFile::takesUnheldLocksAtOnce()
{
    QFETCH(QByteArray, lockBytes);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString lockPath = QDir(dir.path()).filePath(QStringLiteral("hirastats.txt.lock"));
    QVERIFY(writeFile(lockPath, lockBytes));
    QElapsedTimer clock;
    clock.start();
    {
        stats::FileLock lock;
        QCOMPARE(lock.lock(lockPath, 3000), stats::FileLock::State::Held);
        QVERIFY2(clock.elapsed() < 500, qPrintable(QStringLiteral("%1 ms").arg(clock.elapsed())));
    }
    // Let go, nothing is left behind.
    QVERIFY(!QFileInfo::exists(lockPath));
}

// A held lock makes another FileLock wait for the full timeout and then report Busy; after unlock
// a zero timeout is enough.
void TestStatsFile::waitsForAHeldLock()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString lockPath = QDir(dir.path()).filePath(QStringLiteral("hirastats.txt.lock"));
    stats::FileLock first;
    QCOMPARE(first.lock(lockPath, 0), stats::FileLock::State::Held);
    stats::FileLock second;
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(second.lock(lockPath, 200), stats::FileLock::State::Busy);
    QVERIFY(clock.elapsed() >= 200);
    first.unlock();
    QCOMPARE(second.lock(lockPath, 0), stats::FileLock::State::Held);
    // A folder where the lock file would go: no lock can be had at all.
    second.unlock();
    QVERIFY(QDir().mkdir(lockPath));
    // A folder at the lock's path gives Unavailable, not Busy: no lock can be had there.
    QCOMPARE(second.lock(lockPath, 3000), stats::FileLock::State::Unavailable);
    // Nor one where a FIFO stands, which is never removed.
    QVERIFY(QDir().rmdir(lockPath));
    QCOMPARE(::mkfifo(QFile::encodeName(lockPath).constData(), 0644), 0);
    // A FIFO at the path also gives Unavailable, and it is left in place.
    QCOMPARE(second.lock(lockPath, 3000), stats::FileLock::State::Unavailable);
    second.unlock();
    QVERIFY(QFileInfo(lockPath).exists());
}

// Builds a core application without a GUI, enough for files, timers and QTest.
QTEST_GUILESS_MAIN(TestStatsFile)
#include "tst_stats_file.moc"
