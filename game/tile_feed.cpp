#include "app/main_window.h"
#include "game/status_line.h"

#include <QAction>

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

void Form1::Timer1_Timer()
{
    ShowNextKana();
}

void Form1::Form_KeyPress(qint16 keyAscii)
{
    if (keyAscii == 32)
        ShowNextKana();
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
