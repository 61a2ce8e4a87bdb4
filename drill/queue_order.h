// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <span>

namespace drill {

enum SelectionMode : qint16 { Random = 1, LeastUsed = 2, LeastKnown = 3, Fixed = 4 };

// The order a game's tiles come in, as the journal names it: "random",
// "least used", "least known", "fixed", "study", or for the study games of a
// deck "rows" and "confusions".
QString selectionName(qint16 mode);
inline constexpr qint16 StudyOrder = 5;
inline constexpr qint16 RowsOrder = 6;
inline constexpr qint16 ConfusionsOrder = 7;

// The caption of the selection menu for a mode.
QString selectionCaption(qint16 mode);

// The tile indexes 1..N of a set (N = right.size() - 1) as decimal texts, in
// the order a game of that mode feeds them. Random draws one value per index.
QStringList buildQueue(qint16 mode, std::span<const qint16> right, std::span<const qint16> wrong,
                       const std::function<double()> &random);

// The ordering key of one tile in the modes that sort by the record.
QString leastUsedKey(int index, qint16 right, qint16 wrong);
QString leastKnownKey(int index, qint16 right, qint16 wrong);

} // namespace drill
