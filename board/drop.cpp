// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/main_window.h"

#include "board/board_layout.h"

void Form1::DropTile(qint16 index)
{
    // The outer size includes the frame, the title bar and the menu bar.
    const QSizeF outer(frameGeometry().width() * TwipsPerPixel, frameGeometry().height() * TwipsPerPixel);
    const double r1 = m_random.next();
    const double r2 = m_random.next();

    ImageControl *tile = setInPlay().tiles[index];
    const float targetWidth = tile->width();
    const float targetHeight = tile->height();
    // A kana cut at an edge can read as another, so the drawn centre moves the
    // least that shows the whole tile.
    const QPointF centre = board::dropCentre(r1, r2, outer, {targetWidth, targetHeight}, m_surface->sizeTwips());
    const double x = centre.x();
    const double y = centre.y();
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
