// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace learn {

// Where a window of the given frame size opens beside the game's window frame
// on a screen's free area: to its right when it fits there, else to its left,
// else against the screen's edge on the roomier side, covering part of the
// game. It never starts above or left of the free area.
QPoint placeBeside(const QRect &game, QSize size, const QRect &available);

} // namespace learn
