// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/main_window.h"

void Form1::DropTile(qint16 index)
{
    // The outer size includes the frame, the title bar and the menu bar.
    const double outerWidth = frameGeometry().width() * TwipsPerPixel;
    const double outerHeight = frameGeometry().height() * TwipsPerPixel;
    const double x = m_random.next() * outerWidth * (90.0 / 100.0);
    const double y = m_random.next() * outerHeight * (80.0 / 100.0);

    ImageControl *tile = setInPlay().tiles[index];
    const float targetWidth = tile->width();
    const float targetHeight = tile->height();
    tile->setStretch(true);
    tile->setWidth(0);
    tile->setHeight(0);
    tile->setVisible(true);

    // The tile opens from a line through (x, y): while its height is still 0
    // the width phase shows nothing, the height phase is what the player sees.
    do {
        tile->setWidth(tile->width() + 1);
        tile->setLeft(float(x - double(tile->width() / 2.0f)));
        sleep(0);
    } while (tile->width() < targetWidth);
    do {
        tile->setHeight(tile->height() + 1);
        tile->setTop(float(y - double(tile->height() / 2.0f)));
        sleep(0);
    } while (tile->height() < targetHeight);

    tile->bringToFront();
}
