// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/quit_signals.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/stat.h>
#include <sys/types.h>

namespace {

// Whether the process has a handler of its own for the signal, from the
// kernel's mask of caught signals; until then the signal would kill it.
bool catches(qint64 pid, int signalNumber)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:")) {
            bool ok = false;
            const quint64 mask = line.mid(7).trimmed().toULongLong(&ok, 16);
            return ok && (mask >> (signalNumber - 1) & 1);
        }
    }
    return false;
}

// How long the program may take to end after a request: a second, unless a
// slower build says otherwise.
qint64 quitLimitMs()
{
    bool ok = false;
    const int limit = qEnvironmentVariableIntValue("TIRASOL_QUIT_LIMIT_MS", &ok);
    return ok ? limit : 1000;
}

// The real program, started in a folder of its own.
bool startProgram(QProcess &game, const QString &folder)
{
    const QString program = qEnvironmentVariable("TIRASOL_BINARY_DIR") + QStringLiteral("/tirasol");
    if (!QFileInfo(program).isExecutable())
        return false;
    game.setProgram(program);
    game.setWorkingDirectory(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    game.setProcessEnvironment(environment);
    game.start();
    return game.waitForStarted();
}

} // namespace

class TestQuitSignals : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each stop signal arrives as a Qt signal on the event loop, with its number.
    void deliversStopSignals_data();
    void deliversStopSignals();

    // Two signals before the loop runs are both delivered, in order.
    void deliversEverySignal();

    // Destroying it gives the signals back their earlier handling, and only
    // one instance takes them at a time.
    void restoresPreviousHandlers();

    // The real program, stopped by a signal with nothing answered, exits
    // normally within a second and leaves the folder as it found it: no file
    // written, no lock file, no temporary file.
    void programEndsWhenStopped_data();
    void programEndsWhenStopped();

    // With a FIFO for a statistics file the program still opens, and the
    // first request ends it: nothing was answered, so nothing is written and
    // nobody is warned.
    void programWithAFifoStops();
};

void TestQuitSignals::deliversStopSignals_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP") << SIGHUP;
}

void TestQuitSignals::deliversStopSignals()
{
    QFETCH(int, signalNumber);
    QuitSignals quit;
    QVERIFY(quit.isActive());
    QSignalSpy spy(&quit, &QuitSignals::stopRequested);

    QCOMPARE(::raise(signalNumber), 0);
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first().toInt(), signalNumber);
}

void TestQuitSignals::deliversEverySignal()
{
    QuitSignals quit;
    QSignalSpy spy(&quit, &QuitSignals::stopRequested);
    QCOMPARE(::raise(SIGHUP), 0);
    QCOMPARE(::raise(SIGTERM), 0);
    QTRY_COMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).first().toInt(), SIGHUP);
    QCOMPARE(spy.at(1).first().toInt(), SIGTERM);
}

void TestQuitSignals::restoresPreviousHandlers()
{
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction before = {};
    QCOMPARE(::sigaction(SIGHUP, &ignore, &before), 0);

    {
        QuitSignals first;
        QVERIFY(first.isActive());
        QuitSignals second;
        QVERIFY(!second.isActive());
        struct sigaction during = {};
        QCOMPARE(::sigaction(SIGHUP, nullptr, &during), 0);
        QVERIFY(during.sa_handler != SIG_IGN);
    }

    struct sigaction after = {};
    QCOMPARE(::sigaction(SIGHUP, &before, &after), 0);
    QVERIFY(after.sa_handler == SIG_IGN);

    // The previous instance is gone, so a new one takes the signals again.
    QuitSignals again;
    QVERIFY(again.isActive());
}

void TestQuitSignals::programEndsWhenStopped_data()
{
    deliversStopSignals_data();
}

void TestQuitSignals::programEndsWhenStopped()
{
    QFETCH(int, signalNumber);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QDir dir(folder.path());
    // One file with counts and none for katakana: neither is written.
    QByteArray hira;
    for (int i = 1; i <= 109; ++i)
        hira += QByteArray::number(i) + " 2\r\n";
    {
        QFile file(dir.filePath(QStringLiteral("hirastats.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(hira) == hira.size());
    }
    QProcess game;
    QVERIFY2(startProgram(game, folder.path()), "the program is not built or does not start");

    QTRY_VERIFY_WITH_TIMEOUT(catches(game.processId(), signalNumber) || game.state() == QProcess::NotRunning, 60000);
    QCOMPARE(game.state(), QProcess::Running);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(::kill(pid_t(game.processId()), signalNumber), 0);
    QVERIFY(game.waitForFinished(60000));
    QVERIFY2(clock.elapsed() < quitLimitMs(),
             qPrintable(QStringLiteral("ended %1 ms after the signal").arg(clock.elapsed())));

    QCOMPARE(game.exitStatus(), QProcess::NormalExit);
    QCOMPARE(game.exitCode(), 0);
    QCOMPARE(dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
             QStringList{QStringLiteral("hirastats.txt")});
}

void TestQuitSignals::programWithAFifoStops()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QDir dir(folder.path());
    const QString fifo = dir.filePath(QStringLiteral("hirastats.txt"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    QProcess game;
    QVERIFY2(startProgram(game, folder.path()), "the program is not built or does not start");

    QTRY_VERIFY_WITH_TIMEOUT(catches(game.processId(), SIGTERM) || game.state() == QProcess::NotRunning, 60000);
    QCOMPARE(game.state(), QProcess::Running);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(::kill(pid_t(game.processId()), SIGTERM), 0);
    QVERIFY(game.waitForFinished(60000));
    QVERIFY2(clock.elapsed() < quitLimitMs(),
             qPrintable(QStringLiteral("ended %1 ms after the signal").arg(clock.elapsed())));

    QCOMPARE(game.exitStatus(), QProcess::NormalExit);
    QCOMPARE(game.exitCode(), 0);
    QCOMPARE(game.readAllStandardError().contains("not saved"), false);
    struct stat status = {};
    QCOMPARE(::lstat(QFile::encodeName(fifo).constData(), &status), 0);
    QVERIFY(S_ISFIFO(status.st_mode));
    QStringList entries = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    entries.removeIf([](const QString &name) { return name.startsWith(QLatin1String("tirasol-journal.sqlite")); });
    QCOMPARE(entries, QStringList{QStringLiteral("hirastats.txt")});
}

QTEST_GUILESS_MAIN(TestQuitSignals)
#include "tst_quit_signals.moc"
