// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/romanisation.h"

#include "kana/homophones.h"
#include "kana/kana_sets.h"

#include <array>
#include <numeric>
#include <vector>

namespace drill {

namespace {

// Kana of one sound, written in hiragana, and how learners spell it.
struct Sound
{
    // Unused slots are null, and each loop over these arrays skips them.
    std::array<const char *, 2> kana;
    std::array<const char *, 4> spellings;
};

// Only the sounds with more than one spelling; the others are read by the
// catalogue's reading alone. Old kana are grouped with the ones they merged
// with.
const Sound Sounds[] = {
    {{"し"}, {"shi", "si"}},
    {{"ち"}, {"chi", "ti"}},
    {{"つ"}, {"tsu", "tu"}},
    {{"ふ"}, {"fu", "hu"}},
    {{"じ", "ぢ"}, {"ji", "zi", "di"}},
    {{"ず", "づ"}, {"zu", "du", "dzu"}},
    {{"を", "お"}, {"o", "wo"}},
    {{"ゐ", "い"}, {"i", "wi"}},
    {{"ゑ", "え"}, {"e", "we"}},
    {{"ん"}, {"n", "nn", "n'"}},
    {{"しゃ"}, {"sha", "sya"}},
    {{"しゅ"}, {"shu", "syu"}},
    {{"しょ"}, {"sho", "syo"}},
    {{"しぇ"}, {"she", "sye"}},
    {{"ちゃ"}, {"cha", "tya", "cya"}},
    {{"ちゅ"}, {"chu", "tyu", "cyu"}},
    {{"ちょ"}, {"cho", "tyo", "cyo"}},
    {{"ちぇ"}, {"che", "tye", "cye"}},
    {{"じゃ", "ぢゃ"}, {"ja", "zya", "jya", "dya"}},
    {{"じゅ", "ぢゅ"}, {"ju", "zyu", "jyu", "dyu"}},
    {{"じょ", "ぢょ"}, {"jo", "zyo", "jyo", "dyo"}},
    {{"じぇ"}, {"je", "zye", "jye"}},
};

// The kana a tile shows, katakana written as hiragana, so both sets share
// the table above.
QString hiraganaOf(bool hira, int tile)
{
    QString text = QString::fromUtf8(kana::tiles(hira)[std::size_t(tile)].shows);
    for (QChar &c : text) {
        // Katakana U+30A1..U+30F6 sit 0x60 above their hiragana, so U+30C1 becomes U+3061. Other
        // characters are kept as they are.
        if (c.unicode() >= 0x30A1 && c.unicode() <= 0x30F6)
            c = QChar(c.unicode() - 0x60);
    }
    return text;
}

const Sound *soundOf(const QString &kana)
{
    for (const Sound &sound : Sounds) {
        for (const char *k : sound.kana) {
            // Only a whole-text match counts, so a two-kana tile matches only a two-kana entry.
            if (k && kana == QString::fromUtf8(k))
                return &sound;
        }
    }
    return nullptr;
}

QString readingOf(bool hira, int tile)
{
    return QString::fromLatin1(kana::tiles(hira)[std::size_t(tile)].reading);
}

// Two tiles of one sound: the same kana (the two チュ), or kana of one group.
bool sameSound(bool hira, int a, int b)
{
    const QString ka = hiraganaOf(hira, a);
    const QString kb = hiraganaOf(hira, b);
    const Sound *sound = soundOf(ka);
    // Two tiles match either on identical text or on both kana sharing one entry of Sounds. Kana
    // absent from the table match only themselves.
    return ka == kb || (sound && sound == soundOf(kb));
}

std::vector<int> wholeSet(bool hira)
{
    std::vector<int> all(std::size_t(kana::tileCount(hira)));
    // iota fills 1..tileCount, the set's tile indexes.
    std::iota(all.begin(), all.end(), 1);
    return all;
}

bool validTile(bool hira, int tile)
{
    return tile >= 1 && tile <= kana::tileCount(hira);
}

} // namespace

QString typedText(const QString &typed)
{
    QString text;
    // For example, " Sh I " becomes "shi".
    for (const QChar c : typed) {
        if (!c.isSpace())
            text += c.toLower();
    }
    return text;
}

QStringList spellings(bool hira, int tile)
{
    if (!validTile(hira, tile))
        return {};
    // The tile's own reading comes first. The table's spellings follow in table order, skipping
    // any already in the list.
    QStringList out{readingOf(hira, tile)};
    if (const Sound *sound = soundOf(hiraganaOf(hira, tile))) {
        for (const char *spelling : sound->spellings) {
            if (spelling && !out.contains(QLatin1String(spelling)))
                out << QString::fromLatin1(spelling);
        }
    }
    return out;
}

bool isRightTyped(const QString &typed, bool hira, int tile, std::span<const int> inPlay)
{
    if (!validTile(hira, tile))
        return false;
    const QString text = typedText(typed);
    const QString reading = readingOf(hira, tile);
    // The tile's own reading is accepted before any check against the tiles in play.
    if (text == reading)
        return true;
    // Any other text must be one of the tile's spellings or sound like its reading before the
    // conflict check below.
    if (!spellings(hira, tile).contains(text) && !kana::soundAlike(text, reading))
        return false;
    // all is built only when inPlay is empty, so the loop always has a span to walk.
    const std::vector<int> all = inPlay.empty() ? wholeSet(hira) : std::vector<int>();
    for (const int other : inPlay.empty() ? std::span<const int>(all) : inPlay) {
        // The answer is refused when a tile in play of another sound has the typed text as its own
        // reading.
        if (validTile(hira, other) && readingOf(hira, other) == text && !sameSound(hira, tile, other))
            return false;
    }
    return true;
}

int tileNamed(const QString &typed, bool hira, std::span<const int> inPlay)
{
    const QString text = typedText(typed);
    const std::vector<int> all = wholeSet(hira);
    // Two rounds run: first the tiles in play, then the whole set. In each round, an exact own
    // reading wins over another spelling, and the first match is returned.
    for (const std::span<const int> tiles : {inPlay, std::span<const int>(all)}) {
        for (const int tile : tiles) {
            if (validTile(hira, tile) && readingOf(hira, tile) == text)
                return tile;
        }
        for (const int tile : tiles) {
            // The round's tiles stand as the tiles in play, so in the whole-set round a spelling
            // that another-sounding tile of the set reads as its own is refused.
            if (isRightTyped(text, hira, tile, tiles))
                return tile;
        }
    }
    return 0;
}

} // namespace drill
