// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/study_draw.h"
#include "kana/homophones.h"
#include "kana/kana_sets.h"
#include "kana/look_alikes.h"

#include <QTest>

#include <algorithm>
#include <cstdint>
#include <random>

using kana::KanaTile;

namespace {

// Small sets that the real catalogues cannot show: a reading that sounds like
// another within the same length, and too few readings of a length.
constexpr KanaTile Homophones[] = {
    {"", "", 0, 0}, {"di", "ぢ", 1, 1}, {"a", "あ", 1, 1}, {"zi", "じ", 1, 1}, {"ka", "か", 1, 1}};
// Index 0 of each catalogue is an empty entry, matching the real sets; lookups start at 1.
constexpr KanaTile LoneCombination[] = {{"", "", 0, 0}, {"a", "あ", 1, 1}, {"kya", "きゃ", 1, 1}, {"ka", "か", 1, 1}};
constexpr KanaTile TwoCombinations[] = {
    {"", "", 0, 0}, {"kya", "きゃ", 1, 1}, {"a", "あ", 1, 1}, {"sha", "しゃ", 1, 1}, {"ka", "か", 1, 1}};

std::span<const KanaTile> catalogueNamed(const QString &name)
{
    if (name == QLatin1String("hira"))
        return kana::tiles(true);
    if (name == QLatin1String("kata"))
        return kana::tiles(false);
    if (name == QLatin1String("homophones"))
        return Homophones;
    if (name == QLatin1String("lone combination"))
        return LoneCombination;
    // Any name not matched above, such as "two combinations", falls through to this catalogue.
    return TwoCombinations;
}

int indexOf(std::span<const KanaTile> catalogue, const char *reading)
{
    // The search starts at 1 to skip the empty entry at index 0.
    for (int index = 1; index < int(catalogue.size()); ++index) {
        if (qstrcmp(catalogue[index].reading, reading) == 0)
            return index;
    }
    // qFatal ends the run, so a reading mistyped in a data row stops the test instead of yielding
    // a tile index.
    qFatal("no tile reads %s", reading);
    return 0;
}

int hira(const char *reading)
{
    return indexOf(kana::tiles(true), reading);
}

int kata(const char *reading)
{
    return indexOf(kana::tiles(false), reading);
}

} // namespace

class TestStudyDraw : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void draw_data();
    void draw();
    void everyTileOfBothSets_data();
    void everyTileOfBothSets();
};

void TestStudyDraw::draw_data()
{
    QTest::addColumn<QString>("set");
    QTest::addColumn<QByteArray>("reading");
    QTest::addColumn<QList<int>>("confusions");
    QTest::addColumn<QList<double>>("draws");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");

    // ぬ's look-alikes in the table are め and の; the first one-kana reading
    // of the hiragana set is "a".
    QTest::newRow("table look-alike, low draw")
        << "hira" << QByteArray("nu") << QList<int>{} << QList<double>{0, 0} << "me"
        << "a";
    // With a draw of 0.99 the second of the two look-alikes, の, is picked; with 0 the first, め.
    QTest::newRow("table look-alike, high draw")
        << "hira" << QByteArray("nu") << QList<int>{} << QList<double>{0.99, 0} << "no"
        << "a";
    // The draws column lists, in order, the random values the draw takes; two values mean exactly
    // two draws.
    QTest::newRow("the learner's confusion before the table")
        << "hira" << QByteArray("nu") << QList<int>{hira("ne")} << QList<double>{0, 0} << "ne"
        << "a";
    // A draw of 0.5 among two confusions picks the second one, れ.
    QTest::newRow("drawn among the learner's confusions")
        << "hira" << QByteArray("nu") << QList<int>{hira("ne"), hira("re")} << QList<double>{0.5, 0} << "re"
        << "a";
    // Entries 0, the tile itself, 110 and -3 are all expected to be ignored, leaving the table's
    // first look-alike.
    QTest::newRow("confusions that name no other tile fall back to the table")
        << "hira" << QByteArray("nu") << QList<int>{0, hira("nu"), 110, -3} << QList<double>{0, 0} << "me"
        << "a";
    QTest::newRow("a confusion that sounds alike is passed over")
        << "kata" << QByteArray("zi") << QList<int>{kata("ji"), kata("shi")} << QList<double>{0, 0} << "shi"
        << "a";
    QTest::newRow("no look-alike: both of the same length")
        << "kata" << QByteArray("zi") << QList<int>{kata("ji")} << QList<double>{0, 0} << "a"
        << "ba";
    // "chu" and "tyu" show the same katakana, so that confusion is skipped and a combination is
    // drawn instead.
    QTest::newRow("the other チュ is never offered")
        << "kata" << QByteArray("chu") << QList<int>{kata("tyu")} << QList<double>{0, 0} << "bya"
        << "byo";
    QTest::newRow("a combination draws combinations")
        << "hira" << QByteArray("kya") << QList<int>{} << QList<double>{0, 0.999} << "bya"
        << "ryu";
    // き is one kana and きゃ two, yet the learner's confusion is still used as the first reading.
    QTest::newRow("a look-alike of another length is kept")
        << "hira" << QByteArray("kya") << QList<int>{hira("ki")} << QList<double>{0, 0} << "ki"
        << "bya";
    // In this catalogue "di" is expected to be refused as sounding like "zi", so a draw of 0 lands
    // on "a".
    QTest::newRow("a same-length reading that sounds alike is refused")
        << "homophones" << QByteArray("zi") << QList<int>{} << QList<double>{0, 0} << "a"
        << "ka";
    // "di" is drawn first; "zi" would sound like it, so the second reading is "ka".
    QTest::newRow("the two wrong readings never sound alike")
        << "homophones" << QByteArray("a") << QList<int>{} << QList<double>{0, 0} << "di"
        << "ka";
    // "kya" is the only two-kana reading, so both readings are drawn from the whole catalogue.
    QTest::newRow("no other reading of the length: any reading")
        << "lone combination" << QByteArray("kya") << QList<int>{} << QList<double>{0, 0} << "a"
        << "ka";
    // 0.99 picks "sha", the only other combination; the second draw then spans all readings and
    // picks "ka".
    QTest::newRow("one other reading of the length, then any")
        << "two combinations" << QByteArray("kya") << QList<int>{} << QList<double>{0.99, 0.99} << "sha"
        << "ka";
}

void TestStudyDraw::draw()
{
    QFETCH(QString, set);
    QFETCH(QByteArray, reading);
    QFETCH(QList<int>, confusions);
    QFETCH(QList<double>, draws);
    QFETCH(QString, first);
    QFETCH(QString, second);

    const std::span<const KanaTile> catalogue = catalogueNamed(set);
    const int tile = indexOf(catalogue, reading.constData());
    const std::vector<int> confused(confusions.begin(), confusions.end());
    qsizetype used = 0;
    // The lambda hands out the row's draws in order, then 0.0, and counts every call, so the check
    // on used catches both too many and too few draws.
    const auto next = [&] { return used < draws.size() ? draws[used++] : (++used, 0.0); };

    drill::OtherReadings others;
    // The real sets are drawn by their bool selector; the small catalogues go through the overload
    // that takes the span and an empty fourth argument.
    if (set == QLatin1String("hira") || set == QLatin1String("kata"))
        others = drill::drawStudyReadings(set == QLatin1String("hira"), tile, confused, next);
    else
        others = drill::drawStudyReadings(catalogue, tile, confused, {}, next);
    QCOMPARE(others.first, first);
    QCOMPARE(others.second, second);
    QCOMPARE(used, draws.size());
}

void TestStudyDraw::everyTileOfBothSets_data()
{
    QTest::addColumn<bool>("hira");
    QTest::addColumn<quint64>("seed");
    // Three seeds for each set give six rows, each one deterministic.
    for (quint64 seed : {1, 2, 3}) {
        QTest::addRow("hiragana %llu", seed) << true << seed;
        QTest::addRow("katakana %llu", seed) << false << seed;
    }
}

// Whatever the draws, the rules hold for every tile of the real sets.
void TestStudyDraw::everyTileOfBothSets()
{
    QFETCH(bool, hira);
    QFETCH(quint64, seed);
    std::mt19937_64 engine(seed);
    // The top 53 bits of the 64-bit output, times 2^-53, give a double evenly spread over [0, 1).
    const auto next = [&engine] { return double(engine() >> 11) * 0x1.0p-53; };
    const auto catalogue = kana::tiles(hira);
    // This is the length of the shown text in UTF-16 units, which tells one kana apart from a
    // two-kana combination.
    const auto kanaShown = [&](int index) { return QString::fromUtf8(catalogue[index].shows).size(); };

    for (int tile = 1; tile <= kana::tileCount(hira); ++tile) {
        const QString reading = QString::fromLatin1(catalogue[tile].reading);
        const drill::OtherReadings others = drill::drawStudyReadings(hira, tile, {}, next);
        // indexOf aborts on a reading that is not in the set, so these two lines also check that
        // both readings are real tiles.
        const int first = indexOf(catalogue, others.first.toLatin1().constData());
        const int second = indexOf(catalogue, others.second.toLatin1().constData());
        QVERIFY2(!kana::soundAlike(others.first, reading), qPrintable(reading));
        QVERIFY2(!kana::soundAlike(others.second, reading), qPrintable(reading));
        QVERIFY2(!kana::soundAlike(others.first, others.second), qPrintable(reading));
        // The second reading always matches the tile's kana length.
        QCOMPARE(kanaShown(second), kanaShown(tile));
        const std::vector<int> table = kana::lookAlikes(hira, tile);
        // With no look-alikes in the table, the first reading must match the length; otherwise it
        // must be one of the table's look-alikes.
        if (table.empty())
            QCOMPARE(kanaShown(first), kanaShown(tile));
        else
            QVERIFY2(std::find(table.begin(), table.end(), first) != table.end(), qPrintable(reading));
    }
}

// No QCoreApplication is created, since nothing here needs an event loop or application object.
QTEST_APPLESS_MAIN(TestStudyDraw)
#include "tst_study_draw.moc"
