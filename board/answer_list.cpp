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
    if (typesReadings())
        return openTyping(tiles, index);
    ImageControl *tile = tiles[index];
    ChoicesList->show();
    ChoicesList->clear();
    Shadow->bringToFront();
    layOutFrame(tile);
    Shadow->setVisible(tile->visible());
    StatsLabel->bringToFront();
    tile->bringToFront();

    const bool hira = tiles.data() == Hira.data();
    const QStringList readings = kana::readings(hira);
    const QString reading = readings[index];
    const auto next = [this] { return m_random.next(); };
    // The menu's games draw the two others from the whole set; a study game
    // offers a look-alike and a reading as long as the right one.
    const drill::OtherReadings others = m_session.kind() == drill::GameKind::Study
                                            ? studyReadings(hira, index, next)
                                            : drill::drawOtherReadings(readings, reading, next);

    for (const QString &choice : {reading, others.first, others.second})
        ChoicesList->insertItem(roundHalfEven(m_random.next() * ChoicesList->listCount()), choice);
    if (showsMistakes() && m_session.misses(index) >= 2)
        markRightReading(index);
    Q_EMIT choicesShown(hira, index);
}

QList<QRect> Form1::answerPlaces() const
{
    QList<QRect> places;
    for (const LabelControl *control : {Shadow, StatsLabel}) {
        if (control->visible())
            places << QRect(m_surface->mapToGlobal(control->pixelRect().topLeft()), control->pixelRect().size());
    }
    if (ChoicesList->isVisible())
        places << QRect(ChoicesList->mapToGlobal(QPoint(0, 0)), ChoicesList->size());
    return places;
}
