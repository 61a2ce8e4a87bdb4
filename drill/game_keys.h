// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <Qt>

namespace drill {

// The keys a game is played with. The game's window acts on them, and a Learn
// window that has the keyboard hands them to the game, so the two lists can
// never drift apart.
enum class GameKey { None, Feed, NextTile, PreviousTile, Up, Down, Reading1, Reading2, Reading3, Answer, Close };

// Shift is part of a key (Shift+Tab goes back); with Ctrl, Alt or Meta a key
// is a shortcut, not a move in the game. The number pad's digits and Enter
// are the same keys as the others.
GameKey gameKey(int key, Qt::KeyboardModifiers modifiers);

} // namespace drill
