// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/main_window.h"

void Form1::ShowNextKana()
{
    if (!m_session.queue().empty()) {
        // A study game keeps the board readable: the clock waits while it is full.
        if (m_session.mayOpenMore())
            DropTile(qint16(m_session.takeNext()));
    } else {
        Timer1->setEnabled(false);
    }
    PrintStatus();
}

void Form1::Timer1_Timer()
{
    ShowNextKana();
}

void Form1::Form_KeyPress(qint16 keyAscii)
{
    if (keyAscii == 32)
        ShowNextKana();
}
