// SPDX-License-Identifier: GPL-3.0-or-later
#include "learn/reading_clip.h"

#include "kana/kana_sets.h"

#include <QStringList>

namespace learn {

QString clipFileName(const QString &characters)
{
    QStringList codePoints;
    // toUcs4 turns a character outside the Basic Multilingual Plane into one code point rather
    // than a surrogate pair. Each code point is written in lower-case hex without padding, so き
    // (U+304D) gives "304d".
    for (const char32_t codePoint : characters.toUcs4())
        codePoints << QString::number(codePoint, 16);
    return codePoints.join(QLatin1Char('-')) + QStringLiteral(".wav");
}

QString clipCharacters(const QString &characters)
{
    struct Homophone
    {
        const char *written;
        const char *said;
    };
    // Only a whole-string match counts. A tile showing ぢゃ is not listed, so it keeps a clip of its
    // own. ヂュ is the one two-kana entry.
    static constexpr Homophone Homophones[] = {
        {"ぢ", "じ"}, {"づ", "ず"}, {"を", "お"}, {"ゐ", "い"},     {"ヂ", "ジ"},
        {"ヅ", "ズ"}, {"ヲ", "オ"}, {"ヰ", "イ"}, {"ヂュ", "ジュ"},
    };
    for (const Homophone &homophone : Homophones) {
        if (characters == QString::fromUtf8(homophone.written))
            return QString::fromUtf8(homophone.said);
    }
    return characters;
}

QString readingClipPath(bool hira, int index)
{
    // This range check keeps tiles(hira) from being indexed with anything outside 1 to tileCount.
    // Index 0 is refused like any other out-of-range index.
    if (index < 1 || index > kana::tileCount(hira))
        return QString();
    const char *shows = kana::tiles(hira)[std::size_t(index)].shows;
    return QStringLiteral(":/kana/sounds/") + clipFileName(clipCharacters(QString::fromUtf8(shows)));
}

} // namespace learn
