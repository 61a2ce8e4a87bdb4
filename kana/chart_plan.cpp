// SPDX-License-Identifier: GPL-3.0-or-later
#include "kana/chart_plan.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <iterator>
#include <tuple>

namespace kana {

namespace {

// Column headings. The basic and voiced tables use all five vowels. The combinations have no "i"
// column, so their cells follow a, u, e, o. The extended sounds add a sixth "yu" column.
constexpr const char *Vowels[] = {"a", "i", "u", "e", "o"};
constexpr const char *ComboColumns[] = {"a", "u", "e", "o"};
constexpr const char *ExtendedColumns[] = {"a", "i", "u", "e", "o", "yu"};

// Each row's cells line up with its section's columns, with "" for a gap such as the y row's
// second and fourth cells. Cells a row leaves unwritten, such as all but the first of the "n" row,
// are null pointers, and cellTakes treats them as gaps.
constexpr ChartRowPlan BasicRows[] = {
    {"", {"a", "i", "u", "e", "o"}},
    {"k", {"ka", "ki", "ku", "ke", "ko"}},
    {"s", {"sa", "shi", "su", "se", "so"}},
    {"t", {"ta", "chi", "tsu", "te", "to"}},
    {"n", {"na", "ni", "nu", "ne", "no"}},
    {"h", {"ha", "hi", "fu", "he", "ho"}},
    {"m", {"ma", "mi", "mu", "me", "mo"}},
    {"y", {"ya", "", "yu", "", "yo"}},
    {"r", {"ra", "ri", "ru", "re", "ro"}},
    {"w", {"wa", "wi", "", "we", "wo"}},
    {"", {"n"}},
};

// "di|ji" and "du|dzu" let one cell take either set's spelling of the sound.
constexpr ChartRowPlan VoicedRows[] = {
    {"g", {"ga", "gi", "gu", "ge", "go"}},        {"z", {"za", "zi", "zu", "ze", "zo"}},
    {"d", {"da", "di|ji", "du|dzu", "de", "do"}}, {"b", {"ba", "bi", "bu", "be", "bo"}},
    {"p", {"pa", "pi", "pu", "pe", "po"}},
};

// The cells follow ComboColumns (a, u, e, o). Only the sh, ch and j rows fill the e column.
constexpr ChartRowPlan ComboRows[] = {
    {"ky", {"kya", "kyu", "", "kyo"}}, {"sh", {"sha", "shu", "she", "sho"}}, {"ch", {"cha", "chu", "che", "cho"}},
    {"ny", {"nya", "nyu", "", "nyo"}}, {"hy", {"hya", "hyu", "", "hyo"}},    {"my", {"mya", "myu", "", "myo"}},
    {"ry", {"rya", "ryu", "", "ryo"}}, {"gy", {"gya", "gyu", "", "gyo"}},    {"j", {"ja", "ju", "je", "jo"}},
    {"by", {"bya", "byu", "", "byo"}}, {"py", {"pya", "pyu", "", "pyo"}},
};

// The t and d rows fill the i and u columns and the sixth "yu" column. Their "di" and "du" cells
// compete with the voiced row's "di|ji" and "du|dzu", and kanaPerTile settles which one a tile
// takes.
constexpr ChartRowPlan ExtendedRows[] = {
    {"f", {"fa", "fi", "", "fe", "fo"}},
    {"v", {"va", "vi", "vu", "ve", "vo"}},
    {"t", {"", "ti", "tu", "", "", "tyu"}},
    {"d", {"", "di", "du", "", "", "dyu"}},
};

// The voiced rows and the extended sounds share the middle panel: together
// they are about as tall as the basic table and the combinations.
constexpr ChartSectionPlan Sections[] = {
    {QT_TRANSLATE_NOOP("Chart", "Basic sounds"), 0, 1, Vowels, BasicRows},
    {QT_TRANSLATE_NOOP("Chart", "Voiced sounds"), 1, 1, Vowels, VoicedRows},
    {QT_TRANSLATE_NOOP("Chart", "Combinations"), 2, 2, ComboColumns, ComboRows},
    {QT_TRANSLATE_NOOP("Chart", "Extended sounds"), 1, 2, ExtendedColumns, ExtendedRows},
};

// A null or empty cell is a gap and takes no reading. Otherwise the cell text is split on '|' and
// one part must equal the reading exactly, so "di|ji" takes "ji" but not "j".
bool cellTakes(const char *cell, const QString &reading)
{
    if (cell == nullptr || *cell == '\0')
        return false;
    return QString::fromLatin1(cell).split(QLatin1Char('|')).contains(reading);
}

} // namespace

std::span<const ChartSectionPlan> chartPlan()
{
    return Sections;
}

// Places tiles greedily in index order. Each tile scans every free cell that takes its reading, in
// section, row and column order. A placed tile blocks its cell, so when two tiles share a reading
// the lower index gets the cell and the other looks on or gets none.
std::vector<ChartCell> chartCells(std::span<const KanaTile> catalogue)
{
    const int tileCount = int(catalogue.size());
    const int sectionCount = int(std::size(Sections));

    // Which tile sits in each cell, 0 for none.
    std::vector<std::vector<std::array<int, 6>>> occupant(sectionCount);
    // Each row gets six slots, matching the six cells a row plan holds.
    for (int s = 0; s < sectionCount; ++s)
        occupant[s].resize(Sections[s].rows.size());

    std::vector<ChartCell> cells(catalogue.size());
    for (int index = 1; index < tileCount; ++index) {
        const QString reading = QString::fromLatin1(catalogue[index].reading);
        // Counts UTF-16 units of `shows`, which equals the number of kana shown, since each kana
        // is one unit.
        const int kanaShown = int(QString::fromUtf8(catalogue[index].shows).size());
        ChartCell chosen;
        for (int s = 0; s < sectionCount; ++s) {
            const ChartSectionPlan &plan = Sections[s];
            for (int r = 0; r < int(plan.rows.size()); ++r) {
                for (int c = 0; c < int(plan.columns.size()); ++c) {
                    if (occupant[s][r][c] != 0 || !cellTakes(plan.rows[r].cells[c], reading))
                        continue;
                    // Example: a "di" tile showing two kana first meets the voiced "di|ji" cell
                    // (one kana per tile) and keeps it as the first free cell. The extended "di"
                    // cell (two per tile) then wins as a better fit. A one-kana "di" keeps the
                    // voiced cell. Once the chosen section matches, betterFit stays false, so
                    // later cells never move the tile.
                    const bool firstFree = chosen.section < 0;
                    const bool betterFit = !firstFree && Sections[chosen.section].kanaPerTile != kanaShown &&
                                           plan.kanaPerTile == kanaShown;
                    if (firstFree || betterFit)
                        chosen = {s, r, c};
                }
            }
        }
        // No free cell takes this reading, so the tile keeps section -1 and no cell is marked
        // taken.
        if (chosen.section < 0)
            continue;
        occupant[chosen.section][chosen.row][chosen.column] = index;
        cells[index] = chosen;
    }
    return cells;
}

// The order starts as 1..N and is sorted by (section, row, column). The sort is stable, so tiles
// with equal keys keep their index order. Only cell-less tiles can share a key, because each cell
// holds one tile.
std::vector<int> chartOrder(std::span<const KanaTile> catalogue)
{
    const std::vector<ChartCell> cells = chartCells(catalogue);
    std::vector<int> order;
    for (int index = 1; index < int(catalogue.size()); ++index)
        order.push_back(index);
    // A tile without a cell sorts after every section, then by its index.
    const auto key = [&cells](int index) {
        const ChartCell &cell = cells[index];
        // The section count is one past the last section index, so every tile without a cell sorts
        // after every placed one.
        return cell.section < 0 ? std::tuple(int(std::size(Sections)), 0, 0)
                                : std::tuple(cell.section, cell.row, cell.column);
    };
    std::stable_sort(order.begin(), order.end(), [&key](int a, int b) { return key(a) < key(b); });
    return order;
}

} // namespace kana
