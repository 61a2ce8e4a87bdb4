// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/status_line.h"

#include "controls/number_text.h"

namespace game {

QString statusLine(int itemsLeft, int onScreen)
{
    if (itemsLeft <= 0)
        return QStringLiteral(" All clear !  Game complete !");
    return QStringLiteral(" Items left : ") + NumberText(itemsLeft) + QStringLiteral("   [ On screen : ") +
           NumberText(onScreen) + QStringLiteral(" ]");
}

} // namespace game
