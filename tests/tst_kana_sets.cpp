// SPDX-License-Identifier: GPL-3.0-or-later
#include "kana/kana_sets.h"
#include "support/gif_file.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include <algorithm>
#include <exception>
#include <span>
#include <vector>

using kana::HiraTiles;
using kana::KanaTile;
using kana::KataTiles;

namespace {

// The only greys a tile picture may use, lightest first.
constexpr int GreyLevels[] = {255, 240, 233, 225, 217, 208, 199, 189, 178, 167, 154, 140, 124, 104, 77, 0};

// Picks a set's tile array as a span from a flag, with true meaning hiragana, as kana::tiles does.
std::span<const KanaTile> tilesOf(bool hira)
{
    return hira ? std::span<const KanaTile>(HiraTiles) : std::span<const KanaTile>(KataTiles);
}

// Collects a set's readings from index 1 on, skipping the empty element 0, as QStrings for list
// and set comparisons.
QStringList readingsOf(bool hira)
{
    QStringList readings;
    const auto tiles = tilesOf(hira);
    for (std::size_t i = 1; i < tiles.size(); ++i)
        readings << QString::fromLatin1(tiles[i].reading);
    return readings;
}

} // namespace

// Checks the tile catalogue, the pictures embedded under :/kana/pictures, and how tilePicture
// sizes them for different screens.
class TestKanaSets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void catalogueSizes();
    void lookupByFlag();
    void readingsAreShortLowerCaseAndUniqueInTheirSet_data();
    void readingsAreShortLowerCaseAndUniqueInTheirSet();
    void katakanaHoldEveryHiraganaReadingAndFifteenMore();
    void tileRows_data();
    void tileRows();
    void tilesShowKanaOfTheirOwnSet_data();
    void tilesShowKanaOfTheirOwnSet();
    void everyPictureIsThereAndNothingElse();
    void pictureFile_data();
    void pictureFile();
    void tilePictureKeepsTheCatalogueSize_data();
    void tilePictureKeepsTheCatalogueSize();
};

// Both arrays run from element 0, which shows nothing, to the set's size.
void TestKanaSets::catalogueSizes()
{
    QCOMPARE(kana::HiraCount, 109);
    QCOMPARE(kana::KataCount, 124);
    // Each array is one element longer than its count because of the empty element 0.
    QCOMPARE(HiraTiles.size(), std::size_t(110));
    QCOMPARE(KataTiles.size(), std::size_t(125));
    for (const KanaTile &empty : {HiraTiles[0], KataTiles[0]}) {
        QCOMPARE(QByteArray(empty.reading), QByteArray());
        QCOMPARE(QByteArray(empty.shows), QByteArray());
        QCOMPARE(empty.width, 0);
        QCOMPARE(empty.height, 0);
    }
}

// Callers that hold a set as a flag reach its catalogue and size through one
// lookup; true is the hiragana set.
void TestKanaSets::lookupByFlag()
{
    // Comparing data pointers shows that tiles(flag) returns a view over the same arrays, not a
    // copy.
    QCOMPARE(kana::tiles(true).data(), HiraTiles.data());
    QCOMPARE(kana::tiles(true).size(), HiraTiles.size());
    QCOMPARE(kana::tiles(false).data(), KataTiles.data());
    QCOMPARE(kana::tiles(false).size(), KataTiles.size());
    QCOMPARE(kana::tileCount(true), kana::HiraCount);
    QCOMPARE(kana::tileCount(false), kana::KataCount);
}

void TestKanaSets::readingsAreShortLowerCaseAndUniqueInTheirSet_data()
{
    QTest::addColumn<bool>("hira");
    QTest::newRow("hiragana") << true;
    QTest::newRow("katakana") << false;
}

// A reading identifies a tile's answer: two tiles with one reading could not
// be told apart, and the answer list offers them as typed romaji.
void TestKanaSets::readingsAreShortLowerCaseAndUniqueInTheirSet()
{
    QFETCH(bool, hira);
    const QStringList readings = readingsOf(hira);
    // Allows one to three lowercase ASCII letters. The expression is static, so it is compiled
    // only once across data rows.
    static const QRegularExpression shape(QStringLiteral("^[a-z]{1,3}$"));
    for (const QString &reading : readings)
        QVERIFY2(shape.match(reading).hasMatch(), qPrintable(reading));
    // A set as large as the list means no reading repeats.
    QCOMPARE(QSet<QString>(readings.begin(), readings.end()).size(), readings.size());
}

void TestKanaSets::katakanaHoldEveryHiraganaReadingAndFifteenMore()
{
    const QStringList hira = readingsOf(true);
    const QStringList kata = readingsOf(false);
    const QSet<QString> hiraSet(hira.begin(), hira.end());
    QSet<QString> onlyKata(kata.begin(), kata.end());
    onlyKata.subtract(hiraSet);
    QCOMPARE(onlyKata, (QSet<QString>{"dyu", "dzu", "fa", "fe", "fi", "fo", "ji", "ti", "tu", "tyu", "va", "ve", "vi",
                                      "vo", "vu"}));
    // Katakana readings are unique, so 124 minus these 15 leaves 109 katakana readings that are
    // also hiragana ones. That equals the whole hiragana list, so every hiragana reading is
    // present in katakana.
    QCOMPARE(kata.size() - onlyKata.size(), hira.size());
}

void TestKanaSets::tileRows_data()
{
    QTest::addColumn<bool>("hira");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("reading");
    QTest::addColumn<QString>("shows");
    QTest::addColumn<QSize>("size");

    // The ends of each table, the rows out of alphabetical order, and the
    // readings that mean different characters in the two sets.
    // clang-format off
    QTest::newRow("hira 1") << true << 1 << "a" << "あ" << QSize(99, 102);
    QTest::newRow("hira 16 di") << true << 16 << "di" << "ぢ" << QSize(99, 102);
    QTest::newRow("hira 18 du") << true << 18 << "du" << "づ" << QSize(99, 102);
    QTest::newRow("hira 27 before chi") << true << 27 << "gyu" << "ぎゅ" << QSize(166, 119);
    QTest::newRow("hira 28 chi") << true << 28 << "chi" << "ち" << QSize(99, 102);
    QTest::newRow("hira 29 after chi") << true << 29 << "fu" << "ふ" << QSize(99, 102);
    QTest::newRow("hira 73 largest") << true << 73 << "pya" << "ぴゃ" << QSize(187, 123);
    QTest::newRow("hira 83 su") << true << 83 << "su" << "す" << QSize(99, 102);
    QTest::newRow("hira 92 ryu") << true << 92 << "ryu" << "りゅ" << QSize(144, 100);
    QTest::newRow("hira 100 wi") << true << 100 << "wi" << "ゐ" << QSize(92, 97);
    QTest::newRow("hira 107 zi") << true << 107 << "zi" << "じ" << QSize(99, 102);
    QTest::newRow("hira 109") << true << 109 << "zu" << "ず" << QSize(99, 102);
    QTest::newRow("kata 1") << false << 1 << "a" << "ア" << QSize(94, 97);
    QTest::newRow("kata 13 chu") << false << 13 << "chu" << "チュ" << QSize(176, 113);
    // The same reading shows a single kana in hiragana but a pair in katakana, so lookups must
    // always go through the right set.
    QTest::newRow("kata 16 di") << false << 16 << "di" << "ディ" << QSize(202, 119);
    QTest::newRow("kata 18 du") << false << 18 << "du" << "ドゥ" << QSize(155, 113);
    QTest::newRow("kata 19 dzu") << false << 19 << "dzu" << "ヅ" << QSize(89, 110);
    QTest::newRow("kata 20 dyu") << false << 20 << "dyu" << "ヂュ" << QSize(195, 110);
    QTest::newRow("kata 31 ha") << false << 31 << "ha" << "ハ" << QSize(99, 78);
    QTest::newRow("kata 45 ji") << false << 45 << "ji" << "ヂ" << QSize(97, 116);
    QTest::newRow("kata 56 chi") << false << 56 << "chi" << "チ" << QSize(92, 99);
    QTest::newRow("kata 65 me") << false << 65 << "me" << "メ" << QSize(75, 98);
    QTest::newRow("kata 103 narrowest") << false << 103 << "to" << "ト" << QSize(58, 101);
    QTest::newRow("kata 106 tyu") << false << 106 << "tyu" << "チュ" << QSize(195, 117);
    QTest::newRow("kata 112 vu") << false << 112 << "vu" << "ヴ" << QSize(90, 108);
    QTest::newRow("kata 122 zi") << false << 122 << "zi" << "ジ" << QSize(90, 106);
    QTest::newRow("kata 124") << false << 124 << "zu" << "ズ" << QSize(114, 97);
    // clang-format on
}

void TestKanaSets::tileRows()
{
    QFETCH(bool, hira);
    QFETCH(int, index);
    QFETCH(QString, reading);
    QFETCH(QString, shows);
    QFETCH(QSize, size);
    const KanaTile &tile = tilesOf(hira)[index];
    QCOMPARE(QString::fromLatin1(tile.reading), reading);
    // reading is Latin-1 text and shows is UTF-8.
    QCOMPARE(QString::fromUtf8(tile.shows), shows);
    QCOMPARE(QSize(tile.width, tile.height), size);
}

void TestKanaSets::tilesShowKanaOfTheirOwnSet_data()
{
    QTest::addColumn<bool>("hira");
    QTest::newRow("hiragana") << true;
    QTest::newRow("katakana") << false;
}

// A tile shows one kana of its own script, or a kana followed by a small
// one; the small one never stands alone or first.
void TestKanaSets::tilesShowKanaOfTheirOwnSet()
{
    QFETCH(bool, hira);
    const QString small = hira ? QStringLiteral("ゃゅょぇ") : QStringLiteral("ァィゥェォャュョ");
    // Every character must lie within its own script's Unicode letter range, so a katakana
    // character in a hiragana tile fails.
    const char32_t first = hira ? U'\u3041' : U'\u30A1';
    const char32_t last = hira ? U'\u3096' : U'\u30FA';
    const auto tiles = tilesOf(hira);
    for (std::size_t i = 1; i < tiles.size(); ++i) {
        const QString shows = QString::fromUtf8(tiles[i].shows);
        const QString row = QStringLiteral("%1 %2").arg(i).arg(shows);
        // size() counts UTF-16 units. Kana lie in the Basic Multilingual Plane, so this equals the
        // number of characters.
        QVERIFY2(shows.size() == 1 || shows.size() == 2, qPrintable(row));
        for (const QChar c : shows)
            QVERIFY2(c.unicode() >= first && c.unicode() <= last, qPrintable(row));
        // The first character may never be a small kana, and a second character, if present, must
        // be one.
        QVERIFY2(!small.contains(shows[0]), qPrintable(row));
        if (shows.size() == 2)
            QVERIFY2(small.contains(shows[1]), qPrintable(row));
        // A zero width or height would leave a tile with no picture area.
        QVERIFY2(tiles[i].width > 0 && tiles[i].height > 0, qPrintable(row));
    }
}

// The program embeds whatever lies in the pictures folder, so a stray or a
// missing file there is a fault too.
void TestKanaSets::everyPictureIsThereAndNothingElse()
{
    QStringList expected;
    for (const bool hira : {true, false}) {
        for (std::size_t i = 1; i < tilesOf(hira).size(); ++i) {
            // Builds stems such as hira-001 or kata-124, zero-padded to three digits, each with a
            // 1x file and an @2x file.
            const QString stem =
                QStringLiteral("%1-%2").arg(QLatin1String(hira ? "hira" : "kata")).arg(i, 3, 10, QLatin1Char('0'));
            expected << stem + QStringLiteral(".gif") << stem + QStringLiteral("@2x.gif");
        }
    }
    expected.sort();
    QStringList present = QDir(QStringLiteral(":/kana/pictures")).entryList(QDir::Files);
    present.sort();
    // Both lists are sorted, so only their contents are compared, not the order of the directory
    // listing.
    QCOMPARE(present, expected);
}

void TestKanaSets::pictureFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("scale");
    for (const bool hira : {true, false}) {
        const auto tiles = tilesOf(hira);
        for (std::size_t i = 1; i < tiles.size(); ++i) {
            for (const int scale : {1, 2}) {
                // One row per file, named like kata-106@2x, with the expected size equal to the
                // catalogue size times the scale.
                const QString name = QStringLiteral("%1-%2%3")
                                         .arg(QLatin1String(hira ? "hira" : "kata"))
                                         .arg(i, 3, 10, QLatin1Char('0'))
                                         .arg(QLatin1String(scale == 2 ? "@2x" : ""));
                QTest::newRow(qPrintable(name)) << QStringLiteral(":/kana/pictures/%1.gif").arg(name)
                                                << QSize(tiles[i].width, tiles[i].height) * scale << scale;
            }
        }
    }
}

// Each picture, both sizes, in the exact shape the tiles expect: one opaque
// 16-grey image filling a canvas of the catalogue size, with a black glyph
// that fills the picture inside a white border.
void TestKanaSets::pictureFile()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    QFETCH(int, scale);

    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
    GifFile gif;
    try {
        // A malformed file makes parseGif throw, and the catch turns that into a test failure
        // carrying the parser's message.
        gif = parseGif(file.readAll());
    } catch (const std::exception &error) {
        QFAIL(error.what());
    }

    QCOMPARE(gif.signature, QByteArray("GIF89a"));
    QVERIFY(gif.trailerSeen);
    // One frame whose image rectangle covers the whole canvas, with one palette index per pixel.
    QCOMPARE(gif.frames, 1);
    QCOMPARE(QSize(gif.canvasWidth, gif.canvasHeight), size);
    QCOMPARE(gif.imageRect, QRect(QPoint(0, 0), size));
    QVERIFY(!gif.interlaced);
    QVERIFY(!gif.localPalette);
    QCOMPARE(gif.indexes.size(), qsizetype(size.width()) * size.height());

    QCOMPARE(gif.globalPalette.size(), 32);
    for (const int level : GreyLevels)
        QVERIFY2(gif.globalPalette.contains(qRgb(level, level, level)), qPrintable(QString::number(level)));
    // A transparent slot may exist in the palette, but the loop below fails if any pixel uses it,
    // keeping the picture opaque.
    QVERIFY(gif.transparentIndex >= 0 && gif.transparentIndex < 32);

    // Collect the greys first and verify once: a check per pixel would flood
    // the log of a broken picture.
    std::vector<int> greys;
    greys.reserve(gif.indexes.size());
    for (const char byte : std::as_const(gif.indexes)) {
        // Casting to quint8 keeps indexes above 127 from turning negative on platforms where char
        // is signed.
        const int index = quint8(byte);
        // QFAIL returns from the test function at the first bad pixel, which keeps the log to a
        // single message.
        if (index == gif.transparentIndex || index >= gif.globalPalette.size())
            QFAIL(qPrintable(QStringLiteral("a pixel uses slot %1").arg(index)));
        const QRgb colour = gif.globalPalette[index];
        // The colour must be a true grey, with red, green and blue equal, and must be one of the
        // listed levels.
        if (qRed(colour) != qGreen(colour) || qGreen(colour) != qBlue(colour) ||
            std::ranges::count(GreyLevels, qRed(colour)) != 1) {
            QFAIL(qPrintable(QStringLiteral("pixel colour %1").arg(colour, 6, 16)));
        }
        greys.push_back(qRed(colour));
    }

    const int width = size.width();
    const int height = size.height();
    QRect ink;
    qsizetype black = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Pixels are stored row by row, so (x, y) sits at y times the width plus x.
            const int grey = greys[std::size_t(y) * width + x];
            // The ink box grows to cover every pixel that is not pure white, while black counts
            // only pure black pixels.
            if (grey != 255)
                ink |= QRect(x, y, 1, 1);
            black += grey == 0;
        }
    }
    // Solid strokes, not just a faint smudge.
    QVERIFY2(black * 50 >= qsizetype(width) * height, qPrintable(QStringLiteral("%1 black pixels").arg(black)));
    // The border is 3 pixels at 1x and 6 pixels at 2x.
    const int border = 3 * scale;
    QVERIFY2(
        QRect(border, border, width - 2 * border, height - 2 * border).contains(ink),
        qPrintable(
            QStringLiteral("ink at (%1, %2) %3 x %4").arg(ink.x()).arg(ink.y()).arg(ink.width()).arg(ink.height())));
    // Scaled to the picture along at least one side, and centred in it.
    QVERIFY(ink.width() * 10 >= width * 7 || ink.height() * 10 >= height * 7);
    // A centred box has left plus right equal to width minus 1. For a width of 99, ink from 10 to
    // 88 sums to 98 exactly, and 2 pixels per scale step are allowed either way.
    QVERIFY(qAbs((ink.left() + ink.right()) - (width - 1)) <= 2 * scale);
    QVERIFY(qAbs((ink.top() + ink.bottom()) - (height - 1)) <= 2 * scale);
}

void TestKanaSets::tilePictureKeepsTheCatalogueSize_data()
{
    QTest::addColumn<bool>("hira");
    QTest::addColumn<int>("index");
    QTest::addColumn<qreal>("screenRatio");
    QTest::addColumn<qreal>("pictureRatio");

    // Screens at 1x and 2x get the picture of their own ratio. The 1.5 and 3.0 screens both get
    // the 2x picture, the finest there is.
    QTest::newRow("hira 1, normal screen") << true << 1 << 1.0 << 1.0;
    QTest::newRow("hira 1, 200 %") << true << 1 << 2.0 << 2.0;
    QTest::newRow("hira 73, 150 %") << true << 73 << 1.5 << 2.0;
    QTest::newRow("kata 103, normal screen") << false << 103 << 1.0 << 1.0;
    QTest::newRow("kata 106, 200 %") << false << 106 << 2.0 << 2.0;
    QTest::newRow("kata 124, 300 %") << false << 124 << 3.0 << 2.0;
}

// On any screen the picture keeps the catalogue size in logical pixels, so a
// tile's size in twips never depends on the display; a high-DPI screen gets
// the finer picture, not an enlarged one.
void TestKanaSets::tilePictureKeepsTheCatalogueSize()
{
    QFETCH(bool, hira);
    QFETCH(int, index);
    QFETCH(qreal, screenRatio);
    QFETCH(qreal, pictureRatio);
    const KanaTile &tile = tilesOf(hira)[index];
    const QSize logical(tile.width, tile.height);

    const QPixmap picture = kana::tilePicture(hira, index, screenRatio);
    QVERIFY(!picture.isNull());
    QCOMPARE(picture.devicePixelRatio(), pictureRatio);
    // Device pixels equal the catalogue size times the picture ratio; for pya at 2.0 that is
    // 187x123 becoming 374x246.
    QCOMPARE(picture.size(), (QSizeF(logical) * pictureRatio).toSize());
    QCOMPARE(picture.deviceIndependentSize(), QSizeF(logical));
}

// QTEST_MAIN starts a GUI application here, which QPixmap needs.
QTEST_MAIN(TestKanaSets)
#include "tst_kana_sets.moc"
