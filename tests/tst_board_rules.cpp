// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/answer_draw.h"
#include "board/board_layout.h"
#include "game/status_line.h"
#include "kana/homophones.h"
#include "kana/kana_sets.h"

#include <QFontMetricsF>
#include <QHash>
#include <QSet>
#include <QTest>
#include <algorithm>

namespace {

// The sound a tile's characters stand for today, written in katakana: the old
// kana that merged with others read as the kana they merged with.
QString modernSound(const char *shows)
{
    // Each pair maps an old katakana to the one it is now read as. Hiragana is shifted to katakana
    // before this table is read, so one entry covers both sets.
    static constexpr std::pair<char16_t, char16_t> Merged[] = {
        {u'ヂ', u'ジ'}, {u'ヅ', u'ズ'}, {u'ヲ', u'オ'}, {u'ヰ', u'イ'}, {u'ヱ', u'エ'}};
    // The copy is rewritten in place, one UTF-16 unit at a time. Characters that are neither
    // hiragana nor in the table pass through unchanged.
    QString sound = QString::fromUtf8(shows);
    for (QChar &c : sound) {
        char16_t u = c.unicode();
        // The hiragana letters ぁ through ゖ sit a fixed distance from their katakana, so adding the
        // difference between ァ and ぁ turns each one into its katakana, e.g. か into カ. Katakana and
        // every other character are left alone.
        if (u >= u'ぁ' && u <= u'ゖ')
            u += u'ァ' - u'ぁ';
        // This runs after the shift, so hiragana ぢ first becomes ヂ and then ジ, the same sound as じ
        // and ジ.
        for (const auto &[old, now] : Merged)
            if (u == old)
                u = now;
        // c is a reference into sound, so the changed unit is written back into the string that is
        // returned.
        c = QChar(u);
    }
    return sound;
}

// Readings of both catalogues joined whenever two tiles, of either set, sound
// the same; each group sorted, the groups too.
QList<QStringList> catalogueHomophones()
{
    // Maps each modern sound to the readings of all tiles that stand for it. Because the value is
    // a set, a reading met twice under one sound counts once.
    QHash<QString, QSet<QString>> bySound;
    // The address of element 0 of each catalogue is taken so that two arrays of different length
    // can share one loop.
    for (const auto *set : {&kana::HiraTiles[0], &kana::KataTiles[0]}) {
        // A pointer carries no length, so the count is chosen by comparing the pointer with the
        // start of the hiragana array.
        const int count = set == &kana::HiraTiles[0] ? kana::HiraCount : kana::KataCount;
        // Index 0 is skipped and count is included, so the tiles are indices 1 through count.
        for (int i = 1; i <= count; ++i)
            bySound[modernSound(set[i].shows)] << QString::fromLatin1(set[i].reading);
    }
    // One reading may be written for two sounds, so groups that share a
    // reading are one group.
    QList<QSet<QString>> groups;
    // Merges transitively: each sound's readings absorb every group they share a reading with. So
    // if one sound holds {zi, di} and another {di, ji}, all three end in one group, whatever order
    // the hash gives them.
    for (const QSet<QString> &readings : bySound) {
        QSet<QString> merged = readings;
        // Walks backwards so that removeAt does not shift a group that has not been visited yet.
        for (qsizetype g = groups.size() - 1; g >= 0; --g) {
            if (groups[g].intersects(merged)) {
                merged.unite(groups[g]);
                groups.removeAt(g);
            }
        }
        // The merged group replaces every group it swallowed, so the groups stay pairwise
        // disjoint.
        groups << merged;
    }
    QList<QStringList> found;
    for (const QSet<QString> &group : groups) {
        // A reading whose sound no other reading shares is not a homophone and is dropped.
        if (group.size() < 2)
            continue;
        // QSet order follows the hash, so each group is sorted, and then the list of groups is
        // sorted, to give one fixed order to compare against.
        QStringList sorted(group.begin(), group.end());
        sorted.sort();
        found << sorted;
    }
    std::sort(found.begin(), found.end());
    return found;
}

// Takes every element, index 0 included, so a tile's index in the catalogue is also its index in
// the returned list.
QStringList readingsOf(bool hira)
{
    QStringList readings;
    if (hira)
        for (const kana::KanaTile &tile : kana::HiraTiles)
            readings << QString::fromLatin1(tile.reading);
    else
        for (const kana::KanaTile &tile : kana::KataTiles)
            readings << QString::fromLatin1(tile.reading);
    return readings;
}

// The board of the window as it opens: 792 x 544 pixels.
const QSizeF Client(792 * 15, 544 * 15);
// Sizes are in twips, 15 to a pixel, like Client's: the list of readings is 169 x 233 pixels.
const QSizeF List(2535, 3495);
// The tile's frame: 10 pixels times 15.
constexpr double Frame = 150;

} // namespace

// The rules of the board that need no window: which readings may stand
// beside a tile, and where tiles, the list of readings and the statistics
// label go so that all of them are seen whole.
class TestBoardRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every pair of readings that a check of both catalogues finds sounding
    // alike is in one group of the table, and the table holds no other.
    void homophoneTableIsWhatTheCataloguesHold()
    {
        QList<QStringList> table;
        // Empty entries in a table group are skipped, so only real readings are compared.
        for (const auto &group : kana::HomophoneGroups) {
            QStringList readings;
            for (std::string_view reading : group)
                if (!reading.empty())
                    readings << QString::fromLatin1(reading.data(), qsizetype(reading.size()));
            readings.sort();
            table << readings;
        }
        // Sorting inside each group and then among the groups, as catalogueHomophones does, makes
        // the comparison independent of the table's order.
        std::sort(table.begin(), table.end());
        QCOMPARE(table, catalogueHomophones());
    }

    // The rows cover each merged pair in both catalogues' spellings, readings from different
    // groups, and a capitalised reading, which must not match its lower-case homophone.
    void soundAlike_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("alike");
        QTest::newRow("same text") << "ka"
                                   << "ka" << true;
        QTest::newRow("zi and ji") << "zi"
                                   << "ji" << true;
        QTest::newRow("ji and di") << "ji"
                                   << "di" << true;
        QTest::newRow("dzu and du") << "dzu"
                                    << "du" << true;
        QTest::newRow("dyu and ju") << "dyu"
                                    << "ju" << true;
        QTest::newRow("wo and o") << "wo"
                                  << "o" << true;
        QTest::newRow("i and wi") << "i"
                                  << "wi" << true;
        QTest::newRow("we and e") << "we"
                                  << "e" << true;
        QTest::newRow("tyu and chu") << "tyu"
                                     << "chu" << true;
        QTest::newRow("two groups") << "zi"
                                    << "zu" << false;
        QTest::newRow("other readings") << "ka"
                                        << "ki" << false;
        QTest::newRow("case counts") << "Zi"
                                     << "ji" << false;
        QTest::newRow("no reading") << ""
                                    << "o" << false;
    }

    // Each row is checked in both orders, so soundAlike must be symmetric.
    void soundAlike()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, alike);
        QCOMPARE(kana::soundAlike(a, b), alike);
        QCOMPARE(kana::soundAlike(b, a), alike);
    }

    // Chosen draws, each given as the tile index it picks; a pair is drawn
    // again until both readings are wrong, sound wrong and differ.
    void otherReadings_data()
    {
        QTest::addColumn<bool>("hira");
        QTest::addColumn<int>("tile");
        QTest::addColumn<QList<int>>("drawn");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<int>("used");
        // Hiragana: ka 42, ki 44, ku 46, e 19, di 16, du 18, o 67, we 99, wo 101, zi 107, zu 109.
        QTest::newRow("first pair stands") << true << 42 << QList<int>{44, 46} << "ki"
                                           << "ku" << 2;
        // ki with ki is a pair of equal readings and is drawn again. The second pair, ki with ku,
        // stands after four values.
        QTest::newRow("second repeats the first") << true << 42 << QList<int>{44, 44, 44, 46} << "ki"
                                                  << "ku" << 4;
        // ka is the tile's own reading, so the first pair goes and the second stands.
        QTest::newRow("first is the tile's own") << true << 42 << QList<int>{42, 44, 44, 46} << "ki"
                                                 << "ku" << 4;
        QTest::newRow("second is the tile's own") << true << 42 << QList<int>{44, 42, 44, 46} << "ki"
                                                  << "ku" << 4;
        // di sounds like the tile's zi, so the pair holding it is drawn again.
        QTest::newRow("di beside zi") << true << 107 << QList<int>{16, 44, 44, 46} << "ki"
                                      << "ku" << 4;
        QTest::newRow("du beside zu") << true << 109 << QList<int>{44, 18, 44, 46} << "ki"
                                      << "ku" << 4;
        QTest::newRow("wo beside o") << true << 67 << QList<int>{44, 101, 44, 46} << "ki"
                                     << "ku" << 4;
        QTest::newRow("we beside e") << true << 19 << QList<int>{99, 44, 44, 46} << "ki"
                                     << "ku" << 4;
        // Three pairs fail in a row: (di, di) sounds like the tile, (zi, ki) holds the tile's own
        // reading, and (ki, ki) repeats a reading. The fourth pair stands after all eight values.
        QTest::newRow("three pairs in a row") << true << 107 << QList<int>{16, 16, 107, 44, 44, 44, 44, 46} << "ki"
                                              << "ku" << 8;
        // zi and di sound alike each other, but neither sounds like ka, so the first pair stands.
        // Only sounding like the tile rejects a reading.
        QTest::newRow("two alike beside another tile") << true << 42 << QList<int>{107, 16} << "zi"
                                                       << "di" << 2;
        // Katakana: chu 13, dzu 19, dyu 20, ji 45, ju 47, ku 49, ki 51, tyu 106, zi 122, zu 124.
        QTest::newRow("ji beside zi") << false << 122 << QList<int>{45, 51, 51, 49} << "ki"
                                      << "ku" << 4;
        QTest::newRow("dzu beside zu") << false << 124 << QList<int>{51, 19, 51, 49} << "ki"
                                       << "ku" << 4;
        QTest::newRow("dyu beside ju") << false << 47 << QList<int>{51, 20, 51, 49} << "ki"
                                       << "ku" << 4;
        QTest::newRow("tyu beside chu") << false << 13 << QList<int>{106, 51, 51, 49} << "ki"
                                        << "ku" << 4;
        // tyu and chu are checked in both directions, each taking a turn as the tile.
        QTest::newRow("chu beside tyu") << false << 106 << QList<int>{51, 13, 51, 49} << "ki"
                                        << "ku" << 4;
    }

    void otherReadings()
    {
        QFETCH(bool, hira);
        QFETCH(int, tile);
        QFETCH(QList<int>, drawn);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(int, used);
        // readingsOf keeps index 0, so readings[tile] is the tile's reading and last is the
        // highest tile index.
        const QStringList readings = readingsOf(hira);
        const int last = int(readings.size()) - 1;
        qsizetype next = 0;
        const drill::OtherReadings others = drill::drawOtherReadings(readings, readings[tile], [&] {
            // The middle of the index's share of [0, 1); past the list, the last tile.
            const int index = next < drawn.size() ? drawn[next] : last;
            // next counts every call, including calls past the list, so comparing it with used
            // shows exactly how many values the draw asked for.
            ++next;
            // Indices 1 through last split [0, 1) into equal shares, and the value returned is the
            // middle of the index's share. For example, with last at 109, index 44 gives 43.5 /
            // 109 ≈ 0.399.
            return (index - 0.5) / last;
        });
        QCOMPARE(others.first, first);
        QCOMPARE(others.second, second);
        QCOMPARE(int(next), used);
    }

    // The edges of the draws: 0 and just under 1 for either value.
    void dropCentre_data()
    {
        QTest::addColumn<double>("r1");
        QTest::addColumn<double>("r2");
        QTest::addColumn<QSizeF>("tile");
        QTest::addColumn<QPointF>("centre");
        // Stands for a draw at the very top of [0, 1).
        const double high = 1 - 1e-9;
        // 800 x 600 pixels in twips. The compare checks the literal that dropCentre is given
        // below.
        const QSizeF outer(800 * 15, 600 * 15);
        QCOMPARE(outer, QSizeF(12000, 9000));
        const QSizeF small(870, 1080);
        const QSizeF wide(3030, 1785);
        const QSizeF tall(2805, 1845);
        // A draw of 0 would put the centre on the corner, so it is raised to half the tile: 870 /
        // 2 = 435 and 1080 / 2 = 540.
        QTest::newRow("top left, small") << 0.0 << 0.0 << small << QPointF(435, 540);
        // 1515 and 892.5 are half of 3030 and 1785.
        QTest::newRow("top left, wide") << 0.0 << 0.0 << wide << QPointF(1515, 892.5);
        // Unclamped, x is r1 times 90 % of the width and y is r2 times 80 % of the height: 0.5 ×
        // 12000 × 0.9 = 5400 and 0.5 × 9000 × 0.8 = 3600.
        QTest::newRow("middle, drawn as it is") << 0.5 << 0.5 << small << QPointF(5400, 3600);
        // About 10800 and 7200 stay within the board's 11880 − 435 and 8160 − 540, so nothing is
        // clamped.
        QTest::newRow("bottom right, small, inside as drawn")
            << high << high << small << QPointF(high * 12000 * 0.9, high * 9000 * 0.8);
        // About 10800 would push the wide tile past the board's right edge at 11880, so x stops at
        // 11880 − 3030 / 2 = 10365.
        QTest::newRow("right, wide") << high << 0.5 << wide << QPointF(11880 - 1515, 3600);
        // About 7200 is still under 8160 − 922.5 = 7237.5, so the tall tile keeps its drawn
        // height.
        QTest::newRow("bottom, tall") << 0.5 << high << tall << QPointF(5400, high * 9000 * 0.8);
        QTest::newRow("bottom right, wide") << high << high << wide << QPointF(11880 - 1515, high * 9000 * 0.8);
        // x = 0 is raised to half the tile, 2805 / 2 = 1402.5.
        QTest::newRow("left, middle") << 0.0 << 0.5 << tall << QPointF(1402.5, 3600);
    }

    void dropCentre()
    {
        QFETCH(double, r1);
        QFETCH(double, r2);
        QFETCH(QSizeF, tile);
        QFETCH(QPointF, centre);
        // The range comes from 12000 x 9000, while the tile must lie on the smaller Client board
        // of 11880 x 8160.
        const QPointF got = board::dropCentre(r1, r2, QSizeF(12000, 9000), tile, Client);
        QCOMPARE(got, centre);
        const QRectF rect(got.x() - tile.width() / 2, got.y() - tile.height() / 2, tile.width(), tile.height());
        // The tile's rectangle around the centre must lie wholly on the board.
        QVERIFY(QRectF(QPointF(0, 0), Client).contains(rect));
    }

    // A taller window than its board: the centre's range passes the bottom.
    void dropCentreKeepsTheBottom()
    {
        const QSizeF tile(1500, 1845);
        // The drawn y, about 0.8 × 12000 = 9600, is past the bottom, so the centre stops at 8160 −
        // 1845 / 2.
        const QPointF got = board::dropCentre(1 - 1e-9, 1 - 1e-9, QSizeF(12000, 12000), tile, Client);
        QCOMPARE(got.y(), 8160 - 922.5);
    }

    // Tile positions at every edge and corner of a 792 x 544 board, for a
    // tile of 100 x 100 pixels with its 10-pixel frame.
    void choicesListPlace_data()
    {
        QTest::addColumn<QPointF>("tile");
        QTest::addColumn<QPointF>("list");
        // Right of the frame: x = 3000 + 1500 + 150 = 4650. The top lines up with the frame's,
        // 3000 − 150 = 2850.
        QTest::newRow("middle: right of the frame") << QPointF(3000, 3000) << QPointF(4650, 2850);
        // 7695 + 1500 + 150 = 9345, and 9345 + 2535 = 11880, exactly the board's width.
        QTest::newRow("right edge just fits") << QPointF(7695, 3000) << QPointF(9345, 2850);
        // One twip further, the list would end at 11881, so it goes left of the frame: 7696 − 150
        // − 2535 = 5011.
        QTest::newRow("a twip more: left of the frame") << QPointF(7696, 3000) << QPointF(5011, 2850);
        QTest::newRow("right edge") << QPointF(10380, 3000) << QPointF(7695, 2850);
        // The frame's top, −150, is above the board, so y is held at 0.
        QTest::newRow("top edge") << QPointF(3000, 0) << QPointF(4650, 0);
        QTest::newRow("top right corner") << QPointF(10380, 0) << QPointF(7695, 0);
        QTest::newRow("left edge") << QPointF(0, 3000) << QPointF(1650, 2850);
        QTest::newRow("top left corner") << QPointF(0, 0) << QPointF(1650, 0);
        // 4815 − 150 = 4665, and 4665 + 3495 = 8160, the board's height. Lower tiles keep the list
        // at 4665.
        QTest::newRow("bottom just fits") << QPointF(3000, 4815) << QPointF(4650, 4665);
        QTest::newRow("bottom edge") << QPointF(3000, 6660) << QPointF(4650, 4665);
        QTest::newRow("bottom left corner") << QPointF(0, 6660) << QPointF(1650, 4665);
        QTest::newRow("bottom right corner") << QPointF(10380, 6660) << QPointF(7695, 4665);
        // Right of the frame gives −1350, which still fits on the right side and is pulled in to
        // 0.
        QTest::newRow("dragged off the left") << QPointF(-3000, 3000) << QPointF(0, 2850);
        // No room on the right, so the list goes left: 12000 − 150 − 2535 = 9315.
        QTest::newRow("dragged off the right") << QPointF(12000, 3000) << QPointF(9315, 2850);
        QTest::newRow("dragged off the top") << QPointF(3000, -4000) << QPointF(4650, 0);
        QTest::newRow("dragged off the bottom") << QPointF(3000, 9000) << QPointF(4650, 4665);
    }

    void choicesListPlace()
    {
        QFETCH(QPointF, tile);
        QFETCH(QPointF, list);
        const QPointF got = board::choicesListPlace(QRectF(tile, QSizeF(1500, 1500)), Frame, List, Client);
        QCOMPARE(got, list);
        // Wherever the tile is, the whole list must be on the board.
        QVERIFY(QRectF(QPointF(0, 0), Client).contains(QRectF(got, List)));
    }

    void choicesListOnABoardTooSmall()
    {
        // The board is smaller than the list both ways, so the list is pinned at the origin. No
        // containment check is made, since none could pass.
        const QPointF got = board::choicesListPlace(QRectF(0, 0, 1500, 1500), Frame, List, QSizeF(2000, 3000));
        QCOMPARE(got, QPointF(0, 0));
    }

    // The same edges and corners for the statistics label of 60 x 25 pixels.
    void statsLabelPlace_data()
    {
        QTest::addColumn<QRectF>("tile");
        QTest::addColumn<QPointF>("label");
        // Under the tile with left edges aligned: y = 3000 + 1500.
        QTest::newRow("middle: under the tile") << QRectF(3000, 3000, 1500, 1500) << QPointF(3000, 4500);
        // 7785 + 375 = 8160, exactly the board's bottom.
        QTest::newRow("bottom just fits") << QRectF(3000, 6285, 1500, 1500) << QPointF(3000, 7785);
        // One twip lower, the label would pass the bottom, so it goes above the tile: 6286 − 375 =
        // 5911.
        QTest::newRow("a twip lower: above the tile") << QRectF(3000, 6286, 1500, 1500) << QPointF(3000, 5911);
        QTest::newRow("bottom edge") << QRectF(3000, 6660, 1500, 1500) << QPointF(3000, 6285);
        QTest::newRow("bottom left corner") << QRectF(0, 6660, 1500, 1500) << QPointF(0, 6285);
        QTest::newRow("bottom right corner") << QRectF(10380, 6660, 1500, 1500) << QPointF(10380, 6285);
        // x = 11280 would carry the 900-twip label past 11880, so it is pulled in to 11880 − 900 =
        // 10980.
        QTest::newRow("right edge, narrow tile") << QRectF(11280, 3000, 600, 1500) << QPointF(10980, 4500);
        QTest::newRow("top right corner, narrow") << QRectF(11280, 0, 600, 1500) << QPointF(10980, 1500);
        QTest::newRow("top left corner") << QRectF(0, 0, 1500, 1500) << QPointF(0, 1500);
        QTest::newRow("dragged off the left") << QRectF(-500, 3000, 1500, 1500) << QPointF(0, 4500);
        // The spot under the tile is at −100, so y is held at 0.
        QTest::newRow("dragged off the top") << QRectF(3000, -1600, 1500, 1500) << QPointF(3000, 0);
        // Neither under (10500) nor above (8625) fits, so y is held at 8160 − 375.
        QTest::newRow("dragged off the bottom") << QRectF(3000, 9000, 1500, 1500) << QPointF(3000, 7785);
    }

    void statsLabelPlace()
    {
        QFETCH(QRectF, tile);
        QFETCH(QPointF, label);
        // 60 x 25 pixels in twips.
        const QSizeF size(900, 375);
        const QPointF got = board::statsLabelPlace(tile, size, Client);
        QCOMPARE(got, label);
        QVERIFY(QRectF(QPointF(0, 0), Client).contains(QRectF(got, size)));
    }

    // The longest status line a game can print fits the board's width.
    void statusLineFits_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("longest") << game::statusLine(124, 124);
        QTest::newRow("game complete") << game::statusLine(0, 0);
    }

    void statusLineFits()
    {
        QFETCH(QString, line);
        // The check starts from bold Arial at 36 points. The width is the board's 792 pixels, not
        // twips.
        QFont font(QStringLiteral("Arial"));
        font.setBold(true);
        font.setPointSizeF(36);
        const int width = 792;
        const double points = game::fittingPointSize(line, font, width);
        // The size may only shrink from the font given.
        QVERIFY(points <= 36);
        font.setPointSizeF(points);
        const QFontMetricsF metrics(font);
        // Both the advance and the inked right edge are checked, since a glyph can reach past its
        // advance. On failure, the message prints the advance.
        QVERIFY2(metrics.horizontalAdvance(line) <= width && metrics.boundingRect(line).right() <= width,
                 qPrintable(QString::number(metrics.horizontalAdvance(line))));
        // No smaller than it must be.
        font.setPointSizeF(points + 0.25);
        // A size a quarter point larger must overflow one of the two measures unless 36 was kept,
        // so the answer lies within 0.25 points of the largest size that fits.
        QVERIFY(points == 36 || QFontMetricsF(font).horizontalAdvance(line) > width ||
                QFontMetricsF(font).boundingRect(line).right() > width);
    }
};

// QTEST_MAIN creates a GUI application, which font metrics need.
QTEST_MAIN(TestBoardRules)
#include "tst_board_rules.moc"
