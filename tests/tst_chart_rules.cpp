// SPDX-License-Identifier: GPL-3.0-or-later
#include "kana/kana_sets.h"
#include "learn/chart_placement.h"
#include "learn/chart_summary.h"
#include "learn/gojuon_layout.h"
#include "stats/stats_caption.h"

#include <QSet>
#include <QTest>

#include <algorithm>
#include <array>
#include <set>
#include <tuple>
#include <vector>

using learn::GojuonLayout;
using stats::RecordBand;

// Lets RecordBand serve as a column type for QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(RecordBand)

namespace {

// Spans the whole array, placeholder at index 0 included, so span indices are tile indices.
std::span<const kana::KanaTile> tilesOf(bool hira)
{
    return hira ? std::span<const kana::KanaTile>(kana::HiraTiles) : std::span<const kana::KanaTile>(kana::KataTiles);
}

// Returns the first tile with that reading, searching from index 1. A result of 0 means no such
// tile, which callers check with index > 0.
int indexOf(bool hira, const char *reading)
{
    const auto tiles = tilesOf(hira);
    for (int index = 1; index < int(tiles.size()); ++index) {
        if (qstrcmp(tiles[index].reading, reading) == 0)
            return index;
    }
    return 0;
}

// Counters for a made-up set of eight tiles, as the game keeps them: element 0
// unused.
struct Record
{
    qint16 right;
    qint16 wrong;
};

struct Counters
{
    // Brace initialisation makes a one-element vector holding 0. That fills the unused slot, so
    // record n lands at index n.
    std::vector<qint16> right{0};
    std::vector<qint16> wrong{0};

    // Records are appended after that slot in the order given, so the first record belongs to tile
    // 1.
    explicit Counters(std::initializer_list<Record> records)
    {
        for (const Record &record : records) {
            right.push_back(record.right);
            wrong.push_back(record.wrong);
        }
    }
};

} // namespace

class ChartRulesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyTileInItsOwnCell_data();
    void everyTileInItsOwnCell();
    void familiarPlaces_data();
    void familiarPlaces();
    void unknownAndRepeatedReadingsGoToOther();
    void recordBand_data();
    void recordBand();
    void recordTexts_data();
    void recordTexts();
    void summary();
    void summaryLine();
    void speedSummaryLine_data();
    void speedSummaryLine();
    void placeBeside_data();
    void placeBeside();
    void placeOnCommonScreens_data();
    void placeOnCommonScreens();
};

// Each tile of a set lands in exactly one cell that exists in its section, no
// two share a cell, none is pushed aside to "Other", and every row kept holds
// at least one tile.
void ChartRulesTest::everyTileInItsOwnCell_data()
{
    QTest::addColumn<bool>("hira");
    QTest::newRow("hiragana") << true;
    QTest::newRow("katakana") << false;
}

void ChartRulesTest::everyTileInItsOwnCell()
{
    QFETCH(bool, hira);
    const auto tiles = tilesOf(hira);
    const GojuonLayout layout = learn::gojuonLayout(tiles);

    // places has one entry per element, the placeholder included.
    QCOMPARE(layout.places.size(), tiles.size());
    // The placeholder gets a default GridPlace.
    QCOMPARE(layout.places[0], learn::GridPlace());
    std::set<std::tuple<int, int, int>> cells;
    std::vector<QSet<int>> rowsUsed(layout.sections.size());
    for (int index = 1; index < int(tiles.size()); ++index) {
        const learn::GridPlace place = layout.places[index];
        const QByteArray what = QByteArray("tile ") + tiles[index].reading;
        QVERIFY2(place.section >= 0 && place.section < int(layout.sections.size()), what);
        const learn::ChartSection &section = layout.sections[place.section];
        QVERIFY2(section.title != QStringLiteral("Other"), what);
        QVERIFY2(place.row >= 0 && place.row < section.rowLabels.size(), what);
        QVERIFY2(place.column >= 0 && place.column < section.columnLabels.size(), what);
        // insert returns false in second for a cell already taken, which fails the check and names
        // the tile's reading.
        QVERIFY2(cells.insert({place.section, place.row, place.column}).second, what);
        // Rows hit, per section. Each hit row has already been checked as valid, so equal counts
        // mean no row is empty.
        rowsUsed[place.section].insert(place.row);
    }
    for (std::size_t s = 0; s < layout.sections.size(); ++s)
        QCOMPARE(rowsUsed[s].size(), layout.sections[s].rowLabels.size());

    // Panels are numbered without gaps, so the chart has no empty column.
    QSet<int> panels;
    for (const learn::ChartSection &section : layout.sections)
        panels.insert(section.panel);
    // Every panel from 0 up to the number of distinct panels must be present, so the panels run 0,
    // 1, 2, … with no gap.
    for (int panel = 0; panel < panels.size(); ++panel)
        QVERIFY(panels.contains(panel));
}

// The readings the two sets spell differently, and a few plain ones, land
// where a learner looks for them.
void ChartRulesTest::familiarPlaces_data()
{
    QTest::addColumn<bool>("hira");
    QTest::addColumn<QByteArray>("reading");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("column");

    const QString basic = QStringLiteral("Basic sounds");
    const QString voiced = QStringLiteral("Voiced sounds");
    const QString combinations = QStringLiteral("Combinations");
    const QString extended = QStringLiteral("Extended sounds");
    // Adds one data row; the labels are Latin-1 text.
    const auto row = [](const char *name, bool hira, const char *reading, const QString &section, const char *rowLabel,
                        const char *columnLabel) {
        QTest::newRow(name) << hira << QByteArray(reading) << section << QString::fromLatin1(rowLabel)
                            << QString::fromLatin1(columnLabel);
    };
    row("a", true, "a", basic, "", "a");
    row("shi under s, i", true, "shi", basic, "s", "i");
    row("fu under h, u", false, "fu", basic, "h", "u");
    row("wi, the old kana", true, "wi", basic, "w", "i");
    row("we, the old kana", false, "we", basic, "w", "e");
    row("wo", true, "wo", basic, "w", "o");
    row("hiragana zi", true, "zi", voiced, "z", "i");
    row("hiragana di is one kana, voiced", true, "di", voiced, "d", "i");
    row("hiragana du is one kana, voiced", true, "du", voiced, "d", "u");
    // Katakana spells the voiced chi and tsu as ji and dzu, so in that set those readings, not di
    // and du, take the voiced d cells.
    row("katakana ji is the voiced chi", false, "ji", voiced, "d", "i");
    row("katakana dzu is the voiced tsu", false, "dzu", voiced, "d", "u");
    // Katakana di and du are two-kana tiles and go to the extended d row.
    row("katakana di is two kana, extended", false, "di", extended, "d", "i");
    row("katakana du is two kana, extended", false, "du", extended, "d", "u");
    row("she", true, "she", combinations, "sh", "e");
    row("je", false, "je", combinations, "j", "e");
    row("kyo", true, "kyo", combinations, "ky", "o");
    row("chu", false, "chu", combinations, "ch", "u");
    // tyu sits in the extended t row, column yu.
    row("tyu beside ti and tu", false, "tyu", extended, "t", "yu");
    row("dyu", false, "dyu", extended, "d", "yu");
    row("vu", false, "vu", extended, "v", "u");
    row("fo", false, "fo", extended, "f", "o");
}

void ChartRulesTest::familiarPlaces()
{
    QFETCH(bool, hira);
    QFETCH(QByteArray, reading);
    QFETCH(QString, section);
    QFETCH(QString, row);
    QFETCH(QString, column);

    const int index = indexOf(hira, reading.constData());
    // Fails the row if the reading is missing from the set, before places is indexed.
    QVERIFY(index > 0);
    const GojuonLayout layout = learn::gojuonLayout(tilesOf(hira));
    const learn::GridPlace place = layout.places[index];
    const learn::ChartSection &placed = layout.sections[place.section];
    QCOMPARE(placed.title, section);
    QCOMPARE(placed.rowLabels[place.row], row);
    QCOMPARE(placed.columnLabels[place.column], column);
}

// A reading the chart does not know, and a second tile with a reading already
// placed, go to a last section of their own; the rows and sections nothing
// fills are dropped and the panels close up.
void ChartRulesTest::unknownAndRepeatedReadingsGoToOther()
{
    // Element 0 is the placeholder. ka appears at 1 and again at 3, and xyz is a reading the chart
    // has no place for.
    const std::array<kana::KanaTile, 5> catalogue{{
        {"", "", 0, 0},
        {"ka", "か", 99, 102},
        {"xyz", "?", 99, 102},
        {"ka", "か", 99, 102},
        {"sho", "しょ", 165, 99},
    }};
    const GojuonLayout layout = learn::gojuonLayout(catalogue);

    // Only rows holding a tile are kept, so Basic keeps k alone, Combinations keeps sh, and every
    // empty section is gone.
    QCOMPARE(layout.sections.size(), std::size_t(3));
    QCOMPARE(layout.sections[0].title, QStringLiteral("Basic sounds"));
    QCOMPARE(layout.sections[0].rowLabels, QStringList{QStringLiteral("k")});
    QCOMPARE(layout.sections[1].title, QStringLiteral("Combinations"));
    QCOMPARE(layout.sections[1].rowLabels, QStringList{QStringLiteral("sh")});
    QCOMPARE(layout.sections[2].title, QStringLiteral("Other"));
    // After the drop, panels are renumbered 0, 1, 2 with no gap.
    QCOMPARE(layout.sections[0].panel, 0);
    QCOMPARE(layout.sections[1].panel, 1);
    QCOMPARE(layout.sections[2].panel, 2);

    QCOMPARE(layout.places[1], (learn::GridPlace{0, 0, 0}));
    // The first ka takes the Basic cell. The unknown xyz and then the repeated ka fill Other side
    // by side, in catalogue order.
    QCOMPARE(layout.places[2], (learn::GridPlace{2, 0, 0}));
    QCOMPARE(layout.places[3], (learn::GridPlace{2, 0, 1}));
    QCOMPARE(layout.places[4], (learn::GridPlace{1, 0, 3}));
}

void ChartRulesTest::recordBand_data()
{
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("wrong");
    QTest::addColumn<RecordBand>("band");

    QTest::newRow("never answered") << 0 << 0 << RecordBand::Unanswered;
    QTest::newRow("only wrong") << 0 << 3 << RecordBand::Red;
    // The share is cut down to a whole percent: 40 or less is red, 41 to 60 yellow, 61 or more
    // green.
    QTest::newRow("40 %") << 40 << 60 << RecordBand::Red;
    // 81 / 200 = 40.5 %, cut to 40, so red.
    QTest::newRow("40.5 % counts as 40") << 81 << 119 << RecordBand::Red;
    QTest::newRow("41 %") << 41 << 59 << RecordBand::Yellow;
    QTest::newRow("60 %") << 60 << 40 << RecordBand::Yellow;
    // 274 / 450 ≈ 60.9 %, cut to 60, so yellow.
    QTest::newRow("60.9 % counts as 60") << 274 << 176 << RecordBand::Yellow;
    QTest::newRow("61 %") << 61 << 39 << RecordBand::Green;
    QTest::newRow("all right") << 4 << 0 << RecordBand::Green;
    // 32767 + 32767 = 65534 does not fit in qint16, so the total must be summed in a wider type.
    // The share is 50 %, so yellow.
    QTest::newRow("counts summing past 16 bits") << 32767 << 32767 << RecordBand::Yellow;
}

// The chart's bands and the game's label colour agree on every record.
void ChartRulesTest::recordBand()
{
    QFETCH(int, right);
    QFETCH(int, wrong);
    QFETCH(RecordBand, band);

    QCOMPARE(stats::recordBand(qint16(right), qint16(wrong)), band);
    const QColor label = stats::statsCaption(qint16(right), qint16(wrong), stats::ShowPercentage).color;
    // Unanswered falls through to the last branch, so the label for a never-answered record is
    // expected to be red.
    const QColor expected = band == RecordBand::Green    ? QColor(0, 255, 0)
                            : band == RecordBand::Yellow ? QColor(255, 255, 0)
                                                         : QColor(255, 0, 0);
    QCOMPARE(label, expected);
}

void ChartRulesTest::recordTexts_data()
{
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("wrong");
    QTest::addColumn<QString>("percent");
    QTest::addColumn<QString>("cellFraction");
    QTest::addColumn<QString>("cellPercent");
    QTest::addColumn<QString>("toolTip");

    // With no answers, the percentage is empty, the cell reads "new" and shows no percent.
    QTest::newRow("never answered") << 0 << 0 << QString() << QStringLiteral("new") << QString()
                                    << QStringLiteral("ki: not answered yet");
    // Whole shares drop the decimal: "70 %", not "70.0 %".
    QTest::newRow("whole") << 7 << 3 << QStringLiteral("70 %") << QStringLiteral("7/10") << QStringLiteral("70%")
                           << QStringLiteral("ki: 7 right, 3 wrong (70 %)");
    QTest::newRow("only wrong") << 0 << 3 << QStringLiteral("0 %") << QStringLiteral("0/3") << QStringLiteral("0%")
                                << QStringLiteral("ki: 0 right, 3 wrong (0 %)");
    QTest::newRow("a third") << 1 << 2 << QStringLiteral("33.3 %") << QStringLiteral("1/3") << QStringLiteral("33%")
                             << QStringLiteral("ki: 1 right, 2 wrong (33.3 %)");
    // The cell cuts the percentage down, as the bands do: 66.7 % is "66%",
    // and 40.5 % stays "40%" in a red cell.
    QTest::newRow("two thirds") << 2 << 1 << QStringLiteral("66.7 %") << QStringLiteral("2/3") << QStringLiteral("66%")
                                << QStringLiteral("ki: 2 right, 1 wrong (66.7 %)");
    QTest::newRow("40.5 %") << 81 << 119 << QStringLiteral("40.5 %") << QStringLiteral("81/200")
                            << QStringLiteral("40%") << QStringLiteral("ki: 81 right, 119 wrong (40.5 %)");
    // 1 / 16 = 6.25 %. Rounded to one decimal it gives 6.2, so a half goes to the even digit.
    QTest::newRow("a half rounds to even") << 1 << 15 << QStringLiteral("6.2 %") << QStringLiteral("1/16")
                                           << QStringLiteral("6%") << QStringLiteral("ki: 1 right, 15 wrong (6.2 %)");
    // 32767 / 32768 ≈ 99.997 %, which rounds to "100 %" in the text but is cut to "99%" in the
    // cell. The total, 32768, is one past qint16's range.
    QTest::newRow("totals past 16 bits") << 32767 << 1 << QStringLiteral("100 %") << QStringLiteral("32767/32768")
                                         << QStringLiteral("99%") << QStringLiteral("ki: 32767 right, 1 wrong (100 %)");
}

void ChartRulesTest::recordTexts()
{
    QFETCH(int, right);
    QFETCH(int, wrong);
    QFETCH(QString, percent);
    QFETCH(QString, cellFraction);
    QFETCH(QString, cellPercent);
    QFETCH(QString, toolTip);

    QCOMPARE(learn::percentText(qint16(right), qint16(wrong)), percent);
    const learn::CellRecord record = learn::cellRecord(qint16(right), qint16(wrong));
    QCOMPARE(record.fraction, cellFraction);
    QCOMPARE(record.percent, cellPercent);
    QCOMPARE(learn::cellToolTip(QStringLiteral("ki"), qint16(right), qint16(wrong)), toolTip);
}

// Answered means at least one answer; the weakest are the lowest shares, the
// more often answered first on a tie, and never a tile without answers.
void ChartRulesTest::summary()
{
    const Counters counters{
        {0, 0},   // 1: never answered
        {40, 60}, // 2: 40 %, red
        {41, 59}, // 3: 41 %, yellow
        {60, 40}, // 4: 60 %, yellow
        {61, 39}, // 5: 61 %, green
        {1, 9},   // 6: 10 %, red
        {2, 18},  // 7: 10 % too, answered more often
        {5, 0},   // 8: green
    };
    const learn::ChartSummary summary = learn::chartSummary(counters.right, counters.wrong);
    // Only tile 1 has no answers.
    QCOMPARE(summary.answered, 7);
    // Only tile 5 (61 %) and tile 8 (100 %) reach green.
    QCOMPARE(summary.green, 2);
    // Tiles 7 and 6 tie at 10 %, and 7, with 20 answers, comes first. Tile 2 at 40 % follows. The
    // list stops at three, though seven tiles were answered.
    QCOMPARE(summary.weakest, (std::vector<int>{7, 6, 2}));

    // The only answered tile is listed as weakest, even though at 75 % it is green.
    const Counters fewAnswered{{0, 0}, {3, 1}, {0, 0}};
    const learn::ChartSummary few = learn::chartSummary(fewAnswered.right, fewAnswered.wrong);
    QCOMPARE(few.answered, 1);
    QCOMPARE(few.weakest, std::vector<int>{2});

    const Counters none{{0, 0}, {0, 0}};
    // With nothing answered, no tile is named.
    QVERIFY(learn::chartSummary(none.right, none.wrong).weakest.empty());
}

void ChartRulesTest::summaryLine()
{
    // Zeroed by the empty braces, and sized like the catalogue with its placeholder, so tile
    // indices index these arrays directly.
    std::array<qint16, kana::HiraCount + 1> right{};
    std::array<qint16, kana::HiraCount + 1> wrong{};
    QCOMPARE(learn::chartSummaryLine(kana::HiraTiles, right, wrong), QStringLiteral("0 of 109 answered · 0 green"));

    const int nu = indexOf(true, "nu");
    const int wo = indexOf(true, "wo");
    const int ryo = indexOf(true, "ryo");
    const int ka = indexOf(true, "ka");
    right[nu] = 1;
    wrong[nu] = 4;
    right[wo] = 1;
    wrong[wo] = 3;
    right[ryo] = 1;
    wrong[ryo] = 2;
    right[ka] = 9;
    wrong[ka] = 1;
    // nu 1/5 = 20 %, wo 1/4 = 25 %, ryo 1/3 ≈ 33.3 %, ka 9/10 = 90 %. ka is the one green tile
    // and, being fourth lowest, is left off the weakest list.
    QCOMPARE(learn::chartSummaryLine(kana::HiraTiles, right, wrong),
             QStringLiteral("4 of 109 answered · 1 green · weakest: nu 20 %, wo 25 %, ryo 33.3 %"));
}

void ChartRulesTest::speedSummaryLine_data()
{
    // Each entry "reading=median in ms", for hiragana.
    QTest::addColumn<QStringList>("medians");
    QTest::addColumn<QString>("line");
    QTest::newRow("nothing timed") << QStringList() << QStringLiteral("0 of 109 timed · 0 fast · 0 steady · 0 slow");
    // 1999 is fast and 2000 steady; 3900 is steady and 4000 slow. So the band edges are 2000 and
    // 4000 ms, and medians show as seconds with one decimal.
    QTest::newRow("each band at its edges")
        << QStringList{QStringLiteral("ka=1999"), QStringLiteral("ki=2000"), QStringLiteral("ku=3900"),
                       QStringLiteral("ke=4000")}
        << QStringLiteral("4 of 109 timed · 1 fast · 2 steady · 1 slow · slowest: ke 4.0 s, ku 3.9 s, ki 2.0 s");
    // a and i tie at 5000, and a, earlier in the set, is named first. o at 4.5 s is slow but
    // fourth, so it is counted but not named.
    QTest::newRow("three slowest, a tie in the set's order")
        << QStringList{QStringLiteral("i=5000"), QStringLiteral("a=5000"), QStringLiteral("u=6000"),
                       QStringLiteral("e=100"), QStringLiteral("o=4500")}
        << QStringLiteral("5 of 109 timed · 1 fast · 0 steady · 4 slow · slowest: u 6.0 s, a 5.0 s, i 5.0 s");
}

// The speed view's line counts the speed bands the cells are coloured by,
// and names the slowest kana.
void ChartRulesTest::speedSummaryLine()
{
    QFETCH(QStringList, medians);
    QFETCH(QString, line);
    // An empty optional marks a tile that was not timed. The vector also has a slot for the
    // placeholder.
    std::vector<std::optional<int>> speeds(kana::HiraCount + 1);
    for (const QString &entry : medians) {
        // The text before '=' is the reading, looked up in hiragana; the text after it is the
        // median in ms.
        const int index = indexOf(true, entry.section(QLatin1Char('='), 0, 0).toLatin1().constData());
        QVERIFY(index > 0);
        speeds[std::size_t(index)] = entry.section(QLatin1Char('='), 1).toInt();
    }
    QCOMPARE(learn::speedSummaryLine(kana::HiraTiles, speeds), line);
}

void ChartRulesTest::placeBeside_data()
{
    QTest::addColumn<QRect>("game");
    QTest::addColumn<QSize>("chart");
    QTest::addColumn<QSize>("readable");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("expected");
    const QRect wide(0, 0, 1920, 1040);
    const QRect small(0, 0, 1366, 740);
    const QRect common(0, 0, 1280, 1000);
    const QSize readable(850, 690);
    const QSize chart(1000, 700);
    // 100 + 800 + 8: the chart starts 8 pixels right of the game, level with its top.
    QTest::newRow("right of the game") << QRect(100, 50, 800, 600) << chart << readable << wide
                                       << QRect(908, 50, 1000, 700);
    // 908 + 1012 = 1920, so a chart that wide still fits whole.
    QTest::newRow("right, to the last pixel")
        << QRect(100, 50, 800, 600) << QSize(1012, 700) << readable << wide << QRect(908, 50, 1012, 700);
    // Too wide for the room on the right, so it is cut to the 1012 pixels there, still above the
    // readable 850.
    QTest::newRow("right, narrowed to the room")
        << QRect(100, 50, 800, 600) << QSize(1200, 700) << readable << wide << QRect(908, 50, 1012, 700);
    // The room on the right, 1280 − 808 = 472, is exactly the readable width. The height stays at
    // the chart's 700.
    QTest::newRow("right, readable to the last pixel")
        << QRect(0, 50, 800, 600) << chart << QSize(472, 500) << common << QRect(808, 50, 472, 700);
    // Right of the game leaves 1920 − 1900 − 8 = 12 pixels, so the chart goes left: 1100 − 8 −
    // 1000 = 92.
    QTest::newRow("left when the right is short")
        << QRect(1100, 50, 800, 600) << chart << readable << wide << QRect(92, 50, 1000, 700);
    // The left has 960 − 8 = 952 pixels: readable, though short of 1000. The chart narrows to that
    // width at x = 0.
    QTest::newRow("left, narrowed to the room")
        << QRect(960, 50, 800, 600) << chart << readable << wide << QRect(0, 50, 952, 700);
    // Neither side has 850 pixels, so the chart goes below at 300 + 8. At x = 300 it would end
    // past 1280, so it shifts to 1280 − 1000 = 280.
    QTest::newRow("below when neither side has room")
        << QRect(300, 0, 800, 300) << chart << readable << QRect(0, 0, 1280, 1024) << QRect(280, 308, 1000, 700);
    // Below leaves 1000 − 308 = 692 pixels, just above the readable 690.
    QTest::newRow("below, shortened to the room")
        << QRect(100, 0, 800, 300) << chart << readable << common << QRect(100, 308, 1000, 692);
    // The game ends at the screen's bottom, so the chart goes above: 720 − 8 − 700 = 12.
    QTest::newRow("above when below is short")
        << QRect(100, 720, 800, 280) << chart << readable << common << QRect(100, 12, 1000, 700);
    // No side has room, so the chart shrinks to its readable size on the roomier right, flush with
    // the screen's right and bottom: 1366 − 850 = 516 and 740 − 690 = 50.
    QTest::newRow("over the game, roomier right")
        << QRect(10, 20, 800, 600) << chart << readable << small << QRect(516, 50, 850, 690);
    QTest::newRow("over the game, roomier left")
        << QRect(556, 20, 800, 600) << chart << readable << small << QRect(0, 50, 850, 690);
    // 430 + 850 = 1280 with y = 0: flush with the screen's right and top.
    QTest::newRow("over the game, centred on a common screen")
        << QRect(240, 200, 800, 600) << chart << readable << common << QRect(430, 0, 850, 690);
    // At y = 500 the chart would end at 1200, past 1040, so it rises to 1040 − 700 = 340.
    QTest::newRow("raised to end on the screen")
        << QRect(100, 500, 800, 600) << chart << readable << wide << QRect(908, 340, 1000, 700);
    // Taller than the screen's 1040 pixels, the chart is cut to that height at y = 0.
    QTest::newRow("taller than the screen")
        << QRect(100, 50, 800, 600) << QSize(1000, 1200) << readable << wide << QRect(908, 0, 1000, 1040);
    // Even the readable width exceeds 1366, so the window takes the screen's whole width.
    QTest::newRow("over the game, readable wider than the screen")
        << QRect(10, 20, 800, 600) << QSize(1500, 700) << QSize(1400, 690) << small << QRect(0, 50, 1366, 690);
    // This screen's left edge is at 1920, and placement works from it: 2000 + 800 + 8 = 2808.
    QTest::newRow("second screen") << QRect(2000, 100, 800, 600) << chart << readable << QRect(1920, 0, 1920, 1080)
                                   << QRect(2808, 100, 1000, 700);
}

// A Learn window opens beside the game where it fits at a readable size, as
// large as it likes up to the room there, and otherwise covers as little of
// the game as a readable window can; it stays on the screen.
void ChartRulesTest::placeBeside()
{
    QFETCH(QRect, game);
    QFETCH(QSize, chart);
    QFETCH(QSize, readable);
    QFETCH(QRect, available);
    QFETCH(QRect, expected);
    const QRect place = learn::placeBeside(game, chart, readable, available);
    QCOMPARE(place, expected);
    QVERIFY(available.contains(place));
    // Readable, and clear of the game whenever that leaves it readable.
    QVERIFY(place.width() >= std::min(readable.width(), available.width()));
    QVERIFY(place.height() >= std::min(readable.height(), available.height()));
    // Rows whose tag begins with "over the game" may overlap it, so renaming such a row changes
    // what is checked.
    if (!QByteArray(QTest::currentDataTag()).startsWith("over the game"))
        QVERIFY(!place.intersects(game));
}

void ChartRulesTest::placeOnCommonScreens_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("game");
    QTest::addColumn<QSize>("preferred");
    QTest::addColumn<QSize>("readable");
    QTest::addColumn<QList<QRect>>("keepClear");
    // Frame sizes as openbox draws them: the game at its own size, the chart
    // and the Progress window at the size they open at and the least they read at.
    const QSize game(794, 588);
    const struct
    {
        const char *name;
        QSize preferred;
        QSize readable;
    } windows[] = {{"chart", {1082, 805}, {639, 575}}, {"Progress", {822, 865}, {630, 698}}};
    // The picked tile's frame near the board's edge that faces the middle of
    // the screen, where a window that must cover the game would go first.
    const QSize frame(64, 64);
    // Three screen sizes, five game positions and two windows make 30 rows.
    for (const QSize screen : {QSize(1280, 800), QSize(1366, 768), QSize(1920, 1080)}) {
        const QRect available(QPoint(0, 0), screen);
        // Four positions flush with the screen's corners, plus a middle one at integer halves of
        // the spare room.
        const QPoint corners[] = {{0, 0},
                                  {screen.width() - game.width(), 0},
                                  {0, screen.height() - game.height()},
                                  {screen.width() - game.width(), screen.height() - game.height()},
                                  {(screen.width() - game.width()) / 2, (screen.height() - game.height()) / 2}};
        const char *cornerNames[] = {"top left", "top right", "bottom left", "bottom right", "middle"};
        for (int c = 0; c < 5; ++c) {
            const QRect board(corners[c], game);
            // A board whose centre is at or left of the screen's centre faces the middle with its
            // right edge.
            const bool leftHalf = board.center().x() <= available.center().x();
            // The tile frame sits 16 pixels in from the facing edge. A board at x = 0 has right()
            // 793, so the tile's left is 793 − 16 − 64 = 713.
            const int tileLeft = leftHalf ? board.right() - 16 - frame.width() : board.left() + 16;
            // Centred on the board's height, e.g. (0 + 587) / 2 − 32 = 261 for a board at y = 0.
            const QRect tile(QPoint(tileLeft, board.center().y() - frame.height() / 2), frame);
            for (const auto &window : windows) {
                // Tags read like "1366x768, game middle, Progress".
                QTest::addRow("%dx%d, game %s, %s", screen.width(), screen.height(), cornerNames[c], window.name)
                    << available << board << window.preferred << window.readable << QList<QRect>{tile};
            }
        }
    }
}

// On the screens learners have, with the game in a corner or the middle, a
// Learn window opens wholly on the screen, at least at its readable size,
// beside the game where there is room, else hiding the least of the game
// that it can without covering the picked tile or its readings.
void ChartRulesTest::placeOnCommonScreens()
{
    QFETCH(QRect, available);
    QFETCH(QRect, game);
    QFETCH(QSize, preferred);
    QFETCH(QSize, readable);
    QFETCH(QList<QRect>, keepClear);
    const QRect place = learn::placeBeside(game, preferred, readable, available, keepClear);
    // Built for each failure message, giving where the window went and where the game was.
    const auto describe = [&] {
        return QStringLiteral("%1,%2 %3x%4 beside the game at %5,%6")
            .arg(place.x())
            .arg(place.y())
            .arg(place.width())
            .arg(place.height())
            .arg(game.x())
            .arg(game.y());
    };
    QVERIFY2(available.contains(place), qPrintable(describe()));
    QVERIFY2(place.width() >= readable.width() && place.height() >= readable.height(), qPrintable(describe()));
    // Never larger than the size asked for.
    QVERIFY2(place.width() <= preferred.width() && place.height() <= preferred.height(), qPrintable(describe()));
    for (const QRect &clear : keepClear)
        QVERIFY2(!place.intersects(clear), qPrintable(describe()));

    // Room, with a gap between the frames.
    const int gap = 8;
    // If any side has room for the readable size plus the gap, the window must not touch the game.
    const bool roomBeside = available.right() - game.right() >= readable.width() + gap ||
                            game.left() - available.left() >= readable.width() + gap ||
                            available.bottom() - game.bottom() >= readable.height() + gap ||
                            game.top() - available.top() >= readable.height() + gap;
    if (roomBeside)
        QVERIFY2(!place.intersects(game), qPrintable(describe()));
    // No readable window elsewhere covers less of what to keep clear, nor as
    // little of that and less of the game.
    const auto cost = [&](const QRect &r) {
        // The intersection of disjoint rectangles is empty and counts as 0.
        const auto area = [](const QRect &a) { return a.isEmpty() ? 0 : a.width() * a.height(); };
        int clear = 0;
        for (const QRect &k : keepClear)
            clear += area(r & k);
        return std::pair(clear, area(r & game));
    };
    auto least = cost(place);
    // Tries every readable-size window on a 4-pixel grid from the screen's top left that fits on
    // the screen. bottom() and right() are the last pixels inside, hence the + 1. None of these
    // windows may cost less than the chosen place.
    for (int y = available.top(); y + readable.height() <= available.bottom() + 1; y += 4) {
        for (int x = available.left(); x + readable.width() <= available.right() + 1; x += 4)
            least = std::min(least, cost(QRect(QPoint(x, y), readable)));
    }
    QVERIFY2(least == cost(place), qPrintable(describe()));
}

// Runs with a core application, not a GUI one.
QTEST_GUILESS_MAIN(ChartRulesTest)
#include "tst_chart_rules.moc"
