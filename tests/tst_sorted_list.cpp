// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/list_box.h"
#include "controls/sorted_text.h"

#include <QTest>

#include <algorithm>

// Checks the sorted insertion of insertSorted and of ListBox, and that positional inserts, text
// replacement and selection on a ListBox leave the order as it stands.
class TestSortedList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Both the free function and the list box read the same rows, so the two orders must match row
    // for row.
    void insertSortedOrder_data() { addOrderRows(); }
    void insertSortedOrder();
    void listBoxSortedOrder_data() { addOrderRows(); }
    void listBoxSortedOrder();
    void insertAtPositionNeverSorts_data();
    void insertAtPositionNeverSorts();
    void replacingKeepsPosition();
    void unsortedListAppends();
    void listIndexWithoutSelection();

private:
    // Fills the added and expected columns shared by both order tests.
    static void addOrderRows();
};

// Texts added without a position, and the order they read back in: by
// character code, blank before "." before digits before letters, with no
// locale, a text before any longer text it begins.
void TestSortedList::addOrderRows()
{
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QStringList>("expected");

    // The expected order for every permutation: '1' (0x31) comes before '2' (0x32), and both come
    // before 'Z', so "10" precedes "2".
    const QStringList twoTenZero{"10", "2", "ZERO"};
    QStringList order{"2", "10", "ZERO"};
    // next_permutation lists every order only when it starts from the sorted one; from here it
    // yields all six ways of adding the three texts.
    std::sort(order.begin(), order.end());
    do {
        QTest::newRow(qPrintable(QStringLiteral("2, 10, ZERO added as ") + order.join(QLatin1Char(','))))
            << order << twoTenZero;
    } while (std::next_permutation(order.begin(), order.end()));

    // Compared by character, not by value: '1' is below '9', so "10" comes first.
    QTest::newRow("10 before 9") << QStringList{"9", "10"} << QStringList{"10", "9"};
    // A blank (0x20) is below any digit, so "1 5" comes before "10 3" at the second character.
    QTest::newRow("blank before digit: 1 5 before 10 3") << QStringList{"10 3", "1 5"} << QStringList{"1 5", "10 3"};
    // "1" ends where the others go on, so it comes first, and "1 5" then precedes "10" by the
    // blank.
    QTest::newRow("prefix first") << QStringList{"10", "1 5", "1"} << QStringList{"1", "1 5", "10"};
    QTest::newRow("key figures 0, 0.5, 1")
        << QStringList{"1 3", "0.5 12", "0 7"} << QStringList{"0 7", "0.5 12", "1 3"};
    QTest::newRow("key figures added in order")
        << QStringList{"0 7", "0.5 12", "1 3"} << QStringList{"0 7", "0.5 12", "1 3"};
    // In character codes, blank 0x20, '.' 0x2E, '9' 0x39, 'Z' 0x5A and 'a' 0x61, which is the
    // order expected.
    QTest::newRow("blank, point, digit, capital, small letter")
        << QStringList{"a", "Z", "9", ".", " x"} << QStringList{" x", ".", "9", "Z", "a"};
    QTest::newRow("capitals before small letters, unlike a locale")
        << QStringList{"ZERO", "apple", "Apple"} << QStringList{"Apple", "ZERO", "apple"};
    // A text equal to one already there is added as well, not merged.
    QTest::newRow("equal texts both kept") << QStringList{"3", "12", "3"} << QStringList{"12", "3", "3"};
}

void TestSortedList::insertSortedOrder()
{
    QFETCH(QStringList, added);
    QFETCH(QStringList, expected);

    QStringList list;
    for (const QString &text : added)
        insertSorted(list, text);
    QCOMPARE(list, expected);
}

void TestSortedList::listBoxSortedOrder()
{
    QFETCH(QStringList, added);
    QFETCH(QStringList, expected);

    // Sorting is switched on before any item is added, so every addItem call goes into order.
    ListBox box;
    box.setSorted(true);
    for (const QString &text : added)
        box.addItem(text);
    QCOMPARE(box.items(), expected);
    // The count must agree with the items, duplicates included.
    QCOMPARE(box.listCount(), expected.size());
}

// The queue's sentinel goes in front of sorted indexes by an explicit position
// and must stay there.
void TestSortedList::insertAtPositionNeverSorts_data()
{
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<QStringList>("expected");

    // An explicit position places the item there even in a sorted box, so "ZERO" stays at the
    // front although by code it would go after "10" and "2".
    QTest::newRow("sentinel in front") << QStringList{"2", "10"} << 0 << QStringLiteral("ZERO")
                                       << QStringList{"ZERO", "10", "2"};
    QTest::newRow("small text at the end")
        << QStringList{"1 3", "0 7"} << 2 << QStringLiteral("0") << QStringList{"0 7", "1 3", "0"};
    QTest::newRow("out of order in the middle")
        << QStringList{"a", "b", "c"} << 1 << QStringLiteral("z") << QStringList{"a", "z", "b", "c"};
    QTest::newRow("into an empty list") << QStringList{} << 0 << QStringLiteral("ZERO") << QStringList{"ZERO"};
}

// Fills a sorted box, inserts one text at an explicit position and expects it exactly there.
void TestSortedList::insertAtPositionNeverSorts()
{
    QFETCH(QStringList, added);
    QFETCH(int, position);
    QFETCH(QString, inserted);
    QFETCH(QStringList, expected);

    ListBox box;
    box.setSorted(true);
    for (const QString &text : added)
        box.addItem(text);
    box.insertItem(position, inserted);
    QCOMPARE(box.items(), expected);
    // The item at the given index must be the inserted text itself.
    QCOMPARE(box.itemText(position), inserted);
}

// The queue build turns each sorted key into its index in place.
void TestSortedList::replacingKeepsPosition()
{
    // The keys sort to "0 7", "0.5 12", "1 3"; each is then replaced by its second field.
    ListBox box;
    box.setSorted(true);
    for (const QString &key : {QStringLiteral("1 3"), QStringLiteral("0.5 12"), QStringLiteral("0 7")})
        box.addItem(key);
    // setItemText must not re-sort: sorted as texts "7", "12", "3" would become "12", "3", "7",
    // and the expected list shows the key order kept.
    for (int i = 0; i < box.listCount(); ++i)
        box.setItemText(i, box.itemText(i).section(QLatin1Char(' '), 1, 1));
    QCOMPARE(box.items(), (QStringList{"7", "12", "3"}));
}

// Without setSorted the box keeps the order of adding.
void TestSortedList::unsortedListAppends()
{
    ListBox box;
    for (const QString &text : {QStringLiteral("ka"), QStringLiteral("a"), QStringLiteral("ZERO")})
        box.addItem(text);
    QCOMPARE(box.items(), (QStringList{"ka", "a", "ZERO"}));
}

void TestSortedList::listIndexWithoutSelection()
{
    // listIndex is -1 while nothing is selected, both when the box is empty and after items are
    // added, and falls back to -1 when the selection is cleared.
    ListBox box;
    QCOMPARE(box.listIndex(), -1);
    for (const QString &text : {QStringLiteral("ka"), QStringLiteral("a"), QStringLiteral("shi")})
        box.addItem(text);
    QCOMPARE(box.listIndex(), -1);
    box.setCurrentRow(2);
    QCOMPARE(box.listIndex(), 2);
    box.clearSelection();
    QCOMPARE(box.listIndex(), -1);
}

QTEST_MAIN(TestSortedList)
#include "tst_sorted_list.moc"
