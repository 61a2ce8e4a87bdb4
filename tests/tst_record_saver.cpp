// SPDX-License-Identifier: GPL-3.0-or-later
// The record saved in the background: a held lock, a full or read-only disk
// never holds up the game, the learner is told at once in the window, the
// answers not saved are kept in the user's state folder and come back at the
// next start, and counts at the file's limit are told.
#include "form_fixture.h"
#include "record/record_saver.h"
#include "record/safe_file.h"

#include <QLabel>
#include <QScopeGuard>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <unistd.h>

namespace {

const QString Hira = QStringLiteral("hirastats.txt");
const QString Kata = QStringLiteral("katastats.txt");

int answersIn(const QByteArray &file)
{
    int total = 0;
    for (const QByteArray &line : file.split('\n')) {
        for (const QByteArray &field : line.trimmed().split(' '))
            total += field.toInt();
    }
    return total;
}

QString warning(QLatin1StringView text, bool kept)
{
    QString told = QCoreApplication::translate("Record", stats::SaveWarningTitle.data()) + QLatin1Char('|') +
                   QCoreApplication::translate("Record", text.data());
    if (kept)
        told += QCoreApplication::translate("Record", stats::SaveWarningKeptText.data());
    return told;
}

// A small file system of the test's own at folder/disk, made the current
// folder; nothing when the test may not mount one.
struct SmallDisk
{
    QByteArray mountPoint;
    bool mounted = false;
    QString why;

    explicit SmallDisk(const QString &folder)
        : mountPoint(QFile::encodeName(folder + QLatin1String("/disk")))
    {
        if (::geteuid() != 0) {
            why = QStringLiteral("mounting a small tmpfs needs root");
            return;
        }
        QDir().mkdir(QFile::decodeName(mountPoint));
        if (::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=64k") != 0) {
            why = QStringLiteral("cannot mount a tmpfs: ") + QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
        mounted = true;
        QDir::setCurrent(QFile::decodeName(mountPoint));
    }
    ~SmallDisk()
    {
        if (mounted)
            ::umount2(mountPoint.constData(), MNT_DETACH);
    }
    void fill() const
    {
        QFile filler(QStringLiteral("filler"));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return;
        while (filler.write(QByteArray(4096, 'x')) == 4096) {
        }
    }
    bool setReadOnly(bool readOnly) const
    {
        return ::mount(nullptr, mountPoint.constData(), nullptr, MS_REMOUNT | (readOnly ? MS_RDONLY : 0), nullptr) == 0;
    }
};

} // namespace

class TestRecordSaver : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void unsavedAnswersReadBack_data();
    void unsavedAnswersReadBack();
    void heldLockNeverHoldsTheGame();
    void unsavedAnswersComeBackAtTheNextStart_data();
    void unsavedAnswersComeBackAtTheNextStart();
    void countAtTheLimitIsTold();
};

// The file of unsaved answers is read back only for the folder it was
// written for, and a line that does not fit is passed over.
void TestRecordSaver::unsavedAnswersReadBack_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("total");

    stats::UnsavedAnswers::Counts counts{std::vector<int>(110), std::vector<int>(110), std::vector<int>(125),
                                         std::vector<int>(125)};
    counts.hiraRight[1] = 2;
    counts.kataWrong[124] = 3;
    const QByteArray written = stats::UnsavedAnswers::write(QStringLiteral("/home/a b/kana"), counts);
    QTest::newRow("its own folder") << written << QStringLiteral("/home/a b/kana") << 5;
    QTest::newRow("another folder") << written << QStringLiteral("/home/a b") << -1;
    QTest::newRow("no header") << written.sliced(written.indexOf('\n') + 1) << QStringLiteral("/home/a b/kana") << -1;
    QTest::newRow("lines that do not fit")
        << written + "hira 0 1 1\nhira 110 1 1\nkata 5 -1 0\nkata 5 x 0\nkana 5 1 1\nhira 5 1\n"
        << QStringLiteral("/home/a b/kana") << 5;
}

void TestRecordSaver::unsavedAnswersReadBack()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, folder);
    QFETCH(int, total);
    const auto counts = stats::UnsavedAnswers::read(bytes, folder, 109, 124);
    QCOMPARE(counts ? counts->total() : -1, total);
}

// Another window holding the record's lock for good: every answer is counted
// and the game goes on (the answer returns while the lock is still held),
// the window says why nothing is saved, the answers wait in the state folder,
// and once the lock is free they reach the record by themselves.
void TestRecordSaver::heldLockNeverHoldsTheGame()
{
    FormFixture f;
    Form1 &w = *f.form;
    const Form1Probe p(w);
    QVERIFY(f.showAndWait());
    auto lock = std::make_unique<stats::FileLock>();
    QCOMPARE(lock->lock(Kata + QLatin1String(".lock"), 0), stats::FileLock::State::Held);

    FormFixture::clickMenuBarItem(w, p.Katakana());
    for (const bool right : {true, false, true}) {
        const int i = FormFixture::playableTile(w);
        QVERIFY(i > 0);
        QVERIFY(FormFixture::answer(w, i, right));
    }
    QTRY_VERIFY(w.recordNotice().startsWith(QLatin1String("Answers not saved yet: 3 (")));
    QVERIFY(w.recordNotice().contains(Kata));
    QVERIFY(w.recordNotice().contains(stats::saveFailureReason(stats::SaveFailure::Busy)));
    QCOMPARE(answersIn(FormFixture::readFile(Kata)), 0);
    const QString unsaved = stats::UnsavedAnswers::pathFor(QDir::currentPath());
    QTRY_VERIFY(QFileInfo::exists(unsaved));
    const auto kept = stats::UnsavedAnswers::read(FormFixture::readFile(unsaved), QDir::currentPath(), 109, 124);
    QVERIFY(kept);
    QCOMPARE(kept->total(), 3);

    lock.reset();
    QTRY_COMPARE(answersIn(FormFixture::readFile(Kata)), 3);
    QTRY_COMPARE(w.recordNotice(), QStringLiteral("Your answers are saved again."));
    QVERIFY(!QFileInfo::exists(unsaved));
    QVERIFY(w.Form_Terminate());
    QVERIFY(f.warnings.isEmpty());
}

// Quitting while the record cannot be saved: the warning names the cause,
// the answers wait in the state folder, and the next start in the same
// folder, once the cause is gone, adds them to the record and says so.
void TestRecordSaver::unsavedAnswersComeBackAtTheNextStart_data()
{
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("warned");
    QTest::newRow("lock held") << QStringLiteral("lock") << warning(stats::SaveWarningBusyText, true);
    QTest::newRow("disk full") << QStringLiteral("full") << warning(stats::SaveWarningFullText, true);
    // The old words, as they were, for a folder that cannot be written.
    QTest::newRow("read-only") << QStringLiteral("read-only") << warning(stats::SaveWarningText, false);
}

void TestRecordSaver::unsavedAnswersComeBackAtTheNextStart()
{
    QFETCH(QString, cause);
    QFETCH(QString, warned);
    FormFixture f(FormFixture::EmptyFolder{});
    const SmallDisk disk(f.folder.path());
    if (!disk.mounted)
        QSKIP(qPrintable(disk.why));
    const auto leave = qScopeGuard([&] { QDir::setCurrent(f.folder.path()); });
    QVERIFY(FormFixture::writeFile(Hira, FormFixture::zeroFile(109)));
    QVERIFY(FormFixture::writeFile(Kata, FormFixture::zeroFile(124)));
    auto lock = std::make_unique<stats::FileLock>();
    if (cause == QLatin1String("lock"))
        QCOMPARE(lock->lock(Kata + QLatin1String(".lock"), 0), stats::FileLock::State::Held);
    else if (cause == QLatin1String("full"))
        disk.fill();
    else
        QVERIFY(disk.setReadOnly(true));

    {
        Form1 &w = f.start();
        const Form1Probe p(w);
        QVERIFY(f.showAndWait());
        FormFixture::clickMenuBarItem(w, p.Katakana());
        for (const bool right : {true, false}) {
            const int i = FormFixture::playableTile(w);
            QVERIFY(i > 0);
            QVERIFY(FormFixture::answer(w, i, right));
        }
        QVERIFY(!w.Form_Terminate());
        QCOMPARE(f.warnings, QStringList{warned});
        f.form.reset();
    }
    QCOMPARE(answersIn(FormFixture::readFile(Kata)), 0);
    const QString unsaved = stats::UnsavedAnswers::pathFor(QDir::currentPath());
    QVERIFY(QFileInfo::exists(unsaved));

    lock.reset();
    QFile::remove(QStringLiteral("filler"));
    QVERIFY(disk.setReadOnly(false));
    f.warnings.clear();
    Form1 &again = f.start();
    QTRY_COMPARE(answersIn(FormFixture::readFile(Kata)), 2);
    QTRY_VERIFY(!QFileInfo::exists(unsaved));
    QVERIFY(again.recordNotice().contains(QLatin1String("could not save, now added to your record: 2.")));
    QVERIFY(again.Form_Terminate());
    QCOMPARE(answersIn(FormFixture::readFile(Kata)), 2);
    QVERIFY(f.warnings.isEmpty());
}

// A count at the largest the file holds cannot grow: the learner is told,
// and the count stays where it is rather than wrapping round.
void TestRecordSaver::countAtTheLimitIsTold()
{
    FormFixture f;
    Form1 &w = *f.form;
    const Form1Probe p(w);
    QVERIFY(f.showAndWait());
    FormFixture::clickMenuBarItem(w, p.Katakana());
    const int i = FormFixture::playableTile(w);
    QVERIFY(i > 0);
    p.KataRight()[i] = 32767;
    QVERIFY(FormFixture::answer(w, i, true));
    QCOMPARE(p.KataRight()[i], qint16(32767));
    QVERIFY(w.recordNotice().contains(QLatin1String("largest the record can hold (32767)")));
}

QTEST_MAIN(TestRecordSaver)
#include "tst_record_saver.moc"
