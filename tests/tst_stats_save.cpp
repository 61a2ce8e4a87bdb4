#include "app/main_window.h"
#include "stats/stats_file.h"
#include "stats/stats_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>

namespace {

const QString Hira = QStringLiteral("hirastats.txt");
const QString Kata = QStringLiteral("katastats.txt");
const QString ExactWarning = QStringLiteral("Unable to save stats files for Tirasol.\r\r"
                                            "Maybe you are using Tirasol on a write-protected device (CD-Rom or DVD)");

// Lines "right wrong" CRLF where line k holds k*7 % 50 and k % 4, with a
// negative and the largest count in the first two lines.
QByteArray countsFile(int lines)
{
    QByteArray bytes = "32767 0\r\n-3 4\r\n";
    for (int k = 3; k <= lines; ++k)
        bytes += QByteArray::number(k * 7 % 50) + ' ' + QByteArray::number(k % 4) + "\r\n";
    return bytes;
}

QByteArray zeroFile(int lines)
{
    QByteArray bytes;
    for (int k = 0; k < lines; ++k)
        bytes += "0 0\r\n";
    return bytes;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A scratch folder made current, files put there before the window reads
// them, and a warning that is only recorded.
struct StatsFolder
{
    StatsFolder() { QDir::setCurrent(folder.path()); }
    ~StatsFolder() { QDir::setCurrent(previous); }
    StatsFolder(const StatsFolder &) = delete;
    StatsFolder &operator=(const StatsFolder &) = delete;

    Form1 &start()
    {
        Form1Options options;
        options.seed = 1;
        options.sleep = [](int) {};
        options.warn = [this](const QString &title, const QString &text) { warnings << QStringList{title, text}; };
        form = std::make_unique<Form1>(options);
        return *form;
    }

    // As the program runs: the window's warning goes through a RecordSaver.
    Form1 &startWithSaver()
    {
        saver = std::make_unique<stats::RecordSaver>(
            [this](const QString &title, const QString &text) { warnings << QStringList{title, text}; });
        Form1Options options;
        options.seed = 1;
        options.sleep = [](int) {};
        options.warn = [this](const QString &title, const QString &text) { saver->warn(title, text); };
        form = std::make_unique<Form1>(options);
        return *form;
    }

    QStringList entries() const
    {
        return QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }

    QString previous = QDir::currentPath();
    QTemporaryDir folder;
    std::unique_ptr<stats::RecordSaver> saver;
    std::unique_ptr<Form1> form;
    QList<QStringList> warnings;
};

} // namespace

class TestStatsSave : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // No files yet: the caption names them, every count is 0, and the end
    // writes both files in full.
    void firstRunInEmptyFolder();

    // A canonical record, loaded and saved with nothing answered, comes back
    // byte for byte; a loose one (LF, leading zeros, fewer lines) comes back
    // canonical and full length.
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

    // A folder where a file must go: one warning with the exact text, the
    // other file saved all the same.
    void saveFailureWarnsOnceAndSavesTheOther_data();
    void saveFailureWarnsOnceAndSavesTheOther();

    // The warning box: title, icon, one OK button, two paragraphs.
    void warningBoxShowsTwoParagraphs();

    // An ending desktop session gets the record saved at once; the end of
    // the program then saves only what changed since, and warns at most once.
    void sessionSaveComesFirst();
    void sessionSaveThenPlayGoesOn();
    void sessionSaveFailureIsToldOnce_data();
    void sessionSaveFailureIsToldOnce();
};

void TestStatsSave::firstRunInEmptyFolder()
{
    StatsFolder f;
    Form1 &w = f.start();

    QCOMPARE(w.windowTitle(), QStringLiteral("hirastats.txt: not found; katastats.txt: not found"));
    QVERIFY(std::all_of(w.HiraRight.begin(), w.HiraRight.end(), [](qint16 c) { return c == 0; }));
    QVERIFY(std::all_of(w.HiraWrong.begin(), w.HiraWrong.end(), [](qint16 c) { return c == 0; }));
    QVERIFY(std::all_of(w.KataRight.begin(), w.KataRight.end(), [](qint16 c) { return c == 0; }));
    QVERIFY(std::all_of(w.KataWrong.begin(), w.KataWrong.end(), [](qint16 c) { return c == 0; }));

    QVERIFY(w.Form_Terminate());
    QCOMPARE(w.windowTitle(), QStringLiteral("Saving files on current folder..."));
    QCOMPARE(QFileInfo(Hira).size(), 545);
    QCOMPARE(readFile(Hira), zeroFile(109));
    QCOMPARE(QFileInfo(Kata).size(), 124 * 5);
    QCOMPARE(readFile(Kata), zeroFile(124));
    // Missing files have nothing to keep, so nothing is copied aside.
    QCOMPARE(f.entries(), (QStringList{Hira, Kata}));
    QVERIFY(f.warnings.isEmpty());
}

void TestStatsSave::savedFileIsCanonical_data()
{
    QTest::addColumn<QByteArray>("hira");
    QTest::addColumn<QByteArray>("hiraSaved");

    QTest::newRow("canonical") << countsFile(109) << countsFile(109);
    QByteArray loose = "00012 +3\n-3 4.4 extra\n";
    QByteArray canonical = "12 3\r\n-3 4\r\n" + zeroFile(107);
    QTest::newRow("loose") << loose << canonical;
}

void TestStatsSave::savedFileIsCanonical()
{
    QFETCH(QByteArray, hira);
    QFETCH(QByteArray, hiraSaved);

    StatsFolder f;
    QVERIFY(writeFile(Hira, hira));
    QVERIFY(writeFile(Kata, countsFile(124)));
    Form1 &w = f.start();
    QCOMPARE(w.windowTitle(), QStringLiteral("Tirasol"));
    QCOMPARE(w.KataRight[1], qint16(32767));
    QCOMPARE(w.KataRight[2], qint16(-3));
    QCOMPARE(w.KataWrong[2], qint16(4));

    QVERIFY(w.Form_Terminate());
    QCOMPARE(readFile(Hira), hiraSaved);
    QCOMPARE(readFile(Kata), countsFile(124));
    QCOMPARE(f.entries(), (QStringList{Hira, Kata}));
    QVERIFY(f.warnings.isEmpty());
}

void TestStatsSave::readsBothFilesWhenOneFails_data()
{
    QTest::addColumn<QByteArray>("hira"); // empty: no file
    QTest::addColumn<QByteArray>("kata");
    QTest::addColumn<QString>("caption");

    QTest::newRow("hira missing") << QByteArray() << countsFile(124) << QStringLiteral("hirastats.txt: not found");
    QTest::newRow("kata missing") << countsFile(109) << QByteArray() << QStringLiteral("katastats.txt: not found");
    QTest::newRow("hira overflows")
        << QByteArray("1 1\r\n40000 1\r\n") << countsFile(124)
        << QStringLiteral("hirastats.txt: the right count on line 2 is out of range");
    QTest::newRow("both fail") << QByteArray("5\r\n") << countsFile(125)
                               << QStringLiteral("hirastats.txt: line 1 has no wrong count; "
                                                 "katastats.txt: line 125 is beyond the last kana");
}

void TestStatsSave::readsBothFilesWhenOneFails()
{
    QFETCH(QByteArray, hira);
    QFETCH(QByteArray, kata);
    QFETCH(QString, caption);

    StatsFolder f;
    if (!hira.isEmpty())
        QVERIFY(writeFile(Hira, hira));
    if (!kata.isEmpty())
        QVERIFY(writeFile(Kata, kata));
    Form1 &w = f.start();
    QCOMPARE(w.windowTitle(), caption);

    // The katakana record is in memory whatever became of the hiragana file.
    if (!kata.isEmpty()) {
        QCOMPARE(w.KataRight[1], qint16(32767));
        QCOMPARE(w.KataWrong[2], qint16(4));
        QCOMPARE(w.KataRight[124], qint16(124 * 7 % 50));
    }
    if (hira == countsFile(109))
        QCOMPARE(w.HiraRight[2], qint16(-3));

    QVERIFY(w.Form_Terminate());
    QCOMPARE(readFile(Kata), kata.isEmpty() ? zeroFile(124) : countsFile(124));
    if (!hira.isEmpty() && hira != countsFile(109))
        QVERIFY(QFile::exists(Hira + QStringLiteral(".unread")));
}

void TestStatsSave::partlyReadFileIsCopiedAside_data()
{
    QTest::addColumn<QByteArray>("hira");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QList<int>>("right"); // tiles 1..3 as loaded
    QTest::addColumn<QByteArray>("saved");

    QTest::newRow("one line too many")
        << countsFile(109) + "5 5\r\n" << QStringLiteral("hirastats.txt: line 110 is beyond the last kana")
        << QList<int>{32767, -3, 21} << countsFile(109);
    QTest::newRow("blank line")
        << QByteArray("1 2\r\n\r\n3 4\r\n") << QStringLiteral("hirastats.txt: line 2 is blank") << QList<int>{1, 0, 0}
        << "1 2\r\n" + zeroFile(108);
    QTest::newRow("one field: right stored")
        << QByteArray("1 2\n7\n3 4\n") << QStringLiteral("hirastats.txt: line 2 has no wrong count")
        << QList<int>{1, 7, 0} << "1 2\r\n7 0\r\n" + zeroFile(107);
    QTest::newRow("overflow: nothing of it stored")
        << QByteArray("1 2\r\n3 4\r\n5 99999\r\n") << QStringLiteral("hirastats.txt: the wrong count on line 3 is out of range")
        << QList<int>{1, 3, 5} << "1 2\r\n3 4\r\n5 0\r\n" + zeroFile(106);
}

void TestStatsSave::partlyReadFileIsCopiedAside()
{
    QFETCH(QByteArray, hira);
    QFETCH(QString, caption);
    QFETCH(QList<int>, right);
    QFETCH(QByteArray, saved);

    StatsFolder f;
    QVERIFY(writeFile(Hira, hira));
    QVERIFY(writeFile(Kata, zeroFile(124)));
    Form1 &w = f.start();
    QCOMPARE(w.windowTitle(), caption);
    QCOMPARE((QList<int>{w.HiraRight[1], w.HiraRight[2], w.HiraRight[3]}), right);

    QVERIFY(w.Form_Terminate());
    QCOMPARE(readFile(Hira + QStringLiteral(".unread")), hira);
    QCOMPARE(readFile(Hira), saved);
    QCOMPARE(readFile(Kata), zeroFile(124));

    // Ending twice writes the same files again but makes no second copy.
    QVERIFY(w.Form_Terminate());
    QCOMPARE(f.entries(), (QStringList{Hira, Hira + QStringLiteral(".unread"), Kata}));
    QVERIFY(f.warnings.isEmpty());
}

void TestStatsSave::laterCopiesTakeNewNames()
{
    StatsFolder f;
    const QByteArray first = "1 1\r\n\r\n";
    const QByteArray second = "2 2\r\n\r\n";
    QVERIFY(writeFile(Hira, first));
    QVERIFY(writeFile(Kata, "3 3\r\n\r\n"));
    QVERIFY(f.start().Form_Terminate());
    f.form.reset();

    QVERIFY(writeFile(Hira, second));
    Form1 &w = f.start();
    QCOMPARE(w.windowTitle(), QStringLiteral("hirastats.txt: line 2 is blank"));
    QVERIFY(w.Form_Terminate());

    QCOMPARE(readFile(Hira + QStringLiteral(".unread")), first);
    QCOMPARE(readFile(Hira + QStringLiteral(".unread-2")), second);
    QCOMPARE(readFile(Kata + QStringLiteral(".unread")), QByteArray("3 3\r\n\r\n"));
    QCOMPARE(f.entries(), (QStringList{Hira, Hira + QStringLiteral(".unread"), Hira + QStringLiteral(".unread-2"), Kata,
                                       Kata + QStringLiteral(".unread")}));
}

void TestStatsSave::saveFailureWarnsOnceAndSavesTheOther_data()
{
    QTest::addColumn<QStringList>("foldersAtStart");
    QTest::addColumn<QStringList>("foldersAtEnd");

    QTest::newRow("hira folder appears during the run") << QStringList() << QStringList{Hira};
    QTest::newRow("kata folder appears during the run") << QStringList() << QStringList{Kata};
    QTest::newRow("both folders appear during the run") << QStringList() << QStringList{Hira, Kata};
    // Unreadable at start, so it cannot be copied aside either.
    QTest::newRow("hira folder from the start") << QStringList{Hira} << QStringList();
}

void TestStatsSave::saveFailureWarnsOnceAndSavesTheOther()
{
    QFETCH(QStringList, foldersAtStart);
    QFETCH(QStringList, foldersAtEnd);

    StatsFolder f;
    for (const QString &name : foldersAtStart)
        QVERIFY(QDir().mkdir(name));
    Form1 &w = f.start();
    if (!foldersAtStart.isEmpty())
        QCOMPARE(w.windowTitle(), QStringLiteral("hirastats.txt: cannot be read; katastats.txt: not found"));
    for (const QString &name : foldersAtEnd)
        QVERIFY(QDir().mkdir(name));

    QVERIFY(!w.Form_Terminate());
    QCOMPARE(f.warnings.size(), 1);
    QCOMPARE(f.warnings.first(), (QStringList{QStringLiteral("ATTENTION"), ExactWarning}));

    const QStringList folders = foldersAtStart + foldersAtEnd;
    for (const QString &name : {Hira, Kata}) {
        if (folders.contains(name))
            QVERIFY(QFileInfo(name).isDir());
        else
            QCOMPARE(readFile(name), zeroFile(name == Hira ? 109 : 124));
    }
    // No temporary file is left behind by the failed save.
    QCOMPARE(f.entries().size(), 2);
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

void TestStatsSave::sessionSaveComesFirst()
{
    StatsFolder f;
    QVERIFY(writeFile(Hira, "1 2\r\n\r\n"));
    Form1 &w = f.startWithSaver();
    const QString caption = w.windowTitle();
    int asked = 0;
    f.saver->saveForSession(w, [&] { return ++asked, true; });

    QCOMPARE(w.windowTitle(), caption);
    QCOMPARE(asked, 0);
    QCOMPARE(readFile(Hira), "1 2\r\n" + zeroFile(108));
    QCOMPARE(readFile(Kata), zeroFile(124));
    QCOMPARE(readFile(Hira + QStringLiteral(".unread")), QByteArray("1 2\r\n\r\n"));

    // Nothing changed since: the end writes nothing more.
    QVERIFY(QFile::remove(Hira));
    QVERIFY(QFile::remove(Kata));
    QVERIFY(f.saver->saveAtEnd(w));
    QCOMPARE(f.entries(), QStringList{Hira + QStringLiteral(".unread")});
    QVERIFY(f.warnings.isEmpty());
}

void TestStatsSave::sessionSaveThenPlayGoesOn()
{
    StatsFolder f;
    Form1 &w = f.startWithSaver();
    f.saver->saveForSession(w, [] { return true; });
    QCOMPARE(readFile(Kata), zeroFile(124));

    // The session was cancelled and the player answered once more.
    w.KataWrong[124] = 1;
    QVERIFY(f.saver->saveAtEnd(w));
    QCOMPARE(w.windowTitle(), QStringLiteral("Saving files on current folder..."));
    QCOMPARE(readFile(Kata), zeroFile(123) + "0 1\r\n");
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

    StatsFolder f;
    Form1 &w = f.startWithSaver();
    QVERIFY(QDir().mkdir(Hira));
    f.saver->saveForSession(w, [&] { return mayInteract; });
    QCOMPARE(f.warnings.size(), toldAtSession);
    QCOMPARE(readFile(Kata), zeroFile(124));

    QVERIFY(!f.saver->saveAtEnd(w));
    QCOMPARE(f.warnings.size(), 1);
    QCOMPARE(f.warnings.first(), (QStringList{QStringLiteral("ATTENTION"), ExactWarning}));
}

QTEST_MAIN(TestStatsSave)
#include "tst_stats_save.moc"
