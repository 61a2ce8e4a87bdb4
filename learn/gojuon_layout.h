// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "kana/kana_sets.h"

#include <QStringList>
#include <span>
#include <vector>

namespace learn {

// Where a tile sits in the chart: a section, a row of that section and one of
// the section's columns, all counted from 0.
struct GridPlace
{
    int section = -1;
    int row = -1;
    int column = -1;

    bool operator==(const GridPlace &) const = default;
};

struct ChartSection
{
    QString title;
    // The chart is drawn as side-by-side panels; sections sharing a panel
    // stack in the order they are listed.
    int panel = 0;
    QStringList columnLabels;
    QStringList rowLabels;
    // Where the section and each of its rows lie in kana::chartPlan(), so a
    // choice of rows means the same kana in either set; -1 for "Other".
    int planSection = -1;
    std::vector<int> planRows;
};

struct GojuonLayout
{
    std::vector<ChartSection> sections;
    // By tile index; element 0 belongs to no tile and stays unplaced.
    std::vector<GridPlace> places;
};

// Lays a catalogue out as the familiar kana chart, every tile placed by its
// reading: the basic table, the voiced rows, the combinations, then the
// extended sounds. Rows and sections the catalogue leaves empty are dropped;
// a tile the chart has no free cell for goes to a last section, "Other".
GojuonLayout gojuonLayout(std::span<const kana::KanaTile> catalogue);

} // namespace learn
