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
    // At 36 points the longer line is wider than the board; it is printed
    // smaller rather than cut, and the window's size stays 36.
    const QString line = game::statusLine(itemsLeft, onScreen);
    setFontSize(game::fittingPointSize(line, m_surface->printFont(), m_surface->width()));
    Print(line);
    setFontSize(36);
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
