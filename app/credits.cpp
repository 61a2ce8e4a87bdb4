// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/main_window.h"

// Turns the board into a credits page: the timer stops so no tile arrives over the text, every
// tile, the stats label, the list and the frame are hidden, and the title prints at 36 points
// above lines at 26.
void Form1::Credits_Click()
{
    Timer1->setEnabled(false);
    HideAllHira();
    HideAllKata();
    StatsLabel->setVisible(false);
    ChoicesList->hide();
    Shadow->setVisible(false);
    clearPrintedText();
    setFontSize(36);
    Print(tr(" Tirasol, by the Tirasol developers"));
    setFontSize(26);
    const QString lines[] = {
        QString(),
        tr(" Edition : 4th November 2006"),
        QString(),
        tr(" Support : see the README file"),
        QString(),
        tr(" Home : named in the README file"),
        QString(),
        QString(),
        tr(" (C) 2006-2026 the Tirasol developers"),
        tr(" Licence : GNU GPL, version 3 or later"),
    };
    for (const QString &line : lines)
        Print(line);
}
