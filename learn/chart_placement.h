// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QSize>
#include <span>

namespace learn {

// Where a Learn window opens, as a frame rectangle on a screen's free area,
// given the game's window frame, the size the window would like and the least
// size at which it can still be read.
//
// It goes beside the game without covering it: to its right, else to its left,
// else below, else above, on the first side with room for the readable size,
// there as large as it likes up to the room. Where no side has room, it takes
// its readable size where it hides the least of the game, and never covers
// any of keepClear (what the learner is answering: the picked tile, its
// readings) where the screen leaves a choice: a smaller window would be no
// aid, and the game's window stays where the player put it. It never leaves
// the free area where the free area can hold it.
QRect placeBeside(const QRect &game, QSize preferred, QSize readable, const QRect &available,
                  std::span<const QRect> keepClear = {});

} // namespace learn
