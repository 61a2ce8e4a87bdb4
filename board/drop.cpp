// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/main_window.h"

#include "app/form_constants.h"
#include "board/board_layout.h"

#include <QPushButton>

#include <algorithm>
#include <array>
#include <iterator>
#include <vector>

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
    QPointF centre = board::dropCentre(r1, r2, outer, {targetWidth, targetHeight}, m_surface->sizeTwips());
    // A study or listening game opens a tile where it hides no other, where
    // there is room.
    if (m_session.kind() != drill::GameKind::Menu)
        centre = board::freeDropCentre(centre, {targetWidth, targetHeight}, m_surface->sizeTwips(), takenPlaces(tile),
                                       form::FrameTwips);
    const double x = centre.x();
    const double y = centre.y();
    tile->setStretch(true);
    tile->setWidth(0);
    tile->setHeight(0);
    tile->setVisible(true);
    m_session.opened(index);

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
    // The tile being answered stays whole in sight, above the one just opened.
    const KanaSet set = setInPlay();
    if (set.pick > 0 && set.pick != index && set.tiles[set.pick]->visible()) {
        // Its frame, the live stats and the feedback beside it keep their
        // order among themselves: the new tile goes under all of them.
        const std::array<PaintedControl *, 4> group{Shadow, StatsLabel, set.tiles[set.pick], m_mistake};
        std::vector<PaintedControl *> above;
        std::ranges::copy_if(m_surface->controls(), std::back_inserter(above),
                             [&](PaintedControl *c) { return std::ranges::find(group, c) != group.end(); });
        for (PaintedControl *control : above)
            control->bringToFront();
    }
}

// What a new tile should not cover: the tiles on the board, the frame of the
// picked one, the open list of readings and the feedback beside a tile.
std::vector<QRectF> Form1::takenPlaces(const ImageControl *opening)
{
    std::vector<QRectF> taken;
    for (const ImageControl *tile : setInPlay().tiles.subspan(1)) {
        if (tile != opening && tile->visible())
            taken.emplace_back(tile->left(), tile->top(), tile->width(), tile->height());
    }
    for (const LabelControl *label : {Shadow, m_mistake}) {
        if (label->visible())
            taken.emplace_back(label->left(), label->top(), label->width(), label->height());
    }
    for (const QWidget *widget : std::initializer_list<const QWidget *>{ChoicesList, m_hearAgain}) {
        if (widget && widget->isVisible()) {
            const QRect rect = widget->geometry();
            taken.emplace_back(rect.x() * TwipsPerPixel, rect.y() * TwipsPerPixel, rect.width() * TwipsPerPixel,
                               rect.height() * TwipsPerPixel);
        }
    }
    return taken;
}
