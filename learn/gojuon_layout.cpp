// SPDX-License-Identifier: GPL-3.0-or-later
#include "learn/gojuon_layout.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <set>

#include <QCoreApplication>

namespace learn {

namespace {

// A row of the chart: its label and the reading of each cell, "" for a gap.
// A cell may take either of two readings, written "di|ji", since the two sets
// spell the same sound differently.
struct RowPlan
{
    const char *label;
    std::array<const char *, 6> cells;
};

struct SectionPlan
{
    const char *title;
    int panel;
    // Kana a tile of this section shows; it settles readings that two
    // sections share, such as "di": one kana in the voiced row, two among the
    // extended sounds.
    int kanaPerTile;
    std::span<const char *const> columns;
    std::span<const RowPlan> rows;
};

constexpr const char *Vowels[] = {"a", "i", "u", "e", "o"};
constexpr const char *ComboColumns[] = {"a", "u", "e", "o"};
constexpr const char *ExtendedColumns[] = {"a", "i", "u", "e", "o", "yu"};

constexpr RowPlan BasicRows[] = {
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

constexpr RowPlan VoicedRows[] = {
    {"g", {"ga", "gi", "gu", "ge", "go"}},        {"z", {"za", "zi", "zu", "ze", "zo"}},
    {"d", {"da", "di|ji", "du|dzu", "de", "do"}}, {"b", {"ba", "bi", "bu", "be", "bo"}},
    {"p", {"pa", "pi", "pu", "pe", "po"}},
};

constexpr RowPlan ComboRows[] = {
    {"ky", {"kya", "kyu", "", "kyo"}}, {"sh", {"sha", "shu", "she", "sho"}}, {"ch", {"cha", "chu", "che", "cho"}},
    {"ny", {"nya", "nyu", "", "nyo"}}, {"hy", {"hya", "hyu", "", "hyo"}},    {"my", {"mya", "myu", "", "myo"}},
    {"ry", {"rya", "ryu", "", "ryo"}}, {"gy", {"gya", "gyu", "", "gyo"}},    {"j", {"ja", "ju", "je", "jo"}},
    {"by", {"bya", "byu", "", "byo"}}, {"py", {"pya", "pyu", "", "pyo"}},
};

constexpr RowPlan ExtendedRows[] = {
    {"f", {"fa", "fi", "", "fe", "fo"}},
    {"v", {"va", "vi", "vu", "ve", "vo"}},
    {"t", {"", "ti", "tu", "", "", "tyu"}},
    {"d", {"", "di", "du", "", "", "dyu"}},
};

// The voiced rows and the extended sounds share the middle panel: together
// they are about as tall as the basic table and the combinations.
constexpr SectionPlan Sections[] = {
    {QT_TRANSLATE_NOOP("Chart", "Basic sounds"), 0, 1, Vowels, BasicRows},
    {QT_TRANSLATE_NOOP("Chart", "Voiced sounds"), 1, 1, Vowels, VoicedRows},
    {QT_TRANSLATE_NOOP("Chart", "Combinations"), 2, 2, ComboColumns, ComboRows},
    {QT_TRANSLATE_NOOP("Chart", "Extended sounds"), 1, 2, ExtendedColumns, ExtendedRows},
};

constexpr int OtherColumns = 5;

bool cellTakes(const char *cell, const QString &reading)
{
    if (cell == nullptr || *cell == '\0')
        return false;
    return QString::fromLatin1(cell).split(QLatin1Char('|')).contains(reading);
}

QStringList labelsOf(std::span<const char *const> texts)
{
    QStringList labels;
    for (const char *text : texts)
        labels << QString::fromLatin1(text);
    return labels;
}

} // namespace

GojuonLayout gojuonLayout(std::span<const kana::KanaTile> catalogue)
{
    const int tileCount = int(catalogue.size());
    const int planSectionCount = int(std::size(Sections));

    // Which tile sits in each cell of the full table, 0 for none.
    std::vector<std::vector<std::array<int, 6>>> occupant(planSectionCount);
    for (int s = 0; s < planSectionCount; ++s)
        occupant[s].resize(Sections[s].rows.size());

    // Each tile's cell in the full plan, before the empty rows and sections go.
    std::vector<GridPlace> placesInPlan(catalogue.size());
    std::vector<int> unplaced;
    for (int index = 1; index < tileCount; ++index) {
        const QString reading = QString::fromLatin1(catalogue[index].reading);
        const int kanaShown = int(QString::fromUtf8(catalogue[index].shows).size());
        GridPlace chosen;
        for (int s = 0; s < planSectionCount; ++s) {
            const SectionPlan &plan = Sections[s];
            for (int r = 0; r < int(plan.rows.size()); ++r) {
                for (int c = 0; c < int(plan.columns.size()); ++c) {
                    if (occupant[s][r][c] != 0 || !cellTakes(plan.rows[r].cells[c], reading))
                        continue;
                    const bool firstFree = chosen.section < 0;
                    const bool betterFit = !firstFree && Sections[chosen.section].kanaPerTile != kanaShown &&
                                           plan.kanaPerTile == kanaShown;
                    if (firstFree || betterFit)
                        chosen = {s, r, c};
                }
            }
        }
        if (chosen.section < 0) {
            unplaced.push_back(index);
            continue;
        }
        occupant[chosen.section][chosen.row][chosen.column] = index;
        placesInPlan[index] = chosen;
    }

    // Keep only the rows and sections the catalogue fills, numbering panels
    // without gaps in the order they are drawn.
    GojuonLayout layout;
    layout.places.resize(catalogue.size());
    std::vector<std::vector<int>> keptRow(planSectionCount);
    std::vector<int> keptSection(planSectionCount, -1);
    std::set<int> usedPanels;
    for (int s = 0; s < planSectionCount; ++s) {
        const SectionPlan &plan = Sections[s];
        ChartSection section{QCoreApplication::translate("Chart", plan.title), plan.panel, labelsOf(plan.columns), {}};
        keptRow[s].assign(plan.rows.size(), -1);
        for (int r = 0; r < int(plan.rows.size()); ++r) {
            const auto &cells = occupant[s][r];
            if (std::all_of(cells.begin(), cells.end(), [](int tile) { return tile == 0; }))
                continue;
            keptRow[s][r] = int(section.rowLabels.size());
            section.rowLabels << QString::fromLatin1(plan.rows[r].label);
        }
        if (section.rowLabels.isEmpty())
            continue;
        keptSection[s] = int(layout.sections.size());
        usedPanels.insert(plan.panel);
        layout.sections.push_back(section);
    }
    for (ChartSection &section : layout.sections)
        section.panel = int(std::distance(usedPanels.begin(), usedPanels.find(section.panel)));

    for (int index = 1; index < tileCount; ++index) {
        const GridPlace &place = placesInPlan[index];
        if (place.section >= 0)
            layout.places[index] = {keptSection[place.section], keptRow[place.section][place.row], place.column};
    }

    if (!unplaced.empty()) {
        ChartSection other{QCoreApplication::translate("Chart", "Other"), int(usedPanels.size()), {}, {}};
        for (int c = 0; c < OtherColumns; ++c)
            other.columnLabels << QString();
        const int section = int(layout.sections.size());
        for (int i = 0; i < int(unplaced.size()); ++i) {
            if (i % OtherColumns == 0)
                other.rowLabels << QString();
            layout.places[unplaced[i]] = {section, i / OtherColumns, i % OtherColumns};
        }
        layout.sections.push_back(other);
    }
    return layout;
}

} // namespace learn
