// SPDX-License-Identifier: GPL-3.0-or-later
// The real program run with command lines: what it prints, how it exits, and
// that it never reaches for a window unless it is asked to play.

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// What the X platform prints when there is no display to open a window on.
const QByteArray NoDisplay = "could not connect to display";

struct Run
{
    bool finished = false;
    bool crashed = false;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the program in an empty folder, in the C locale, with the X platform
// and no display: if it tries to open its window, Qt stops it at once and
// says so on standard error.
Run runProgram(const QStringList &arguments, const QString &folder)
{
    QProcess program;
    program.setProgram(qEnvironmentVariable("TIRASOL_BINARY_DIR") + QStringLiteral("/tirasol"));
    program.setArguments(arguments);
    program.setWorkingDirectory(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "LANGUAGE", "LC_ALL", "LC_MESSAGES"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C"));
    program.setProcessEnvironment(environment);
    program.start();
    Run run;
    run.finished = program.waitForStarted() && program.waitForFinished(60000);
    run.crashed = program.exitStatus() == QProcess::CrashExit;
    run.exitCode = program.exitCode();
    run.out = program.readAllStandardOutput();
    run.err = program.readAllStandardError();
    return run;
}

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        const QString program = qEnvironmentVariable("TIRASOL_BINARY_DIR") + QStringLiteral("/tirasol");
        QVERIFY2(QFileInfo(program).isExecutable(), qPrintable(program + QStringLiteral(" is not built")));
    }

    // Each command line that ends at once: its exit status and what it
    // prints, whole or in part, on standard output and standard error.
    void endsAtOnce_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QByteArray>("err");

        const QByteArray version = "tirasol " TIRASOL_VERSION "\n";
        const QByteArray tryHelp = "Run 'tirasol --help' to see the options.\n";
        QTest::newRow("--version") << QStringList{"--version"} << 0 << version << QByteArray();
        QTest::newRow("-v") << QStringList{"-v"} << 0 << version << QByteArray();
        QTest::newRow("--help") << QStringList{"--help"} << 0 << QByteArray("-v, --version") << QByteArray();
        QTest::newRow("-h") << QStringList{"-h"} << 0 << QByteArray("-h, --help") << QByteArray();
        QTest::newRow("unknown long option") << QStringList{"--fullscreen"} << 2 << QByteArray()
                                             << QByteArray("tirasol: Unknown option 'fullscreen'.\n" + tryHelp);
        QTest::newRow("unknown letter") << QStringList{"-x"} << 2 << QByteArray()
                                        << QByteArray("tirasol: Unknown option 'x'.\n" + tryHelp);
        QTest::newRow("unknown after --help") << QStringList{"--help", "--nope"} << 2 << QByteArray()
                                              << QByteArray("tirasol: Unknown option 'nope'.\n" + tryHelp);
        QTest::newRow("value given to --version")
            << QStringList{"--version=2"} << 2 << QByteArray()
            << QByteArray("tirasol: Unexpected value after '--version'.\n" + tryHelp);
        QTest::newRow("a file name") << QStringList{"hirastats.txt"} << 2 << QByteArray()
                                     << QByteArray("tirasol: Unexpected argument 'hirastats.txt'.\n" + tryHelp);
        QTest::newRow("Qt option without its value")
            << QStringList{"-style"} << 2 << QByteArray()
            << QByteArray("tirasol: Missing value after '-style'.\n" + tryHelp);
    }

    void endsAtOnce()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, out);
        QFETCH(QByteArray, err);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());

        const Run run = runProgram(arguments, folder.path());
        QVERIFY(run.finished);
        QVERIFY2(!run.err.contains(NoDisplay), run.err.constData());
        QVERIFY2(!run.crashed, run.err.constData());
        QCOMPARE(run.exitCode, exitCode);
        // Help is long; it is enough that it lists the options.
        if (arguments.constFirst().startsWith(QLatin1String("-h")) || arguments == QStringList{"--help"})
            QVERIFY2(run.out.startsWith("Usage: ") && run.out.contains(out), run.out.constData());
        else
            QCOMPARE(run.out, out);
        QCOMPARE(run.err, err);
        // Nothing of the game happened: no record was read or written.
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    // The same set-up tells when the program goes for its window: with no
    // arguments, or with Qt's own options, which pass through to Qt.
    void playingReachesForTheWindow_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no arguments") << QStringList();
        QTest::newRow("-style fusion") << QStringList{"-style", "fusion"};
        QTest::newRow("-reverse") << QStringList{"-reverse"};
    }

    void playingReachesForTheWindow()
    {
        QFETCH(QStringList, arguments);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());

        const Run run = runProgram(arguments, folder.path());
        QVERIFY(run.finished);
        QVERIFY2(run.err.contains(NoDisplay), run.err.constData());
        QVERIFY(run.out.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_command_line.moc"
