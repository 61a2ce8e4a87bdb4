// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/main_window.h"

#include "board/board_layout.h"
#include "stats/stats_caption.h"

#include <QAction>

void Form1::UpdateStatsLabel(qint16 index)
{
    const KanaSet set = setInPlay();
    const stats::StatsCaption caption = stats::statsCaption(set.right[index], set.wrong[index], StatsDisplay);
    StatsLabel->setForeColor(caption.color);
    StatsLabel->setCaption(caption.text);
}

void Form1::PlaceStatsLabel(qint16 index)
{
    const ImageControl *tile = setInPlay().tiles[index];
    // Under the tile, or above it at the bottom of the board: always whole.
    const QPointF at =
        board::statsLabelPlace(QRectF(tile->left(), tile->top(), tile->width(), tile->height()),
                               QSizeF(StatsLabel->width(), StatsLabel->height()), m_surface->sizeTwips());
    StatsLabel->move(float(at.x()), float(at.y()));
    StatsLabel->bringToFront();
}

void Form1::HideStats_Click()
{
    chooseStatsDisplay(stats::Hidden, HideStats);
}

void Form1::Percentage_Click()
{
    chooseStatsDisplay(stats::ShowPercentage, Percentage);
}

void Form1::Fractions_Click()
{
    chooseStatsDisplay(stats::ShowFraction, Fractions);
}

// The label on screen keeps its form until the next pick or answer.
void Form1::chooseStatsDisplay(stats::StatsDisplay display, QAction *item)
{
    StatsDisplay = display;
    for (QAction *other : {HideStats, Percentage, Fractions})
        other->setChecked(other == item);
}
