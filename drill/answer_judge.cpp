// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/answer_judge.h"

#include "kana/homophones.h"

namespace drill {

bool isRightChoice(const QString &chosen, const QString &reading)
{
    // Plain text equality: a reading that only sounds like the right one counts as wrong here.
    return chosen == reading;
}

bool isRightReading(const QString &chosen, const QString &reading)
{
    // Equality is checked first, so an identical reading is right without a sound comparison.
    return chosen == reading || kana::soundAlike(chosen, reading);
}

} // namespace drill
