// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/number_text.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <clocale>
#include <cstring>
#include <memory>
#include <string>

// Runs NumberText under the default locale, a German QLocale and a C locale with a decimal comma,
// and runs trimmedNumberText and roundHalfEven on their own rows.
class TestNumberText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void numberText_data();
    void numberText();
    void numberTextUnderGermanQLocale_data();
    void numberTextUnderGermanQLocale();
    void numberTextUnderCommaCLocale_data();
    void numberTextUnderCommaCLocale();
    void trimmedNumberText_data();
    void trimmedNumberText();
    void roundHalfEven_data();
    void roundHalfEven();

private:
    static void addNumberRows();

    // A C locale whose decimal separator is a comma, or empty when the system
    // has none and cannot build one.
    QByteArray m_commaLocale;
    // Holds the folder of the compiled locale. It lives as long as the test object because LOCPATH
    // keeps pointing into it.
    std::unique_ptr<QTemporaryDir> m_localeDir;
};

namespace {

// Switches the whole C locale to name, reads its decimal point and switches back. It gives false
// when setlocale rejects the name, since the && stops before localeconv is read.
bool hasCommaDecimal(const char *name)
{
    // The name is copied into a std::string because the next setlocale call may overwrite the text
    // that setlocale returns.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    const bool comma = std::setlocale(LC_ALL, name) && std::strcmp(std::localeconv()->decimal_point, ",") == 0;
    std::setlocale(LC_ALL, previous.c_str());
    return comma;
}

} // namespace

// The application object takes the C library's number format from the
// desktop's language, so a German desktop must be tried for real. Where no
// German locale is installed, one is compiled into a temporary folder.
void TestNumberText::initTestCase()
{
    // The usual spellings are tried in turn, and the first that gives a comma is kept.
    for (const char *name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) {
        if (hasCommaDecimal(name)) {
            m_commaLocale = name;
            return;
        }
    }
    // Without localedef, m_commaLocale stays empty and the comma test skips each row.
    const QString localedef = QStandardPaths::findExecutable(QStringLiteral("localedef"));
    if (localedef.isEmpty())
        return;
    m_localeDir = std::make_unique<QTemporaryDir>();
    // The folder is named after the locale so that setlocale("de_DE.UTF-8") finds it under
    // LOCPATH.
    const QString target = m_localeDir->filePath(QStringLiteral("de_DE.UTF-8"));
    // The exit code is ignored; success is judged by whether the folder exists.
    QProcess::execute(localedef, {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                                  QStringLiteral("UTF-8"), target});
    if (!QFileInfo(target).isDir())
        return;
    // LOCPATH is set before the check so setlocale can see the compiled locale, and it stays set
    // for the rest of the run.
    qputenv("LOCPATH", QFile::encodeName(m_localeDir->path()));
    if (hasCommaDecimal("de_DE.UTF-8"))
        m_commaLocale = "de_DE.UTF-8";
}

// The three NumberText tests share these rows, so every locale must give the same text. The rows
// show the rules: a space in place of a plus sign, no zero before the point, no trailing zeros, no
// exponent, and at most 15 significant digits.
void TestNumberText::addNumberRows()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("zero") << 0.0 << QStringLiteral(" 0");
    // -0.0 equals 0 but carries a sign bit, and it still gets the space.
    QTest::newRow("negative zero is not negative") << -0.0 << QStringLiteral(" 0");
    QTest::newRow("twelve") << 12.0 << QStringLiteral(" 12");
    QTest::newRow("minus twelve") << -12.0 << QStringLiteral("-12");
    QTest::newRow("whole number keeps its zeros") << 100.0 << QStringLiteral(" 100");
    QTest::newRow("largest count") << 32767.0 << QStringLiteral(" 32767");
    QTest::newRow("smallest count") << -32768.0 << QStringLiteral("-32768");
    QTest::newRow("one half") << 0.5 << QStringLiteral(" .5");
    QTest::newRow("minus one half") << -0.5 << QStringLiteral("-.5");
    // 1/3 prints fifteen threes, the 15 significant digits.
    QTest::newRow("one third") << 1.0 / 3.0 << QStringLiteral(" .333333333333333");
    // 2/3 is .6666…; the 15th six rounds up to 7 because a 6 follows it.
    QTest::newRow("two thirds round up") << 2.0 / 3.0 << QStringLiteral(" .666666666666667");
    QTest::newRow("minus two thirds") << -2.0 / 3.0 << QStringLiteral("-.666666666666667");
    QTest::newRow("leading zeros after the point stay") << 0.05 << QStringLiteral(" .05");
    QTest::newRow("33.3") << 33.3 << QStringLiteral(" 33.3");
    QTest::newRow("97.6") << 97.6 << QStringLiteral(" 97.6");
    QTest::newRow("1.5") << 1.5 << QStringLiteral(" 1.5");
    QTest::newRow("trailing zeros dropped") << 2.50 << QStringLiteral(" 2.5");
    // 0.1 + 0.2 is 0.30000000000000004, and rounding to 15 digits leaves .3.
    QTest::newRow("binary noise beyond 15 digits dropped") << 0.1 + 0.2 << QStringLiteral(" .3");
    QTest::newRow("1e-5 without exponent") << 1e-5 << QStringLiteral(" .00001");
    QTest::newRow("1.5e-10 without exponent") << 1.5e-10 << QStringLiteral(" .00000000015");
    // 1/32768 is exactly .000030517578125, which is only 11 significant digits, so nothing is
    // rounded away.
    QTest::newRow("one of 32768 without exponent") << 1.0 / 32768.0 << QStringLiteral(" .000030517578125");
    // Digits are counted from the first nonzero one: 123456789012345|678 rounds to
    // 123456789012346.
    QTest::newRow("small value keeps 15 significant digits")
        << 1.23456789012345678e-7 << QStringLiteral(" .000000123456789012346");
    // 1e20 prints all 21 digits, including the zeros past the 15th.
    QTest::newRow("1e20 whole, no exponent") << 1e20 << QStringLiteral(" 100000000000000000000");
    QTest::newRow("1e15 whole") << 1e15 << QStringLiteral(" 1000000000000000");
    // 9 whole digits leave room for 6 decimals; .1234567 rounds to .123457.
    QTest::newRow("15 significant digits, rounded") << 123456789.123456789 << QStringLiteral(" 123456789.123457");
    // Sixteen nines round to 1 at 15 digits, and the point goes with the fraction.
    QTest::newRow("rounding carries into the units") << 0.9999999999999999 << QStringLiteral(" 1");
    // 99999.99999999999 is 16 nines; the carry gives 100000, one digit more.
    QTest::newRow("rounding carries into a new digit") << 99999.99999999999 << QStringLiteral(" 100000");
    QTest::newRow("negative rounding carry") << -0.9999999999999999 << QStringLiteral("-1");
}

void TestNumberText::numberText_data()
{
    addNumberRows();
}

void TestNumberText::numberText()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(NumberText(value), expected);
}

void TestNumberText::numberTextUnderGermanQLocale_data()
{
    addNumberRows();
}

void TestNumberText::numberTextUnderGermanQLocale()
{
    QFETCH(double, value);
    QFETCH(QString, expected);

    // The old default is restored before QCOMPARE, because a failing QCOMPARE returns and would
    // leave German as the default for the later tests.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString actual = NumberText(value);
    QLocale::setDefault(previous);
    QCOMPARE(actual, expected);
}

void TestNumberText::numberTextUnderCommaCLocale_data()
{
    addNumberRows();
}

// A player whose desktop speaks German still gets a full stop: the queue keys
// sort by it and the label shows it.
void TestNumberText::numberTextUnderCommaCLocale()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    if (m_commaLocale.isEmpty())
        QSKIP("no locale with a decimal comma can be had on this system");

    // Copied for the same reason as in hasCommaDecimal. The locale is switched back before
    // QCOMPARE so that a failing row does not leave the comma locale active.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    QVERIFY(std::setlocale(LC_ALL, m_commaLocale.constData()));
    const QString actual = NumberText(value);
    std::setlocale(LC_ALL, previous.c_str());
    QCOMPARE(actual, expected);
}

// The same text as NumberText without the leading space; a minus sign stays.
void TestNumberText::trimmedNumberText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("zero") << 0.0 << QStringLiteral("0");
    QTest::newRow("twelve") << 12.0 << QStringLiteral("12");
    QTest::newRow("one half") << 0.5 << QStringLiteral(".5");
    QTest::newRow("minus one half keeps its sign") << -0.5 << QStringLiteral("-.5");
    QTest::newRow("one quarter") << 0.25 << QStringLiteral(".25");
    // 65534 is beyond the -32768..32767 rows above and still prints as plain digits.
    QTest::newRow("sum past 16 bits") << 65534.0 << QStringLiteral("65534");
}

void TestNumberText::trimmedNumberText()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    // The :: is needed because this slot's own name hides the free function.
    QCOMPARE(::trimmedNumberText(value), expected);
}

// Ties go to the even integer, and other values go to the nearest one: 2.5 gives 2, 3.5 gives 4,
// -1.5 gives -2, 0.51 gives 1.
void TestNumberText::roundHalfEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("expected");

    QTest::newRow("0") << 0.0 << 0;
    QTest::newRow("0.49") << 0.49 << 0;
    QTest::newRow("0.5 down to even") << 0.5 << 0;
    QTest::newRow("0.51") << 0.51 << 1;
    QTest::newRow("1.5 up to even") << 1.5 << 2;
    QTest::newRow("2.5 down to even") << 2.5 << 2;
    QTest::newRow("3.5 up to even") << 3.5 << 4;
    QTest::newRow("122.5 down to even") << 122.5 << 122;
    QTest::newRow("-1.5") << -1.5 << -2;
}

void TestNumberText::roundHalfEven()
{
    QFETCH(double, value);
    QFETCH(int, expected);
    // Qualified for the same reason as in trimmedNumberText.
    QCOMPARE(::roundHalfEven(value), expected);
}

// No widgets are shown, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestNumberText)
#include "tst_number_text.moc"
