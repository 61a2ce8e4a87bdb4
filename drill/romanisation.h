// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <span>

namespace drill {

// A typed reading as it is compared: lower case, without blanks.
QString typedText(const QString &typed);

// The spellings taken for a tile of the set: its own reading first, then the
// other common romanisations of its sound and of the kana that sound alike.
QStringList spellings(bool hira, int tile);

// Whether `typed` reads `tile`, a tile of the set, with the tiles `inPlay` in
// the game (the whole set when empty). The tile's own reading is always
// right; another spelling only where no tile in play of another sound reads
// so (ティ reads "ti", so チ wants "chi" while it is in play).
bool isRightTyped(const QString &typed, bool hira, int tile, std::span<const int> inPlay);

// The tile a typed text reads: one in play if any, else any of the set, its
// own reading before another spelling; 0 when it reads none.
int tileNamed(const QString &typed, bool hira, std::span<const int> inPlay);

} // namespace drill
