// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/main_window.h"

void Form1::ShowNextKana()
{
    // Position 0 holds the sentinel, so two items mean one index still queued.
    if (KanaList->listCount() >= 2) {
        const qint16 index = qint16(KanaList->itemText(1).toInt());
        KanaList->removeItem(1);
        DropTile(index);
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
