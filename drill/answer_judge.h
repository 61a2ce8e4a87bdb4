// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace drill {

// A reading chosen from a list is right only as the tile's own text: two
// tiles that sound alike each want their own reading, and no list offers a
// reading that sounds like the right one as a wrong one.
bool isRightChoice(const QString &chosen, const QString &reading);

// Whether `chosen` answers a tile whose reading is `reading`: the same
// reading, or another spelling of the same sound (ぢ "di" for じ "zi").
bool isRightReading(const QString &chosen, const QString &reading);

} // namespace drill
