// SPDX-License-Identifier: GPL-3.0-or-later
// The reading typed instead of chosen: in a study game with the Learn menu's
// option on, a line opens beside the picked tile where the list would.
#include "app/main_window.h"

#include "app/form_constants.h"
#include "board/board_layout.h"
#include "drill/answer_judge.h"
#include "drill/romanisation.h"
#include "learn/learning_aids.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>

bool Form1::typesReadings() const
{
    return m_session.kind() == drill::GameKind::Study && m_learningAids->typeReadingsAction()->isChecked();
}

void Form1::openTyping(std::span<ImageControl *const> tiles, qint16 index)
{
    ImageControl *tile = tiles[index];
    ChoicesList->hide();
    Shadow->bringToFront();
    layOutFrame(tile);
    Shadow->setVisible(tile->visible());
    StatsLabel->bringToFront();
    tile->bringToFront();

    // Beside the frame as the list would be, never over the tile.
    const QSizeF size(m_typing->width() * TwipsPerPixel, m_typing->height() * TwipsPerPixel);
    const QPointF place = board::choicesListPlace(QRectF(tile->left(), tile->top(), tile->width(), tile->height()),
                                                  form::FrameTwips, size, m_surface->sizeTwips());
    m_typing->move(qRound(place.x() / TwipsPerPixel), qRound(place.y() / TwipsPerPixel));
    const bool hira = tiles.data() == Hira.data();
    m_typing->clear();
    // From the second miss on the right reading is shown, as the list marks it.
    m_typing->setPlaceholderText(
        m_session.misses(index) >= 2 ? QString::fromLatin1(kana::tiles(hira)[std::size_t(index)].reading) : QString());
    m_typing->show();
    m_typing->raise();
    m_typing->setFocus();
    Q_EMIT choicesShown(hira, index);
}

void Form1::closeTyping()
{
    // The keys go back to the window, as when the list closes.
    if (m_typing->hasFocus())
        m_typing->clearFocus();
    m_typing->hide();
}

void Form1::typingEntered()
{
    const QString typed = m_typing->text();
    // Enter on an empty line answers nothing.
    if (drill::typedText(typed).isEmpty())
        return;
    closeTyping();
    const bool hira = isHira();
    const qint16 pick = kanaSet(hira).pick;
    countAnswer(typed, drill::isRightTyped(typed, hira, pick, m_studyTiles), learn::AnswerKind::Typed);
}

// Enter answers and Esc closes without an answer; Tab closes and moves on to
// the next tile, as it does with the list.
bool Form1::typingKey(const QKeyEvent &event)
{
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!event.isAutoRepeat())
            typingEntered();
        return true;
    case Qt::Key_Escape:
        closeTyping();
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        closeTyping();
        return playKey(event);
    default:
        return false;
    }
}
