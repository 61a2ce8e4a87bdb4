// SPDX-License-Identifier: GPL-3.0-or-later
#include "kana/kana_sets.h"
#include "kana/look_alikes.h"

#include <QTest>

#include <algorithm>
#include <set>

namespace {

// Maps tile numbers to the characters they show, in the order given, so comparing the lists also
// checks the order lookAlikes returns.
QStringList showsOf(bool hira, const std::vector<int> &tiles)
{
    QStringList shows;
    for (int tile : tiles)
        shows << QString::fromUtf8(kana::tiles(hira)[std::size_t(tile)].shows);
    return shows;
}

} // namespace

// Checks the look-alike tables: each listed character is a tile of its own set and is listed once,
// the relation goes both ways, and chosen characters get the expected look-alikes.
class TestLookAlikes : public QObject
{
    Q_OBJECT

    static void addSets();

private Q_SLOTS:
    void everyListedCharacterIsATile_data() { addSets(); }
    void everyListedCharacterIsATile();
    void lookAlikesGoBothWays_data() { addSets(); }
    void lookAlikesGoBothWays();
    void lookAlikes_data();
    void lookAlikes();
};

// Shared rows for the two tests that run once per set: hiragana as true, katakana as false.
void TestLookAlikes::addSets()
{
    QTest::addColumn<bool>("hira");
    QTest::newRow("hiragana") << true;
    QTest::newRow("katakana") << false;
}

// A character mistyped in the table, or one from the other set, shows on no
// tile and would silently drop out of every draw.
void TestLookAlikes::everyListedCharacterIsATile()
{
    QFETCH(bool, hira);
    const auto groups = hira ? std::span<const std::string_view>(kana::HiraLookAlikeGroups)
                             : std::span<const std::string_view>(kana::KataLookAlikeGroups);
    std::set<int> seen;
    for (std::string_view group : groups) {
        const QString characters = QString::fromUtf8(group.data(), qsizetype(group.size()));
        // A group of fewer than two characters would give no look-alike at all.
        QVERIFY2(characters.size() >= 2, qPrintable(characters));
        for (QChar character : characters) {
            const int tile = kana::tileShowing(hira, QStringView(&character, 1));
            QVERIFY2(tile > 0, qPrintable(QString(character)));
            // The seen set spans every group of the set, so a character that appears in two groups
            // fails here.
            QVERIFY2(seen.insert(tile).second, qPrintable(QString(character) + QStringLiteral(" listed twice")));
        }
    }
}

void TestLookAlikes::lookAlikesGoBothWays()
{
    QFETCH(bool, hira);
    // Tiles are numbered from 1 to tileCount, so index 0 is never checked.
    for (int tile = 1; tile <= kana::tileCount(hira); ++tile) {
        const std::vector<int> others = kana::lookAlikes(hira, tile);
        // The set drops duplicates, so a look-alike returned twice makes the sizes differ.
        QCOMPARE(std::set<int>(others.begin(), others.end()).size(), others.size());
        for (int other : others) {
            QVERIFY(other != tile);
            const std::vector<int> back = kana::lookAlikes(hira, other);
            // If b is a look-alike of a, then a must be one of b; the failure message names b's
            // character.
            QVERIFY2(std::find(back.begin(), back.end(), tile) != back.end(), kana::tiles(hira)[other].shows);
        }
    }
}

void TestLookAlikes::lookAlikes_data()
{
    QTest::addColumn<bool>("hira");
    QTest::addColumn<QString>("shows");
    QTest::addColumn<QStringList>("expected");

    // Expected lists are compared in order, not as sets.
    QTest::newRow("ソ") << false << "ソ" << QStringList{"ン", "ノ"};
    QTest::newRow("ノ") << false << "ノ" << QStringList{"ソ", "ン"};
    QTest::newRow("シ") << false << "シ" << QStringList{"ツ"};
    QTest::newRow("ク") << false << "ク" << QStringList{"ケ", "タ"};
    QTest::newRow("ぬ") << true << "ぬ" << QStringList{"め", "の"};
    QTest::newRow("ち") << true << "ち" << QStringList{"き", "さ"};
    QTest::newRow("お") << true << "お" << QStringList{"あ"};
    // These rows expect an empty list: a tile in no group, including a two-character combination,
    // gets no look-alikes.
    QTest::newRow("katakana ソ in the hiragana set") << true << "そ" << QStringList{};
    QTest::newRow("a kana the table leaves out") << true << "か" << QStringList{};
    QTest::newRow("a combination") << false << "シャ" << QStringList{};
}

void TestLookAlikes::lookAlikes()
{
    QFETCH(bool, hira);
    QFETCH(QString, shows);
    QFETCH(QStringList, expected);
    const int tile = kana::tileShowing(hira, shows);
    // Stops the row when the character shows on no tile, so an empty expected list always means a
    // known tile without look-alikes.
    QVERIFY(tile > 0);
    QCOMPARE(showsOf(hira, kana::lookAlikes(hira, tile)), expected);
}

QTEST_APPLESS_MAIN(TestLookAlikes)
#include "tst_look_alikes.moc"
