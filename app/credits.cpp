// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/main_window.h"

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
    Print(QStringLiteral(" Tirasol, by the Tirasol developers"));
    setFontSize(26);
    const QString lines[] = {
        QString(),
        QStringLiteral(" Edition : 4th November 2006"),
        QString(),
        QStringLiteral(" Support : see the README file"),
        QString(),
        QStringLiteral(" Home : named in the README file"),
        QString(),
        QString(),
        QStringLiteral(" (C) 2006-2026 the Tirasol developers"),
        QStringLiteral(" Licence : GNU GPL, version 3 or later"),
    };
    for (const QString &line : lines)
        Print(line);
}
