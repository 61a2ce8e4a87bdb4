// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// Where a text goes in a list kept in ascending order by character code, with
// no locale: a blank before ".", "." before the digits, the digits before the
// letters, and a text before any longer text it begins. Equal texts go after.
template <typename ItemAt> int sortedPosition(int count, ItemAt itemAt, const QString &text)
{
    int low = 0;
    int high = count;
    while (low < high) {
        const int mid = (low + high) / 2;
        if (QString::compare(itemAt(mid), text, Qt::CaseSensitive) <= 0)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

inline void insertSorted(QStringList &list, const QString &text)
{
    list.insert(sortedPosition(
                    int(list.size()), [&](int i) { return list.at(i); }, text),
                text);
}
