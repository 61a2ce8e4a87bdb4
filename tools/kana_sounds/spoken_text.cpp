// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/kana_sounds/spoken_text.h"

namespace kanasounds {

QString spokenText(const QString &characters)
{
    struct Spelling
    {
        const char *characters;
        const char *phonemes;
    };
    // espeak-ng reads りゃ, りゅ and りょ as "ryaa", "ryau" and "ryao", with
    // a second vowel after the small kana.
    static constexpr Spelling Spellings[] = {
        {"りゃ", "[[r`_j'a]]"}, {"りゅ", "[[r`_j'u]]"}, {"りょ", "[[r`_j'o]]"},
        {"リャ", "[[r`_j'a]]"}, {"リュ", "[[r`_j'u]]"}, {"リョ", "[[r`_j'o]]"},
    };
    for (const Spelling &spelling : Spellings) {
        if (characters == QString::fromUtf8(spelling.characters))
            return QString::fromUtf8(spelling.phonemes);
    }
    return characters;
}

} // namespace kanasounds
