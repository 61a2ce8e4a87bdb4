// SPDX-License-Identifier: GPL-3.0-or-later
#include "learn/gojuon_layout.h"

#include "kana/chart_plan.h"

#include <iterator>
#include <set>

#include <QCoreApplication>

namespace learn {

namespace {

// Width of the grid that holds the tiles the plan gives no cell, filled row by row.
constexpr int OtherColumns = 5;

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
    const std::span<const kana::ChartSectionPlan> plans = kana::chartPlan();
    const int planSectionCount = int(plans.size());

    // Each tile's cell in the full plan, before the empty rows and sections go.
    const std::vector<kana::ChartCell> placesInPlan = kana::chartCells(catalogue);
    // One flag per plan row, set when any tile lands in it; only flagged rows survive.
    std::vector<std::vector<bool>> rowFilled(planSectionCount);
    for (int s = 0; s < planSectionCount; ++s)
        rowFilled[s].assign(plans[s].rows.size(), false);
    std::vector<int> unplaced;
    for (int index = 1; index < tileCount; ++index) {
        const kana::ChartCell &cell = placesInPlan[index];
        // A negative section means the plan has no cell for this tile.
        if (cell.section < 0)
            unplaced.push_back(index);
        else
            rowFilled[cell.section][cell.row] = true;
    }

    // Keep only the rows and sections the catalogue fills, numbering panels
    // without gaps in the order they are drawn.
    GojuonLayout layout;
    layout.places.resize(catalogue.size());
    // These map plan rows and plan sections to their kept positions, with -1 for those dropped.
    std::vector<std::vector<int>> keptRow(planSectionCount);
    std::vector<int> keptSection(planSectionCount, -1);
    std::set<int> usedPanels;
    for (int s = 0; s < planSectionCount; ++s) {
        const kana::ChartSectionPlan &plan = plans[s];
        ChartSection section{
            QCoreApplication::translate("Chart", plan.title), plan.panel, labelsOf(plan.columns), {}, s, {}};
        keptRow[s].assign(plan.rows.size(), -1);
        for (int r = 0; r < int(plan.rows.size()); ++r) {
            if (!rowFilled[s][r])
                continue;
            keptRow[s][r] = int(section.rowLabels.size());
            section.rowLabels << QString::fromLatin1(plan.rows[r].label);
            section.planRows.push_back(r);
        }
        // A section with no filled row is dropped, and its panel counts as used only if another
        // kept section shares it.
        if (section.rowLabels.isEmpty())
            continue;
        keptSection[s] = int(layout.sections.size());
        usedPanels.insert(plan.panel);
        layout.sections.push_back(section);
    }
    // Panel numbers become ranks among the panels in use, so panels 0, 2 and 3 become 0, 1 and 2.
    for (ChartSection &section : layout.sections)
        section.panel = int(std::distance(usedPanels.begin(), usedPanels.find(section.panel)));

    for (int index = 1; index < tileCount; ++index) {
        const kana::ChartCell &place = placesInPlan[index];
        if (place.section >= 0)
            layout.places[index] = {keptSection[place.section], keptRow[place.section][place.row], place.column};
    }

    if (!unplaced.empty()) {
        // Other takes the panel after the last one used and plan index -1, and its rows and
        // columns carry empty labels.
        ChartSection other{QCoreApplication::translate("Chart", "Other"), int(usedPanels.size()), {}, {}, -1, {}};
        for (int c = 0; c < OtherColumns; ++c)
            other.columnLabels << QString();
        const int section = int(layout.sections.size());
        for (int i = 0; i < int(unplaced.size()); ++i) {
            if (i % OtherColumns == 0)
                other.rowLabels << QString();
            // The i-th unplaced tile goes to row i / 5, column i % 5, so the seventh (i = 6) lands
            // in row 1, column 1.
            layout.places[unplaced[i]] = {section, i / OtherColumns, i % OtherColumns};
        }
        layout.sections.push_back(other);
    }
    return layout;
}

} // namespace learn
