// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/game_keys.h"

namespace drill {

GameKey gameKey(int key, Qt::KeyboardModifiers modifiers)
{
    // Any of Ctrl, Alt or Meta voids the key, even when Shift is held as well.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return GameKey::None;
    const bool shift = modifiers & Qt::ShiftModifier;
    switch (key) {
    case Qt::Key_Space:
        return GameKey::Feed;
    case Qt::Key_Tab:
        // Shift+Tab may arrive as Key_Tab with Shift held or as Key_Backtab; both go back one
        // tile.
        return shift ? GameKey::PreviousTile : GameKey::NextTile;
    // Backtab goes back whether or not Shift is reported.
    case Qt::Key_Backtab:
        return GameKey::PreviousTile;
    case Qt::Key_Up:
        return GameKey::Up;
    case Qt::Key_Down:
        return GameKey::Down;
    case Qt::Key_1:
        return GameKey::Reading1;
    case Qt::Key_2:
        return GameKey::Reading2;
    case Qt::Key_3:
        return GameKey::Reading3;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return GameKey::Answer;
    case Qt::Key_Escape:
        return GameKey::Close;
    default:
        return GameKey::None;
    }
}

} // namespace drill
