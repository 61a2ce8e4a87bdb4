// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/main_window.h"

#include "app/form_constants.h"
#include "controls/number_text.h"

#include <cmath>

// The frame around a tile, and the answer list flush against its right edge
// with its top level with the frame's; a hidden list is placed all the same.
void Form1::layOutFrame(const ImageControl *tile)
{
    constexpr float Frame = form::FrameTwips;
    const float top = tile->top() - Frame;
    Shadow->setGeometry(tile->left() - Frame, top, tile->width() + 2 * Frame, tile->height() + 2 * Frame);
    ChoicesList->moveTwips(tile->left() + tile->width() + Frame, top);
}

void Form1::Hira_DblClick(qint16 index)
{
    openChoices(Hira, index);
}

void Form1::Kata_DblClick(qint16 index)
{
    openChoices(Kata, index);
}

void Form1::openChoices(std::span<ImageControl *const> tiles, qint16 index)
{
    ImageControl *tile = tiles[index];
    ChoicesList->show();
    ChoicesList->clear();
    Shadow->bringToFront();
    layOutFrame(tile);
    Shadow->setVisible(tile->visible());
    StatsLabel->bringToFront();
    tile->bringToFront();

    // Two other readings of the same set, drawn from the whole set.
    const int last = int(tiles.size()) - 1;
    const QString reading = tile->tag();
    QString other1;
    QString other2;
    do {
        other1 = tiles[std::size_t(std::floor(last * m_random.next())) + 1]->tag();
        other2 = tiles[std::size_t(std::floor(last * m_random.next())) + 1]->tag();
    } while (other1 == reading || other2 == reading || other2 == other1);

    for (const QString &choice : {reading, other1, other2})
        ChoicesList->insertItem(roundHalfEven(m_random.next() * ChoicesList->listCount()), choice);
}
