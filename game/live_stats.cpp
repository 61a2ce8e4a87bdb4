// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/main_window.h"
#include "game/status_line.h"

#include <QAction>

void Form1::PrintStatus()
{
    clearPrintedText();
    setFontSize(36);
    // A study game always tells where it stands: how much was due and new at
    // its start, and when it is over; a listening game, what to do.
    const bool study = m_session.kind() != drill::GameKind::Menu;
    if (!LiveStatsOn && !study)
        return;
    const int onScreen = m_session.onBoardCount();
    const int itemsLeft = m_session.itemsLeft();
    // At 36 points the longer line is wider than the board; it is printed
    // smaller rather than cut, and the window's size stays 36.
    QString line = game::statusLine(itemsLeft, onScreen);
    if (!LiveStatsOn && itemsLeft > 0)
        line = m_session.kind() == drill::GameKind::Listen ? game::listenLine()
                                                           : game::studyLine(m_study.due, m_study.fresh);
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
