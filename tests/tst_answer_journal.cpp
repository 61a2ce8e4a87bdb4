// SPDX-License-Identifier: GPL-3.0-or-later
#include "form_fixture.h"

#include "record/answer_journal.h"
#include "learn/chart_page.h"
#include "record/journal_store.h"
#include "learn/learning_aids.h"
#include "learn/progress_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBarSet>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDirIterator>
#include <QLineSeries>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using learn::AnswerJournal;
using learn::JournalAnswer;
using learn::JournalStore;
using learn::ProgressWindow;

namespace {

// The journal's file name in the folder the game plays in; the tests put it in the fixture's
// folder or a temporary one.
const QString JournalName = QString::fromLatin1(learn::JournalFileName);
// When set, main runs appendAsChild instead of the tests, and its value is the journal path.
const char *const ChildEnv = "TIRASOL_JOURNAL_CHILD";
// twoWritersShareOneJournal expects exactly this many child rows on top of the windows' answers.
constexpr int ChildRows = 300;

// Tiles are numbered 1..KataCount, and 0 means no tile has that reading; most callers check for it
// with QVERIFY.
int kataIndex(const char *reading)
{
    for (int i = 1; i <= kana::KataCount; ++i) {
        if (qstrcmp(kana::KataTiles[i].reading, reading) == 0)
            return i;
    }
    return 0;
}

// No bound is checked, so index must be a valid tile number.
QString kataReading(int index)
{
    return QString::fromLatin1(kana::KataTiles[index].reading);
}

// What stderr receives meanwhile; the journal tells of its trouble there.
class StderrCapture
{
public:
    // stderr is flushed before the swap so earlier output goes to the old descriptor. Then
    // descriptor 2 is pointed at a temporary file, with the old one kept in m_saved.
    StderrCapture()
    {
        m_file.open();
        std::fflush(stderr);
        m_saved = ::dup(2);
        ::dup2(m_file.handle(), 2);
    }
    ~StderrCapture() { restore(); }
    StderrCapture(const StderrCapture &) = delete;
    StderrCapture &operator=(const StderrCapture &) = delete;

    // A second call finds m_saved at -1 and does nothing, so calling restore before the destructor
    // is fine.
    void restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(m_saved, 2);
        ::close(m_saved);
        m_saved = -1;
    }
    // The journal's lines only: Qt may have its own say.
    QStringList journalLines()
    {
        // Flushing first makes buffered stdio output reach the file. Opening the file again by
        // name leaves the capture's own handle and position alone.
        std::fflush(stderr);
        QFile file(m_file.fileName());
        file.open(QIODevice::ReadOnly);
        QStringList lines = QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Only lines naming the answer journal are kept, so a count of 1 means one journal
        // message.
        lines.removeIf([](const QString &line) { return !line.contains(QLatin1String("answer journal")); });
        return lines;
    }

private:
    QTemporaryFile m_file;
    int m_saved = -1;
};

// A connection of the test's own to a journal, to see what is on disk.
class Peek
{
public:
    // Each Peek gets a connection name of its own from a static counter, so a locker and a reader
    // can be open in one test. The busy timeout makes a query wait up to 5 s behind a writer
    // instead of failing at once.
    explicit Peek(const QString &path, bool readOnly = false)
        : m_name(QStringLiteral("peek-%1").arg(++s_count))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        db.setConnectOptions(readOnly ? QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000")
                                      : QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        db.open();
    }
    // The inner scope drops the local handle before removeDatabase; Qt warns when a connection is
    // removed while a handle to it is still alive.
    ~Peek()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    Peek(const Peek &) = delete;
    Peek &operator=(const Peek &) = delete;

    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }
    // Each row of the query, its fields joined by blanks.
    QStringList rows(const QString &sql) const
    {
        QSqlQuery query(db());
        QStringList out;
        // A failing query yields one row holding its error in angle brackets, so a failed
        // comparison shows the error rather than an empty list.
        if (!query.exec(sql))
            return {QStringLiteral("<") + query.lastError().text() + QLatin1Char('>')};
        while (query.next()) {
            QStringList fields;
            for (int i = 0; i < query.record().count(); ++i)
                fields << query.value(i).toString();
            out << fields.join(QLatin1Char(' '));
        }
        return out;
    }
    // The first row, or an empty string when there is none.
    QString one(const QString &sql) const
    {
        const QStringList all = rows(sql);
        return all.isEmpty() ? QString() : all.first();
    }

private:
    // Never reset, so names stay unique over every test in the run.
    static inline int s_count = 0;
    QString m_name;
};

// The answers another reader of the journal sees now; -1 while it has none.
int committedAnswers(const QString &path)
{
    // A missing file gives -1 without trying to open it. The read-only connection can never create
    // the file or change it.
    if (!QFileInfo::exists(path))
        return -1;
    Peek peek(path, true);
    bool ok = false;
    // The error row from a failed query, such as a missing answers table, does not parse as a
    // number and so gives -1.
    const int rows = peek.one(QStringLiteral("SELECT COUNT(*) FROM answers")).toInt(&ok);
    return ok ? rows : -1;
}

// Every file, link and folder under folder: a file by a hash of its bytes,
// a link by its target.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    // Keys are paths relative to folder, so two snapshots of one folder compare equal. Links are
    // recorded by their target, not followed; a target inside the folder is hashed under its own
    // path.
    QMap<QString, QByteArray> out;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        // operator[] inserts the key, so each path appears once.
        QByteArray &entry = out[QDir(folder).relativeFilePath(info.filePath())];
        if (info.isSymLink())
            entry = "link to " + QFile::encodeName(info.symLinkTarget());
        else if (info.isFile())
            entry =
                QCryptographicHash::hash(FormFixture::readFile(info.filePath()), QCryptographicHash::Sha256).toHex();
        else
            entry = "folder";
    }
    return out;
}

learn::LearningAids *aidsOf(Form1 &w)
{
    return w.learningAids();
}

AnswerJournal *journalOf(Form1 &w)
{
    return aidsOf(w)->journal();
}

// Opens the readings of tile i of the game in play with the mouse.
bool openReadings(Form1 &w, int i)
{
    // Clicks once and then double-clicks at a point of the tile that can be clicked.
    // clickablePoint gives nothing when there is no such point, and then the result is false.
    // Otherwise success means the readings list is showing.
    const Form1Probe p(w);
    const auto at = FormFixture::clickablePoint(w, p.tilesInPlay()[i]);
    if (!at)
        return false;
    QTest::mouseClick(p.surface(), Qt::LeftButton, {}, *at);
    QTest::mouseDClick(p.surface(), Qt::LeftButton, {}, *at);
    return p.ChoicesList()->isVisible();
}

// Double-clicks the right reading, or the first wrong one; returns it.
QString chooseReading(Form1 &w, int i, bool right)
{
    const Form1Probe p(w);
    // The tile's tag is its right reading. Rows are read top down, and the first whose match
    // agrees with right is double-clicked. If no row fits, the result is an empty string.
    const QString reading = p.tilesInPlay()[i]->tag();
    for (int row = 0; row < p.ChoicesList()->listCount(); ++row) {
        const QString text = p.ChoicesList()->itemText(row);
        if ((text == reading) == right) {
            QTest::mouseDClick(p.ChoicesList()->viewport(), Qt::LeftButton, {},
                               FormFixture::rowCentre(p.ChoicesList(), row));
            return text;
        }
    }
    return {};
}

qint64 localNoon(QDate date)
{
    // Noon keeps the time well inside its local day even across a daylight-saving change.
    return QDateTime(date, QTime(12, 0)).toMSecsSinceEpoch();
}

// In a child process: appends rows to the journal named, as a second window
// in the same folder would.
int appendAsChild()
{
    // Runs under a QCoreApplication, without widgets. Each row gets its own time from 1,000,000 ms
    // up, a tile cycling through 1..HiraCount and game 0. The first failed append prints the
    // store's problem and returns 1, which the parent sees as the exit code.
    JournalStore store(qEnvironmentVariable(ChildEnv));
    for (int i = 0; i < ChildRows; ++i) {
        JournalAnswer row{1'000'000 + i, 0, true, 1 + i % kana::HiraCount, QStringLiteral("ka"), false, 2000};
        if (!store.append(row, 0)) {
            std::fprintf(stderr, "child: %s\n", qPrintable(store.problem()));
            return 1;
        }
    }
    return 0;
}

} // namespace

// The answer journal on a real SQLite file in a scratch folder: what a game
// writes to it, what it does when the file is unusable, and what the Progress
// window makes of it.
class TestAnswerJournal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every answer of a real game, by mouse and by keys, is one row: the
    // tile, the reading chosen, right or wrong, and the time from the
    // readings shown to the answer; the game is one row with its start,
    // set and selection order.
    void rowsMatchTheAnswersGiven()
    {
        FormFixture f;
        Form1 &w = *f.form;
        const Form1Probe p(w);
        // The journal's clock is swapped for this variable, so every time and answer_ms below
        // comes from the += steps and not from real time.
        qint64 clock = localNoon(QDate(2026, 5, 20));
        // The lambda captures clock by reference, so each later change is what the journal reads.
        journalOf(w)->setClock([&clock] { return clock; });
        QVERIFY(f.showAndWait());
        p.LeastUsedFirst()->trigger();
        // The game's start is recorded at the Katakana click, before clock moves.
        const qint64 started = clock;
        FormFixture::clickMenuBarItem(w, p.Katakana());

        QStringList expected;
        // By the mouse: a wrong answer after 2.3 s, then the right one after 1.7 s.
        const int first = FormFixture::playableTile(w);
        QVERIFY(first > 0);
        QVERIFY(openReadings(w, first));
        // The 2300 ms between opening the list and answering is what answer_ms must hold.
        clock += 2300;
        const QString wrong = chooseReading(w, first, false);
        QVERIFY(!wrong.isEmpty());
        expected << QStringLiteral("kata %1 %2 0 2300").arg(first).arg(wrong);
        // These 5000 ms pass with the list closed and must not count; the next answer gets only
        // the 1700 ms after the list opens again.
        clock += 5000;
        QVERIFY(openReadings(w, first));
        clock += 1700;
        QCOMPARE(chooseReading(w, first, true), kataReading(first));
        expected << QStringLiteral("kata %1 %2 1 1700").arg(first).arg(kataReading(first));

        // By keys: Tab picks, Enter opens, a digit answers.
        QTest::keyClick(w.windowHandle(), Qt::Key_Tab);
        // Tab picks a tile, which KataPick reports; it must be one not yet cleared.
        const int second = p.KataPick();
        QVERIFY(second > 0 && second != first);
        QTest::keyClick(w.windowHandle(), Qt::Key_Return);
        QVERIFY(p.ChoicesList()->isVisible());
        // Digit keys choose by position: row 0 is key 1.
        const int row = int(p.ChoicesList()->items().indexOf(kataReading(second)));
        clock += 900;
        QTest::keyClick(w.windowHandle(), Qt::Key(Qt::Key_1 + row));
        expected << QStringLiteral("kata %1 %2 1 900").arg(second).arg(kataReading(second));
        // The right answer clears the tile.
        QVERIFY(!p.Kata()[second]->visible());

        // waitForWrites makes every queued row reach the file before another connection reads it.
        journalOf(w)->waitForWrites();
        QCOMPARE(journalOf(w)->problem(), QString());
        Peek peek(f.folder.filePath(JournalName));
        QCOMPARE(
            peek.rows(QStringLiteral("SELECT kana_set, tile, chosen, is_right, answer_ms FROM answers ORDER BY id")),
            expected);
        const qint64 day = learn::localDay(clock);
        // All three answers fall on one local day, since clock moved only by seconds from noon.
        QCOMPARE(peek.one(QStringLiteral("SELECT COUNT(*) FROM answers WHERE day = %1").arg(day)), QStringLiteral("3"));
        QCOMPARE(peek.one(QStringLiteral("SELECT MAX(at_ms) FROM answers")), QString::number(clock));
        // ended_ms IS NULL gives 1 while the game is still open.
        QCOMPARE(peek.rows(QStringLiteral("SELECT id, started_ms, kana_set, selection, ended_ms IS NULL FROM games")),
                 QStringList{QStringLiteral("1 %1 kata least used 1").arg(started)});
        QCOMPARE(peek.one(QStringLiteral("SELECT COUNT(*) FROM answers WHERE game_id = 1")), QStringLiteral("3"));
        QCOMPARE(peek.one(QStringLiteral("PRAGMA user_version")), QString::number(learn::JournalVersion));
        QCOMPARE(peek.one(QStringLiteral("PRAGMA journal_mode")), QStringLiteral("wal"));
        // The record's own file holds the same answers, as ever.
        QVERIFY(w.Form_Terminate());
        // Form_Terminate saves the record. Line tile - 1 holds the right count and then the wrong
        // count, ending in CR, so the first tile shows one of each and the second one right.
        const QList<QByteArray> lines = FormFixture::readFile(QStringLiteral("katastats.txt")).split('\n');
        QCOMPARE(lines.at(first - 1), QByteArray("1 1\r"));
        QCOMPARE(lines.at(second - 1), QByteArray("1 0\r"));
    }

    // A game whose every tile is answered right ends in its row.
    void aClearedGameHasItsEnd()
    {
        FormFixture f;
        Form1 &w = *f.form;
        const Form1Probe p(w);
        qint64 clock = localNoon(QDate(2026, 5, 21));
        journalOf(w)->setClock([&clock] { return clock; });
        QVERIFY(f.showAndWait());
        FormFixture::clickMenuBarItem(w, p.Hiragana());
        // Every tile on the board at once, so that each can be answered.
        while (p.KanaList()->listCount() > 1)
            QTest::keyClick(w.windowHandle(), Qt::Key_Space);
        // Each tile is raised before it is answered so the mouse reaches it, and each answer adds
        // a second, so ended_ms must equal the clock at the last one.
        for (int i = 1; i <= kana::HiraCount; ++i) {
            p.Hira()[i]->bringToFront();
            clock += 1000;
            QVERIFY2(FormFixture::answer(w, i, true), qPrintable(QString::number(i)));
        }
        journalOf(w)->waitForWrites();
        Peek peek(f.folder.filePath(JournalName));
        // This folder holds one game row, so the query needs no filter.
        QCOMPARE(peek.one(QStringLiteral("SELECT ended_ms FROM games")), QString::number(clock));
        QCOMPARE(peek.one(QStringLiteral("SELECT COUNT(DISTINCT tile) FROM answers WHERE is_right = 1")),
                 QString::number(kana::HiraCount));
    }

    // Whatever is wrong with the journal, the game plays on and counts, the
    // statistics files are saved as ever where they can be, one line goes to
    // stderr and the Progress window tells why.
    void anUnusableJournalLeavesTheGameAlone_data()
    {
        // why is a piece of the problem text. It is checked in the journal's problem(), on stderr
        // and in the Progress window alike.
        QTest::addColumn<QString>("obstacle");
        QTest::addColumn<QString>("why");
        QTest::newRow("a folder in its place") << "folder"
                                               << "is not a regular file";
        QTest::newRow("a pipe in its place") << "fifo"
                                             << "is not a regular file";
        QTest::newRow("a read-only folder") << "read-only"
                                            << "cannot be opened here";
        QTest::newRow("locked by another program") << "locked"
                                                   << "another program holds it locked";
        QTest::newRow("a full disk") << "full"
                                     << "the disk is full";
        QTest::newRow("written by a newer program") << "newer"
                                                    << "written by a newer Tirasol";
        QTest::newRow("another program's database") << "foreign"
                                                    << "another program's database, and is left as it is";
    }
    void anUnusableJournalLeavesTheGameAlone()
    {
        QFETCH(QString, obstacle);
        QFETCH(QString, why);
        // With EmptyFolder the form waits for f.start(), so the obstacle can be laid in place
        // before the journal first opens.
        FormFixture f(FormFixture::EmptyFolder{});
        const QString play = f.folder.filePath(QStringLiteral("play"));
        QVERIFY(QDir().mkdir(play));
        const QByteArray playPath = QFile::encodeName(play);
        bool mounted = false;
        // Runs on every way out, QSKIP and failures included. It leaves the play folder so it can
        // be unmounted, detaches any tmpfs, and makes the folder writable again so the temporary
        // folder can be removed.
        const auto cleanup = qScopeGuard([&] {
            QDir::setCurrent(f.folder.path());
            if (mounted)
                ::umount2(playPath.constData(), MNT_DETACH);
            ::chmod(playPath.constData(), 0755);
        });
        // A full disk needs a small filesystem of its own and so needs root. Without root,
        // read-only falls back to chmod below.
        const bool needsMount = obstacle == QLatin1String("full") || obstacle == QLatin1String("read-only");
        if (needsMount) {
            if (::geteuid() != 0) {
                if (obstacle == QLatin1String("full"))
                    QSKIP("filling a small tmpfs needs root");
            } else {
                // A 4 MB tmpfs over the play folder, so filling it fills nothing else; when
                // mounting fails the case is skipped, not failed.
                if (::mount("tmpfs", playPath.constData(), "tmpfs", 0, "size=4m") != 0)
                    QSKIP(qPrintable(QStringLiteral("cannot mount a tmpfs: ") +
                                     QString::fromLocal8Bit(std::strerror(errno))));
                // Room enough, once emptied, for the statistics files and
                // the megabyte the journal leaves free for them.
                mounted = true;
            }
        }
        // The game works in the current folder, so its files land in play.
        QVERIFY(QDir::setCurrent(play));
        // Both record files start as zeros, so a save can be told from an untouched file.
        const QByteArray zeroKata = FormFixture::zeroFile(kana::KataCount);
        QVERIFY(FormFixture::writeFile(QStringLiteral("hirastats.txt"), FormFixture::zeroFile(kana::HiraCount)));
        QVERIFY(FormFixture::writeFile(QStringLiteral("katastats.txt"), zeroKata));

        // The locker must live past f.start(), so its lock holds while the game writes.
        std::unique_ptr<Peek> locker;
        if (obstacle == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(JournalName));
        } else if (obstacle == QLatin1String("fifo")) {
            QCOMPARE(::mkfifo(QFile::encodeName(JournalName).constData(), 0644), 0);
        } else if (obstacle == QLatin1String("read-only")) {
            // Root is not stopped by mode bits, so a mounted tmpfs is remounted read-only; without
            // root, chmod 0555 suffices.
            if (mounted)
                QCOMPARE(::mount(nullptr, playPath.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
            else
                QCOMPARE(::chmod(playPath.constData(), 0555), 0);
        } else if (obstacle == QLatin1String("locked")) {
            {
                // A store opened and closed first leaves a valid journal, so the lock is the only
                // obstacle.
                JournalStore store(QDir(play).filePath(JournalName));
                QVERIFY(store.open());
            }
            locker = std::make_unique<Peek>(QDir(play).filePath(JournalName));
            QSqlQuery query(locker->db());
            // Exclusive locking mode keeps the lock after the write. The open transaction with a
            // row in it holds it until the connection goes.
            QVERIFY(query.exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE")));
            QVERIFY(query.exec(QStringLiteral("BEGIN EXCLUSIVE")));
            QVERIFY(
                query.exec(QStringLiteral("INSERT INTO games(started_ms, kana_set, selection) VALUES(1, 'x', 'y')")));
        } else if (obstacle == QLatin1String("full")) {
            QFile filler(QStringLiteral("filler"));
            QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            // Writes unbuffered 4 KiB blocks until one falls short, which leaves the tmpfs full.
            while (filler.write(QByteArray(4096, 'x')) == 4096) {
            }
        } else if (obstacle == QLatin1String("newer")) {
            {
                JournalStore store(QDir(play).filePath(JournalName));
                QVERIFY(store.open());
            }
            Peek newer(QDir(play).filePath(JournalName));
            QSqlQuery query(newer.db());
            // A user_version above this program's, as a newer program would leave it.
            QVERIFY(query.exec(QStringLiteral("PRAGMA user_version=99")));
        } else if (obstacle == QLatin1String("foreign")) {
            Peek other(QDir(play).filePath(JournalName));
            QSqlQuery query(other.db());
            // A database holding only a table of its own, and none of the journal's.
            QVERIFY(query.exec(QStringLiteral("CREATE TABLE notes(id INTEGER PRIMARY KEY, text TEXT)")));
        }
        // Only the foreign database is compared byte for byte afterwards.
        const QByteArray journalBefore =
            obstacle == QLatin1String("foreign") ? FormFixture::readFile(JournalName) : QByteArray();

        // The capture starts before the form, so the message from the first open is caught.
        StderrCapture err;
        Form1 &w = f.start();
        const Form1Probe p(w);
        QVERIFY(f.showAndWait());
        FormFixture::clickMenuBarItem(w, p.Katakana());
        const int first = FormFixture::playableTile(w);
        // One right and one wrong answer, so both counters of the record change.
        QVERIFY(FormFixture::answer(w, first, true));
        QVERIFY(!p.Kata()[first]->visible());
        const int second = FormFixture::playableTile(w);
        QVERIFY(FormFixture::answer(w, second, false));
        journalOf(w)->waitForWrites();
        // The game's counters advance whatever happened to the journal.
        QCOMPARE(p.KataRight()[first], qint16(1));
        QCOMPARE(p.KataWrong()[second], qint16(1));

        QVERIFY2(journalOf(w)->problem().contains(why), qPrintable(journalOf(w)->problem()));
        const QStringList lines = err.journalLines();
        // Exactly one journal line, however many writes failed.
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().contains(why), qPrintable(lines.first()));

        aidsOf(w)->progressAction()->trigger();
        ProgressWindow *window = aidsOf(w)->progress();
        QVERIFY(window);
        // The window fills its text asynchronously, hence the retrying check.
        QTRY_VERIFY(window->problemText().contains(why));
        QVERIFY(window->problemText().contains(QLatin1String("unavailable")));
        // stderr is restored before the save, so later output goes where it normally does.
        err.restore();

        // The record is the game's: saved where the disk lets it be.
        const bool writable = obstacle != QLatin1String("read-only") && obstacle != QLatin1String("full");
        QCOMPARE(w.Form_Terminate(), writable);
        if (writable) {
            QByteArray kata = zeroKata;
            // One tile right once and one wrong once give exactly one "1 0" line and one "0 1"
            // line.
            QCOMPARE(FormFixture::readFile(QStringLiteral("katastats.txt")).count("1 0"), 1);
            QCOMPARE(FormFixture::readFile(QStringLiteral("katastats.txt")).count("0 1"), 1);
        } else {
            QCOMPARE(FormFixture::readFile(QStringLiteral("katastats.txt")), zeroKata);
        }
        if (obstacle == QLatin1String("foreign")) {
            QCOMPARE(FormFixture::readFile(JournalName), journalBefore);
            // Nothing such as a -wal or -shm file was made beside the foreign database.
            QCOMPARE(QDir().entryList({JournalName + QLatin1Char('*')}), QStringList{JournalName});
        }
        if (obstacle == QLatin1String("fifo")) {
            struct stat info = {};
            QCOMPARE(::lstat(QFile::encodeName(JournalName).constData(), &info), 0);
            // lstat shows the pipe is still a pipe and was not replaced by a file.
            QVERIFY(S_ISFIFO(info.st_mode));
        }
        if (obstacle == QLatin1String("full")) {
            // Room again: the journal takes the answers that waited, then the next.
            QVERIFY(QFile::remove(QStringLiteral("filler")));
            const int third = FormFixture::playableTile(w);
            QVERIFY(FormFixture::answer(w, third, true));
            journalOf(w)->waitForWrites();
            QCOMPARE(journalOf(w)->problem(), QString());
            QCOMPARE(journalOf(w)->waiting(), 0);
            Peek peek(QDir(play).filePath(JournalName));
            QCOMPARE(peek.rows(QStringLiteral("SELECT tile FROM answers ORDER BY id")),
                     (QStringList{QString::number(first), QString::number(second), QString::number(third)}));
        }
        // The form is destroyed here, before the scope guard runs, so it lets go of the journal
        // while the play folder is still current and mounted.
        f.form.reset();
    }

    // A journal of ours that is damaged is set aside, byte for byte, and a
    // new one begun; the game never hears of it.
    void aCorruptJournalIsSetAside()
    {
        FormFixture f;
        {
            JournalStore store(f.folder.filePath(JournalName));
            QVERIFY(store.open());
            // 200 rows make the file longer than three 4 KiB pages, which the next check confirms.
            for (int i = 1; i <= 200; ++i)
                QVERIFY(store.append({i, 0, false, i % 100 + 1, QStringLiteral("a"), true, 1000}, 0));
        }
        // Its first page, with the header and its mark, stays; the rest is junk.
        QByteArray junk = FormFixture::readFile(f.folder.filePath(JournalName));
        QVERIFY(junk.size() > 3 * 4096);
        // Every byte from offset 4096 on is overwritten, and the size stays the same.
        junk.replace(4096, junk.size() - 4096, QByteArray(junk.size() - 4096, '\x5a'));
        QVERIFY(FormFixture::writeFile(JournalName, junk));
        StderrCapture err;
        Form1 &w = f.start();
        const Form1Probe p(w);
        QVERIFY(f.showAndWait());
        FormFixture::clickMenuBarItem(w, p.Katakana());
        const int tile = FormFixture::playableTile(w);
        QVERIFY(FormFixture::answer(w, tile, true));
        journalOf(w)->waitForWrites();
        QCOMPARE(journalOf(w)->problem(), QString());
        // The set-aside copy carries a .bad- suffix. Its -wal and -shm companions, if made, are
        // left out of the count.
        QStringList aside = QDir(f.folder.path()).entryList({JournalName + QStringLiteral(".bad-*")});
        // Its log and shared memory, if any, go with it.
        aside.removeIf([](const QString &name) {
            return name.endsWith(QLatin1String("-wal")) || name.endsWith(QLatin1String("-shm"));
        });
        QCOMPARE(aside.size(), 1);
        // The copy must equal the damaged bytes exactly.
        QCOMPARE(FormFixture::readFile(f.folder.filePath(aside.first())), junk);
        const QStringList lines = err.journalLines();
        QCOMPARE(lines.size(), 1);
        // The stderr line names the copy, so a user can find it.
        QVERIFY2(lines.first().contains(aside.first()), qPrintable(lines.first()));
        Peek peek(f.folder.filePath(JournalName));
        // The new journal holds only the answer given after the damage.
        QCOMPARE(peek.rows(QStringLiteral("SELECT tile FROM answers")), QStringList{QString::number(tile)});
    }

    // A journal deleted while the game runs is begun anew at the next
    // answer, not written on into a file nobody can see.
    void aJournalDeletedWhilePlayingIsBegunAnew()
    {
        FormFixture f;
        Form1 &w = *f.form;
        const Form1Probe p(w);
        QVERIFY(f.showAndWait());
        FormFixture::clickMenuBarItem(w, p.Katakana());
        const int first = FormFixture::playableTile(w);
        QVERIFY(FormFixture::answer(w, first, true));
        journalOf(w)->waitForWrites();
        // The file goes with its WAL and shared-memory companions, as a user deleting the journal
        // would remove them.
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(f.folder.filePath(JournalName + suffix));
        const int second = FormFixture::playableTile(w);
        QVERIFY(FormFixture::answer(w, second, false));
        journalOf(w)->waitForWrites();
        QCOMPARE(journalOf(w)->problem(), QString());
        Peek peek(f.folder.filePath(JournalName));
        // Only the second answer is in the new file; the first left with the old one.
        QCOMPARE(peek.rows(QStringLiteral("SELECT tile, is_right FROM answers")),
                 QStringList{QStringLiteral("%1 0").arg(second)});
    }

    // An answer reaches the journal's file at once, not when the game's
    // thread is next free: an animation or queued keys hold that thread, and
    // a kill meanwhile would lose the row.
    void anAnswerIsOnDiskWhileTheGameIsBusy()
    {
        FormFixture f;
        Form1 &w = *f.form;
        const Form1Probe p(w);
        QVERIFY(f.showAndWait());
        FormFixture::clickMenuBarItem(w, p.Katakana());
        const QString path = f.folder.filePath(JournalName);
        // The number of rows another reader saw after each answer.
        QList<int> seen;
        QObject listener;
        // Heard right after the journal, and holds the game's thread until
        // another reader sees the row, or long past any fair wait.
        connect(&w, &Form1::readingChosen, &listener, [&] {
            // Answer n waits for n committed rows.
            const int expected = int(seen.size()) + 1;
            const QDeadlineTimer deadline(20000);
            int rows = committedAnswers(path);
            while (rows < expected && !deadline.hasExpired()) {
                // Polls every 0.5 ms, and each poll opens a fresh read-only connection.
                QThread::usleep(500);
                rows = committedAnswers(path);
            }
            seen << rows;
        });
        // A right answer, and a wrong one with its shake.
        QVERIFY(FormFixture::answer(w, FormFixture::playableTile(w), true));
        QVERIFY(FormFixture::answer(w, FormFixture::playableTile(w), false));
        // {1, 2} shows each row was committed while the handler held the thread.
        QCOMPARE(seen, (QList<int>{1, 2}));
    }

    // While another program holds the journal locked, answers wait in order
    // and the Progress window says its figures may be behind; once the lock
    // goes, every answer is written and the window says so no more.
    void answersWaitOutALock_data()
    {
        QTest::addColumn<bool>("readersToo");
        QTest::newRow("writers locked out") << false;
        QTest::newRow("readers locked out too") << true;
    }
    void answersWaitOutALock()
    {
        QFETCH(bool, readersToo);
        FormFixture f;
        const QString path = f.folder.filePath(JournalName);
        {
            JournalStore store(path);
            QVERIFY(store.open());
        }
        // A lock that keeps readers out too is taken before the game opens
        // the journal, as it could not be once the journal is open.
        auto locker = std::make_unique<Peek>(path);
        // Takes a write lock: an exclusive transaction left open with a row in it. With
        // readersToo, exclusive locking mode keeps readers out as well. Returns false at the first
        // step that fails.
        const auto lock = [&] {
            QSqlQuery query(locker->db());
            return (!readersToo || query.exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"))) &&
                   query.exec(QStringLiteral("BEGIN EXCLUSIVE")) &&
                   query.exec(QStringLiteral("INSERT INTO games(started_ms, kana_set, selection) VALUES(1, 'x', 'y')"));
        };
        if (readersToo)
            QVERIFY(lock());
        Form1 &w = f.start();
        const Form1Probe p(w);
        QVERIFY(f.showAndWait());
        aidsOf(w)->progressAction()->trigger();
        ProgressWindow *window = aidsOf(w)->progress();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        FormFixture::clickMenuBarItem(w, p.Katakana());
        // The game row is written before the writers' lock is taken, so only the answers have to
        // wait.
        journalOf(w)->waitForWrites();
        if (!readersToo)
            QVERIFY(lock());
        QStringList expected;
        for (const bool right : {true, false, true}) {
            const int tile = FormFixture::playableTile(w);
            QVERIFY(FormFixture::answer(w, tile, right));
            // Each answer is expected once and in order, with game id 1.
            expected << QStringLiteral("%1 %2 1").arg(tile).arg(int(right));
        }
        // Up to 20 s for all three answers to be queued behind the lock.
        QTRY_COMPARE_WITH_TIMEOUT(journalOf(w)->waiting(), 3, 20000);
        QVERIFY(journalOf(w)->waitingForLock());
        QVERIFY2(journalOf(w)->problem().contains(QLatin1String("another program holds it locked")),
                 qPrintable(journalOf(w)->problem()));
        QTRY_VERIFY(window->waitingText().contains(QLatin1String("answers waiting: 3")));
        QVERIFY2(window->waitingText().contains(QLatin1String("busy")), qPrintable(window->waitingText()));

        // The lock goes with its connection, its own row rolled back.
        locker.reset();
        // With the lock gone the queue drains without a new answer to prompt it.
        QTRY_COMPARE_WITH_TIMEOUT(journalOf(w)->waiting(), 0, 20000);
        QTRY_COMPARE(window->waitingText(), QString());
        QTRY_COMPARE(journalOf(w)->problem(), QString());
        QCOMPARE(window->problemText(), QString());
        Peek peek(path);
        // The locker's game row was rolled back, so the game's own row keeps id 1.
        QCOMPARE(peek.rows(QStringLiteral("SELECT tile, is_right, game_id FROM answers ORDER BY id")), expected);
        // The open window catches up by itself.
        QTRY_VERIFY(window->data() && window->data()->days.back().answers == 3);
    }

    // The journal opens only a file that is its own or may become so; any
    // other is left byte for byte as it was, nothing is made beside it, and
    // the reason is told.
    void onlyItsOwnFileIsOpened_data()
    {
        QTest::addColumn<QString>("found");
        QTest::addColumn<QString>("why"); // empty where the journal opens
        QTest::addColumn<int>("rows");    // answers there once one more is written
        // rows is 1 where the journal starts new, 2 where the answer written beforehand is kept,
        // and 0 where opening is refused.
        QTest::newRow("nothing there") << "missing" << QString() << 1;
        QTest::newRow("an empty file") << "empty" << QString() << 1;
        QTest::newRow("its own journal") << "ours" << QString() << 2;
        QTest::newRow("an earlier Tirasol's journal") << "earlier" << QString() << 2;
        QTest::newRow("a link to its own journal elsewhere") << "link to ours" << QString() << 2;
        QTest::newRow("another program's database") << "other"
                                                    << "another program's database" << 0;
        QTest::newRow("another program's, with its own mark") << "other marked"
                                                              << "another program's database" << 0;
        QTest::newRow("another program's, at version 1") << "other v1"
                                                         << "another program's database" << 0;
        QTest::newRow("another program's, in WAL mode") << "other wal"
                                                        << "another program's database" << 0;
        QTest::newRow("the journal's tables and one more") << "ours plus"
                                                           << "another program's database" << 0;
        QTest::newRow("a link to another program's database") << "link to other"
                                                              << "another program's database" << 0;
        QTest::newRow("a link to an empty file elsewhere") << "link to empty"
                                                           << "link to an empty file" << 0;
        QTest::newRow("a link to nothing") << "link to nothing"
                                           << "link to a file that is not there" << 0;
        QTest::newRow("a text file") << "text"
                                     << "not a Tirasol journal" << 0;
        QTest::newRow("a file that starts as a database does") << "junk"
                                                               << "not a Tirasol journal" << 0;
    }
    void onlyItsOwnFileIsOpened()
    {
        QFETCH(QString, found);
        QFETCH(QString, why);
        QFETCH(int, rows);
        // A fresh temporary folder, since only JournalStore is used here and no game runs.
        QTemporaryDir dir;
        const QString path = dir.filePath(JournalName);
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("elsewhere")));
        const QString elsewhere = dir.filePath(QStringLiteral("elsewhere/other.db"));
        // Runs the statements in order through a Peek, creating the file if it is missing; returns
        // false at the first that fails.
        const auto database = [](const QString &file, const QStringList &statements) {
            Peek peek(file);
            QSqlQuery query(peek.db());
            for (const QString &statement : statements) {
                if (!query.exec(statement))
                    return false;
            }
            return true;
        };
        // A real journal holding one answer.
        const auto journal = [](const QString &file) {
            JournalStore store(file);
            return store.open() && store.append({5, 0, true, 7, QStringLiteral("ki"), true, 900}, 0);
        };
        const QStringList notes{QStringLiteral("CREATE TABLE notes(id INTEGER PRIMARY KEY, text TEXT)"),
                                QStringLiteral("INSERT INTO notes(text) VALUES('mine')")};
        const QString version1 = QStringLiteral("PRAGMA user_version=1");
        const QString unmarked = QStringLiteral("PRAGMA application_id=0");
        // In the link cases the file is built in elsewhere and path becomes a symlink to it;
        // otherwise it is built at path.
        const bool link = found.startsWith(QLatin1String("link"));
        const QString target = link ? elsewhere : path;
        // endsWith covers a case and its link form together: empty, ours and other. "link to
        // nothing" matches no branch, so its link points at a file never made.
        if (found.endsWith(QLatin1String("empty")))
            QVERIFY(FormFixture::writeFile(target, {}));
        else if (found.endsWith(QLatin1String("ours")))
            QVERIFY(journal(target));
        else if (found == QLatin1String("earlier"))
            QVERIFY(journal(path) && database(path, {unmarked}));
        else if (found.endsWith(QLatin1String("other")))
            QVERIFY(database(target, notes));
        else if (found == QLatin1String("other marked"))
            QVERIFY(database(path, notes + QStringList{QStringLiteral("PRAGMA application_id=305419896")}));
        else if (found == QLatin1String("other v1"))
            QVERIFY(database(path, notes + QStringList{version1}));
        else if (found == QLatin1String("other wal"))
            QVERIFY(
                database(path, QStringList{QStringLiteral("PRAGMA journal_mode=WAL")} + notes + QStringList{version1}));
        else if (found == QLatin1String("ours plus"))
            QVERIFY(journal(path) && database(path, notes + QStringList{unmarked}));
        else if (found == QLatin1String("text"))
            QVERIFY(FormFixture::writeFile(path, "answers: 12\n"));
        else if (found == QLatin1String("junk"))
            QVERIFY(FormFixture::writeFile(path, QByteArray("SQLite format 3") + QByteArray(8192, '\x5a')));
        if (link)
            QCOMPARE(::symlink(QFile::encodeName(elsewhere).constData(), QFile::encodeName(path).constData()), 0);

        // The whole folder, link target included, is recorded before the store is made.
        const QMap<QString, QByteArray> before = snapshot(dir.path());
        JournalStore store(path);
        const JournalAnswer answer{6, 0, true, 8, QStringLiteral("ku"), true, 800};
        // A refused file: open fails with the reason, append fails as well, and after close the
        // folder must be byte for byte the same, with nothing added.
        if (!why.isEmpty()) {
            QVERIFY(!store.open());
            QVERIFY2(store.problem().contains(why), qPrintable(store.problem()));
            QVERIFY(!store.append(answer, 0));
            store.close();
            QCOMPARE(snapshot(dir.path()), before);
            return;
        }
        QVERIFY2(store.open(), qPrintable(store.problem()));
        QVERIFY(store.append(answer, 0));
        store.close();
        Peek peek(path);
        // An accepted file carries this program's mark and version afterwards, the earlier journal
        // whose mark was cleared included.
        QCOMPARE(peek.one(QStringLiteral("PRAGMA application_id")), QString::number(learn::JournalApplicationId));
        QCOMPARE(peek.one(QStringLiteral("PRAGMA user_version")), QString::number(learn::JournalVersion));
        QCOMPARE(peek.one(QStringLiteral("SELECT COUNT(*) FROM answers")), QString::number(rows));
    }

    // Two windows in one folder, and a second process, all write to the one
    // journal; no row is lost.
    void twoWritersShareOneJournal()
    {
        FormFixture f;
        Form1 &a = *f.form;
        // A second form in the same folder, built from the fixture's options.
        Form1 b(f.options());
        QVERIFY(f.showAndWait());
        QVERIFY(FormFixture::showAndWait(b));
        const QString path = f.folder.filePath(JournalName);

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(ChildEnv), path);
        child.setProcessEnvironment(env);
        // The child's stderr passes through, so its failure message shows in the test log.
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The child is this same test binary; ChildEnv makes main run appendAsChild in it.
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForStarted());

        int answers = 0;
        for (Form1 *w : {&a, &b}) {
            FormFixture::clickMenuBarItem(*w, Form1Probe(*w).Hiragana());
            for (int i = 0; i < 3; ++i) {
                const int tile = FormFixture::playableTile(*w);
                // Right, wrong, right in each window.
                QVERIFY(FormFixture::answer(*w, tile, i != 1));
                ++answers;
            }
        }
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitCode(), 0);
        journalOf(a)->waitForWrites();
        journalOf(b)->waitForWrites();
        QCOMPARE(journalOf(a)->problem(), QString());
        QCOMPARE(journalOf(b)->problem(), QString());
        Peek peek(path);
        // 300 child rows plus the 6 answers from the windows.
        QCOMPARE(peek.one(QStringLiteral("SELECT COUNT(*) FROM answers")), QString::number(ChildRows + answers));
        // The child's rows, appended with game 0, must not appear here: only the windows' two
        // games, with 3 answers each.
        QCOMPARE(peek.rows(QStringLiteral("SELECT game_id, COUNT(*) FROM answers WHERE game_id IS NOT NULL"
                                          " GROUP BY game_id")),
                 (QStringList{QStringLiteral("1 3"), QStringLiteral("2 3")}));
    }

    // The Progress window over a journal whose every row is known: the four
    // plots day by day, the last game, the confusions, and the CSV export.
    void progressShowsTheJournal()
    {
        FormFixture f;
        const QDate today(2026, 5, 20);
        const qint64 noon = localNoon(today);
        const qint64 day = 24 * 3600 * 1000LL;
        // Tiles are found by reading, so the test does not depend on the table's order. A 0 would
        // mean a missing reading, and the next check catches it.
        const int so = kataIndex("so"), n = kataIndex("n"), shi = kataIndex("shi"), tsu = kataIndex("tsu");
        const int other = kataIndex("ka");
        QVERIFY(so && n && shi && tsu && other);
        struct Row
        {
            qint64 at;
            int tile;
            const char *chosen;
            bool right;
            int ms;
        };
        // Two days back: so right, n mistaken for so, then n right. That makes 3 answers, 2 right,
        // with a median of 2000 ms.
        const std::vector<Row> first{{noon - 2 * day, so, "so", true, 1000},
                                     {noon - 2 * day + 10000, n, "so", false, 3000},
                                     {noon - 2 * day + 20000, n, "n", true, 2000}};
        // Today: 4 answers, 2 right. Times of 1500, 2500, 4000 and 5000 give a median of (2500 +
        // 4000) / 2 = 3250 ms.
        const std::vector<Row> second{{noon, shi, "shi", true, 1500},
                                      {noon + 10000, tsu, "shi", false, 5000},
                                      {noon + 20000, tsu, "tsu", true, 2500},
                                      {noon + 30000, so, "n", false, 4000}};
        {
            JournalStore store(f.folder.filePath(JournalName));
            QVERIFY(store.open());
            // The second game starts 60 s before noon and its last answer comes at noon + 30 s,
            // which makes the 1 min 30 s the last-game text expects.
            for (const auto &[start, rows] : {std::pair{noon - 2 * day - 5000, &first}, {noon - 60000, &second}}) {
                // false as for each row below: every answer here is katakana.
                const qint64 game = store.beginGame(start, false, QStringLiteral("random"));
                QVERIFY(game > 0);
                for (const Row &row : *rows) {
                    QVERIFY(store.append({row.at, learn::localDay(row.at), false, row.tile,
                                          QString::fromLatin1(row.chosen), row.right, row.ms},
                                         game));
                }
            }
        }

        Form1 &w = f.start();
        const Form1Probe p(w);
        // The clock stands an hour past noon today, so today is the last day plotted.
        journalOf(w)->setClock([noon] { return noon + 3600 * 1000; });
        // The record now: these answers, and one kana known from before the journal.
        p.KataRight()[so] = 1;
        p.KataWrong()[so] = 1;
        p.KataRight()[n] = 1;
        p.KataWrong()[n] = 1;
        p.KataRight()[shi] = 1;
        p.KataRight()[tsu] = 1;
        p.KataWrong()[tsu] = 1;
        // ka has 5 right answers in the record and none in the journal.
        p.KataRight()[other] = 5;
        p.setActiveSet(QStringLiteral("kata"));
        QVERIFY(f.showAndWait());

        aidsOf(w)->progressAction()->trigger();
        ProgressWindow *window = aidsOf(w)->progress();
        QVERIFY(window);
        QSignalSpy shown(window, &ProgressWindow::shown);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTRY_VERIFY(window->data().has_value());

        const auto ys = [window](ProgressWindow::Plot plot) {
            QList<qreal> out;
            for (const QPointF &point : window->series(plot)->points())
                out << std::round(point.y() * 100) / 100;
            return out;
        };
        // Seven days ending today: index 4 is two days back with 3 answers, and index 6 is today
        // with 4.
        QCOMPARE(window->series(ProgressWindow::Answers)->count(), 7);
        QCOMPARE(ys(ProgressWindow::Answers), (QList<qreal>{0, 0, 0, 0, 3, 0, 4}));
        // Only days with answers get points: 2 of 3 is 66.67 and 2 of 4 is 50.
        QCOMPARE(ys(ProgressWindow::ShareRight), (QList<qreal>{66.67, 50}));
        // The medians in seconds, 2000 ms and 3250 ms.
        QCOMPARE(ys(ProgressWindow::MedianTime), (QList<qreal>{2, 3.25}));
        // The green band from the journal's first day on, the days before it unknown.
        QCOMPARE(ys(ProgressWindow::Green), (QList<qreal>{2, 2, 2}));
        // Each point stands on its own day.
        QCOMPARE(QDateTime::fromMSecsSinceEpoch(qint64(window->series(ProgressWindow::Answers)->at(6).x())).date(),
                 today);

        // The last game touched shi, tsu and so; only shi was right at the first try, with 2 wrong
        // answers.
        QVERIFY2(window->lastGameText().contains(QLatin1String("3 tiles, 1 right at the first try, 2 wrong answers")),
                 qPrintable(window->lastGameText()));
        QVERIFY2(window->lastGameText().contains(QLatin1String("Took 1 min 30 s; median answer time 3.3 s")),
                 qPrintable(window->lastGameText()));
        QCOMPARE(window->slowestTexts(),
                 (QStringList{QStringLiteral("tsu 5.0 s"), QStringLiteral("so 4.0 s"), QStringLiteral("shi 1.5 s")}));
        // A pair is named lower index first.
        const QString soAndN = so < n ? QStringLiteral("so taken for n once, n taken for so once")
                                      : QStringLiteral("n taken for so once, so taken for n once");
        // so and n were each taken for the other once, on different days; tsu was taken for shi
        // once.
        QCOMPARE(window->confusionTexts(), (QStringList{soAndN, QStringLiteral("tsu taken for shi once")}));

        // All time starts at the journal's first day.
        const int before = int(shown.count());
        QTest::mouseClick(window->rangeButton(learn::ProgressRange::AllTime), Qt::LeftButton);
        QTRY_VERIFY(shown.count() > before);
        // From the journal's first day on: 3, then 0, then today's 4.
        QCOMPARE(ys(ProgressWindow::Answers), (QList<qreal>{3, 0, 4}));

        // An answer in the game shows at once in the open window.
        const int beforeAnswer = int(shown.count());
        FormFixture::clickMenuBarItem(w, p.Katakana());
        const int tile = FormFixture::playableTile(w);
        QVERIFY(FormFixture::answer(w, tile, true));
        // Today's 4 answers plus the new one make 5.
        QTRY_VERIFY(shown.count() > beforeAnswer && ys(ProgressWindow::Answers).last() == 5);

        // The picture and the CSV go where the learner says.
        QStringList suggested;
        const QString picture = f.folder.filePath(QStringLiteral("progress"));
        const QString csv = f.folder.filePath(QStringLiteral("answers.csv"));
        QString answer = picture;
        // Stands in for the file dialog. It records each suggested name and returns answer, which
        // changes between the two saves.
        window->setSaveNameAsker([&](QWidget *, const QString &name, const QString &) {
            suggested << name;
            return answer;
        });
        QTest::mouseClick(window->savePictureButton(), Qt::LeftButton);
        // The picture is saved under the given name with .png added.
        QImage image(picture + QStringLiteral(".png"));
        QVERIFY(!image.isNull());
        QVERIFY(image.width() >= window->width());

        answer = csv;
        QSignalSpy exported(journalOf(w), &AnswerJournal::exported);
        QTest::mouseClick(window->exportButton(), Qt::LeftButton);
        QVERIFY(exported.wait());
        QCOMPARE(exported.first().at(1).toString(), QString());
        QCOMPARE(suggested,
                 (QStringList{QStringLiteral("tirasol-katakana-progress.png"), QStringLiteral("tirasol-journal.csv")}));
        const QStringList lines = QString::fromUtf8(FormFixture::readFile(csv)).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 1 + 7 + 1 + 1); // header, the known rows, the new answer, the end
        QCOMPARE(lines.first(), QStringLiteral("answered_utc,set,tile,kana,reading,chosen,right,answer_ms,game"));
        const auto utc = [](qint64 ms) {
            return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(Qt::ISODateWithMs);
        };
        QCOMPARE(lines.at(2), QStringLiteral("%1,kata,%2,ン,n,so,0,3000,1").arg(utc(first[1].at)).arg(n));
        QCOMPARE(lines.at(7), QStringLiteral("%1,kata,%2,ソ,so,n,0,4000,2").arg(utc(second[3].at)).arg(so));
        // The new answer carries the swapped clock, an hour past noon; the rest of its line is not
        // checked.
        QVERIFY(lines.at(8).startsWith(utc(noon + 3600 * 1000) + QStringLiteral(",kata,%1,").arg(tile)));
        // Every line ends in CRLF, so the split leaves an empty last element.
        QCOMPARE(lines.last(), QString());

        QTest::keyClick(window, Qt::Key_Escape);
        QVERIFY(!window->isVisible());
    }

    // Progress shows how many kana of the set on show fall due on each of the
    // next 14 days; the other set's answers are not counted.
    void progressShowsTheKanaDue()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(JournalName);
        const QDate today(2026, 5, 20);
        // day is today's local day number; add turns a day number back into noon of that date.
        const qint64 day = learn::localDay(localNoon(today));
        const int so = kataIndex("so"), n = kataIndex("n"), shi = kataIndex("shi"), tsu = kataIndex("tsu");
        {
            JournalStore store(path);
            QVERIFY(store.open());
            const auto add = [&](qint64 d, bool hira, int tile, bool right) {
                const qint64 at = localNoon(today.addDays(d - day));
                return store.append({at, d, hira, tile, kataReading(tile), right, 1500}, 0);
            };
            QVERIFY(add(day - 5, false, so, true));                                    // overdue: today
            QVERIFY(add(day, false, n, false));                                        // forgotten today: tomorrow
            QVERIFY(add(day - 1, false, shi, true));                                   // in 2 days
            QVERIFY(add(day - 3, false, tsu, true) && add(day - 1, false, tsu, true)); // in 10 days
            QVERIFY(add(day - 5, true, so, true));                                     // hiragana
        }
        AnswerJournal journal(path);
        journal.setClock([&] { return localNoon(today) + 3600 * 1000; });
        std::array<qint16, kana::HiraCount + 1> hira{};
        std::array<qint16, kana::KataCount + 1> kata{};
        ProgressWindow window(&journal, ChartCounters{hira, hira, kata, kata}, [] { return false; });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.refresh();
        QTRY_VERIFY(window.dueCounts().has_value());
        // Index i counts the kana falling due i days from today, and the 14 bars must match one
        // for one.
        const std::array<int, 14> expected{1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
        QCOMPARE(*window.dueCounts(), expected);
        QCOMPARE(window.dueBars()->count(), 14);
        for (int i = 0; i < 14; ++i)
            QCOMPARE(window.dueBars()->at(i), qreal(expected[std::size_t(i)]));
    }

    // The chart's speed view: each cell by the median of its last 10
    // answer times, in bands; older answers no longer count.
    void chartShowsAnswerSpeed()
    {
        FormFixture f;
        const int shi = kataIndex("shi"), tsu = kataIndex("tsu"), so = kataIndex("so");
        {
            JournalStore store(f.folder.filePath(JournalName));
            QVERIFY(store.open());
            qint64 at = localNoon(QDate(2026, 5, 1));
            const auto add = [&](int tile, int ms) {
                at += 1000;
                return store.append({at, learn::localDay(at), false, tile, kataReading(tile), true, ms}, 0);
            };
            // Two slow answers first, which the window of the last ten must drop.
            QVERIFY(add(shi, 9000) && add(shi, 9000));
            // Then ten times of 1000 to 2800 ms in steps of 200. The middle pair, 1800 and 2000,
            // gives a median of 1900.
            for (int i = 0; i < 10; ++i)
                QVERIFY(add(shi, 1000 + 200 * i));
            // Three equal times give tsu a median of 5000 ms. so has no answers and shows as
            // unanswered.
            for (int i = 0; i < 3; ++i)
                QVERIFY(add(tsu, 5000));
            // The store agrees with what the chart will show.
            const auto speeds = store.speeds(false);
            QVERIFY(speeds);
            QCOMPARE((*speeds)[shi], std::optional<int>(1900));
            QCOMPARE((*speeds)[tsu], std::optional<int>(5000));
            QCOMPARE((*speeds)[so], std::optional<int>());
        }
        Form1 &w = f.start();
        QVERIFY(f.showAndWait());
        aidsOf(w)->chartAction()->trigger();
        KanaChart *chart = aidsOf(w)->chart();
        QVERIFY(QTest::qWaitForWindowExposed(chart));
        // false picks the katakana page, as in the rows.
        chart->showSet(false);
        ChartPage *page = chart->page(false);
        // The colour before the speed view, to check that it comes back afterwards.
        const QColor recordColour = page->cellColor(shi);
        QTest::mouseClick(chart->speedButton(), Qt::LeftButton);
        QTRY_VERIFY(page->showsSpeed());
        QCOMPARE(page->speedOf(shi), std::optional<int>(1900));
        QCOMPARE(page->cellColor(shi), learn::speedColor(learn::SpeedBand::Fast));
        QCOMPARE(page->cellColor(tsu), learn::speedColor(learn::SpeedBand::Slow));
        QCOMPARE(page->cellColor(so), learn::speedColor(learn::SpeedBand::Unanswered));

        QTest::mouseClick(chart->speedButton(), Qt::LeftButton);
        QVERIFY(!page->showsSpeed());
        QCOMPARE(page->cellColor(shi), recordColour);
    }

    // On a real desktop the Progress window opens beside the game, not over
    // it, and the game keeps the keys: a space bar still feeds a tile. Runs
    // on Xvfb with openbox (progress_window_x11); skipped elsewhere.
    void progressLeavesTheKeysWithTheGame()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X server with a window manager; the test progress_window_x11 gives it one");
        FormFixture f;
        Form1 &w = *f.form;
        const Form1Probe p(w);
        // The game sits at the left, so there is room for the Progress window to its right.
        w.move(40, 40);
        QVERIFY(f.showAndWait());
        w.activateWindow();
        QTRY_VERIFY(w.isActiveWindow());
        FormFixture::clickMenuBarItem(w, p.Katakana());

        aidsOf(w)->progressAction()->trigger();
        ProgressWindow *window = aidsOf(w)->progress();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTRY_VERIFY(window->data().has_value());
        // Time for the window manager to do what it would.
        QTest::qWait(300);
        QVERIFY(w.isActiveWindow());
        QCOMPARE(QGuiApplication::focusWindow(), w.windowHandle());
        // "Beside" means wholly to the right of the game's frame; the message gives both
        // positions.
        QVERIFY2(window->frameGeometry().left() > w.frameGeometry().right(),
                 qPrintable(QStringLiteral("game %1,%2 %3x%4; progress at %5,%6")
                                .arg(w.frameGeometry().x())
                                .arg(w.frameGeometry().y())
                                .arg(w.frameGeometry().width())
                                .arg(w.frameGeometry().height())
                                .arg(window->frameGeometry().x())
                                .arg(window->frameGeometry().y())));

        // An answer refreshes the window, and the keys stay with the game.
        const int queued = p.KanaList()->listCount();
        const int tile = FormFixture::playableTile(w);
        QSignalSpy refreshed(window, &ProgressWindow::shown);
        QVERIFY(FormFixture::answer(w, tile, true));
        QVERIFY(refreshed.wait());
        QVERIFY(w.isActiveWindow());
        const int before = p.KanaList()->listCount();
        // The queue may have shrunk while the answer refilled the board.
        QVERIFY(before <= queued);
        // Space goes to whichever window has focus; that must be the game, and it feeds exactly
        // one tile from the queue.
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Space);
        QCOMPARE(p.KanaList()->listCount(), before - 1);
    }

    // A journal that cannot be read shows why in an open Progress window,
    // and the plots stay empty rather than wrong.
    void progressOfAnUnusableJournal()
    {
        FormFixture f;
        // A folder where the journal's file should be.
        QVERIFY(QDir().mkdir(f.folder.filePath(JournalName)));
        StderrCapture err;
        Form1 &w = f.start();
        aidsOf(w)->progressAction()->trigger();
        ProgressWindow *window = aidsOf(w)->progress();
        QTRY_VERIFY(window->problemText().contains(QLatin1String("is not a regular file")));
        // No data is loaded, and the Answers plot has no points.
        QVERIFY(!window->data());
        QCOMPARE(window->series(ProgressWindow::Answers)->count(), 0);
    }
};

// The binary is also the child writer. With ChildEnv set it runs appendAsChild under a
// QCoreApplication; otherwise it runs the tests under a QApplication.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(ChildEnv)) {
        QCoreApplication app(argc, argv);
        return appendAsChild();
    }
    QApplication app(argc, argv);
    TestAnswerJournal test;
    // Lets Qt Test resolve test data relative to this source file.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_answer_journal.moc"
