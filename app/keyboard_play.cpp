// SPDX-License-Identifier: GPL-3.0-or-later
// Playing from the keyboard. Each key calls the handler that the matching
// mouse action calls, in the same order, so a game played by keys draws the
// same random numbers and counts the same answers as one played by the mouse.
// Nothing here changes a pick or a counter, or draws a number, by itself.

#include "app/main_window.h"
#include "app/tab_order.h"
#include "drill/game_keys.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>

void Form1::routeKeys()
{
    // The window and the list of readings both see the keys first: Qt would
    // otherwise spend Tab on moving the focus, and the list its arrows and digits.
    installEventFilter(this);
    ChoicesList->installEventFilter(this);
    m_typing->installEventFilter(this);

    Hiragana->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    Katakana->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    // Holding the keys down starts one game, not a game per repeat.
    Hiragana->setAutoRepeat(false);
    Katakana->setAutoRepeat(false);
}

bool Form1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched == m_typing)
        return typingKey(*static_cast<QKeyEvent *>(event));
    if (event->type() == QEvent::KeyPress && (watched == this || watched == ChoicesList))
        return playKey(*static_cast<QKeyEvent *>(event));
    return QMainWindow::eventFilter(watched, event);
}

// Returns whether the key was taken; any other key goes on as before, so the
// space bar still feeds, or reaches the list when the list has the focus.
bool Form1::playKey(const QKeyEvent &event)
{
    if (m_session.kind() == drill::GameKind::Listen && listenKey(event))
        return true;
    const drill::GameKey key = drill::gameKey(event.key(), event.modifiers());
    const bool listOpen = ChoicesList->isVisible();

    switch (key) {
    case drill::GameKey::NextTile:
    case drill::GameKey::PreviousTile:
        // Taken even on an empty board, so the focus never wanders to the list.
        pickNextTile(key == drill::GameKey::NextTile);
        return true;
    case drill::GameKey::Up:
    case drill::GameKey::Down:
        if (!listOpen)
            return false;
        moveChoice(key == drill::GameKey::Down);
        return true;
    case drill::GameKey::None:
    case drill::GameKey::Feed:
        return false;
    default:
        break;
    }
    // A held key answers, opens or closes once.
    if (event.isAutoRepeat())
        return true;

    const KanaSet set = setInPlay();
    const qint16 pick = set.pick;
    ImageControl *picked = set.tiles[pick];
    const bool digit =
        key == drill::GameKey::Reading1 || key == drill::GameKey::Reading2 || key == drill::GameKey::Reading3;
    if (listOpen) {
        if (key == drill::GameKey::Close) {
            tileClicked(picked, false);
        } else if (digit) {
            const int row = int(key) - int(drill::GameKey::Reading1);
            if (row >= ChoicesList->listCount())
                return true;
            ChoicesList->setCurrentRow(row);
            ChoicesList_DblClick();
        } else if (ChoicesList->listIndex() >= 0) {
            ChoicesList_DblClick();
        } else {
            return false;
        }
        return true;
    }
    if (key == drill::GameKey::Answer && pick > 0 && picked->visible()) {
        // A double-click on a tile always comes after a click on it.
        tileClicked(picked, false);
        tileClicked(picked, true);
        return true;
    }
    return false;
}

void Form1::pickNextTile(bool forward)
{
    const KanaSet set = setInPlay();
    QList<keyboard::TilePlace> shown;
    for (int i = 1; i < int(set.tiles.size()); ++i) {
        const ImageControl *tile = set.tiles[i];
        if (tile->visible())
            shown.append({i, tile->left(), tile->top(), tile->width(), tile->height()});
    }
    const int next = keyboard::stepThrough(keyboard::tabOrder(shown), set.pick, forward);
    if (next > 0)
        tileClicked(set.tiles[next], false);
}

// Selects a reading as a press of the mouse on it does; nothing selected yet,
// Down starts at the top and Up at the bottom.
void Form1::moveChoice(bool down)
{
    const int rows = ChoicesList->listCount();
    if (rows == 0)
        return;
    const int selected = ChoicesList->listIndex();
    int row = down ? selected + 1 : selected - 1;
    if (selected < 0)
        row = down ? 0 : rows - 1;
    ChoicesList->setCurrentRow(std::clamp(row, 0, rows - 1));
}
