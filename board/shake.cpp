// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/main_window.h"

void Form1::ShakeTile(qint16 index)
{
    ImageControl *tile = setInPlay().tiles[index];
    const float left = tile->left();
    const float top = tile->top();
    // Each jump goes right and down only, and the tile is put back after
    // every pause, so it always ends exactly where it started.
    for (int step = 0; step < 40; ++step) {
        tile->setLeft(float(left + float(m_random.next()) * 200.0f));
        tile->setTop(float(top + float(m_random.next()) * 200.0f));
        sleep(10);
        tile->move(left, top);
    }
}
