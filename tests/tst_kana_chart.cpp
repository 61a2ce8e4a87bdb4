// SPDX-License-Identifier: GPL-3.0-or-later
#include "kana/kana_sets.h"
#include "learn/chart_page.h"
#include "learn/kana_chart.h"
#include "learn/chart_summary.h"
#include "record/answer_journal.h"
#include "support/paint_watch.h"

#include <QApplication>
#include <QDir>
#include <QHelpEvent>
#include <QImageReader>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include <array>
#include <memory>

using stats::RecordBand;

// Registering RecordBand with Qt's meta-type system lets it be a QTest data column, so cellColours
// can read it with QFETCH.
Q_DECLARE_METATYPE(RecordBand)

namespace {

// Finds a tile's index by its romaji reading. The search starts at 1 because element 0 of each
// array is the empty tile. It returns 0 when nothing matches, and setRecord rejects that value.
int indexOf(bool hira, const char *reading)
{
    // A span over either array lets one loop serve both sets, even though their lengths differ
    // (110 and 125 elements).
    const auto tiles =
        hira ? std::span<const kana::KanaTile>(kana::HiraTiles) : std::span<const kana::KanaTile>(kana::KataTiles);
    for (int index = 1; index < int(tiles.size()); ++index) {
        if (qstrcmp(tiles[index].reading, reading) == 0)
            return index;
    }
    // 0 means "not found". The chart's own hit test uses the same value outside every cell, as the
    // tests below check.
    return 0;
}

// A point inside a cell's fill, clear of its border, its picture and its texts.
QPoint fillPoint(const QRect &cell)
{
    // For a cell 80 wide and 60 tall at (100, 200), the point is (110, 215): an eighth of the way
    // across and a quarter of the way down.
    return {cell.left() + cell.width() / 8, cell.top() + cell.height() / 4};
}

} // namespace

// Each test runs against a fresh chart built by init over four count arrays that the test owns.
// cleanup destroys the chart, so counts, views and window sizes never carry over from one test to
// the next.
class KanaChartTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt runs init before every test function and cleanup after it, data rows included.
    void init();
    void cleanup();

    void cellColours_data();
    void cellColours();
    void everyCellIsFoundWhereItIsDrawn_data();
    void everyCellIsFoundWhereItIsDrawn();
    void answerCountedRepaintsOnlyThatCell();
    void toolTips_data();
    void toolTips();
    void clickNamesTheCell();
    void cellsScaleWithTheWindow();
    void escapeCloses();
    void savePicture();
    void savePictureFailsOnABadPath();
    void memoryViewMarksDueKana();
    void speedViewSummarisesSpeed();

private:
    // Right-answer counts per hiragana tile, indexed like the tile arrays with slot 0 unused. The
    // repaint test changes an entry here and then calls answerCounted, so the tests rely on the
    // chart seeing later changes to these arrays.
    std::array<qint16, kana::HiraCount + 1> m_hiraRight{};
    std::array<qint16, kana::HiraCount + 1> m_hiraWrong{};
    std::array<qint16, kana::KataCount + 1> m_kataRight{};
    std::array<qint16, kana::KataCount + 1> m_kataWrong{};
    // The chart under test, rebuilt in every init.
    std::unique_ptr<KanaChart> m_chart;

    // Writes one tile's right and wrong counts. A failed QVERIFY here returns from this helper
    // only, and the failure is recorded against the current test.
    void setRecord(bool hira, const char *reading, qint16 right, qint16 wrong)
    {
        const int index = indexOf(hira, reading);
        QVERIFY(index > 0);
        (hira ? m_hiraRight[index] : m_kataRight[index]) = right;
        (hira ? m_hiraWrong[index] : m_kataWrong[index]) = wrong;
    }
    // Grabs, tooltips and clicks need a window that the window system has exposed and whose pages
    // are laid out, so this waits for that.
    void showChart()
    {
        m_chart->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_chart.get()));
    }
};

// Fixes the records before each test. ki is 7 of 10 (70 %). a, i, u and e are 40, 41, 60 and 61 %,
// one on each side of the 40 % and 60 % band edges. o has only wrong answers, kya and katakana ti
// are 1 of 2, and katakana tu is 5 of 5.
void KanaChartTest::init()
{
    m_hiraRight = {};
    m_hiraWrong = {};
    m_kataRight = {};
    m_kataWrong = {};
    setRecord(true, "ki", 7, 3);
    setRecord(true, "a", 40, 60);
    setRecord(true, "i", 41, 59);
    setRecord(true, "u", 60, 40);
    setRecord(true, "e", 61, 39);
    setRecord(true, "o", 0, 3);
    setRecord(true, "kya", 1, 1);
    setRecord(false, "ti", 1, 1);
    setRecord(false, "tu", 5, 0);
    // The counts are set before the chart is built, so it opens with them. 1080x780 is the base
    // size that cellsScaleWithTheWindow grows and shrinks from.
    m_chart = std::make_unique<KanaChart>(ChartCounters{m_hiraRight, m_hiraWrong, m_kataRight, m_kataWrong});
    m_chart->resize(1080, 780);
}

void KanaChartTest::cleanup()
{
    m_chart.reset();
}

void KanaChartTest::cellColours_data()
{
    QTest::addColumn<bool>("hira");
    QTest::addColumn<QByteArray>("reading");
    QTest::addColumn<RecordBand>("band");

    QTest::newRow("never answered is neutral") << true << QByteArray("ka") << RecordBand::Unanswered;
    QTest::newRow("only wrong is red") << true << QByteArray("o") << RecordBand::Red;
    QTest::newRow("40 % is red") << true << QByteArray("a") << RecordBand::Red;
    QTest::newRow("41 % is yellow") << true << QByteArray("i") << RecordBand::Yellow;
    QTest::newRow("60 % is yellow") << true << QByteArray("u") << RecordBand::Yellow;
    QTest::newRow("61 % is green") << true << QByteArray("e") << RecordBand::Green;
    QTest::newRow("70 % is green") << true << QByteArray("ki") << RecordBand::Green;
    // kya at 1 right and 1 wrong is 50 %, inside the yellow band.
    QTest::newRow("a combination") << true << QByteArray("kya") << RecordBand::Yellow;
    QTest::newRow("katakana extended") << false << QByteArray("ti") << RecordBand::Yellow;
    QTest::newRow("katakana never answered") << false << QByteArray("ka") << RecordBand::Unanswered;
}

// The colour a cell is given is the one it is painted with, and each band has
// its own, the never-answered one included.
void KanaChartTest::cellColours()
{
    QFETCH(bool, hira);
    QFETCH(QByteArray, reading);
    QFETCH(RecordBand, band);

    // Four distinct QRgb values in the set prove every band has its own colour, so a grabbed pixel
    // identifies exactly one band.
    QSet<QRgb> bandColours;
    for (const RecordBand each : {RecordBand::Unanswered, RecordBand::Red, RecordBand::Yellow, RecordBand::Green})
        bandColours.insert(learn::bandColor(each).rgb());
    QCOMPARE(bandColours.size(), 4);

    showChart();
    m_chart->showSet(hira);
    ChartPage *page = m_chart->page(hira);
    // The page only becomes visible once the event loop has run after showSet, hence the retrying
    // check.
    QTRY_VERIFY(page->isVisible());
    const int index = indexOf(hira, reading.constData());
    // The reported colour and the pixel actually grabbed at fillPoint must both equal the band
    // colour, so a cell cannot report one colour and paint another.
    QCOMPARE(page->cellColor(index), learn::bandColor(band));
    const QImage picture = page->grab().toImage();
    QCOMPARE(picture.pixelColor(fillPoint(page->cellRect(index))), learn::bandColor(band));
}

void KanaChartTest::everyCellIsFoundWhereItIsDrawn_data()
{
    QTest::addColumn<bool>("hira");
    QTest::newRow("hiragana") << true;
    QTest::newRow("katakana") << false;
}

// Drawing and hit-testing share one geometry: the centre of each tile's cell
// finds that tile, and no two cells overlap.
void KanaChartTest::everyCellIsFoundWhereItIsDrawn()
{
    QFETCH(bool, hira);
    showChart();
    m_chart->showSet(hira);
    ChartPage *page = m_chart->page(hira);
    QTRY_VERIFY(page->isVisible());

    const int count = hira ? kana::HiraCount : kana::KataCount;
    QRegion covered;
    for (int index = 1; index <= count; ++index) {
        const QRect cell = page->cellRect(index);
        // Every cell lies wholly inside its page, so no tile is drawn off the widget.
        QVERIFY(page->rect().contains(cell));
        QCOMPARE(page->cellAt(QRectF(cell).center()), index);
        // Shrinking the cell by one pixel on each side lets neighbours share a border line while
        // still catching any real overlap with cells added earlier.
        QVERIFY(!covered.intersects(cell.adjusted(1, 1, -1, -1)));
        covered += cell;
    }
    // (2, 2) is a corner outside every table, and cellAt answers 0 there.
    QCOMPARE(page->cellAt(QPointF(2, 2)), 0);
}

// A new answer recolours its cell and its tooltip at once, and the chart
// repaints no more than that cell and the summary line.
void KanaChartTest::answerCountedRepaintsOnlyThatCell()
{
    showChart();
    ChartPage *page = m_chart->page(true);
    const int ka = indexOf(true, "ka");
    // ka has no record from init, so it starts in the unanswered colour.
    QCOMPARE(page->cellColor(ka), learn::bandColor(RecordBand::Unanswered));

    PaintWatch watch;
    page->installEventFilter(&watch);
    // Running pending events first flushes the paints from showing the chart. Clearing the region
    // afterwards leaves it holding only the repaints the new answer causes.
    QCoreApplication::processEvents();
    watch.painted = QRegion();

    // The shared count is changed before the chart is told, so answerCounted finds the new value
    // when it reads the arrays.
    m_hiraRight[ka] = 1;
    m_chart->answerCounted(true, ka);
    QTRY_VERIFY(!watch.painted.isEmpty());
    QVERIFY(watch.painted.intersects(page->cellRect(ka)));
    QVERIFY(watch.painted.intersects(page->summaryRect()));
    // Removing the cell and the summary line from everything painted must leave an empty region.
    QCOMPARE(watch.painted.subtracted(QRegion(page->cellRect(ka)) + page->summaryRect()), QRegion());

    // 1 right and 0 wrong is 100 %, so the cell turns green.
    QCOMPARE(page->cellColor(ka), learn::bandColor(RecordBand::Green));
    QCOMPARE(page->cellToolTip(ka), QStringLiteral("ka: 1 right, 0 wrong (100 %)"));
    QCOMPARE(page->grab().toImage().pixelColor(fillPoint(page->cellRect(ka))), learn::bandColor(RecordBand::Green));

    // 1 right and 2 wrong is 33.3 %, which falls in the red band. The tooltip shows one decimal
    // here but none for whole percentages such as 100 or 70.
    m_hiraWrong[ka] = 2;
    m_chart->answerCounted(true, ka);
    QCOMPARE(page->cellColor(ka), learn::bandColor(RecordBand::Red));
    QCOMPARE(page->cellToolTip(ka), QStringLiteral("ka: 1 right, 2 wrong (33.3 %)"));
}

void KanaChartTest::toolTips_data()
{
    QTest::addColumn<bool>("hira");
    QTest::addColumn<QByteArray>("reading");
    QTest::addColumn<QString>("expected");

    QTest::newRow("answered") << true << QByteArray("ki") << QStringLiteral("ki: 7 right, 3 wrong (70 %)");
    QTest::newRow("never answered") << true << QByteArray("ka") << QStringLiteral("ka: not answered yet");
    // A tile with only wrong answers reads 0 %, not "not answered yet", because it has been
    // answered.
    QTest::newRow("only wrong") << true << QByteArray("o") << QStringLiteral("o: 0 right, 3 wrong (0 %)");
    QTest::newRow("katakana") << false << QByteArray("tu") << QStringLiteral("tu: 5 right, 0 wrong (100 %)");
}

void KanaChartTest::toolTips()
{
    QFETCH(bool, hira);
    QFETCH(QByteArray, reading);
    QFETCH(QString, expected);

    showChart();
    m_chart->showSet(hira);
    ChartPage *page = m_chart->page(hira);
    QTRY_VERIFY(page->isVisible());
    const QPoint inCell = page->cellRect(indexOf(hira, reading.constData())).center();
    // The ToolTip help event is sent straight to the page at the cell's centre, together with the
    // global position where the tooltip is placed. This skips waiting for a real hover.
    QHelpEvent help(QEvent::ToolTip, inCell, page->mapToGlobal(inCell));
    QCoreApplication::sendEvent(page, &help);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), expected);

    // Between the tables there is nothing to tell.
    const QPoint corner(2, 2);
    QHelpEvent outside(QEvent::ToolTip, corner, page->mapToGlobal(corner));
    QCoreApplication::sendEvent(page, &outside);
    // The tooltip shown over the cell must be hidden again by the help event over an empty corner.
    QTRY_VERIFY(!QToolTip::isVisible());
}

void KanaChartTest::clickNamesTheCell()
{
    showChart();
    // The spy records each emission's arguments: the set flag and the tile index.
    QSignalSpy clicked(m_chart.get(), &KanaChart::cellClicked);
    const int ki = indexOf(true, "ki");
    QTest::mouseClick(m_chart->page(true), Qt::LeftButton, {}, m_chart->page(true)->cellRect(ki).center());
    QCOMPARE(clicked.count(), 1);
    // takeFirst removes the recorded emission, so the later count checks start again from zero.
    QCOMPARE(clicked.takeFirst(), (QVariantList{true, ki}));

    QTest::mouseClick(m_chart->page(true), Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(clicked.count(), 0);

    m_chart->showSet(false);
    ChartPage *kata = m_chart->page(false);
    QTRY_VERIFY(kata->isVisible());
    // dyu exists only in katakana, so this click exercises the second page's own geometry.
    const int dyu = indexOf(false, "dyu");
    QTest::mouseClick(kata, Qt::LeftButton, {}, kata->cellRect(dyu).center());
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.takeFirst(), (QVariantList{false, dyu}));
}

// Cells grow with the window, are the same size on both tabs, and never shrink
// below a readable size: a small window scrolls instead.
void KanaChartTest::cellsScaleWithTheWindow()
{
    showChart();
    // Switching the tab and running events lets the page lay itself out before ka's cell is
    // measured.
    const auto cellSize = [&](bool hira) {
        m_chart->showSet(hira);
        QCoreApplication::processEvents();
        return m_chart->page(hira)->cellRect(indexOf(hira, "ka")).size();
    };
    const QSize normal = cellSize(true);
    // Both sets share one cell size even though they hold different numbers of tiles.
    QCOMPARE(cellSize(false), normal);

    m_chart->resize(1600, 1100);
    // The resize reaches the pages through events, so the check retries until both pages agree.
    QTRY_COMPARE(cellSize(true), cellSize(false));
    const QSize large = cellSize(true);
    QVERIFY2(large.width() > normal.width() && large.height() > normal.height(),
             qPrintable(QStringLiteral("%1x%2").arg(large.width()).arg(large.height())));

    m_chart->resize(400, 300);
    // At 400x300 the page stays wider than 300 pixels: the cells stop shrinking and the page
    // outgrows the window.
    QTRY_VERIFY(m_chart->page(true)->width() > 300);
    const QSize small = cellSize(true);
    // The one-pixel allowance covers rounding when the cell size is derived from the page size.
    QVERIFY(small.width() >= ChartPage::ReadableCell.width() - 1 &&
            small.height() >= ChartPage::ReadableCell.height() - 1);
    QVERIFY(m_chart->page(true)->width() > m_chart->width());
}

void KanaChartTest::escapeCloses()
{
    showChart();
    QTabBar *tabs = m_chart->findChild<QTabBar *>();
    QVERIFY(tabs);
    // Escape is sent to the tab bar, a child widget, yet it must close the whole chart window.
    QTest::keyClick(tabs, Qt::Key_Escape);
    QVERIFY(!m_chart->isVisible());
}

// The button asks where to save with the current set's name and writes a PNG
// of that set's chart at a printable size; a cancelled question writes nothing.
void KanaChartTest::savePicture()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QStringList suggested;
    QString answer;
    // Replacing the save-name asker keeps any dialog from opening. The asker records each
    // suggested name and returns answer, where an empty answer stands for a cancelled question.
    m_chart->setSaveNameAsker([&](QWidget *, const QString &name) {
        suggested << name;
        return answer;
    });
    showChart();
    auto *button = m_chart->findChild<QPushButton *>(QStringLiteral("savePicture"));
    QVERIFY(button);
    // Counts the pixels that exactly match the green band colour, so the two saved pictures can be
    // compared.
    const auto greenPixels = [](const QImage &picture) {
        const QRgb green = learn::bandColor(RecordBand::Green).rgb();
        qsizetype count = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x)
                count += picture.pixel(x, y) == green;
        }
        return count;
    };

    m_chart->showSet(false);
    answer = folder.filePath(QStringLiteral("katakana.png"));
    QTest::mouseClick(button, Qt::LeftButton);
    // The suggested file name carries the set on show, katakana here.
    QCOMPARE(suggested, QStringList{QStringLiteral("tirasol-katakana-chart.png")});
    QImageReader reader(answer);
    // QImageReader judges the file by its content, so this checks that real PNG data was written,
    // not just a .png name.
    QCOMPARE(reader.format(), QByteArray("png"));
    const QImage katakana = reader.read();
    QVERIFY2(!katakana.isNull(), qPrintable(reader.errorString()));
    // The picture is at least twice the on-screen page width and lies within fixed bounds, so its
    // size does not follow the window.
    QVERIFY(katakana.width() >= 2 * m_chart->page(false)->width());
    QVERIFY(katakana.width() >= 1600 && katakana.width() <= 5000);
    QVERIFY(katakana.height() >= 1000 && katakana.height() <= 4000);

    answer.clear();
    QTest::mouseClick(button, Qt::LeftButton);
    // The asker was still consulted for the cancelled save, yet the folder holds only the first
    // file.
    QCOMPARE(suggested.size(), 2);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("katakana.png")});

    // Hiragana has two green cells to katakana's one. A name given without
    // an extension gets the picture's.
    m_chart->showSet(true);
    answer = folder.filePath(QStringLiteral("hiragana"));
    QTest::mouseClick(button, Qt::LeftButton);
    // The name was given without an extension; the chart appends .png, so the test adds it too in
    // order to open the file.
    answer += QStringLiteral(".png");
    QCOMPARE(suggested.last(), QStringLiteral("tirasol-hiragana-chart.png"));
    const QImage hiragana(answer);
    // Both sets render to the same picture size, so counting green pixels compares the two fairly.
    QCOMPARE(hiragana.size(), katakana.size());
    // Hiragana's green cells are ki (70 %) and e (61 %); katakana's only green cell is tu. The
    // 500-pixel margin asks for a clear share of a whole cell.
    QVERIFY(greenPixels(hiragana) > greenPixels(katakana) + 500);
}

void KanaChartTest::savePictureFailsOnABadPath()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The missing subfolder is not created, so the save fails and returns false, while the same
    // call into an existing folder succeeds.
    QVERIFY(!m_chart->savePicture(true, folder.filePath(QStringLiteral("missing/chart.png"))));
    QVERIFY(m_chart->savePicture(true, folder.filePath(QStringLiteral("chart.png"))));
}

// The memory view over a journal in a temporary folder: each cell by the
// chance it is recalled today, the kana due ringed, a kana never answered in
// the grey of the records; the speed view takes its place when chosen.
void KanaChartTest::memoryViewMarksDueKana()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("journal.sqlite"));
    const qint64 today = learn::dayNumber(QDate(2026, 5, 20));
    const int ki = indexOf(true, "ki"), sa = indexOf(true, "sa"), shi = indexOf(true, "shi"), ka = indexOf(true, "ka");
    {
        // The store lives in an inner scope so it closes the file before AnswerJournal opens the
        // same path.
        learn::JournalStore store(path);
        QVERIFY(store.open());
        const auto add = [&](qint64 day, bool hira, int tile, bool right) {
            // Multiplying the day number by 86,400,000 places each answer at the first millisecond
            // of its day.
            return store.append({day * 86'400'000, day, hira, tile, QStringLiteral("x"), right, 1500}, 0);
        };
        QVERIFY(add(today - 5, true, ki, true));   // due two days ago
        QVERIFY(add(today - 1, true, shi, false)); // forgotten yesterday: due today
        QVERIFY(add(today, true, sa, true));       // due in three days
        QVERIFY(add(today - 5, false, ka, true));  // katakana: not this page's
    }
    learn::AnswerJournal journal(path);
    // The memory view gets its data through callbacks. The requester asks the journal for a set's
    // study facts, and the reply comes back through the connected studyFactsReady signal. The day
    // clock is pinned to today, and the speed requester does nothing.
    m_chart->setMemoryRequester([&journal](bool hira) { journal.requestStudyFacts(hira); });
    m_chart->setDayClock([today] { return today; });
    m_chart->setSpeedRequester([](bool) {});
    connect(&journal, &learn::AnswerJournal::studyFactsReady, m_chart.get(), &KanaChart::studyFactsArrived);
    showChart();
    ChartPage *page = m_chart->page(true);
    // The chart opens in the records view.
    QVERIFY(!page->showsMemory());

    QTest::mouseClick(m_chart->memoryButton(), Qt::LeftButton);
    // Study facts arrive asynchronously from the journal, hence the retrying check.
    QTRY_VERIFY(page->showsMemory());
    QVERIFY(page->isDue(ki) && page->isDue(shi));
    QVERIFY(!page->isDue(sa) && !page->isDue(ka));
    // sa, answered right today, is recalled at exactly 1.0. Hiragana ka has no value because the
    // only ka answer belongs to katakana.
    QCOMPARE(page->recallOf(sa), std::optional<double>(1.0));
    QCOMPARE(page->recallOf(ka), std::optional<double>());
    // Five days after its only right answer, ki's recall has fallen below 0.9.
    QVERIFY(*page->recallOf(ki) < 0.9);
    // In the memory view, a cell without a recall keeps the records' unanswered grey instead of
    // taking a memory colour.
    QCOMPARE(page->cellColor(ka), learn::bandColor(RecordBand::Unanswered));
    QCOMPARE(page->cellColor(sa), learn::bandColor(RecordBand::Green));
    QCOMPARE(page->cellColor(ki), learn::memoryColor(page->recallOf(ki)));
    QVERIFY(page->cellColor(ki) != page->cellColor(sa));
    // ki's 83 % matches the recall that memoryColor was given, shown rounded to a whole
    // percentage.
    QCOMPARE(page->cellToolTip(ki), QStringLiteral("ki: recalled today at 83 %, due"));
    QCOMPARE(page->cellToolTip(sa), QStringLiteral("sa: recalled today at 100 %, due in 3 days"));
    QCOMPARE(page->cellToolTip(ka), QStringLiteral("ka: not answered yet"));

    // On screen: the unanswered cell in the records' grey, and the due mark
    // in the due cells only.
    const QImage shown = page->grab().toImage();
    QCOMPARE(shown.pixelColor(fillPoint(page->cellRect(ka))), learn::bandColor(RecordBand::Unanswered));
    QCOMPARE(shown.pixelColor(fillPoint(page->cellRect(sa))), learn::bandColor(RecordBand::Green));
    // Scans the cell, clipped to the grabbed image, for any strongly red pixel, which is taken as
    // the due mark.
    const auto marked = [&](int index) {
        const QRect cell = page->cellRect(index).intersected(shown.rect());
        for (int y = cell.top(); y <= cell.bottom(); ++y) {
            for (int x = cell.left(); x <= cell.right(); ++x) {
                const QColor c = shown.pixelColor(x, y);
                if (c.red() > 150 && c.green() < 80 && c.blue() < 70)
                    return true;
            }
        }
        return false;
    };
    QVERIFY(marked(ki));
    QVERIFY(marked(shi));
    QVERIFY(!marked(sa));
    QVERIFY(!marked(ka));
    const learn::Review reviews[] = {
        {ki, today - 5, learn::Grade::Good}, {shi, today - 1, learn::Grade::Again}, {sa, today, learn::Grade::Good}};
    // The summary is checked through the functions that build it. ki and shi are due today, sa
    // falls due within a week, and 3 of the 109 hiragana have answers.
    QCOMPARE(learn::memorySummaryLine(learn::replayReviews(reviews, kana::HiraCount), today),
             QStringLiteral("2 due today · 1 more within a week · 3 of 109 answered"));

    // The katakana tab asks for its own set.
    m_chart->showSet(false);
    // Switching tabs makes the chart request katakana's own facts.
    QTRY_VERIFY(m_chart->page(false)->showsMemory());
    QVERIFY(m_chart->page(false)->isDue(ka));
    // ki was never answered in katakana, so it cannot be due there.
    QVERIFY(!m_chart->page(false)->isDue(indexOf(false, "ki")));

    // One view at a time.
    QTest::mouseClick(m_chart->speedButton(), Qt::LeftButton);
    // The speed and memory buttons exclude each other, so checking one unchecks the other.
    QVERIFY(!m_chart->memoryButton()->isChecked());
    QVERIFY(!page->showsMemory() && !m_chart->page(false)->showsMemory());
    // Back in the records view, ki shows its 70 % green again.
    QCOMPARE(page->cellColor(ki), learn::bandColor(RecordBand::Green));
}

// The speed view's line counts the speed bands its cells show, not the
// records' colours; leaving the view brings the records' line back.
void KanaChartTest::speedViewSummarisesSpeed()
{
    // Indexed like the tile arrays, with slot 0 unused. Only ki (1.5 s) and a (5.0 s) have a
    // median.
    std::vector<std::optional<int>> medians(kana::HiraCount + 1);
    medians[std::size_t(indexOf(true, "ki"))] = 1500;
    medians[std::size_t(indexOf(true, "a"))] = 5000;
    // This requester answers at once by calling speedsArrived, so the test needs no waiting.
    m_chart->setSpeedRequester([&](bool hira) { m_chart->speedsArrived(hira, medians); });
    showChart();
    ChartPage *page = m_chart->page(true);
    const QString records = page->summaryLine();
    // In the records view, ki (70 %) and e (61 %) are the two green cells.
    QVERIFY2(records.contains(QStringLiteral("2 green")), qPrintable(records));

    QTest::mouseClick(m_chart->speedButton(), Qt::LeftButton);
    QVERIFY(page->showsSpeed());
    // ki counts as fast and a as slow. The slowest list runs from the slowest kana down.
    QCOMPARE(page->summaryLine(),
             QStringLiteral("2 of 109 timed · 1 fast · 0 steady · 1 slow · slowest: a 5.0 s, ki 1.5 s"));

    QTest::mouseClick(m_chart->speedButton(), Qt::LeftButton);
    // A second click on the speed button leaves the speed view, and the records line returns
    // unchanged.
    QCOMPARE(page->summaryLine(), records);
}

// QTEST_MAIN creates a full QApplication, which the chart's widgets, tooltips and grabs need.
QTEST_MAIN(KanaChartTest)
#include "tst_kana_chart.moc"
