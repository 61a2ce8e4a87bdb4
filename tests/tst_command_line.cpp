// SPDX-License-Identifier: GPL-3.0-or-later
// The real program run with command lines: what it prints, how it exits, and
// that it never reaches for a window unless it is asked to play.

#include "kana/kana_sets.h"
#include "record/record_saver.h"

#include <QDir>
#include <QFile>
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

using Environment = QList<std::pair<QString, QString>>;

QString programPath()
{
    return qEnvironmentVariable("TIRASOL_BINARY_DIR") + QStringLiteral("/tirasol");
}

// The C locale and no display, with the variables given set on top (an
// empty value removes one).
QProcessEnvironment environmentWith(const Environment &more)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "LANGUAGE", "LC_ALL", "LC_MESSAGES"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C"));
    for (const auto &[name, value] : more) {
        if (value.isEmpty())
            environment.remove(name);
        else
            environment.insert(name, value);
    }
    return environment;
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
}

// Runs the program in an empty folder, in the C locale, with the X platform
// and no display: if it tries to open its window, Qt stops it at once and
// says so on standard error.
Run runProgram(const QStringList &arguments, const QString &folder, const Environment &environment = {})
{
    QProcess program;
    program.setProgram(programPath());
    program.setArguments(arguments);
    program.setWorkingDirectory(folder);
    program.setProcessEnvironment(environmentWith(environment));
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
        QVERIFY2(QFileInfo(programPath()).isExecutable(), qPrintable(programPath() + QStringLiteral(" is not built")));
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
        QTest::newRow("--help names the data folder's option")
            << QStringList{"--help"} << 0 << QByteArray("--use-data-folder") << QByteArray();
        QTest::newRow("a value given to --use-data-folder")
            << QStringList{"--use-data-folder=/tmp"} << 2 << QByteArray()
            << QByteArray("tirasol: Unexpected value after '--use-data-folder'.\n" + tryHelp);
        QTest::newRow("unknown long option") << QStringList{"--fullscreen"} << 2 << QByteArray()
                                             << QByteArray("tirasol: Unknown option 'fullscreen'.\n" + tryHelp);
        QTest::newRow("unknown letter") << QStringList{"-x"} << 2 << QByteArray()
                                        << QByteArray("tirasol: Unknown option 'x'.\n" + tryHelp);
        QTest::newRow("--help-all, which would have started the game")
            << QStringList{"--help-all"} << 2 << QByteArray()
            << QByteArray("tirasol: Unknown option 'help-all'.\n" + tryHelp);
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
        // Help is long; it is enough that it lists the options. It names the
        // program as installed, though it was started by its full path.
        if (arguments.constFirst().startsWith(QLatin1String("-h")) || arguments == QStringList{"--help"})
            QVERIFY2(run.out.startsWith("Usage: tirasol [options]\n") && run.out.contains(out), run.out.constData());
        else
            QCOMPARE(run.out, out);
        QCOMPARE(run.err, err);
        // Nothing of the game happened: no record was read or written.
        QCOMPARE(entries(folder.path()), QStringList());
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

    // The menu entry's option makes the data folder, wherever the environment
    // puts it, before the program goes for its window; the folder the
    // program was started in stays empty.
    void dataFolderMade_data()
    {
        QTest::addColumn<QString>("dataHome");
        QTest::addColumn<QString>("made");
        QTest::newRow("XDG_DATA_HOME, missing") << "xdg/data"
                                                << "xdg/data/tirasol";
        QTest::newRow("XDG_DATA_HOME unset") << ""
                                             << "home/.local/share/tirasol";
        QTest::newRow("XDG_DATA_HOME relative, so not used") << "relative/data"
                                                             << "home/.local/share/tirasol";
    }

    void dataFolderMade()
    {
        QFETCH(QString, dataHome);
        QFETCH(QString, made);
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        const QDir root(scratch.path());
        QVERIFY(root.mkpath(QStringLiteral("start")) && root.mkpath(QStringLiteral("home")));
        const QString dataHomeValue = dataHome.startsWith(QLatin1String("relative"))
                                          ? dataHome
                                          : (dataHome.isEmpty() ? QString() : root.filePath(dataHome));

        const Run run = runProgram({"--use-data-folder"}, root.filePath(QStringLiteral("start")),
                                   {{"HOME", root.filePath(QStringLiteral("home"))}, {"XDG_DATA_HOME", dataHomeValue}});
        QVERIFY(run.finished);
        QVERIFY2(run.err.contains(NoDisplay), run.err.constData());
        QVERIFY2(QFileInfo(root.filePath(made)).isDir(), qPrintable(made));
        QCOMPARE(entries(root.filePath(QStringLiteral("start"))), QStringList());
    }

    // A data folder that cannot be one ends the program at once, saying
    // why, with status 1 and no window, and leaves what is there alone.
    void dataFolderRefused_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("dataHome");
        QTest::addColumn<QString>("why");
        QTest::newRow("tirasol is a file") << "data/tirasol"
                                           << "data"
                                           << "%1/data/tirasol is not a folder";
        QTest::newRow("XDG_DATA_HOME under a file") << "data"
                                                    << "data/share"
                                                    << "the folder %1/data/share/tirasol could not be made";
    }

    void dataFolderRefused()
    {
        QFETCH(QString, file);
        QFETCH(QString, dataHome);
        QFETCH(QString, why);
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        const QDir root(scratch.path());
        QVERIFY(root.mkpath(QStringLiteral("start")) && root.mkpath(QFileInfo(root.filePath(file)).path()));
        QFile learnersFile(root.filePath(file));
        QVERIFY(learnersFile.open(QIODevice::WriteOnly) && learnersFile.write("mine\n") == 5);
        learnersFile.close();

        const Run run = runProgram({"--use-data-folder"}, root.filePath(QStringLiteral("start")),
                                   {{"XDG_DATA_HOME", root.filePath(dataHome)}});
        QVERIFY(run.finished);
        QVERIFY2(!run.err.contains(NoDisplay), run.err.constData());
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err,
                 "tirasol: The record cannot be kept in the data folder: " + why.arg(root.path()).toUtf8() + ".\n");
        QVERIFY(run.out.isEmpty());
        QVERIFY(learnersFile.open(QIODevice::ReadOnly));
        QCOMPARE(learnersFile.readAll(), QByteArray("mine\n"));
        QCOMPARE(entries(root.filePath(QStringLiteral("start"))), QStringList());
    }

    // Started by the menu entry, the game writes its record in the data
    // folder: answers an earlier run left waiting for that folder are saved
    // there at start-up, and nothing lands where it was started.
    void recordWrittenInTheDataFolder()
    {
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        const QDir root(scratch.path());
        for (const char *folder : {"start", "data/tirasol", "state", "config"})
            QVERIFY(root.mkpath(QString::fromLatin1(folder)));
        const QString data = QFileInfo(root.filePath(QStringLiteral("data/tirasol"))).canonicalFilePath();

        // The program finds the waiting answers by the same rule.
        const bool hadStateHome = qEnvironmentVariableIsSet("XDG_STATE_HOME");
        const QByteArray stateHome = qgetenv("XDG_STATE_HOME");
        qputenv("XDG_STATE_HOME", root.filePath(QStringLiteral("state")).toLocal8Bit());
        const QString unsaved = stats::UnsavedAnswers::pathFor(data);
        if (hadStateHome)
            qputenv("XDG_STATE_HOME", stateHome);
        else
            qunsetenv("XDG_STATE_HOME");
        QVERIFY(QDir().mkpath(QFileInfo(unsaved).path()));
        stats::UnsavedAnswers::Counts counts{
            std::vector<int>(kana::HiraCount + 1), std::vector<int>(kana::HiraCount + 1),
            std::vector<int>(kana::KataCount + 1), std::vector<int>(kana::KataCount + 1)};
        counts.hiraRight[1] = 3;
        counts.hiraWrong[1] = 2;
        QFile waiting(unsaved);
        QVERIFY(waiting.open(QIODevice::WriteOnly));
        waiting.write(stats::UnsavedAnswers::write(data, counts));
        waiting.close();

        QProcess program;
        program.setProgram(programPath());
        program.setArguments({"--use-data-folder"});
        program.setWorkingDirectory(root.filePath(QStringLiteral("start")));
        program.setProcessEnvironment(environmentWith({{"QT_QPA_PLATFORM", "offscreen"},
                                                       {"XDG_DATA_HOME", root.filePath(QStringLiteral("data"))},
                                                       {"XDG_STATE_HOME", root.filePath(QStringLiteral("state"))},
                                                       {"XDG_CONFIG_HOME", root.filePath(QStringLiteral("config"))},
                                                       {"PULSE_SERVER", "unix:" + root.filePath("no-sound-server")}}));
        program.start();
        QVERIFY(program.waitForStarted());
        QFile hira(root.filePath(QStringLiteral("data/tirasol/hirastats.txt")));
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(unsaved), 30000);
        program.terminate();
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QVERIFY(hira.open(QIODevice::ReadOnly));
        QVERIFY2(hira.readLine().startsWith("3 2"), program.readAllStandardError().constData());
        QCOMPARE(entries(root.filePath(QStringLiteral("start"))), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_command_line.moc"
