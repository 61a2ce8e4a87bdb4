#include "controls/number_text.h"

#include <QLocale>
#include <QTest>

#include <clocale>
#include <string>

class NumberTextTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void numberText_data();
    void numberText();
    void numberTextUnderCommaLocale_data();
    void numberTextUnderCommaLocale();
    void trimmedNumberText_data();
    void trimmedNumberText();

private:
    static void addNumberRows();
};

void NumberTextTest::addNumberRows()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("zero") << 0.0 << QStringLiteral(" 0");
    QTest::newRow("negative zero is not negative") << -0.0 << QStringLiteral(" 0");
    QTest::newRow("twelve") << 12.0 << QStringLiteral(" 12");
    QTest::newRow("minus twelve") << -12.0 << QStringLiteral("-12");
    QTest::newRow("whole number keeps its zeros") << 100.0 << QStringLiteral(" 100");
    QTest::newRow("largest count") << 32767.0 << QStringLiteral(" 32767");
    QTest::newRow("smallest count") << -32768.0 << QStringLiteral("-32768");
    QTest::newRow("one half") << 0.5 << QStringLiteral(" .5");
    QTest::newRow("minus one half") << -0.5 << QStringLiteral("-.5");
    QTest::newRow("one third") << 1.0 / 3.0 << QStringLiteral(" .333333333333333");
    QTest::newRow("two thirds round up") << 2.0 / 3.0 << QStringLiteral(" .666666666666667");
    QTest::newRow("minus two thirds") << -2.0 / 3.0 << QStringLiteral("-.666666666666667");
    QTest::newRow("leading zeros after the point stay") << 0.05 << QStringLiteral(" .05");
    QTest::newRow("33.3") << 33.3 << QStringLiteral(" 33.3");
    QTest::newRow("97.6") << 97.6 << QStringLiteral(" 97.6");
    QTest::newRow("1.5") << 1.5 << QStringLiteral(" 1.5");
    QTest::newRow("trailing zeros dropped") << 2.50 << QStringLiteral(" 2.5");
    QTest::newRow("binary noise beyond 15 digits dropped") << 0.1 + 0.2 << QStringLiteral(" .3");
    QTest::newRow("1e-5 without exponent") << 1e-5 << QStringLiteral(" .00001");
    QTest::newRow("1.5e-10 without exponent") << 1.5e-10 << QStringLiteral(" .00000000015");
    QTest::newRow("one of 32768 without exponent")
        << 1.0 / 32768.0 << QStringLiteral(" .000030517578125");
    QTest::newRow("small value keeps 15 significant digits")
        << 1.23456789012345678e-7 << QStringLiteral(" .000000123456789012346");
    QTest::newRow("1e20 whole, no exponent")
        << 1e20 << QStringLiteral(" 100000000000000000000");
    QTest::newRow("1e15 whole") << 1e15 << QStringLiteral(" 1000000000000000");
    QTest::newRow("15 significant digits, rounded")
        << 123456789.123456789 << QStringLiteral(" 123456789.123457");
    QTest::newRow("rounding carries into the units")
        << 0.9999999999999999 << QStringLiteral(" 1");
    QTest::newRow("rounding carries into a new digit")
        << 99999.99999999999 << QStringLiteral(" 100000");
    QTest::newRow("negative rounding carry") << -0.9999999999999999 << QStringLiteral("-1");
}

void NumberTextTest::numberText_data()
{
    addNumberRows();
}

void NumberTextTest::numberText()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(NumberText(value), expected);
}

void NumberTextTest::numberTextUnderCommaLocale_data()
{
    addNumberRows();
}

// A player whose desktop speaks German still gets a full stop: queue keys and
// the label depend on it.
void NumberTextTest::numberTextUnderCommaLocale()
{
    QFETCH(double, value);
    QFETCH(QString, expected);

    const QLocale previousDefault;
    const std::string previousC = std::setlocale(LC_ALL, nullptr);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The C library formats numbers too; switch it as well where the system
    // has a German locale installed.
    for (const char *name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) {
        if (std::setlocale(LC_ALL, name))
            break;
    }

    const QString actual = NumberText(value);

    std::setlocale(LC_ALL, previousC.c_str());
    QLocale::setDefault(previousDefault);
    QCOMPARE(actual, expected);
}

void NumberTextTest::trimmedNumberText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("zero") << 0.0 << QStringLiteral("0");
    QTest::newRow("twelve") << 12.0 << QStringLiteral("12");
    QTest::newRow("one half") << 0.5 << QStringLiteral(".5");
    QTest::newRow("minus one half keeps its sign") << -0.5 << QStringLiteral("-.5");
    QTest::newRow("one quarter") << 0.25 << QStringLiteral(".25");
    QTest::newRow("sum past 16 bits") << 65534.0 << QStringLiteral("65534");
}

void NumberTextTest::trimmedNumberText()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(TrimmedNumberText(value), expected);
}

QTEST_GUILESS_MAIN(NumberTextTest)
#include "tst_number_text.moc"
