// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>
#include <Qt>

class QWidget;

namespace learn {

// Whether a key is one the game is played with. A Learn window that has the
// keyboard hands these to the game, so the game goes on as if it had it.
bool isGameKey(int key, Qt::KeyboardModifiers modifiers);

// Shows a Learn window beside the game's window (see placeBeside), at most at
// its own size and at least at readable, without taking the keyboard from the
// game. From then on it gives the game its keys while it has the keyboard
// itself, its shortcuts (Ctrl+H, Ctrl+K) included, and Esc both closes it and
// reaches the game. Closed, it is deleted, and the memory its pictures took
// goes back to the system. The window must not have been shown before.
void showBesideGame(QWidget *window, QWidget *game, QSize readable);

} // namespace learn
