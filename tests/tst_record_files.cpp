// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/counts_store.h"
#include "record/safe_file.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using stats::SaveFailure;
using stats::WriteStep;

namespace {

// Two tiles are enough to see every rule of the record's files.
constexpr int Tiles = 2;
using Counts = std::array<qint16, Tiles + 1>;

} // namespace

// Both types must be registered as metatypes so they can serve as data-table columns through
// QTest::addColumn and QFETCH. killedSaveLeavesTheRecord fetches a WriteStep column, and
// countsAtTheLimit fetches Counts columns.
Q_DECLARE_METATYPE(stats::WriteStep)
Q_DECLARE_METATYPE(Counts)

namespace {

// The tests compare folder listings against these exact names, so any lock, copy or temporary that
// a save leaves beside a record shows up as an extra entry.
const QString Hira = QStringLiteral("hirastats.txt");
const QString Kata = QStringLiteral("katastats.txt");
// There is one line per tile, holding that tile's right count and then its wrong count, each line
// ending in CRLF. When a file is already in this form, the save writes it without a copy aside:
// hardLinkedRecordStaysOneFile requires the copy to be empty exactly for this content.
const QByteArray Record = "5 3\r\n-2 7\r\n";
// Record with one more right answer to tile 1.
const QByteArray Answered = "6 3\r\n-2 7\r\n";
// Record in a form the save rewrites, so it is copied aside first.
const QByteArray Loose = "+5 3\r\n-2 7\r\n";

// A file that cannot be opened reads as an empty array, so a missing file compares equal to empty
// content. The first-save row of readOnlyIsTold relies on this.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// This is true only when the open succeeded and every byte went out. A short write counts as a
// failure.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Hidden and system entries are listed too, so names such as ".hirastats.txt.swp" and any leftover
// of an unusual type appear. The list is sorted by name, so callers sort their expected lists
// before comparing.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

// The link stores text exactly as given. A relative text is resolved from the link's own folder,
// not from the working directory, which is what the "../synced/..." rows depend on.
bool makeLink(const QString &text, const QString &path)
{
    return ::symlink(QFile::encodeName(text).constData(), QFile::encodeName(path).constData()) == 0;
}

// What a symbolic link says, as it says it.
QString linkText(const QString &path)
{
    char text[4096];
    // readlink does not add a terminating NUL, so the returned size bounds the bytes that are
    // decoded. A negative size, such as for a path that is not a link, gives an empty string.
    const ssize_t size = ::readlink(QFile::encodeName(path).constData(), text, sizeof text);
    return size < 0 ? QString() : QFile::decodeName(QByteArray(text, size));
}

// With follow set to false, lstat describes a link itself rather than what it leads to. A failed
// call returns a zeroed struct instead of whatever the call left behind, so S_ISLNK on it is
// false.
struct stat statusOf(const QString &path, bool follow = true)
{
    struct stat status = {};
    const QByteArray name = QFile::encodeName(path);
    if ((follow ? ::stat(name.constData(), &status) : ::lstat(name.constData(), &status)) != 0)
        status = {};
    return status;
}

// One more right answer to tile 1 than the file at path holds, saved with a
// save that has not cleared away leftovers yet, as a new window's first.
stats::FileSave saveOneAnswer(const QString &path, const stats::SaveOptions &options = {})
{
    // The counts come from whatever the file holds now. In the random-kill rounds this includes
    // answers from earlier saves, so every call adds exactly one on top.
    Counts right{}, wrong{};
    stats::loadCounts(path, right, wrong);
    // The baseline is built from the loaded counts before the increment. The save therefore sees a
    // difference of exactly one right answer to tile 1; for example, "5 3" becomes "6 3".
    stats::SavedCounts saved{{right.begin(), right.end()}, {wrong.begin(), wrong.end()}, {}, false};
    // qint16 plus int promotes to int, so the sum is cast back into the array's element type.
    right[1] = qint16(right[1] + 1);
    return stats::saveCounts(path, right, wrong, saved, options);
}

// A tmpfs of its own, mounted over a folder and let go with the test.
class SmallDisk
{
public:
    // mount usually needs administrative privileges. When it fails, the errno text is kept for
    // why(), and the disk tests skip rather than fail. For example, size "64k" becomes the option
    // "size=64k".
    SmallDisk(const QString &folder, const char *size)
        : m_point(QFile::encodeName(folder))
    {
        const QByteArray options = QByteArray("size=") + size;
        // The mount point has to exist before mounting, so mkpath runs first. m_mounted is set
        // only when both steps succeed, so the destructor never unmounts something this object did
        // not mount.
        m_mounted =
            QDir().mkpath(folder) && ::mount("tmpfs", m_point.constData(), "tmpfs", 0, options.constData()) == 0;
        if (!m_mounted)
            m_why = QString::fromLocal8Bit(std::strerror(errno));
    }
    // MNT_DETACH lets go even if a file on the disk is still open. Whatever the tmpfs held
    // disappears with it, so nothing of the disk survives into the temporary folder's own removal.
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(m_point.constData(), MNT_DETACH);
    }
    // Copying is deleted so that exactly one object owns the mount and unmounts it once.
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool mounted() const { return m_mounted; }
    QString why() const { return QStringLiteral("cannot mount a tmpfs: ") + m_why; }
    // The remount keeps every file already written. Afterwards, creating or writing any file on
    // the disk fails with a read-only error, which readOnlyIsTold expects the save to report.
    bool makeReadOnly() const
    {
        return ::mount(nullptr, m_point.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }
    // Whole pages until none is left.
    static void fill(const QString &file)
    {
        QFile filler(file);
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return;
        while (filler.write(QByteArray(4096, 'x')) == 4096) {
        }
    }

private:
    // This is the encoded mount point, kept for both the read-only remount and the unmount.
    QByteArray m_point;
    bool m_mounted = false;
    QString m_why;
};

} // namespace

// Each slot with a matching _data slot runs once per row. Every row builds its files in a fresh
// QTemporaryDir, so no row sees another's leftovers.
class TestRecordFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A learner's own files beside the record, whatever their names look
    // like, survive a save and its clean-up.
    void learnersFilesSurvive_data();
    void learnersFilesSurvive();
    // What a save of this program left behind is cleared by the next.
    void ownLeftoversAreRemoved_data();
    void ownLeftoversAreRemoved();

    // A record kept as a symbolic link stays one, and its target is saved.
    void savesThroughSymbolicLinks_data();
    void savesThroughSymbolicLinks();
    // A link that leads nowhere is told, never replaced by a file.
    void brokenLinksAreTold_data();
    void brokenLinksAreTold();
    // A record with two names stays one file.
    void hardLinkedRecordStaysOneFile_data();
    void hardLinkedRecordStaysOneFile();

    // Why a save failed, told apart on real file systems.
    void fullDiskIsTold_data();
    void fullDiskIsTold();
    void readOnlyIsTold_data();
    void readOnlyIsTold();
    void heldLockIsBusyAtOnce_data();
    void heldLockIsBusyAtOnce();
    void reasonsAreTold();

    // Answers past the format's limit are reported, not silently lost.
    void countsAtTheLimit_data();
    void countsAtTheLimit();

    // A save killed at any step leaves the old record whole, and nothing
    // the next save does not clear.
    void killedSaveLeavesTheRecord_data();
    void killedSaveLeavesTheRecord();
    void killedAtRandomLeavesTheRecord_data();
    void killedAtRandomLeavesTheRecord();
};

// The rows are names a learner might give to files beside the records, many of them close to the
// save's own copy, lock and temporary names. The save and its clean-up must take none of them.
void TestRecordFiles::learnersFilesSurvive_data()
{
    QTest::addColumn<QString>("name");
    const QStringList names{
        // Six characters after a dot: the guess that once took them.
        QStringLiteral("hirastats.txt.copy01"),
        QStringLiteral("hirastats.txt.201912"),
        QStringLiteral("hirastats.txt.BACKUP"),
        QStringLiteral("katastats.txt.old123"),
        QStringLiteral("hirastats.txt.backup"),
        QStringLiteral("hirastats.txt.Backup"),
        QStringLiteral("hirastats.txt.a1b2c3"),
        QStringLiteral("hirastats.txt.FYaBCY"),
        QStringLiteral("katastats.txt.QWERTY"),
        QStringLiteral("katastats.txt.012345"),
        QStringLiteral("katastats.txt.Ab12Cd"),
        QStringLiteral("hirastats.txt.unread-2.ABCDEF"),
        // Earlier temporary forms, which a learner's naming can meet too.
        QStringLiteral("hirastats.txt.saving-Ab12Cd"),
        QStringLiteral("hirastats.txt.saving-before"),
        QStringLiteral("hirastats.txt.unread.Q2xkWm"),
        QStringLiteral("hirastats.txt.unread-3.saving-X1y2Z3"),
        // Near the copies' names.
        QStringLiteral("hirastats.txt.unreadX"),
        QStringLiteral("hirastats.txt.unread-old"),
        QStringLiteral("hirastats.txt.unread2"),
        QStringLiteral("hirastats.txt.unread-2.bak"),
        QStringLiteral("katastats.txt.unread.copy01"),
        // Near the lock's.
        QStringLiteral("hirastats.txt.lock.old"),
        QStringLiteral("hirastats.txt.rmlock"),
        QStringLiteral("hirastats.txt.lock.rmlock.bak"),
        // Near today's temporaries, but not of their form.
        QStringLiteral("hirastats.txt.tirasol-saving-"),
        QStringLiteral("hirastats.txt.tirasol-saving-short1"),
        QStringLiteral("hirastats.txt.tirasol-saving-ABCDEFGHIJKLMNO"),
        QStringLiteral("hirastats.txt.tirasol-saving-ABCDEFGHIJKLMNOPQ"),
        QStringLiteral("hirastats.txt.tirasol-saving-ABCDEFGH-JKLMNOP"),
        QStringLiteral("hirastats.txt.TIRASOL-SAVING-ABCDEFGHIJKLMNOP"),
        QStringLiteral("hirastats.txt.tirasol-saving-ABCDEFGHIJKLMNOP.bak"),
        QStringLiteral("copy.hirastats.txt.tirasol-saving-ABCDEFGHIJKLMNOP"),
        // Other names a learner gives.
        QStringLiteral("hirastats.txt.bak"),
        QStringLiteral("hirastats.txt.1"),
        QStringLiteral("hirastats.txt.2024-01-05"),
        QStringLiteral("hirastats.txt.orig"),
        QStringLiteral("hirastats.txt~"),
        QStringLiteral(".hirastats.txt.swp"),
        QStringLiteral("hirastats.txtABCDEF"),
        QStringLiteral("hirastatsXtxt.ABCDEF"),
        QStringLiteral("HIRASTATS.TXT.ABCDEF"),
        QStringLiteral("hirastats"),
        QStringLiteral("katastats.txt.x"),
    };
    // The row tag is the name itself, so a failing row shows at once which name was taken.
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << name;
}

void TestRecordFiles::learnersFilesSurvive()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir folder(dir.path());
    QVERIFY(writeFile(folder.filePath(Hira), Record));
    // The katakana record starts in a form the save rewrites, so that save copies it aside to
    // ".unread" first. The hiragana record is saved without a copy, so the learner's file meets
    // both kinds of save.
    QVERIFY(writeFile(folder.filePath(Kata), Loose));
    QVERIFY(writeFile(folder.filePath(name), "mine\n"));

    // Each record is saved and then cleared of leftovers. An empty result from removeLeftovers is
    // required here.
    for (const QString &file : {Hira, Kata}) {
        QVERIFY(saveOneAnswer(folder.filePath(file)).ok());
        QVERIFY(stats::removeLeftovers(folder.filePath(file)).isEmpty());
    }
    QCOMPARE(readFile(folder.filePath(name)), QByteArray("mine\n"));
    QCOMPARE(readFile(folder.filePath(Hira)), Answered);
    QCOMPARE(readFile(folder.filePath(Kata)), Answered);
    // The expected listing is the two records, the katakana copy aside and the learner's file.
    // removeDuplicates keeps the comparison right should a row's name equal one of those, and
    // sorting matches the order entries returns.
    QStringList expected{Hira, Kata, Kata + QStringLiteral(".unread"), name};
    expected.removeDuplicates();
    expected.sort();
    QCOMPARE(entries(dir.path()), expected);
}

// These are the save's own leftovers: temporaries of the record or of its copies, each with a
// 16-character suffix, and files from removing an old lock. The same temporary forms with 15 or 17
// characters, upper-case letters or a dash inside appear in learnersFilesSurvive and must stay.
void TestRecordFiles::ownLeftoversAreRemoved_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("temporary of the file") << QStringLiteral("hirastats.txt.tirasol-saving-Q2xkWmA1b2C3d4E5");
    QTest::newRow("temporary of its first copy")
        << QStringLiteral("hirastats.txt.unread.tirasol-saving-0123456789abcdef");
    QTest::newRow("temporary of a later copy")
        << QStringLiteral("hirastats.txt.unread-12.tirasol-saving-ZZZZZZZZZZZZZZZZ");
    QTest::newRow("an old lock's removal file") << QStringLiteral("hirastats.txt.lock.rmlock");
    QTest::newRow("an old lock's removal files") << QStringLiteral("hirastats.txt.lock.rmlock.rmlock");
}

void TestRecordFiles::ownLeftoversAreRemoved()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir folder(dir.path());
    QVERIFY(writeFile(folder.filePath(Hira), Record));
    // The content does not matter to the clean-up, which goes by name and by whether someone holds
    // the file.
    QVERIFY(writeFile(folder.filePath(name), "1 2\r\n3"));
    // One of the same name held by a live process is its own, not a leftover.
    const int held = ::open(QFile::encodeName(folder.filePath(name)).constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(held >= 0);
    QCOMPARE(::flock(held, LOCK_EX), 0);
    // While the lock is held, the save succeeds but must leave that name alone.
    QVERIFY(saveOneAnswer(folder.filePath(Hira)).ok());
    QCOMPARE(entries(dir.path()), (QStringList{Hira, name}));
    ::close(held);

    // Closing the descriptor released the flock, so this save removes the name. The count has now
    // gone from 5 to 6 to 7, which gives "7 3".
    QVERIFY(saveOneAnswer(folder.filePath(Hira)).ok());
    QCOMPARE(entries(dir.path()), QStringList{Hira});
    QCOMPARE(readFile(folder.filePath(Hira)), QByteArray("7 3\r\n-2 7\r\n"));
}

void TestRecordFiles::savesThroughSymbolicLinks_data()
{
    // linkTo is the text stored in the link, and an empty value is replaced by the target's
    // absolute path in the test. chained puts a second link in the synced folder between the first
    // link and the file.
    QTest::addColumn<QString>("linkTo");
    QTest::addColumn<bool>("chained");
    QTest::addColumn<QByteArray>("before");

    QTest::newRow("relative link") << QStringLiteral("../synced/hira-record.txt") << false << Record;
    QTest::newRow("absolute link") << QString() << false << Record;
    QTest::newRow("link to a link") << QStringLiteral("../synced/hira-link.txt") << true << Record;
    QTest::newRow("copied aside first") << QStringLiteral("../synced/hira-record.txt") << false << Loose;
}

void TestRecordFiles::savesThroughSymbolicLinks()
{
    QFETCH(QString, linkTo);
    QFETCH(bool, chained);
    QFETCH(QByteArray, before);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir root(dir.path());
    QVERIFY(root.mkdir(QStringLiteral("game")) && root.mkdir(QStringLiteral("synced")));
    const QString target = root.filePath(QStringLiteral("synced/hira-record.txt"));
    const QString link = root.filePath(QStringLiteral("game/hirastats.txt"));
    QVERIFY(writeFile(target, before));
    // The mode is set to 0640 so the test can check that the replacement carries the old mode
    // rather than one derived from the umask.
    QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    if (chained)
        QVERIFY(makeLink(QStringLiteral("hira-record.txt"), root.filePath(QStringLiteral("synced/hira-link.txt"))));
    if (linkTo.isEmpty())
        linkTo = target;
    QVERIFY(makeLink(linkTo, link));
    // The target's inode is taken before the save. A different inode afterwards shows the file was
    // replaced by renaming a new file over it, not rewritten in place.
    const ino_t targetInode = statusOf(target).st_ino;

    const stats::FileSave saved = saveOneAnswer(link);
    QVERIFY(saved.ok());
    // lstat checks that the record's name is still a link and that its stored text is unchanged,
    // so the save wrote through the link and did not replace it with a file.
    QVERIFY(S_ISLNK(statusOf(link, false).st_mode));
    QCOMPARE(linkText(link), linkTo);
    QCOMPARE(readFile(target), Answered);
    // Replaced in one step beside itself, with its mode.
    QVERIFY(statusOf(target).st_ino != targetInode);
    QCOMPARE(statusOf(target).st_mode & 07777, 0640u);
    // Lock, copy and temporaries lie beside the file the link leads to.
    QCOMPARE(entries(root.filePath(QStringLiteral("game"))), QStringList{Hira});
    QStringList synced{QStringLiteral("hira-record.txt")};
    if (chained)
        synced += QStringLiteral("hira-link.txt");
    if (before != Record) {
        synced += QStringLiteral("hira-record.txt.unread");
        // The copy's path comes from the canonical target path, so it lies beside the final file
        // even when two links lead there.
        QCOMPARE(saved.copy, QFileInfo(target).canonicalFilePath() + QStringLiteral(".unread"));
        QCOMPARE(readFile(saved.copy), before);
    }
    synced.sort();
    QCOMPARE(entries(root.filePath(QStringLiteral("synced"))), synced);
}

void TestRecordFiles::brokenLinksAreTold_data()
{
    QTest::addColumn<QString>("linkTo");
    // The broken links are: one into a folder that does not exist, one to a missing file in the
    // same folder, one pointing at its own name, and a pair of links pointing at each other.
    QTest::newRow("dangling") << QStringLiteral("gone/hira-record.txt");
    QTest::newRow("to a missing file") << QStringLiteral("missing.txt");
    QTest::newRow("to itself") << Hira;
    QTest::newRow("in a loop") << QStringLiteral("other-link");
}

void TestRecordFiles::brokenLinksAreTold()
{
    QFETCH(QString, linkTo);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir folder(dir.path());
    const QString link = folder.filePath(Hira);
    QVERIFY(makeLink(linkTo, link));
    // For the loop row, other-link is made to point back at the record's name, closing the cycle.
    if (linkTo == QStringLiteral("other-link"))
        QVERIFY(makeLink(Hira, folder.filePath(linkTo)));
    // Taking this snapshot lets the test show that no file, not even a lock, was created beside
    // the broken link.
    const QStringList before = entries(dir.path());

    // A full save reports NotRegular. The two lower-level calls each report BrokenLink through
    // their out-parameter, and neither call succeeds.
    QCOMPARE(saveOneAnswer(link).failure, SaveFailure::NotRegular);
    stats::WriteError error = stats::WriteError::None;
    QVERIFY(!stats::replaceFile(link, Record, {}, &error));
    QCOMPARE(error, stats::WriteError::BrokenLink);
    error = stats::WriteError::None;
    QVERIFY(stats::copyAside(link, {}, &error).isEmpty());
    QCOMPARE(error, stats::WriteError::BrokenLink);
    QCOMPARE(linkText(link), linkTo);
    QCOMPARE(entries(dir.path()), before);
}

void TestRecordFiles::hardLinkedRecordStaysOneFile_data()
{
    QTest::addColumn<QString>("otherName");
    QTest::addColumn<QByteArray>("before");
    // A second name in another folder checks that the save does not depend on the names sharing a
    // folder. The row with a longer file checks that writing in place also cuts off the two
    // trailing empty lines.
    QTest::newRow("same folder") << QStringLiteral("hira-kept.txt") << Record;
    QTest::newRow("another folder") << QStringLiteral("elsewhere/hirastats.txt") << Record;
    QTest::newRow("copied aside first") << QStringLiteral("hira-kept.txt") << Loose;
    QTest::newRow("a longer file before") << QStringLiteral("hira-kept.txt") << QByteArray("5 3\r\n-2 7\r\n\r\n\r\n");
}

void TestRecordFiles::hardLinkedRecordStaysOneFile()
{
    QFETCH(QString, otherName);
    QFETCH(QByteArray, before);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir folder(dir.path());
    QVERIFY(folder.mkdir(QStringLiteral("elsewhere")));
    const QString path = folder.filePath(Hira);
    const QString other = folder.filePath(otherName);
    QVERIFY(writeFile(path, before));
    // A hard link gives the record a second name on the same inode.
    QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
    const ino_t inode = statusOf(path).st_ino;

    const stats::FileSave saved = saveOneAnswer(path);
    QVERIFY(saved.ok());
    QCOMPARE(readFile(path), Answered);
    QCOMPARE(readFile(other), Answered);
    // The inode is unchanged and the link count is still 2, so the save wrote into the existing
    // file. A rename would have left the other name holding the old content.
    QCOMPARE(statusOf(path).st_ino, inode);
    QCOMPARE(statusOf(other).st_ino, inode);
    QCOMPARE(statusOf(path).st_nlink, nlink_t(2));
    // A copy aside is a file of its own, and keeps what the file said.
    if (!saved.copy.isEmpty()) {
        QCOMPARE(readFile(saved.copy), before);
        QVERIFY(statusOf(saved.copy).st_ino != inode);
    }
    // A copy aside is made exactly when the old content was not already in the saved form; here
    // that means the Loose row and the row with the longer file.
    QCOMPARE(saved.copy.isEmpty(), before == Record);
}

void TestRecordFiles::fullDiskIsTold_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::newRow("replacing the file") << Record;
    QTest::newRow("copying it aside first") << Loose;
}

void TestRecordFiles::fullDiskIsTold()
{
    QFETCH(QByteArray, before);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString diskPath = QDir(dir.path()).filePath(QStringLiteral("disk"));
    // At 64k the tmpfs can be filled within a few pages. Without mount rights, the row is skipped.
    SmallDisk disk(diskPath, "64k");
    if (!disk.mounted())
        QSKIP(qPrintable(disk.why()));
    const QDir folder(diskPath);
    const QString path = folder.filePath(Hira);
    QVERIFY(writeFile(path, before));
    // The filler takes every page left, so the save cannot find room for either the new file or
    // the copy aside.
    SmallDisk::fill(folder.filePath(QStringLiteral("filler")));

    // The save fails as DiskFull, leaves the old content untouched and leaves no temporary, lock
    // or copy beside it. Only the filler and the record are listed.
    QCOMPARE(saveOneAnswer(path).failure, SaveFailure::DiskFull);
    QCOMPARE(readFile(path), before);
    QCOMPARE(entries(diskPath), (QStringList{QStringLiteral("filler"), Hira}));

    // Once space is freed, the same save succeeds, so the earlier failure left nothing behind that
    // blocks a later save.
    QVERIFY(QFile::remove(folder.filePath(QStringLiteral("filler"))));
    QVERIFY(saveOneAnswer(path).ok());
    QCOMPARE(readFile(path), Answered);
}

void TestRecordFiles::readOnlyIsTold_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<bool>("exists");
    QTest::newRow("replacing the file") << Record << true;
    QTest::newRow("copying it aside first") << Loose << true;
    // In the first-save row no record exists yet. The save must report ReadOnly rather than
    // succeed, and the folder stays empty; readFile's empty result matches the empty before value.
    QTest::newRow("a first save") << QByteArray() << false;
}

void TestRecordFiles::readOnlyIsTold()
{
    QFETCH(QByteArray, before);
    QFETCH(bool, exists);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString diskPath = QDir(dir.path()).filePath(QStringLiteral("disk"));
    SmallDisk disk(diskPath, "64k");
    if (!disk.mounted())
        QSKIP(qPrintable(disk.why()));
    const QDir folder(diskPath);
    const QString path = folder.filePath(Hira);
    if (exists)
        QVERIFY(writeFile(path, before));
    // Making the disk read-only after the record is written leaves the record readable while
    // making every write fail.
    QVERIFY(disk.makeReadOnly());

    QCOMPARE(saveOneAnswer(path).failure, SaveFailure::ReadOnly);
    QCOMPARE(readFile(path), before);
    QCOMPARE(entries(diskPath), exists ? QStringList{Hira} : QStringList{});
}

void TestRecordFiles::heldLockIsBusyAtOnce_data()
{
    QTest::addColumn<bool>("inAnotherProcess");
    QTest::addColumn<bool>("throughALink");
    // An flock held through another open description conflicts even within one process. That is
    // why a second open in the test itself counts as another holder.
    QTest::newRow("another open file") << false << false;
    QTest::newRow("another process") << true << false;
    QTest::newRow("the target's lock, saved through a link") << false << true;
}

void TestRecordFiles::heldLockIsBusyAtOnce()
{
    QFETCH(bool, inAnotherProcess);
    QFETCH(bool, throughALink);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir folder(dir.path());
    // Through a link, the record itself is named hira-record.txt and the link takes the usual
    // record name. The lock is expected beside the target, as target plus ".lock".
    const QString file = folder.filePath(throughALink ? QStringLiteral("hira-record.txt") : Hira);
    QVERIFY(writeFile(file, Record));
    if (throughALink)
        QVERIFY(makeLink(QStringLiteral("hira-record.txt"), folder.filePath(Hira)));
    const QByteArray lockName = QFile::encodeName(file + QStringLiteral(".lock"));

    int held = -1;
    pid_t holder = -1;
    int toHolder[2] = {-1, -1};
    int fromHolder[2] = {-1, -1};
    // fromHolder carries one byte telling whether the child took the lock ('y') or not ('n').
    // Closing toHolder's write end tells the child to let go.
    if (inAnotherProcess) {
        QCOMPARE(::pipe(toHolder), 0);
        QCOMPARE(::pipe(fromHolder), 0);
        holder = ::fork();
        QVERIFY(holder >= 0);
        if (holder == 0) {
            // Holds the lock until the test lets it go, or dies.
            ::close(toHolder[1]);
            ::close(fromHolder[0]);
            // This descriptor is never closed explicitly. The lock lasts until the child exits
            // after its read returns.
            const int fd = ::open(lockName.constData(), O_RDWR | O_CREAT, 0644);
            char byte = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
            // A read that returns 0 at end of file is the normal signal to finish. Only a failed
            // read or write exits with status 1.
            if (::write(fromHolder[1], &byte, 1) != 1 || ::read(toHolder[0], &byte, 1) < 0)
                ::_exit(1);
            ::_exit(0);
        }
        ::close(toHolder[0]);
        ::close(fromHolder[1]);
        char byte = 0;
        QCOMPARE(::read(fromHolder[0], &byte, 1), ssize_t(1));
        QCOMPARE(byte, 'y');
    } else {
        // A separate open gives a separate open file description, so the save's own flock on the
        // same file is refused.
        held = ::open(lockName.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        QVERIFY(held >= 0);
        QCOMPARE(::flock(held, LOCK_EX), 0);
    }

    stats::SaveOptions options;
    // A wait of 0 ms asks for a single attempt at the lock, so a held lock must give Busy at once
    // rather than after the default wait.
    options.lockWaitMs = 0;
    QElapsedTimer clock;
    clock.start();
    const stats::FileSave saved = saveOneAnswer(folder.filePath(Hira), options);
    const qint64 ms = clock.elapsed();
    QCOMPARE(saved.failure, SaveFailure::Busy);
    // Far below the default wait: a single try.
    QVERIFY2(ms < 2000, qPrintable(QStringLiteral("%1 ms").arg(ms)));
    QCOMPARE(readFile(file), Record);

    // Closing the write end makes the child's read return 0, and waitpid reaps it. Once the child
    // has exited, its lock is released before the next save tries.
    if (inAnotherProcess) {
        ::close(toHolder[1]);
        int status = 0;
        QCOMPARE(::waitpid(holder, &status, 0), holder);
        ::close(fromHolder[0]);
    } else {
        ::close(held);
    }
    // The lock's file was left by its holder; the next save takes it.
    QVERIFY(saveOneAnswer(folder.filePath(Hira), options).ok());
    QCOMPARE(readFile(file), Answered);
    // A successful save removes the lock file its earlier holder left behind.
    QVERIFY(!QFileInfo::exists(QFile::decodeName(lockName)));
}

void TestRecordFiles::reasonsAreTold()
{
    QSet<QString> reasons;
    // Every failure except None is listed once, so a set of seven means each has its own wording.
    for (const SaveFailure failure :
         {SaveFailure::Busy, SaveFailure::NotRegular, SaveFailure::Unreadable, SaveFailure::CopyFailed,
          SaveFailure::WriteFailed, SaveFailure::DiskFull, SaveFailure::ReadOnly})
        reasons.insert(stats::saveFailureReason(failure));
    QCOMPARE(reasons.size(), 7);
    QVERIFY(!reasons.contains(QString()));
    // None has an empty reason, which saveFailureText's message can skip.
    QCOMPARE(stats::saveFailureReason(SaveFailure::None), QString());
    QCOMPARE(stats::saveFailureReason(SaveFailure::DiskFull), QStringLiteral("the disk is full"));

    stats::SaveResult result;
    // Only the file that failed appears in the text, with its bare name and reason. The katakana
    // file, saved without failure, is left out.
    result.files += stats::FileSave{Hira, SaveFailure::ReadOnly, {}, 0, {}};
    result.files += stats::FileSave{Kata, SaveFailure::None, {}, 0, {}};
    QCOMPARE(stats::saveFailureText(result),
             QStringLiteral("tirasol: hirastats.txt was not saved: the folder or the file is read-only; this run's "
                            "answers to it are lost"));
}

void TestRecordFiles::countsAtTheLimit_data()
{
    // onDisk is the file before the save. saved is the right count this run read earlier, and
    // right and wrong are this run's counts now. written is the expected file, notCounted the
    // answers dropped, and tilesAtLimit the tiles that reached the qint16 maximum of 32767.
    QTest::addColumn<QByteArray>("onDisk");
    QTest::addColumn<Counts>("saved");
    QTest::addColumn<Counts>("right");
    QTest::addColumn<Counts>("wrong");
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<int>("notCounted");
    QTest::addColumn<QList<int>>("tilesAtLimit");

    const Counts none{};
    QTest::newRow("one below, one answer") << QByteArray("32766 0\r\n0 0\r\n") << none << Counts{0, 1, 0} << none
                                           << QByteArray("32767 0\r\n0 0\r\n") << 0 << QList<int>{};
    // 32766 plus the two new right answers would be 32768. The count stops at 32767, so one answer
    // is not counted and tile 1 is listed.
    QTest::newRow("one below, two answers") << QByteArray("32766 0\r\n0 0\r\n") << none << Counts{0, 2, 0} << none
                                            << QByteArray("32767 0\r\n0 0\r\n") << 1 << QList<int>{1};
    // All three right answers are lost because tile 1 is already full. The wrong answer still
    // counts, taking 5 to 6, so notCounted is 3.
    QTest::newRow("at the limit") << QByteArray("32767 5\r\n0 0\r\n") << none << Counts{0, 3, 0} << Counts{0, 1, 0}
                                  << QByteArray("32767 6\r\n0 0\r\n") << 3 << QList<int>{1};
    QTest::newRow("both counts at the limit")
        << QByteArray("32767 32767\r\n0 0\r\n") << none << Counts{0, 2, 0} << Counts{0, 2, 0}
        << QByteArray("32767 32767\r\n0 0\r\n") << 4 << QList<int>{1};
    // Tile 1 takes its one answer, going from 1 to 2. Tile 2's 32760 plus 9 would be 32769, so it
    // stops at 32767 and 2 are dropped.
    QTest::newRow("the second tile") << QByteArray("1 1\r\n4 32760\r\n") << none << Counts{0, 1, 0} << Counts{0, 0, 9}
                                     << QByteArray("2 1\r\n4 32767\r\n") << 2 << QList<int>{2};
    QTest::newRow("both tiles") << QByteArray("32767 1\r\n1 32767\r\n") << none << Counts{0, 1, 0} << Counts{0, 0, 1}
                                << QByteArray("32767 1\r\n1 32767\r\n") << 2 << QList<int>{1, 2};
    // This run read 32760 and answered twice; another window added the rest.
    QTest::newRow("filled by another window meanwhile")
        << QByteArray("32767 0\r\n0 0\r\n") << Counts{0, 32760, 0} << Counts{0, 32762, 0} << Counts{0, 0, 0}
        << QByteArray("32767 0\r\n0 0\r\n") << 2 << QList<int>{1};
    // Counts below zero are kept as they are. Only the addition is capped, so -3 plus 2 gives -1
    // in the next row.
    QTest::newRow("negative counts stay") << QByteArray("-3 4\r\n-32768 -1\r\n") << none << none << Counts{0, 1, 0}
                                          << QByteArray("-3 5\r\n-32768 -1\r\n") << 0 << QList<int>{};
    QTest::newRow("answers added to a negative count") << QByteArray("-3 4\r\n0 0\r\n") << none << Counts{0, 2, 0}
                                                       << none << QByteArray("-1 4\r\n0 0\r\n") << 0 << QList<int>{};
}

void TestRecordFiles::countsAtTheLimit()
{
    QFETCH(QByteArray, onDisk);
    QFETCH(Counts, saved);
    QFETCH(Counts, right);
    QFETCH(Counts, wrong);
    QFETCH(QByteArray, written);
    QFETCH(int, notCounted);
    QFETCH(QList<int>, tilesAtLimit);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = QDir(dir.path()).filePath(Kata);
    QVERIFY(writeFile(path, onDisk));
    // The wrong baseline is all zero, so every wrong count in a row is treated as new.
    stats::SavedCounts savedCounts{{saved.begin(), saved.end()}, {0, 0, 0}, {}, true};
    const stats::FileSave result = stats::saveCounts(path, right, wrong, savedCounts);
    QVERIFY(result.ok());
    QCOMPARE(readFile(path), written);
    QCOMPARE(result.notCounted, notCounted);
    QCOMPARE(result.tilesAtLimit, tilesAtLimit);

    // Those answers are not tried again at the next save.
    const stats::FileSave again = stats::saveCounts(path, right, wrong, savedCounts);
    QVERIFY(again.ok());
    QCOMPARE(readFile(path), written);
    QCOMPARE(again.notCounted, 0);
}

void TestRecordFiles::killedSaveLeavesTheRecord_data()
{
    // nameless chooses whether the temporary has no name until its rename. killedAt and step give
    // the file and the step at which the child is killed. leftBehind says whether one extra file
    // should remain besides the record and its lock.
    QTest::addColumn<bool>("nameless");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("killedAt");
    QTest::addColumn<WriteStep>("step");
    QTest::addColumn<bool>("leftBehind");

    // The copy rows start from Loose content so that the save makes a ".unread" copy first.
    const QString copy = Hira + QStringLiteral(".unread");
    for (const bool nameless : {true, false}) {
        const char *how = nameless ? "nameless" : "named";
        QTest::addRow("%s, writing", how) << nameless << Record << Hira << WriteStep::Write << !nameless;
        QTest::addRow("%s, syncing", how) << nameless << Record << Hira << WriteStep::Sync << !nameless;
        // A nameless file has its name by then, for the rename.
        QTest::addRow("%s, renaming", how) << nameless << Record << Hira << WriteStep::Rename << true;
        QTest::addRow("%s, writing its copy", how) << nameless << Loose << copy << WriteStep::Write << !nameless;
        QTest::addRow("%s, naming its copy", how) << nameless << Loose << copy << WriteStep::Rename << !nameless;
    }
}

void TestRecordFiles::killedSaveLeavesTheRecord()
{
    QFETCH(bool, nameless);
    QFETCH(QByteArray, before);
    QFETCH(QString, killedAt);
    QFETCH(WriteStep, step);
    QFETCH(bool, leftBehind);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir folder(dir.path());
    const QString path = folder.filePath(Hira);
    const QString target = folder.filePath(killedAt);
    QVERIFY(writeFile(path, before));

    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        stats::SaveOptions options;
        // At the Nameless step the hook answers true for named rows and false for nameless ones.
        // At the chosen step on the chosen file it sends SIGKILL, so nothing in the child runs
        // afterwards, not even clean-up. In every other case it answers false.
        options.fault = [&](const QString &name, WriteStep at) {
            if (at == WriteStep::Nameless)
                return !nameless;
            if (name == target && at == step)
                ::raise(SIGKILL);
            return false;
        };
        saveOneAnswer(path, options);
        ::_exit(0);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    // Only death by SIGKILL shows that the hook fired. A child that ended with _exit(0) would have
    // completed a whole save.
    QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    QCOMPARE(readFile(path), before);
    // The lock file stays behind its dead holder, and is no one's lock now.
    QStringList left = entries(dir.path());
    left.removeAll(Hira);
    // The lock file is left out of the count because it stays behind after its holder dies.
    left.removeAll(Hira + QStringLiteral(".lock"));
    QCOMPARE(left.size(), leftBehind ? 1 : 0);

    // The next save must succeed despite the stale lock and the leftover. When the old content was
    // Loose, the one file left besides the record is the fresh ".unread" copy.
    const stats::FileSave saved = saveOneAnswer(path);
    QVERIFY(saved.ok());
    QCOMPARE(readFile(path), Answered);
    QStringList expected{Hira};
    if (before != Record)
        expected += Hira + QStringLiteral(".unread");
    QCOMPARE(entries(dir.path()), expected);
}

void TestRecordFiles::killedAtRandomLeavesTheRecord_data()
{
    QTest::addColumn<bool>("hardLinked");
    QTest::newRow("one name") << false;
    QTest::newRow("two names, written in place") << true;
}

void TestRecordFiles::killedAtRandomLeavesTheRecord()
{
    QFETCH(bool, hardLinked);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir folder(dir.path());
    const QString path = folder.filePath(Hira);
    const QString other = folder.filePath(QStringLiteral("hira-kept.txt"));
    // Starting from zero counts in the saved form means no save makes a copy aside, so only the
    // record, its lock and the save's temporaries come and go.
    QVERIFY(writeFile(path, "0 0\r\n0 0\r\n"));
    if (hardLinked)
        QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);

    qint16 seen = 0;
    // Each round kills the saving child at an arbitrary moment after a growing number of completed
    // saves.
    for (int round = 1; round <= 12; ++round) {
        int saves[2] = {-1, -1};
        QCOMPARE(::pipe(saves), 0);
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // One answer after another, each saved and then told.
            ::close(saves[0]);
            // A byte is written only after a save has succeeded, so each byte the parent reads
            // stands for one answer already on disk.
            for (;;) {
                if (!saveOneAnswer(path).ok() || ::write(saves[1], "s", 1) != 1)
                    ::_exit(1);
            }
        }
        ::close(saves[1]);
        char byte = 0;
        // Reading round bytes before the kill means the file must hold at least round more answers
        // than after the previous round.
        for (int told = 0; told < round; ++told)
            QCOMPARE(::read(saves[0], &byte, 1), ssize_t(1));
        ::kill(child, SIGKILL);
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        ::close(saves[0]);
        QVERIFY(WIFSIGNALED(status));

        Counts right{}, wrong{};
        const QByteArray bytes = readFile(path);
        QVERIFY2(stats::readCounts(bytes, right, wrong).ok(), bytes.constData());
        // The file must parse, and it must be in the saved form for two tiles. A half-written file
        // would fail one of these checks.
        QVERIFY(stats::isCanonical(bytes, Tiles));
        // For example, with seen at 5 and round at 3, at least 8 answers are required. More may
        // have landed between the third byte and the kill.
        QVERIFY(right[1] >= seen + round);
        seen = right[1];
        // With two names, both must read the same bytes after every kill, so the save never
        // separated the names.
        if (hardLinked)
            QCOMPARE(readFile(other), bytes);
    }
    // One more save clears whatever the kills left. Only the record remains, along with its second
    // name when it has one; the lock is gone as well.
    QVERIFY(saveOneAnswer(path).ok());
    QCOMPARE(entries(dir.path()),
             hardLinked ? (QStringList{QStringLiteral("hira-kept.txt"), Hira}) : QStringList{Hira});
}

// This main runs the tests with a QCoreApplication. Including the moc output is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestRecordFiles)
#include "tst_record_files.moc"
