// SPDX-License-Identifier: GPL-3.0-or-later
#include "learn/reading_clip.h"

#include "kana/kana_sets.h"

#include <QStringList>

namespace learn {

QString clipFileName(const QString &characters)
{
    QStringList codePoints;
    for (const char32_t codePoint : characters.toUcs4())
        codePoints << QString::number(codePoint, 16);
    return codePoints.join(QLatin1Char('-')) + QStringLiteral(".wav");
}

QString readingClipPath(bool hira, int index)
{
    const int count = hira ? kana::HiraCount : kana::KataCount;
    if (index < 1 || index > count)
        return QString();
    const char *shows = hira ? kana::HiraTiles[index].shows : kana::KataTiles[index].shows;
    return QStringLiteral(":/kana/sounds/") + clipFileName(QString::fromUtf8(shows));
}

} // namespace learn
