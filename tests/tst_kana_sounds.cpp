// SPDX-License-Identifier: GPL-3.0-or-later
#include "kana/kana_sets.h"
#include "learn/reading_clip.h"
#include "learn/wave_clip.h"
#include "tools/kana_sounds/spoken_text.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QtTest>

#include <algorithm>
#include <cmath>

using learn::WaveClip;

namespace {

constexpr int SampleRate = 22050;

double rmsOf(const std::vector<qint16> &samples)
{
    double sum = 0.0;
    for (const qint16 sample : samples)
        sum += double(sample) * sample;
    return samples.empty() ? 0.0 : std::sqrt(sum / double(samples.size())) / 32767.0;
}

int peakOf(const std::vector<qint16> &samples, std::size_t from, std::size_t to)
{
    int peak = 0;
    for (std::size_t i = from; i < std::min(to, samples.size()); ++i)
        peak = std::max(peak, std::abs(int(samples[i])));
    return peak;
}

std::optional<WaveClip> loadClip(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return learn::readWaveClip(file.readAll());
}

// How espeak-ng writes the sound of a reading ("k_j'a" for kya), worked out
// from the reading's letters alone: its consonant, as Japanese says it, and
// the stressed vowel.
QString phonemesOf(const QString &reading)
{
    if (reading == QLatin1String("n"))
        return QStringLiteral("N\\");
    if (reading == QLatin1String("hi"))
        return QStringLiteral("C'i");
    if (reading == QLatin1String("zi"))
        return QStringLiteral("d_z\\'i");
    static const QList<QPair<QString, QString>> Consonants = {
        {"ky", "k_j"}, {"gy", "g_j"},  {"ny", "n_j"},  {"hy", "C"},   {"by", "b_j"},
        {"py", "p_j"}, {"my", "m_j"},  {"ry", "r`_j"}, {"sh", "s\\"}, {"ch", "t_s\\"},
        {"ts", "t_s"}, {"j", "d_z\\"}, {"f", "p\\"},   {"r", "r`"},   {"y", "j"},
    };
    const QString consonant = reading.chopped(1);
    QString written = consonant;
    for (const auto &[letters, phonemes] : Consonants) {
        if (consonant == letters)
            written = phonemes;
    }
    return written + QLatin1Char('\'') + reading.back();
}

// The reading a tile is said with: its own, but for the modern homophones,
// which are said as the kana written for that sound today.
QString saidAs(bool hira, const QString &reading)
{
    static const QHash<QString, QString> Hira = {{"di", "zi"}, {"du", "zu"}, {"wo", "o"}, {"wi", "i"}};
    static const QHash<QString, QString> Kata = {
        {"dzu", "zu"}, {"dyu", "ju"}, {"wo", "o"}, {"wi", "i"}, {"tyu", "chu"}};
    return (hira ? Hira : Kata).value(reading, reading);
}

} // namespace

class TestKanaSounds : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void clipNames_data();
    void clipNames();
    void noClipOutsideTheSets_data();
    void noClipOutsideTheSets();
    void everyTileIsSpoken_data();
    void everyTileIsSpoken();
    void clipsAreSharedBySameCharactersAndHomophones_data();
    void clipsAreSharedBySameCharactersAndHomophones();
    void everyClipOnlyOnce();
    void voiceIsGivenTheReading_data();
    void voiceIsGivenTheReading();
    void loudnessIsEven();
    void readerAcceptsStreamedHeaderAndRejectsOtherFormats();
};

// A clip is named by the code points of the characters, so tiles that show
// the same characters find the same clip and no others do.
void TestKanaSounds::clipNames_data()
{
    QTest::addColumn<QString>("characters");
    QTest::addColumn<QString>("name");
    QTest::newRow("one hiragana") << QStringLiteral("か") << QStringLiteral("304b.wav");
    QTest::newRow("with a small kana") << QStringLiteral("きゃ") << QStringLiteral("304d-3083.wav");
    QTest::newRow("katakana vu") << QStringLiteral("ヴォ") << QStringLiteral("30f4-30a9.wav");
}

void TestKanaSounds::clipNames()
{
    QFETCH(QString, characters);
    QFETCH(QString, name);
    QCOMPARE(learn::clipFileName(characters), name);
}

void TestKanaSounds::noClipOutsideTheSets_data()
{
    QTest::addColumn<bool>("hira");
    QTest::addColumn<int>("index");
    QTest::newRow("hira 0") << true << 0;
    QTest::newRow("hira past the end") << true << kana::HiraCount + 1;
    QTest::newRow("kata 0") << false << 0;
    QTest::newRow("kata past the end") << false << kana::KataCount + 1;
    QTest::newRow("negative") << false << -1;
}

void TestKanaSounds::noClipOutsideTheSets()
{
    QFETCH(bool, hira);
    QFETCH(int, index);
    QVERIFY(learn::readingClipPath(hira, index).isEmpty());
}

void TestKanaSounds::everyTileIsSpoken_data()
{
    QTest::addColumn<bool>("hira");
    QTest::addColumn<int>("index");
    for (int index = 1; index <= kana::HiraCount; ++index)
        QTest::addRow("hira %d %s", index, kana::HiraTiles[index].reading) << true << index;
    for (int index = 1; index <= kana::KataCount; ++index)
        QTest::addRow("kata %d %s", index, kana::KataTiles[index].reading) << false << index;
}

// Each tile's clip is embedded, stored in the canonical form its tool writes
// (no extra chunk, no stray byte, sizes that match), lasts long enough to be
// heard and not so long that it drags, is not silent, does not clip, and
// starts speaking at once.
void TestKanaSounds::everyTileIsSpoken()
{
    QFETCH(bool, hira);
    QFETCH(int, index);
    const QString path = learn::readingClipPath(hira, index);
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
    const QByteArray bytes = file.readAll();
    const std::optional<WaveClip> clip = learn::readWaveClip(bytes);
    QVERIFY2(clip, "not a 16-bit PCM mono WAVE file");
    QCOMPARE(clip->sampleRate, SampleRate);
    QVERIFY(learn::waveFileBytes(*clip) == bytes);

    QVERIFY2(clip->seconds() >= 0.15 && clip->seconds() <= 1.5, qPrintable(QString::number(clip->seconds())));
    QVERIFY2(rmsOf(clip->samples) > 0.05, qPrintable(QString::number(rmsOf(clip->samples))));
    QVERIFY(peakOf(clip->samples, 0, clip->samples.size()) < 32767 * 0.95);
    // No silence is left in front: within 10 ms the voice is above -46 dBFS,
    // even where it starts with a breath (ho).
    QVERIFY(peakOf(clip->samples, 0, SampleRate / 100) > 32767 / 200);
}

void TestKanaSounds::clipsAreSharedBySameCharactersAndHomophones_data()
{
    QTest::addColumn<bool>("hira");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("otherHira");
    QTest::addColumn<int>("otherIndex");
    QTest::addColumn<bool>("shared");
    QTest::newRow("ぢ and じ") << true << 16 << true << 107 << true;
    QTest::newRow("づ and ず") << true << 18 << true << 109 << true;
    QTest::newRow("を and お") << true << 101 << true << 67 << true;
    QTest::newRow("ゐ and い") << true << 100 << true << 37 << true;
    QTest::newRow("ヂ and ジ") << false << 45 << false << 122 << true;
    QTest::newRow("ヅ and ズ") << false << 19 << false << 124 << true;
    QTest::newRow("ヲ and オ") << false << 116 << false << 74 << true;
    QTest::newRow("ヰ and イ") << false << 115 << false << 42 << true;
    QTest::newRow("ヂュ and ジュ") << false << 20 << false << 47 << true;
    QTest::newRow("チュ twice") << false << 13 << false << 106 << true;
    QTest::newRow("ゑ is not え") << true << 99 << true << 19 << false;
    QTest::newRow("ディ is not ジ") << false << 16 << false << 122 << false;
    QTest::newRow("ドゥ is not ズ") << false << 18 << false << 124 << false;
    QTest::newRow("あ is not ア") << true << 1 << false << 1 << false;
}

void TestKanaSounds::clipsAreSharedBySameCharactersAndHomophones()
{
    QFETCH(bool, hira);
    QFETCH(int, index);
    QFETCH(bool, otherHira);
    QFETCH(int, otherIndex);
    QFETCH(bool, shared);
    QCOMPARE(learn::readingClipPath(hira, index) == learn::readingClipPath(otherHira, otherIndex), shared);
}

// Tiles share a clip exactly when they say the same characters, and every
// embedded clip belongs to some tile.
void TestKanaSounds::everyClipOnlyOnce()
{
    QHash<QString, QString> charactersOfClip;
    auto check = [&](const kana::KanaTile &tile, bool hira, int index) {
        const QString said = learn::clipCharacters(QString::fromUtf8(tile.shows));
        const QString path = learn::readingClipPath(hira, index);
        const QString known = charactersOfClip.value(path, said);
        QVERIFY2(known == said, qPrintable(path));
        charactersOfClip.insert(path, said);
    };
    for (int index = 1; index <= kana::HiraCount; ++index)
        check(kana::HiraTiles[index], true, index);
    for (int index = 1; index <= kana::KataCount; ++index)
        check(kana::KataTiles[index], false, index);
    QCOMPARE(QSet<QString>(charactersOfClip.cbegin(), charactersOfClip.cend()).size(), charactersOfClip.size());

    QSet<QString> embedded;
    QDirIterator it(QStringLiteral(":/kana/sounds"));
    while (it.hasNext())
        embedded.insert(it.next());
    const QList<QString> used = charactersOfClip.keys();
    QCOMPARE(embedded, QSet<QString>(used.begin(), used.end()));
}

void TestKanaSounds::voiceIsGivenTheReading_data()
{
    everyTileIsSpoken_data();
}

// What the clip tool has the synthesiser say for each tile must come out as
// the phonemes of the tile's reading, as espeak-ng itself transcribes it.
void TestKanaSounds::voiceIsGivenTheReading()
{
    QFETCH(bool, hira);
    QFETCH(int, index);
    static const QString espeak = QStandardPaths::findExecutable(QStringLiteral("espeak-ng"));
    if (espeak.isEmpty())
        QSKIP("espeak-ng is not installed: what the clips say cannot be transcribed");
    const kana::KanaTile &tile = hira ? kana::HiraTiles[index] : kana::KataTiles[index];
    const QString text = kanasounds::spokenText(learn::clipCharacters(QString::fromUtf8(tile.shows)));
    QProcess transcriber;
    transcriber.start(espeak,
                      {QStringLiteral("-v"), QStringLiteral("ja"), QStringLiteral("-q"), QStringLiteral("-x"), text});
    QVERIFY(transcriber.waitForFinished(30000));
    QCOMPARE(transcriber.exitCode(), 0);
    const QString heard = QString::fromUtf8(transcriber.readAllStandardOutput()).trimmed();
    QCOMPARE(heard, phonemesOf(saidAs(hira, QString::fromUtf8(tile.reading))));
}

// One reading should not sound much louder than the next: every clip's RMS
// lies within 1.5 dB of every other's.
void TestKanaSounds::loudnessIsEven()
{
    double quietest = 1.0;
    double loudest = 0.0;
    QDirIterator it(QStringLiteral(":/kana/sounds"));
    while (it.hasNext()) {
        const std::optional<WaveClip> clip = loadClip(it.next());
        QVERIFY(clip);
        quietest = std::min(quietest, rmsOf(clip->samples));
        loudest = std::max(loudest, rmsOf(clip->samples));
    }
    QVERIFY2(20 * std::log10(loudest / quietest) < 1.5,
             qPrintable(QStringLiteral("RMS from %1 to %2").arg(quietest).arg(loudest)));
}

// The tool reads the synthesiser's output, whose header, written to a pipe,
// claims a data chunk of nearly 2 GiB; the samples end with the file.
void TestKanaSounds::readerAcceptsStreamedHeaderAndRejectsOtherFormats()
{
    WaveClip clip;
    clip.sampleRate = SampleRate;
    clip.samples = {0, 1, -1, 32767, -32768};
    QByteArray streamed = learn::waveFileBytes(clip);
    qToLittleEndian<quint32>(0x7ffff024, streamed.data() + 4);
    qToLittleEndian<quint32>(0x7ffff000, streamed.data() + 40);
    const std::optional<WaveClip> read = learn::readWaveClip(streamed);
    QVERIFY(read);
    QCOMPARE(read->sampleRate, SampleRate);
    QVERIFY(read->samples == clip.samples);

    QByteArray stereo = learn::waveFileBytes(clip);
    stereo[22] = 2;
    QVERIFY(!learn::readWaveClip(stereo));
    QByteArray eightBit = learn::waveFileBytes(clip);
    eightBit[34] = 8;
    QVERIFY(!learn::readWaveClip(eightBit));
    QVERIFY(!learn::readWaveClip(QByteArray("RIFF\0\0\0\0WAVE", 12)));
}

QTEST_GUILESS_MAIN(TestKanaSounds)
#include "tst_kana_sounds.moc"
