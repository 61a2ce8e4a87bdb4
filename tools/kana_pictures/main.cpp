// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the kana tile pictures from the catalogue in kana/kana_sets.cpp:
// every tile at its own size and at twice that size, as GIFs in one folder,
// and optionally an overview sheet of them all for checking by eye.

#include "glyph_renderer.h"
#include "gif_writer.h"
#include "overview_sheet.h"

#include "kana/kana_sets.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <list>

namespace {

using namespace kanapictures;

// Used when --font and --family are not given. The family picks one face inside the collection
// file.
const QString DefaultFont = QStringLiteral("/usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc");
const QString DefaultFamily = QStringLiteral("Noto Serif CJK JP");

// White border kept around the ink, in pixels of the normal-size picture.
// The katakana sizes were cut close to their glyphs, so they get a thinner
// one, yet never so thin that a stroke seems to touch the tile's edge.
double tileMargin(bool hira, const kana::KanaTile &tile)
{
    // For example, a 40x50 tile gets a margin of 4.0 as hiragana and max(4, 2) = 4 as katakana. A
    // 100x120 tile gets 10 and 5.
    const double shorterSide = std::min(tile.width, tile.height);
    return hira ? shorterSide * 0.10 : std::max(4.0, shorterSide * 0.05);
}

QString pictureName(bool hira, int index, int scale)
{
    return QStringLiteral("%1-%2%3.gif")
        .arg(hira ? QStringLiteral("hira") : QStringLiteral("kata"))
        .arg(index, 3, 10, QLatin1Char('0'))
        .arg(scale == 2 ? QStringLiteral("@2x") : QString());
}

template <std::size_t N>
void renderSet(bool hira, const std::array<kana::KanaTile, N> &tiles, const GlyphRenderer &renderer, const QDir &output,
               int sheetScale, std::list<GreyPicture> &kept, std::vector<SheetEntry> &sheet)
{
    // Slot 0 of each tile array is never rendered; numbering starts at 1, as in the file names.
    for (int index = 1; index < int(N); ++index) {
        const kana::KanaTile &tile = tiles[index];
        for (const int scale : {1, 2}) {
            GreyPicture picture = renderer.renderTile(QString::fromUtf8(tile.shows), tile.width, tile.height,
                                                      tileMargin(hira, tile), scale);
            writeGif(output.filePath(pictureName(hira, index, scale)), picture);
            // A sheetScale of 0 means no sheet; it matches neither 1 nor 2, so nothing is kept.
            if (scale == sheetScale) {
                // The sheet entry stores a pointer to the kept picture. std::list keeps element
                // addresses stable as more are added, where a vector could reallocate and leave
                // the pointers dangling.
                kept.push_back(std::move(picture));
                // For example, hiragana tile 7 is labelled "h7 " followed by its reading.
                sheet.push_back({QStringLiteral("%1%2 %3")
                                     .arg(hira ? QLatin1Char('h') : QLatin1Char('k'))
                                     .arg(index)
                                     .arg(QLatin1String(tile.reading)),
                                 &kept.back()});
            }
        }
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Writes the hiragana and katakana tile pictures, normal and @2x, as GIFs."));
    parser.addHelpOption();
    const QCommandLineOption fontOption(QStringLiteral("font"),
                                        QStringLiteral("Font file (default %1).").arg(DefaultFont),
                                        QStringLiteral("file"), DefaultFont);
    const QCommandLineOption familyOption(QStringLiteral("family"),
                                          QStringLiteral("Face inside the font file (default %1).").arg(DefaultFamily),
                                          QStringLiteral("name"), DefaultFamily);
    const QCommandLineOption sheetOption(QStringLiteral("sheet"), QStringLiteral("Also write an overview sheet (PNG)."),
                                         QStringLiteral("file"));
    const QCommandLineOption doubleOption(QStringLiteral("sheet-2x"),
                                          QStringLiteral("Show the @2x pictures on the sheet."));
    parser.addOptions({fontOption, familyOption, sheetOption, doubleOption});
    parser.addPositionalArgument(QStringLiteral("folder"), QStringLiteral("Where to write the pictures."));
    parser.process(app);
    // Exactly one folder is required; showHelp prints the usage and exits with code 2.
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    try {
        // The font is opened before the folder is created, so a bad font or family fails without
        // creating anything.
        const GlyphRenderer renderer(parser.value(fontOption), parser.value(familyOption));
        const QString folder = parser.positionalArguments().constFirst();
        // mkpath also succeeds when the folder already exists.
        if (!QDir().mkpath(folder))
            throw std::runtime_error("cannot create " + folder.toStdString());
        const QDir output(folder);

        // --sheet-2x only takes effect together with --sheet. Alone, it is ignored and no sheet is
        // written.
        const int sheetScale = parser.isSet(sheetOption) ? (parser.isSet(doubleOption) ? 2 : 1) : 0;
        std::list<GreyPicture> kept;
        std::vector<SheetEntry> sheet;
        // Hiragana are rendered before katakana, which fixes the order of the entries on the
        // sheet.
        renderSet(true, kana::HiraTiles, renderer, output, sheetScale, kept, sheet);
        renderSet(false, kana::KataTiles, renderer, output, sheetScale, kept, sheet);

        if (sheetScale != 0) {
            const QString sheetFile = parser.value(sheetOption);
            if (!overviewSheet(sheet, renderer).save(sheetFile, "PNG"))
                throw std::runtime_error("cannot write " + sheetFile.toStdString());
        }
    } catch (const std::exception &error) {
        // Any error from the font, a GIF or the sheet ends the run with exit code 1. Pictures
        // already written are left in place.
        std::fprintf(stderr, "kana_pictures: %s\n", error.what());
        return 1;
    }
    return 0;
}
