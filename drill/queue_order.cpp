// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/queue_order.h"

#include "controls/number_text.h"
#include "controls/sorted_text.h"

#include <QCoreApplication>

namespace drill {

QString selectionCaption(qint16 mode)
{
    // StudyOrder, RowsOrder, ConfusionsOrder and any unknown value all get the Random caption.
    switch (mode) {
    case LeastUsed:
        return QCoreApplication::translate("Game", "Selection : Least  used");
    case LeastKnown:
        return QCoreApplication::translate("Game", "Selection : Least known");
    case Fixed:
        return QCoreApplication::translate("Game", "Selection : Fixed");
    default:
        return QCoreApplication::translate("Game", "Selection : Random");
    }
}

QString selectionName(qint16 mode)
{
    // Any value not listed here is named "random", just as Random itself is.
    switch (mode) {
    case LeastUsed:
        return QStringLiteral("least used");
    case LeastKnown:
        return QStringLiteral("least known");
    case Fixed:
        return QStringLiteral("fixed");
    case StudyOrder:
        return QStringLiteral("study");
    case RowsOrder:
        return QStringLiteral("rows");
    case ConfusionsOrder:
        return QStringLiteral("confusions");
    default:
        return QStringLiteral("random");
    }
}

QString leastUsedKey(int index, qint16 right, qint16 wrong)
{
    // Figures are compared as text, so they are written at one width; the
    // offset keeps the sum of two counts, even negative ones from a file
    // edited by hand, at or above zero.
    static constexpr int Offset = 65536;
    // A sum of two qint16 counts plus the offset lies between 0 and 131070, which fits six digits.
    // Right 3 and wrong 2 for tile 7 give 65541, written "065541 7".
    const int total = int(right) + int(wrong) + Offset;
    return QStringLiteral("%1 %2").arg(total, 6, 10, QLatin1Char('0')).arg(index);
}

QString leastKnownKey(int index, qint16 right, qint16 wrong)
{
    // A tile never answered gets the figure "0", the same as one answered but never right.
    const int total = int(right) + int(wrong);
    QString figure = QStringLiteral("0");
    if (total != 0) {
        const double ratio = double(right) / double(total);
        figure = trimmedNumberText(ratio);
        // ".25" sorts before the digits, so a share between 0 and 1 is written
        // "0.25" and lands between the figures "0" and "1".
        if (ratio > 0 && ratio < 1)
            figure.prepend(QLatin1Char('0'));
    }
    return figure + QLatin1Char(' ') + QString::number(index);
}

QStringList buildQueue(qint16 mode, std::span<const qint16> right, std::span<const qint16> wrong,
                       const std::function<double()> &random)
{
    // last is N, because element 0 of right and wrong is no tile, so the loop covers indexes 1..N.
    const int last = int(right.size()) - 1;
    QStringList queue;
    queue.reserve(last);
    for (int i = 1; i <= last; ++i) {
        switch (mode) {
        case Random: {
            // Each index goes in at a position rounded from random() times the current length, so
            // it can land anywhere from front to end. With 3 entries and 0.5, 1.5 rounds half-even
            // to 2.
            const float product = float(random()) * float(queue.size());
            queue.insert(roundHalfEven(product), QString::number(i));
            break;
        }
        case LeastUsed:
            insertSorted(queue, leastUsedKey(i, right[i], wrong[i]));
            break;
        case LeastKnown:
            insertSorted(queue, leastKnownKey(i, right[i], wrong[i]));
            break;
        // Fixed, and any mode not listed, inserts the plain index texts through insertSorted.
        default:
            insertSorted(queue, QString::number(i));
            break;
        }
    }
    // The sort keys carry the index after a space. Keeping section 1 leaves only the index, so
    // every mode returns plain index texts.
    if (mode == LeastUsed || mode == LeastKnown) {
        for (QString &key : queue)
            key = key.section(QLatin1Char(' '), 1, 1);
    }
    return queue;
}

} // namespace drill
