// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/main_window.h"

#include "stats/stats_caption.h"
#include "record/count_format.h"

#include <limits>

void Form1::Hira_Click(qint16 index)
{
    pickTile(Hira.at(index));
    HiraPick = index;
    showPickedStats(index);
}

void Form1::Kata_Click(qint16 index)
{
    pickTile(Kata.at(index));
    KataPick = index;
    showPickedStats(index);
}

// Frames a clicked tile; a click also closes any open answer list.
void Form1::pickTile(ImageControl *tile)
{
    ChoicesList->hide();
    Shadow->bringToFront();
    layOutFrame(tile);
    Shadow->setVisible(tile->visible());
    tile->bringToFront();
}

void Form1::showPickedStats(qint16 index)
{
    UpdateStatsLabel(index);
    PlaceStatsLabel(index);
    StatsLabel->setVisible(StatsDisplay != stats::Hidden);
}

void Form1::ChoicesList_DblClick()
{
    ChoicesList->hide();
    const int selected = ChoicesList->listIndex();
    // A double-click beside the items answers nothing.
    if (selected < 0)
        return;
    const QString answer = ChoicesList->itemText(selected);

    const bool hira = isHira();
    const KanaSet set = kanaSet(hira);
    const qint16 pick = set.pick;
    ImageControl *tile = set.tiles[pick];
    qint16 &right = set.right[pick];
    qint16 &wrong = set.wrong[pick];

    if (answer == tile->tag()) {
        Shadow->setBackColor(QColor(0, 128, 0));
        ChoicesList->setBackColor(QColor(0, 128, 0));
        tile->setVisible(false);
        Shadow->setVisible(false);
        if (right == std::numeric_limits<qint16>::max())
            showNotice(tooManyText(1), NoticeMs);
        right = stats::addOne(right);
        saveAnswer(hira);
        Q_EMIT readingChosen(hira, pick, answer, true);
        StatsLabel->setVisible(false);
        PrintStatus();
    } else {
        Shadow->setBackColor(QColor(128, 0, 0));
        ChoicesList->setBackColor(QColor(128, 0, 0));
        // Counted and on its way to the disk before the shake, which holds
        // the event loop for nearly half a second, as a right answer is
        // before the tiles it lets open. The label shows the new record only
        // after the shake, as before.
        if (wrong == std::numeric_limits<qint16>::max())
            showNotice(tooManyText(1), NoticeMs);
        wrong = stats::addOne(wrong);
        saveAnswer(hira);
        Q_EMIT readingChosen(hira, pick, answer, false);
        ShakeTile(pick);
        Shadow->setVisible(true);
    }
    UpdateStatsLabel(pick);
    Q_EMIT answerCounted(hira, pick, answer == tile->tag());
}
