// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/main_window.h"

#include "app/form_constants.h"
#include "drill/answer_draw.h"
#include "board/board_layout.h"
#include "controls/number_text.h"

// The frame around a tile, and the answer list beside it, wholly on the board
// so that no reading can be answered unseen; a hidden list is placed all the same.
void Form1::layOutFrame(const ImageControl *tile)
{
    constexpr float Frame = form::FrameTwips;
    Shadow->setGeometry(tile->left() - Frame, tile->top() - Frame, tile->width() + 2 * Frame,
                        tile->height() + 2 * Frame);
    const QPointF list =
        board::choicesListPlace(QRectF(tile->left(), tile->top(), tile->width(), tile->height()), Frame,
                                QSizeF(form::ChoicesWidthTwips, form::ChoicesHeightTwips), m_surface->sizeTwips());
    ChoicesList->moveTwips(float(list.x()), float(list.y()));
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
    QStringList readings;
    readings.reserve(qsizetype(tiles.size()));
    for (const ImageControl *each : tiles)
        readings << each->tag();
    const QString reading = tile->tag();
    const drill::OtherReadings others = drill::drawOtherReadings(readings, reading, [this] { return m_random.next(); });

    for (const QString &choice : {reading, others.first, others.second})
        ChoicesList->insertItem(roundHalfEven(m_random.next() * ChoicesList->listCount()), choice);
    Q_EMIT choicesShown(tiles.data() == Hira.data(), index);
}
