// SPDX-License-Identifier: GPL-3.0-or-later
// Typed readings: every common romanisation of a kana is taken unless another
// tile in play reads so; case and blanks do not count; homophones are right;
// and a miss is told by the tile the text reads.
#include "drill/romanisation.h"
#include "kana/kana_sets.h"

#include <QTest>

namespace {

// The tile that shows `shown`: the first of the two チュ.
int tileShowing(bool hira, const QString &shown)
{
    // Walks the set from index 1, as element 0 is no tile, and returns the first index whose shown
    // text matches; 0 means no tile shows it, which judge rejects with its index > 0 check.
    const auto tiles = kana::tiles(hira);
    for (std::size_t i = 1; i < tiles.size(); ++i) {
        if (shown == QString::fromUtf8(tiles[i].shows))
            return int(i);
    }
    return 0;
}

// Keeps one entry per given text in the same order, so a text no tile shows becomes a 0 in the
// result rather than being dropped.
std::vector<int> tilesShowing(bool hira, const QStringList &shown)
{
    std::vector<int> tiles;
    for (const QString &s : shown)
        tiles.push_back(tileShowing(hira, s));
    return tiles;
}

// Unicode puts hiragana before U+30A0 and katakana from U+30A0, so the first character alone picks
// the set; the text must not be empty, as at(0) is read unchecked.
bool isHiragana(const QString &text)
{
    return text.at(0).unicode() < 0x30A0;
}

} // namespace

// Exercises drill::isRightTyped, which judges a typed reading for one tile against the tiles in
// play, and drill::tileNamed, which finds the tile a typed text reads as.
class TestRomanisation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void judge_data();
    void judge();
    void named_data();
    void named();
    void everyTileTakesItsOwnReading();
};

// Each row gives the kana shown, the kana in play, the text typed and whether it must be judged
// right; an empty in-play list stands for the whole set.
void TestRomanisation::judge_data()
{
    QTest::addColumn<QString>("tile");
    QTest::addColumn<QStringList>("inPlay"); // empty: the whole set
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("right");

    // These seven katakana include none of ティ, トゥ, ディ or ドゥ, so the alternatives ti, tu, di, du,
    // si, hu and zi have no rival tile in play while this list is used.
    const QStringList kataPlain{QStringLiteral("チ"), QStringLiteral("ツ"), QStringLiteral("ヂ"), QStringLiteral("ヅ"),
                                QStringLiteral("シ"), QStringLiteral("フ"), QStringLiteral("ジ")};
    // Every alternative, where nothing clashes.
    const struct
    {
        // UTF-8 kana, turned into a QString when the row is built.
        const char *tile;
        const char *typed;
    } taken[] = {
        {"し", "shi"},   {"し", "si"},    {"ち", "chi"},   {"ち", "ti"},    {"つ", "tsu"},   {"つ", "tu"},
        {"ふ", "fu"},    {"ふ", "hu"},    {"じ", "ji"},    {"じ", "zi"},    {"ぢ", "ji"},    {"ぢ", "zi"},
        {"ぢ", "di"},    {"ず", "zu"},    {"づ", "zu"},    {"づ", "du"},    {"しゃ", "sha"}, {"しゃ", "sya"},
        {"しゅ", "syu"}, {"しょ", "syo"}, {"ちゃ", "cha"}, {"ちゃ", "tya"}, {"ちゃ", "cya"}, {"ちょ", "tyo"},
        {"ちょ", "cyo"}, {"ちゅ", "cyu"}, {"じゃ", "ja"},  {"じゃ", "zya"}, {"じゃ", "jya"}, {"じょ", "zyo"},
        {"じゅ", "jyu"}, {"を", "o"},     {"を", "wo"},    {"ん", "n"},     {"ん", "nn"},    {"ん", "n'"},
        {"チ", "ti"},    {"ツ", "tu"},    {"ヂ", "di"},    {"ヅ", "du"},    {"シ", "si"},    {"フ", "hu"},
    };
    // Rows are named by tile and text, as "し si"; a hiragana row plays the whole set, while a
    // katakana row plays only kataPlain so that ティ and its kin are out of play.
    for (const auto &[tile, typed] : taken) {
        const QString shown = QString::fromUtf8(tile);
        QTest::addRow("%s %s", tile, typed)
            << shown << (isHiragana(shown) ? QStringList() : kataPlain) << QString::fromLatin1(typed) << true;
    }

    // An alternative another tile in play reads is that tile's, not this one's.
    QTest::newRow("ti against ティ") << QStringLiteral("チ") << (kataPlain + QStringList{QStringLiteral("ティ")})
                                     << QStringLiteral("ti") << false;
    // Same pattern as the row above: adding トゥ to the plain set takes tu away from ツ.
    QTest::newRow("tu against トゥ") << QStringLiteral("ツ") << (kataPlain + QStringList{QStringLiteral("トゥ")})
                                     << QStringLiteral("tu") << false;
    QTest::newRow("di against ディ") << QStringLiteral("ヂ") << (kataPlain + QStringList{QStringLiteral("ディ")})
                                     << QStringLiteral("di") << false;
    QTest::newRow("du against ドゥ") << QStringLiteral("ヅ") << (kataPlain + QStringList{QStringLiteral("ドゥ")})
                                     << QStringLiteral("du") << false;
    QTest::newRow("di for ジ against ディ")
        << QStringLiteral("ジ") << (kataPlain + QStringList{QStringLiteral("ディ")}) << QStringLiteral("di") << false;
    // With no list the whole katakana set is in play, ティ included, so ti is still not チ's.
    QTest::newRow("ti in the whole katakana set")
        << QStringLiteral("チ") << QStringList() << QStringLiteral("ti") << false;
    // Only the contested alternative is lost: chi has no rival, so it stays right even with ティ in
    // play.
    QTest::newRow("chi still right against ティ")
        << QStringLiteral("チ") << (kataPlain + QStringList{QStringLiteral("ティ")}) << QStringLiteral("chi") << true;
    // The tile that owns ti keeps it, here with the whole set in play.
    QTest::newRow("ティ takes its own ti") << QStringLiteral("ティ") << QStringList() << QStringLiteral("ti") << true;

    // Homophones: one sound, whichever kana shows it, even with both in play.
    QTest::newRow("wo for オ beside ヲ") << QStringLiteral("オ") << QStringList() << QStringLiteral("wo") << true;
    // The whole set holds ヂ as well, yet ji is still right for ジ.
    QTest::newRow("ji for ジ beside ヂ") << QStringLiteral("ジ") << QStringList() << QStringLiteral("ji") << true;
    QTest::newRow("dzu for ズ") << QStringLiteral("ズ") << QStringList() << QStringLiteral("dzu") << true;
    QTest::newRow("wi for い") << QStringLiteral("い") << QStringList() << QStringLiteral("wi") << true;
    // tileShowing returns the first of the two チュ, which is the one these rows mean.
    QTest::newRow("tyu for the チュ read chu")
        << QStringLiteral("チュ") << QStringList() << QStringLiteral("tyu") << true;

    // Case and blanks.
    QTest::newRow("upper case") << QStringLiteral("し") << QStringList() << QStringLiteral("SHI") << true;
    // Blanks and tabs are dropped wherever they stand, so " k ya\t" is judged as kya.
    QTest::newRow("blanks around and inside")
        << QStringLiteral("きゃ") << QStringList() << QStringLiteral(" k ya\t") << true;

    // Wrong.
    QTest::newRow("another kana's reading") << QStringLiteral("か") << QStringList() << QStringLiteral("ki") << false;
    // si is taken for し, but it is no reading of す.
    QTest::newRow("an alternative of another kana")
        << QStringLiteral("す") << QStringList() << QStringLiteral("si") << false;
    // An empty text is never right, not even as an empty reading.
    QTest::newRow("nothing typed") << QStringLiteral("あ") << QStringList() << QString() << false;
    // A prefix of a reading is not enough: sh is not taken for sha.
    QTest::newRow("half a reading") << QStringLiteral("しゃ") << QStringList() << QStringLiteral("sh") << false;
    QTest::newRow("no reading at all") << QStringLiteral("あ") << QStringList() << QStringLiteral("xq") << false;
}

// Builds the vector of tiles in play from the row and compares the judgement with the expected
// one.
void TestRomanisation::judge()
{
    QFETCH(QString, tile);
    QFETCH(QStringList, inPlay);
    QFETCH(QString, typed);
    QFETCH(bool, right);
    const bool hira = isHiragana(tile);
    const int index = tileShowing(hira, tile);
    QVERIFY(index > 0);
    std::vector<int> play = tilesShowing(hira, inPlay);
    // A list that was given must contain the judged tile, so it is added when missing, as for "ti
    // against ティ", where チ is already in kataPlain and is not added twice; an empty list stays
    // empty and still stands for the whole set.
    if (!inPlay.isEmpty() && std::find(play.begin(), play.end(), index) == play.end())
        play.push_back(index);
    QCOMPARE(drill::isRightTyped(typed, hira, index, play), right);
}

// Each row gives the set, the tiles in play, the text typed and the kana expected to be named.
void TestRomanisation::named_data()
{
    QTest::addColumn<bool>("hira");
    QTest::addColumn<QStringList>("inPlay");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("named"); // the kana shown; empty for none

    QTest::newRow("a reading") << true << QStringList() << QStringLiteral("ka") << QStringLiteral("か");
    QTest::newRow("an alternative") << true << QStringList() << QStringLiteral("Si") << QStringLiteral("し");
    QTest::newRow("ti is ティ's in katakana")
        << false << QStringList() << QStringLiteral("ti") << QStringLiteral("ティ");
    // With only チ and ア in play, ti is no longer ティ's and names チ.
    QTest::newRow("ti is チ's without ティ") << false << QStringList{QStringLiteral("チ"), QStringLiteral("ア")}
                                             << QStringLiteral("ti") << QStringLiteral("チ");
    // The named tile need not be in play: with only あ in play, ke still names け.
    QTest::newRow("a tile out of play") << true << QStringList{QStringLiteral("あ")} << QStringLiteral("ke")
                                        << QStringLiteral("け");
    QTest::newRow("ん by nn") << true << QStringList() << QStringLiteral("nn") << QStringLiteral("ん");
    // Text that is no reading at all names no tile, and named() turns that into an empty string.
    QTest::newRow("no tile") << true << QStringList() << QStringLiteral("xyz") << QString();
    // Text that is blank once blanks are dropped names nothing.
    QTest::newRow("nothing") << false << QStringList() << QStringLiteral(" ") << QString();
}

void TestRomanisation::named()
{
    QFETCH(bool, hira);
    QFETCH(QStringList, inPlay);
    QFETCH(QString, typed);
    QFETCH(QString, named);
    // Any result of 0 or less is shown as an empty string, so no index is used for a missing tile.
    const int tile = drill::tileNamed(typed, hira, tilesShowing(hira, inPlay));
    QCOMPARE(tile > 0 ? QString::fromUtf8(kana::tiles(hira)[std::size_t(tile)].shows) : QString(), named);
}

// Whatever the set in play, a tile's catalogue reading is right for it, and
// names a tile that shows the same kana.
void TestRomanisation::everyTileTakesItsOwnReading()
{
    // Runs over both sets and every tile from 1 to tileCount inclusive; the vector has tileCount +
    // 1 elements, with element 0 unused.
    for (const bool hira : {true, false}) {
        const auto tiles = kana::tiles(hira);
        for (int i = 1; i <= kana::tileCount(hira); ++i) {
            const QString reading = QString::fromLatin1(tiles[std::size_t(i)].reading);
            QVERIFY2(drill::isRightTyped(reading, hira, i, {}), qPrintable(reading));
            const int named = drill::tileNamed(reading, hira, {});
            // The named tile may be another tile with the same sound, as for a homophone, so the
            // check is that the named tile also takes the reading, not that it equals i.
            QVERIFY2(named > 0 && drill::isRightTyped(reading, hira, named, {}), qPrintable(reading));
        }
    }
}

// No application object is built, since only plain functions and kana tables are called.
QTEST_APPLESS_MAIN(TestRomanisation)
#include "tst_romanisation.moc"
