// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace kanasounds {

// What the synthesiser is given to say the characters of a clip: the
// characters themselves, or, where espeak-ng's Japanese rules read them wrong,
// the syllable spelled in its phonemes ("[[...]]"), which it says as written.
QString spokenText(const QString &characters);

} // namespace kanasounds
