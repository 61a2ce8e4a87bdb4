// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/main_window.h"
#include "game/status_line.h"

#include <QAction>

void Form1::PrintStatus()
{
    clearPrintedText();
    setFontSize(36);
    if (!LiveStatsOn)
        return;
    int onScreen = 0;
    for (const ImageControl *tile : setInPlay().tiles.subspan(1))
        onScreen += tile->visible() ? 1 : 0;
    const int itemsLeft = onScreen + (KanaList->listCount() - 1);
    Print(game::statusLine(itemsLeft, onScreen));
}

void Form1::LiveStats_Click()
{
    LiveStatsOn = !LiveStatsOn;
    LiveStats->setText(game::liveStatsCaption(LiveStatsOn));
    if (LiveStatsOn)
        PrintStatus();
    else
        clearPrintedText();
}
