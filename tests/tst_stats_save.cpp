// SPDX-License-Identifier: GPL-3.0-or-later
#include "form_fixture.h"
#include "record/change_words.h"
#include "record/safe_file.h"
#include "stats/stats_store.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLockFile>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

Q_DECLARE_METATYPE(stats::WriteStep)

namespace {

const QString Hira = QStringLiteral("hirastats.txt");
const QString Kata = QStringLiteral("katastats.txt");
const QString HiraCopy = QStringLiteral("hirastats.txt.unread");
const QString ExactWarning = QStringLiteral("Unable to save stats files for Tirasol.\r\r"
                                            "Maybe you are using Tirasol on a write-protected device (CD-Rom or DVD)");
// As the fixture records a warning.
const QStringList Warned{QStringLiteral("ATTENTION|") + ExactWarning};

QByteArray zeroFile(int lines)
{
    return FormFixture::zeroFile(lines);
}

QByteArray readFile(const QString &path)
{
    return FormFixture::readFile(path);
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    return FormFixture::writeFile(path, bytes);
}

// Lines "right wrong" CRLF where line k holds k*7 % 50 and k % 4, with a
// negative and the largest count in the first two lines.
QByteArray countsFile(int lines)
{
    QByteArray bytes = "32767 0\r\n-3 4\r\n";
    for (int k = 3; k <= lines; ++k)
        bytes += QByteArray::number(k * 7 % 50) + ' ' + QByteArray::number(k % 4) + "\r\n";
    return bytes;
}

// One more wrong answer to the last tile of each set, so that the end has
// something to save.
void answerLastTiles(Form1 &w)
{
    const Form1Probe p(w);
    p.HiraWrong()[kana::HiraCount] = stats::addOne(p.HiraWrong()[kana::HiraCount]);
    p.KataWrong()[kana::KataCount] = stats::addOne(p.KataWrong()[kana::KataCount]);
}

// A file's canonical bytes with that answer added to its last line.
QByteArray answered(const QByteArray &bytes)
{
    const qsizetype start = bytes.lastIndexOf('\n', bytes.size() - 2) + 1;
    const QByteArray line = bytes.sliced(start).chopped(2);
    const qsizetype space = line.indexOf(' ');
    return bytes.first(start) + line.first(space + 1) + QByteArray::number(line.sliced(space + 1).toInt() + 1) + "\r\n";
}

// The answer journal, kept on a thread of its own, is left out.
QStringList entriesOf(const QString &path)
{
    QStringList names =
        QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    names.removeIf([](const QString &name) { return name.startsWith(QLatin1String("tirasol-journal.sqlite")); });
    return names;
}

// The katakana file as it should be: what the windows hold, added up.
QByteArray kataFileOf(std::initializer_list<Form1 *> windows)
{
    std::array<qint16, kana::KataCount + 1> right{}, wrong{};
    for (Form1 *w : windows) {
        const Form1Probe p(*w);
        for (int i = 1; i <= kana::KataCount; ++i) {
            right[i] = qint16(right[i] + p.KataRight()[i]);
            wrong[i] = qint16(wrong[i] + p.KataWrong()[i]);
        }
    }
    return stats::writeCounts(right, wrong);
}

int answersIn(const QByteArray &bytes)
{
    std::array<qint16, kana::KataCount + 1> right{}, wrong{};
    stats::readCounts(bytes, right, wrong);
    int sum = 0;
    for (int i = 1; i <= kana::KataCount; ++i)
        sum += right[i] + wrong[i];
    return sum;
}

// What stands at a name, without following a link, so that a test can see
// it was not replaced.
std::pair<mode_t, ino_t> identity(const QString &path)
{
    struct stat status = {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return {0, 0};
    return {status.st_mode, status.st_ino};
}

enum class Kind { Fifo, DeviceLink, Folder, FolderLink, Socket };

bool make(Kind kind, const QString &path, int &socketFd)
{
    const QByteArray name = QFile::encodeName(path);
    switch (kind) {
    case Kind::Fifo:
        return ::mkfifo(name.constData(), 0644) == 0;
    case Kind::DeviceLink:
        return QFile::link(QStringLiteral("/dev/zero"), path);
    case Kind::Folder:
        return QDir().mkdir(path);
    case Kind::FolderLink:
        return QDir().mkdir(QStringLiteral("elsewhere")) && QFile::link(QStringLiteral("elsewhere"), path);
    case Kind::Socket: {
        socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, name.constData(), sizeof address.sun_path - 1);
        return socketFd >= 0 && ::bind(socketFd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    }
    }
    return false;
}

} // namespace

Q_DECLARE_METATYPE(Kind)

class TestStatsSave : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // No files yet: the title welcomes a new record, every count is 0, and
    // the end writes both files in full.
    void firstRunInEmptyFolder();

    // A canonical record, loaded and saved with nothing answered, comes back
    // byte for byte; other forms come back canonical and full length.
    void savedFileIsCanonical_data();
    void savedFileIsCanonical();

    // One failed file does not keep the other from being read, nor from
    // being written back unchanged.
    void readsBothFilesWhenOneFails_data();
    void readsBothFilesWhenOneFails();

    // A file whose reading stopped part-way is copied aside before the save
    // replaces it, and a later copy never overwrites an earlier one.
    void partlyReadFileIsCopiedAside_data();
    void partlyReadFileIsCopiedAside();
    void laterCopiesTakeNewNames();

    // A file read in full but whose rewriting changes what it says is kept
    // in a copy too; the writer's own forms are not.
    void rewrittenFileIsKeptAside_data();
    void rewrittenFileIsKeptAside();

    // A folder where a file must go: one warning with the exact text, the
    // other file saved all the same.
    void saveFailureWarnsOnceAndSavesTheOther_data();
    void saveFailureWarnsOnceAndSavesTheOther();

    // Any step of a save that fails, of the file or of its copy, leaves the
    // old file byte for byte and no temporary file; the next save succeeds.
    void failedWriteKeepsTheFile_data();
    void failedWriteKeepsTheFile();
    // The same on a real file system that is full.
    void fullDiskKeepsTheRecord();

    // Each answer is on disk once it is on screen, and before the next one;
    // a save that fails during play is tried again and told at the end.
    void everyAnswerReachesTheDisk();
    void failedSaveDuringPlayIsToldAtTheEnd();

    // Two windows on one folder: each save adds its own answers to what the
    // file holds now, one save at a time.
    void twoWindowsAddUp();
    void saveWaitsForTheLockAndAddsUp();

    // Anything but a regular file is never read and never replaced.
    void onlyRegularFilesAreUsed_data();
    void onlyRegularFilesAreUsed();
    void hugeFileIsReadInPartAndKeptWhole();

    // A folder where the file may be written but no file created.
    void savesInPlaceWhereNoFileCanBeCreated();

    // The warning box: title, icon, one OK button, two paragraphs.
    void warningBoxShowsTwoParagraphs();

    // An ending desktop session gets the record saved at once, the caption
    // untouched; a failure is told once in the run.
    void sessionSaveKeepsTheCaption();
    void sessionSaveFailureIsToldOnce_data();
    void sessionSaveFailureIsToldOnce();

    // A record read with changes is told at start-up in a box: which file,
    // what changed, where the file as it was is kept. A copy made by an
    // earlier run of the same bytes is named again, not made twice.
    void tellsOfARecordReadWithChanges_data();
    void tellsOfARecordReadWithChanges();
    // With nothing answered the end writes nothing and warns of nothing,
    // even where no file could be written.
    void nothingAnsweredNothingWritten();
};

void TestStatsSave::firstRunInEmptyFolder()
{
    FormFixture f(FormFixture::EmptyFolder{});
    Form1 &w = f.start();
    const Form1Probe p(w);

    QCOMPARE(w.windowTitle(), QStringLiteral("Tirasol: a new record will be kept in this folder"));
    QVERIFY(std::all_of(p.HiraRight().begin(), p.HiraRight().end(), [](qint16 c) { return c == 0; }));
    QVERIFY(std::all_of(p.HiraWrong().begin(), p.HiraWrong().end(), [](qint16 c) { return c == 0; }));
    QVERIFY(std::all_of(p.KataRight().begin(), p.KataRight().end(), [](qint16 c) { return c == 0; }));
    QVERIFY(std::all_of(p.KataWrong().begin(), p.KataWrong().end(), [](qint16 c) { return c == 0; }));

    // Nothing answered, nothing to save: no file is made.
    QVERIFY(w.Form_Terminate());
    QCOMPARE(w.windowTitle(), QStringLiteral("Saving files on current folder..."));
    QVERIFY(f.entries().isEmpty());

    answerLastTiles(w);
    QVERIFY(w.Form_Terminate());
    QCOMPARE(QFileInfo(Hira).size(), 545);
    QCOMPARE(readFile(Hira), answered(zeroFile(109)));
    QCOMPARE(QFileInfo(Kata).size(), 124 * 5);
    QCOMPARE(readFile(Kata), answered(zeroFile(124)));
    // Missing files have nothing to keep, so nothing is copied aside; the
    // lock files are gone with the save.
    QCOMPARE(f.entries(), (QStringList{Hira, Kata}));
    QVERIFY(f.warnings.isEmpty());
}

void TestStatsSave::savedFileIsCanonical_data()
{
    QTest::addColumn<QByteArray>("hira");
    QTest::addColumn<QByteArray>("hiraSaved");
    QTest::addColumn<bool>("keptAside");

    QTest::newRow("canonical") << countsFile(109) << countsFile(109) << false;
    QTest::newRow("LF line ends, fewer lines")
        << QByteArray("12 3\n-3 4\n") << "12 3\r\n-3 4\r\n" + zeroFile(107) << false;
    QTest::newRow("loose") << QByteArray("00012 +3\n-3 4.4 extra\n") << "12 3\r\n-3 4\r\n" + zeroFile(107) << true;
}

void TestStatsSave::savedFileIsCanonical()
{
    QFETCH(QByteArray, hira);
    QFETCH(QByteArray, hiraSaved);
    QFETCH(bool, keptAside);

    FormFixture f(FormFixture::EmptyFolder{});
    QVERIFY(writeFile(Hira, hira));
    QVERIFY(writeFile(Kata, countsFile(124)));
    Form1 &w = f.start();
    const Form1Probe p(w);
    QCOMPARE(w.windowTitle(), QStringLiteral("Tirasol"));
    QCOMPARE(p.KataRight()[1], qint16(32767));
    QCOMPARE(p.KataRight()[2], qint16(-3));
    QCOMPARE(p.KataWrong()[2], qint16(4));

    answerLastTiles(w);
    QVERIFY(w.Form_Terminate());
    QCOMPARE(readFile(Hira), answered(hiraSaved));
    QCOMPARE(readFile(Kata), answered(countsFile(124)));
    QCOMPARE(f.entries(), keptAside ? (QStringList{Hira, HiraCopy, Kata}) : (QStringList{Hira, Kata}));
    QCOMPARE(readFile(HiraCopy), keptAside ? hira : QByteArray("<unreadable>"));
    QVERIFY(f.warnings.isEmpty());
}

void TestStatsSave::readsBothFilesWhenOneFails_data()
{
    QTest::addColumn<QByteArray>("hira"); // null: no file
    QTest::addColumn<QByteArray>("kata");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QList<int>>("kataLoaded"); // KataRight[1], KataWrong[2], KataRight[124]
    QTest::addColumn<int>("hiraRight2");
    QTest::addColumn<QByteArray>("kataSaved");
    QTest::addColumn<QStringList>("entries");

    const QList<int> kataCounts{32767, 4, 124 * 7 % 50};
    QTest::newRow("hira missing") << QByteArray() << countsFile(124) << QStringLiteral("hirastats.txt: not found")
                                  << kataCounts << 0 << countsFile(124) << QStringList{Hira, Kata};
    QTest::newRow("kata missing") << countsFile(109) << QByteArray() << QStringLiteral("katastats.txt: not found")
                                  << QList<int>{0, 0, 0} << -3 << zeroFile(124) << QStringList{Hira, Kata};
    QTest::newRow("hira overflows") << QByteArray("1 1\r\n40000 1\r\n") << countsFile(124)
                                    << QStringLiteral("hirastats.txt: the right count on line 2 is out of range")
                                    << kataCounts << 0 << countsFile(124) << QStringList{Hira, HiraCopy, Kata};
    QTest::newRow("both fail") << QByteArray("5\r\n") << countsFile(125)
                               << QStringLiteral("hirastats.txt: line 1 has no wrong count; "
                                                 "katastats.txt: line 125 is beyond the last kana")
                               << kataCounts << 0 << countsFile(124)
                               << QStringList{Hira, HiraCopy, Kata, Kata + QStringLiteral(".unread")};
}

void TestStatsSave::readsBothFilesWhenOneFails()
{
    QFETCH(QByteArray, hira);
    QFETCH(QByteArray, kata);
    QFETCH(QString, caption);
    QFETCH(QList<int>, kataLoaded);
    QFETCH(int, hiraRight2);
    QFETCH(QByteArray, kataSaved);
    QFETCH(QStringList, entries);

    FormFixture f(FormFixture::EmptyFolder{});
    QVERIFY(hira.isNull() || writeFile(Hira, hira));
    QVERIFY(kata.isNull() || writeFile(Kata, kata));
    Form1 &w = f.start();
    const Form1Probe p(w);
    QCOMPARE(w.windowTitle(), caption);
    QCOMPARE((QList<int>{p.KataRight()[1], p.KataWrong()[2], p.KataRight()[124]}), kataLoaded);
    QCOMPARE(int(p.HiraRight()[2]), hiraRight2);

    answerLastTiles(w);
    QVERIFY(w.Form_Terminate());
    QCOMPARE(readFile(Kata), answered(kataSaved));
    QCOMPARE(f.entries(), entries);
}

void TestStatsSave::partlyReadFileIsCopiedAside_data()
{
    QTest::addColumn<QByteArray>("hira");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QList<int>>("right"); // tiles 1..3 as loaded
    QTest::addColumn<QByteArray>("saved");

    QTest::newRow("one line too many") << countsFile(109) + "5 5\r\n"
                                       << QStringLiteral("hirastats.txt: line 110 is beyond the last kana")
                                       << QList<int>{32767, -3, 21} << countsFile(109);
    QTest::newRow("blank line") << QByteArray("1 2\r\n\r\n3 4\r\n") << QStringLiteral("hirastats.txt: line 2 is blank")
                                << QList<int>{1, 0, 0} << "1 2\r\n" + zeroFile(108);
    QTest::newRow("one field: right stored")
        << QByteArray("1 2\n7\n3 4\n") << QStringLiteral("hirastats.txt: line 2 has no wrong count")
        << QList<int>{1, 7, 0} << "1 2\r\n7 0\r\n" + zeroFile(107);
    QTest::newRow("overflow: nothing of it stored")
        << QByteArray("1 2\r\n3 4\r\n5 99999\r\n")
        << QStringLiteral("hirastats.txt: the wrong count on line 3 is out of range") << QList<int>{1, 3, 5}
        << "1 2\r\n3 4\r\n5 0\r\n" + zeroFile(106);
}

void TestStatsSave::partlyReadFileIsCopiedAside()
{
    QFETCH(QByteArray, hira);
    QFETCH(QString, caption);
    QFETCH(QList<int>, right);
    QFETCH(QByteArray, saved);

    FormFixture f(FormFixture::EmptyFolder{});
    QVERIFY(writeFile(Hira, hira));
    QVERIFY(writeFile(Kata, zeroFile(124)));
    Form1 &w = f.start();
    const Form1Probe p(w);
    QCOMPARE(w.windowTitle(), caption);
    QCOMPARE((QList<int>{p.HiraRight()[1], p.HiraRight()[2], p.HiraRight()[3]}), right);
    // Kept aside at once, so the learner can be told where.
    QCOMPARE(readFile(HiraCopy), hira);

    answerLastTiles(w);
    QVERIFY(w.Form_Terminate());
    QCOMPARE(readFile(HiraCopy), hira);
    QCOMPARE(readFile(Hira), answered(saved));
    QCOMPARE(readFile(Kata), answered(zeroFile(124)));

    // Ending twice makes no second copy.
    QVERIFY(w.Form_Terminate());
    QCOMPARE(f.entries(), (QStringList{Hira, HiraCopy, Kata}));
    QVERIFY(f.warnings.isEmpty());
}

void TestStatsSave::laterCopiesTakeNewNames()
{
    FormFixture f(FormFixture::EmptyFolder{});
    const QByteArray first = "1 1\r\n\r\n";
    const QByteArray second = "2 2\r\n\r\n";
    QVERIFY(writeFile(Hira, first));
    QVERIFY(writeFile(Kata, "3 3\r\n\r\n"));
    answerLastTiles(f.start());
    QVERIFY(f.form->Form_Terminate());

    QVERIFY(writeFile(Hira, second));
    Form1 &w = f.start();
    QCOMPARE(w.windowTitle(), QStringLiteral("hirastats.txt: line 2 is blank"));
    QVERIFY(w.Form_Terminate());

    QCOMPARE(readFile(HiraCopy), first);
    QCOMPARE(readFile(Hira + QStringLiteral(".unread-2")), second);
    QCOMPARE(readFile(Kata + QStringLiteral(".unread")), QByteArray("3 3\r\n\r\n"));
    QCOMPARE(f.entries(),
             (QStringList{Hira, HiraCopy, Hira + QStringLiteral(".unread-2"), Kata, Kata + QStringLiteral(".unread")}));
}

void TestStatsSave::rewrittenFileIsKeptAside_data()
{
    QTest::addColumn<QByteArray>("hira");
    QTest::addColumn<QByteArray>("hiraSaved");
    QTest::addColumn<bool>("keptAside");

    const QByteArray rest = zeroFile(108);
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF"
                                                   "12 3\r\n")
                                     << "12 3\r\n" + rest << true;
    QTest::newRow("leading blank") << QByteArray(" 12 3\r\n") << "0 12\r\n" + rest << true;
    QTest::newRow("two blanks") << QByteArray("12  3\r\n") << "12 0\r\n" + rest << true;
    QTest::newRow("halves") << QByteArray("7.5 2.5\r\n") << "8 2\r\n" + rest << true;
    QTest::newRow("third field") << QByteArray("12 3 9\r\n") << "12 3\r\n" + rest << true;
    QTest::newRow("negative count") << QByteArray("-3 4\r\n") << "-3 4\r\n" + rest << false;
    QTest::newRow("lone CR line ends") << QByteArray("12 3\r5 6\r") << "12 3\r\n5 6\r\n" + zeroFile(107) << false;
    QTest::newRow("no final line end") << QByteArray("12 3") << "12 3\r\n" + rest << false;
    QTest::newRow("empty") << QByteArray("") << zeroFile(109) << false;
}

void TestStatsSave::rewrittenFileIsKeptAside()
{
    QFETCH(QByteArray, hira);
    QFETCH(QByteArray, hiraSaved);
    QFETCH(bool, keptAside);

    FormFixture f(FormFixture::EmptyFolder{});
    QVERIFY(writeFile(Hira, hira));
    QVERIFY(writeFile(Kata, zeroFile(124)));
    Form1 &w = f.start();
    QCOMPARE(w.windowTitle(), QStringLiteral("Tirasol"));

    answerLastTiles(w);
    QVERIFY(w.Form_Terminate());
    QCOMPARE(readFile(Hira), answered(hiraSaved));
    QCOMPARE(QFileInfo::exists(HiraCopy), keptAside);
    QCOMPARE(readFile(HiraCopy), keptAside ? hira : QByteArray("<unreadable>"));
    // The next save finds the file canonical: no second copy.
    QVERIFY(w.Form_Terminate());
    QCOMPARE(f.entries().size(), keptAside ? 3 : 2);
    QVERIFY(f.warnings.isEmpty());
}

void TestStatsSave::saveFailureWarnsOnceAndSavesTheOther_data()
{
    QTest::addColumn<QStringList>("foldersAtStart");
    QTest::addColumn<QStringList>("foldersAtEnd");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("saved");

    const QString firstRun = QStringLiteral("Tirasol: a new record will be kept in this folder");
    QTest::newRow("hira folder appears during the run")
        << QStringList() << QStringList{Hira} << firstRun << QStringList{Kata};
    QTest::newRow("kata folder appears during the run")
        << QStringList() << QStringList{Kata} << firstRun << QStringList{Hira};
    QTest::newRow("both folders appear during the run")
        << QStringList() << QStringList{Hira, Kata} << firstRun << QStringList();
    QTest::newRow("hira folder from the start")
        << QStringList{Hira} << QStringList()
        << QStringLiteral("hirastats.txt: not a regular file; katastats.txt: not found") << QStringList{Kata};
}

void TestStatsSave::saveFailureWarnsOnceAndSavesTheOther()
{
    QFETCH(QStringList, foldersAtStart);
    QFETCH(QStringList, foldersAtEnd);
    QFETCH(QString, caption);
    QFETCH(QStringList, saved);

    FormFixture f(FormFixture::EmptyFolder{});
    for (const QString &name : foldersAtStart)
        QVERIFY(QDir().mkdir(name));
    Form1 &w = f.start();
    QCOMPARE(w.windowTitle(), caption);
    for (const QString &name : foldersAtEnd)
        QVERIFY(QDir().mkdir(name));

    answerLastTiles(w);
    QVERIFY(!w.Form_Terminate());
    QCOMPARE(f.warnings, Warned);
    for (const QString &name : foldersAtStart + foldersAtEnd)
        QVERIFY(QFileInfo(name).isDir());
    for (const QString &name : saved)
        QCOMPARE(readFile(name), answered(zeroFile(name == Hira ? 109 : 124)));
    // No temporary file is left behind by the failed save.
    QCOMPARE(f.entries().size(), 2);
}

void TestStatsSave::failedWriteKeepsTheFile_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QList<stats::WriteStep>>("steps");
    QTest::addColumn<bool>("copyKept");

    using Step = stats::WriteStep;
    QTest::newRow("writing the file") << Hira << QList<Step>{Step::Write} << true;
    QTest::newRow("syncing the file") << Hira << QList<Step>{Step::Sync} << true;
    QTest::newRow("renaming over the file") << Hira << QList<Step>{Step::Rename} << true;
    // No temporary file: written in place, then put back.
    QTest::newRow("syncing the file in place") << Hira << QList<Step>{Step::Create, Step::Sync} << true;
    QTest::newRow("creating the copy") << HiraCopy << QList<Step>{Step::Create} << false;
    QTest::newRow("writing the copy") << HiraCopy << QList<Step>{Step::Write} << false;
    QTest::newRow("syncing the copy") << HiraCopy << QList<Step>{Step::Sync} << false;
    QTest::newRow("renaming the copy") << HiraCopy << QList<Step>{Step::Rename} << false;
}

void TestStatsSave::failedWriteKeepsTheFile()
{
    QFETCH(QString, target);
    QFETCH(QList<stats::WriteStep>, steps);
    QFETCH(bool, copyKept);

    // Halves are read rounded, so the file is copied aside before the save.
    const QByteArray hira = "7.5 2.5\r\n" + zeroFile(108);
    FormFixture f(FormFixture::EmptyFolder{});
    QVERIFY(writeFile(Hira, hira));
    QVERIFY(writeFile(Kata, zeroFile(124)));
    f.writeFault = [&](const QString &path, stats::WriteStep step) { return path == target && steps.contains(step); };
    Form1 &w = f.start();
    const Form1Probe p(w);
    p.HiraRight()[5] = 1;

    QVERIFY(!w.Form_Terminate());
    QCOMPARE(f.warnings, Warned);
    QCOMPARE(readFile(Hira), hira);
    QCOMPARE(readFile(Kata), zeroFile(124));
    QCOMPARE(f.entries(), copyKept ? (QStringList{Hira, HiraCopy, Kata}) : (QStringList{Hira, Kata}));

    // The disk is well again: the next save goes through, and a copy already
    // made is not made twice.
    f.writeFault = {};
    QVERIFY(w.Form_Terminate());
    QCOMPARE(readFile(Hira), "8 2\r\n0 0\r\n0 0\r\n0 0\r\n1 0\r\n" + zeroFile(104));
    QCOMPARE(readFile(HiraCopy), hira);
    QCOMPARE(f.entries(), (QStringList{Hira, HiraCopy, Kata}));
    QCOMPARE(f.warnings, Warned);
}

void TestStatsSave::fullDiskKeepsTheRecord()
{
    if (::geteuid() != 0)
        QSKIP("mounting a small tmpfs needs root");
    FormFixture f(FormFixture::EmptyFolder{});
    const QString disk = f.folder.filePath(QStringLiteral("disk"));
    QVERIFY(QDir().mkdir(disk));
    const QByteArray mountPoint = QFile::encodeName(disk);
    if (::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=64k") != 0)
        QSKIP(qPrintable(QStringLiteral("cannot mount a tmpfs: ") + QString::fromLocal8Bit(std::strerror(errno))));
    const auto unmount = qScopeGuard([&] {
        QDir::setCurrent(f.folder.path());
        ::umount2(mountPoint.constData(), MNT_DETACH);
    });
    QVERIFY(QDir::setCurrent(disk));
    QVERIFY(writeFile(Hira, countsFile(109)));
    QVERIFY(writeFile(Kata, countsFile(124)));
    // Whole pages until none is left.
    QFile filler(QStringLiteral("filler"));
    QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    while (filler.write(QByteArray(4096, 'x')) == 4096) {
    }
    filler.close();

    Form1 &w = f.start();
    const Form1Probe p(w);
    QCOMPARE(w.windowTitle(), QStringLiteral("Tirasol"));
    QVERIFY(f.showAndWait());
    FormFixture::clickMenuBarItem(w, p.Katakana());
    const int first = FormFixture::playableTile(w);
    QVERIFY(FormFixture::answer(w, first, true));
    QCoreApplication::processEvents();
    // Failing during play, the save says nothing yet.
    QVERIFY(f.warnings.isEmpty());
    QCOMPARE(readFile(Kata), countsFile(124));

    // The warning names the full disk as the cause.
    const QStringList warnedFull{QStringLiteral("ATTENTION|") + QString(stats::SaveWarningFullText) +
                                 QString(stats::SaveWarningKeptText)};
    QVERIFY(!w.Form_Terminate());
    QCOMPARE(f.warnings, warnedFull);
    QCOMPARE(readFile(Hira), countsFile(109));
    QCOMPARE(readFile(Kata), countsFile(124));
    QCOMPARE(entriesOf(disk), (QStringList{QStringLiteral("filler"), Hira, Kata}));

    // Room again: the next answer's save brings the first one along.
    QVERIFY(QFile::remove(QStringLiteral("filler")));
    const int second = FormFixture::playableTile(w);
    QVERIFY(FormFixture::answer(w, second, false));
    QTRY_COMPARE(readFile(Kata), kataFileOf({&w}));
    QCOMPARE(answersIn(readFile(Kata)), answersIn(countsFile(124)) + 2);
    QVERIFY(w.Form_Terminate());
    QCOMPARE(f.warnings, warnedFull);
    QCOMPARE(entriesOf(disk), (QStringList{Hira, Kata}));
}

void TestStatsSave::everyAnswerReachesTheDisk()
{
    FormFixture f(3);
    Form1 &w = *f.form;
    const Form1Probe p(w);
    QVERIFY(f.showAndWait());
    FormFixture::clickMenuBarItem(w, p.Katakana());

    // Every answer reaches the disk while the game's thread is still held:
    // a wrong one during its shake's first step, a right one before the
    // event loop has had a turn. Neither waits for the animations.
    const auto onDiskWhileHeld = [&] {
        const QByteArray expected = kataFileOf({&w});
        QElapsedTimer waited;
        waited.start();
        QByteArray now = readFile(Kata);
        while (now != expected && waited.elapsed() < 5000) {
            QThread::msleep(1);
            now = readFile(Kata);
        }
        return now == expected;
    };
    std::optional<bool> savedDuringShake;
    f.onSleep = [&](int) {
        if (!savedDuringShake)
            savedDuringShake = onDiskWhileHeld();
    };

    int answers = 0;
    for (const bool right : {false, true, false, true, true}) {
        const int i = FormFixture::playableTile(w);
        QVERIFY(i > 0);
        const qint16 count = right ? p.KataRight()[i] : p.KataWrong()[i];
        savedDuringShake.reset();
        QVERIFY(FormFixture::answer(w, i, right));
        ++answers;
        QCOMPARE(right ? p.KataRight()[i] : p.KataWrong()[i], qint16(count + 1));
        if (right)
            QVERIFY(onDiskWhileHeld());
        else
            QCOMPARE(savedDuringShake, std::optional<bool>(true));
        QCOMPARE(answersIn(readFile(Kata)), answers);
    }

    // An answer given with the keys is saved alike.
    QVERIFY(FormFixture::playableTile(w) > 0);
    QTest::keyClick(&w, Qt::Key_Tab);
    QTest::keyClick(&w, Qt::Key_Return);
    QVERIFY(p.ChoicesList()->isVisible());
    QTest::keyClick(p.ChoicesList(), Qt::Key_1);
    QVERIFY(!p.ChoicesList()->isVisible());
    ++answers;
    QTRY_COMPARE(answersIn(readFile(Kata)), answers);

    // Gone without the save at the end, as a killed process goes: every
    // answer is kept.
    f.form.reset();
    QCOMPARE(answersIn(readFile(Kata)), answers);
    QCOMPARE(readFile(Hira), zeroFile(109));
    QCOMPARE(f.entries(), (QStringList{Hira, Kata}));
    QVERIFY(f.warnings.isEmpty());
}

void TestStatsSave::failedSaveDuringPlayIsToldAtTheEnd()
{
    FormFixture f(4);
    Form1 &w = *f.form;
    const Form1Probe p(w);
    QVERIFY(f.showAndWait());
    FormFixture::clickMenuBarItem(w, p.Katakana());
    bool diskFails = true;
    f.writeFault = [&](const QString &, stats::WriteStep step) { return diskFails && step == stats::WriteStep::Write; };

    for (const bool right : {true, false}) {
        QVERIFY(FormFixture::answer(w, FormFixture::playableTile(w), right));
        QCoreApplication::processEvents();
    }
    QVERIFY(f.warnings.isEmpty());
    QCOMPARE(readFile(Kata), zeroFile(124));

    // Tried again with the next answer, which takes the earlier ones along.
    diskFails = false;
    QVERIFY(FormFixture::answer(w, FormFixture::playableTile(w), true));
    QTRY_COMPARE(answersIn(readFile(Kata)), 3);
    QCOMPARE(readFile(Kata), kataFileOf({&w}));

    diskFails = true;
    QVERIFY(FormFixture::answer(w, FormFixture::playableTile(w), false));
    QCoreApplication::processEvents();
    QVERIFY(f.warnings.isEmpty());
    QVERIFY(!w.Form_Terminate());
    QCOMPARE(f.warnings, Warned);
    QCOMPARE(answersIn(readFile(Kata)), 3);
}

void TestStatsSave::twoWindowsAddUp()
{
    FormFixture f(5);
    Form1Options options = f.options();
    options.seed = 6;
    Form1 second(options);
    Form1 &first = *f.form;
    QVERIFY(f.showAndWait());
    QVERIFY(FormFixture::showAndWait(second));
    FormFixture::clickMenuBarItem(first, Form1Probe(first).Katakana());
    FormFixture::clickMenuBarItem(second, Form1Probe(second).Katakana());

    for (int round = 0; round < 4; ++round) {
        for (Form1 *w : {&first, &second}) {
            QVERIFY(FormFixture::answer(*w, FormFixture::playableTile(*w), round % 2 == 0));
            QTRY_COMPARE(answersIn(readFile(Kata)), 2 * round + (w == &first ? 1 : 2));
        }
    }
    QCOMPARE(readFile(Kata), kataFileOf({&first, &second}));

    // The ends add nothing twice, whichever comes first.
    QVERIFY(second.Form_Terminate());
    QVERIFY(first.Form_Terminate());
    QCOMPARE(readFile(Kata), kataFileOf({&first, &second}));
    QCOMPARE(readFile(Hira), zeroFile(109));
    QCOMPARE(f.entries(), (QStringList{Hira, Kata}));
}

void TestStatsSave::saveWaitsForTheLockAndAddsUp()
{
    FormFixture f(FormFixture::EmptyFolder{});
    // Two tiles: the file now holds what another window saved meanwhile.
    QVERIFY(writeFile(Kata, "32767 5\r\n10 10\r\n"));
    const std::array<qint16, 3> right{0, 32767, 12};
    const std::array<qint16, 3> wrong{0, 3, 10};
    stats::SavedCounts saved{{0, 32766, 10}, {0, 1, 10}, {}};
    stats::SaveOptions options;
    options.lockWaitMs = 0;

    QLockFile other(Kata + QStringLiteral(".lock"));
    QVERIFY(other.tryLock(0));
    QCOMPARE(stats::saveCounts(Kata, right, wrong, saved, options).failure, stats::SaveFailure::Busy);
    QCOMPARE(readFile(Kata), QByteArray("32767 5\r\n10 10\r\n"));
    QCOMPARE(saved.right, (std::vector<qint16>{0, 32766, 10}));
    other.unlock();

    // Tile 1's one more right answer stops at the limit; its two wrong and
    // tile 2's two right are added to what the file holds now.
    const stats::FileSave result = stats::saveCounts(Kata, right, wrong, saved, options);
    QVERIFY(result.ok());
    QCOMPARE(readFile(Kata), QByteArray("32767 7\r\n12 10\r\n"));
    QCOMPARE(saved.right, (std::vector<qint16>(right.begin(), right.end())));
    QCOMPARE(saved.wrong, (std::vector<qint16>(wrong.begin(), wrong.end())));
    // Saved again with nothing new, the file stays as it is.
    QVERIFY(stats::saveCounts(Kata, right, wrong, saved, options).ok());
    QCOMPARE(readFile(Kata), QByteArray("32767 7\r\n12 10\r\n"));
    QCOMPARE(f.entries(), QStringList{Kata});
}

void TestStatsSave::onlyRegularFilesAreUsed_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::newRow("FIFO") << Kind::Fifo;
    QTest::newRow("link to /dev/zero") << Kind::DeviceLink;
    QTest::newRow("folder") << Kind::Folder;
    QTest::newRow("link to a folder") << Kind::FolderLink;
    QTest::newRow("socket") << Kind::Socket;
}

void TestStatsSave::onlyRegularFilesAreUsed()
{
    QFETCH(Kind, kind);

    FormFixture f(FormFixture::EmptyFolder{});
    int socketFd = -1;
    const auto closeSocket = qScopeGuard([&] {
        if (socketFd >= 0)
            ::close(socketFd);
    });
    QVERIFY(make(kind, Hira, socketFd));
    const auto before = identity(Hira);
    QVERIFY(writeFile(Kata, countsFile(124)));

    // Reading it would block for ever or never end.
    Form1 &w = f.start();
    const Form1Probe p(w);
    QCOMPARE(w.windowTitle(), QStringLiteral("hirastats.txt: not a regular file"));
    QCOMPARE(p.KataRight()[1], qint16(32767));

    p.HiraRight()[1] = 1;
    p.KataWrong()[124] = qint16(p.KataWrong()[124] + 1);
    QVERIFY(!w.Form_Terminate());
    QCOMPARE(f.warnings, Warned);
    QCOMPARE(identity(Hira), before);
    QCOMPARE(readFile(Kata), kataFileOf({&w}));
    QVERIFY(!f.entries().contains(HiraCopy));
}

void TestStatsSave::hugeFileIsReadInPartAndKeptWhole()
{
    FormFixture f(FormFixture::EmptyFolder{});
    const QByteArray huge = "1 2\r\n" + QByteArray(3 * stats::MaxFileBytes, '9');
    QVERIFY(writeFile(Hira, huge));
    QVERIFY(writeFile(Kata, zeroFile(124)));
    Form1 &w = f.start();
    const Form1Probe p(w);
    QCOMPARE(w.windowTitle(), QStringLiteral("hirastats.txt: too large, reading stopped at line 2"));
    QCOMPARE(p.HiraRight()[1], qint16(1));
    QCOMPARE(p.HiraWrong()[1], qint16(2));

    answerLastTiles(w);
    QVERIFY(w.Form_Terminate());
    QCOMPARE(readFile(Hira), answered("1 2\r\n" + zeroFile(108)));
    QCOMPARE(readFile(HiraCopy), huge);
}

void TestStatsSave::savesInPlaceWhereNoFileCanBeCreated()
{
    FormFixture f(FormFixture::EmptyFolder{});
    QVERIFY(writeFile(Hira, countsFile(109)));
    QVERIFY(writeFile(Kata, countsFile(124)));
    Form1 &w = f.start();
    const Form1Probe p(w);
    p.KataWrong()[7] = qint16(p.KataWrong()[7] + 1);
    const QByteArray kataSaved = kataFileOf({&w});

    const QFileDevice::Permissions anyone = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                            QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    QVERIFY(QFile::setPermissions(Hira, anyone));
    QVERIFY(QFile::setPermissions(Kata, anyone));
    const QByteArray folder = QFile::encodeName(f.folder.path());
    QCOMPARE(::chmod(folder.constData(), 0555), 0);
    const auto writable = qScopeGuard([&] { ::chmod(folder.constData(), 0700); });
    // Root may create files anywhere; as nobody it may not.
    const bool root = ::geteuid() == 0;
    if (root && ::seteuid(65534) != 0)
        QSKIP("cannot drop root's rights for a while");
    auto rootAgain = qScopeGuard([root] {
        if (root)
            QVERIFY(::seteuid(0) == 0);
    });
    if (QFile(QStringLiteral("probe")).open(QIODevice::WriteOnly))
        QSKIP("a file can be created in a folder without write permission here");

    const bool saved = w.Form_Terminate();
    rootAgain.dismiss();
    QVERIFY(!root || ::seteuid(0) == 0);
    QVERIFY(saved);
    QCOMPARE(readFile(Kata), kataSaved);
    QCOMPARE(readFile(Hira), countsFile(109));
    QCOMPARE(f.entries(), (QStringList{Hira, Kata}));
    QVERIFY(f.warnings.isEmpty());
}

void TestStatsSave::warningBoxShowsTwoParagraphs()
{
    const auto box = stats::saveWarningBox(nullptr, stats::SaveWarningTitle, stats::SaveWarningText);
    QCOMPARE(box->windowTitle(), QStringLiteral("ATTENTION"));
    QCOMPARE(box->text(), ExactWarning);
    QCOMPARE(box->icon(), QMessageBox::Warning);
    QCOMPARE(box->buttons().size(), 1);
    QCOMPARE(box->standardButtons(), QMessageBox::Ok);

    // The carriage returns must lay out as a paragraph break with an empty
    // line, exactly as two line feeds would, not as one run-on line. Measured
    // wide enough that no sentence wraps, the text is three lines high.
    const auto height = [](const QString &text) {
        const auto other = stats::saveWarningBox(nullptr, stats::SaveWarningTitle, text);
        other->show();
        const int h = other->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))->heightForWidth(4000);
        other->hide();
        return h;
    };
    const int shown = height(ExactWarning);
    QCOMPARE(shown, height(QString(ExactWarning).replace(QLatin1Char('\r'), QLatin1Char('\n'))));
    const int oneBreak = height(QString(ExactWarning).replace(QStringLiteral("\r\r"), QStringLiteral("\n")));
    const int noBreak = height(QString(ExactWarning).replace(QStringLiteral("\r\r"), QStringLiteral(" ")));
    QVERIFY2(oneBreak > noBreak, "the measure does not see line breaks");
    QVERIFY2(shown > oneBreak, "no empty line between the sentences");
}

void TestStatsSave::sessionSaveKeepsTheCaption()
{
    FormFixture f(FormFixture::EmptyFolder{});
    QVERIFY(writeFile(Hira, "1 2\r\n\r\n"));
    Form1 &w = f.start();
    const Form1Probe p(w);
    const QString caption = w.windowTitle();
    int asked = 0;
    answerLastTiles(w);
    w.saveForSession([&] { return ++asked, true; });

    QCOMPARE(w.windowTitle(), caption);
    QCOMPARE(asked, 0);
    QCOMPARE(readFile(Hira), answered("1 2\r\n" + zeroFile(108)));
    QCOMPARE(readFile(Kata), answered(zeroFile(124)));
    QCOMPARE(readFile(HiraCopy), QByteArray("1 2\r\n\r\n"));

    // The session was cancelled and the player answered once more.
    p.KataWrong()[124] = 2;
    QVERIFY(w.Form_Terminate());
    QCOMPARE(readFile(Kata), zeroFile(123) + "0 2\r\n");
    QCOMPARE(f.entries(), (QStringList{Hira, HiraCopy, Kata}));
    QVERIFY(f.warnings.isEmpty());
}

void TestStatsSave::sessionSaveFailureIsToldOnce_data()
{
    QTest::addColumn<bool>("mayInteract");
    QTest::addColumn<int>("toldAtSession");
    QTest::newRow("told during the session") << true << 1;
    QTest::newRow("told at the end") << false << 0;
}

void TestStatsSave::sessionSaveFailureIsToldOnce()
{
    QFETCH(bool, mayInteract);
    QFETCH(int, toldAtSession);

    FormFixture f(FormFixture::EmptyFolder{});
    Form1 &w = f.start();
    QVERIFY(QDir().mkdir(Hira));
    answerLastTiles(w);
    w.saveForSession([&] { return mayInteract; });
    QCOMPARE(f.warnings.size(), toldAtSession);
    QCOMPARE(readFile(Kata), answered(zeroFile(124)));

    QVERIFY(!w.Form_Terminate());
    QCOMPARE(f.warnings, Warned);
}

void TestStatsSave::tellsOfARecordReadWithChanges_data()
{
    QTest::addColumn<QByteArray>("hira");
    QTest::addColumn<QByteArray>("kata");
    QTest::addColumn<QString>("told");

    const QString folder = QDir::currentPath();
    QTest::newRow("canonical") << countsFile(109) << countsFile(124) << QString();
    QTest::newRow("blank line 21") << countsFile(20) + "\r\n" + countsFile(88) << countsFile(124)
                                   << QStringLiteral(
                                          "hirastats.txt: line 21 could not be read; lines 21-109 start from 0\n"
                                          "The file as it was is kept in %1/hirastats.txt.unread.");
    QTest::newRow("leading blanks in both")
        << QByteArray(" 5 3\r\n") << QByteArray(" 5 3\r\n 5 3\r\n 5 3\r\n 5 3\r\n")
        << QStringLiteral("hirastats.txt: some lines were read differently: line 1 as 0 right, 5 wrong\n"
                          "The file as it was is kept in %1/hirastats.txt.unread.\n\n"
                          "katastats.txt: some lines were read differently: line 1 as 0 right, 5 wrong, "
                          "line 2 as 0 right, 5 wrong, line 3 as 0 right, 5 wrong and 1 more\n"
                          "The file as it was is kept in %1/katastats.txt.unread.");
}

void TestStatsSave::tellsOfARecordReadWithChanges()
{
    QFETCH(QByteArray, hira);
    QFETCH(QByteArray, kata);
    QFETCH(QString, told);

    FormFixture f(FormFixture::EmptyFolder{});
    QVERIFY(writeFile(Hira, hira));
    QVERIFY(writeFile(Kata, kata));
    const QString expected = told.isEmpty() ? QString()
                                            : QString(stats::ChangesTitle) + QLatin1Char('|') +
                                                  QString(stats::ChangesIntro) + told.arg(f.folder.path());
    for (int run = 0; run < 2; ++run) {
        Form1 &w = f.start();
        QCOMPARE(f.notices, expected.isEmpty() ? QStringList() : QStringList{expected});
        f.notices.clear();
        // Nothing answered: the files stay as they are, and so do the copies.
        QVERIFY(w.Form_Terminate());
        QCOMPARE(readFile(Hira), hira);
        QCOMPARE(readFile(Kata), kata);
    }
    QCOMPARE(f.entries().size(), 2 + int(told.count(QStringLiteral(".unread"))));
}

void TestStatsSave::nothingAnsweredNothingWritten()
{
    FormFixture f(FormFixture::EmptyFolder{});
    QVERIFY(QDir().mkdir(Hira));
    int socketFd = -1;
    QVERIFY(make(Kind::Fifo, Kata, socketFd));
    Form1 &w = f.start();
    QVERIFY(w.Form_Terminate());
    QVERIFY(f.warnings.isEmpty());
    QCOMPARE(f.entries(), (QStringList{Hira, Kata}));
}

QTEST_MAIN(TestStatsSave)
#include "tst_stats_save.moc"
