// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/main_window.h"

void Form1::Form_MouseMove(qint16 button, qint16 shift, float x, float y)
{
    Q_UNUSED(shift);
    if (button != 1)
        return;
    // Before the first pick of a set its pick is 0: the hidden element 0 moves.
    const KanaSet set = setInPlay();
    const qint16 pick = set.pick;
    ImageControl *tile = set.tiles[pick];
    Shadow->setCaption(QString());
    tile->move(x, y);
    Shadow->bringToFront();
    layOutFrame(tile);
    tile->bringToFront();
    PlaceStatsLabel(pick);
}
