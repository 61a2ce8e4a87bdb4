// SPDX-License-Identifier: GPL-3.0-or-later
// Speaks the characters of every kana tile with a Japanese synthetic voice and
// writes one trimmed, loudness-matched clip per clip the program looks up
// (learn/reading_clip.h) into a folder: one per distinct character string,
// modern homophones sharing one.

#include "clip_shaping.h"
#include "spoken_text.h"

#include "kana/kana_sets.h"
#include "learn/reading_clip.h"
#include "learn/wave_clip.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <stdexcept>

namespace {

using namespace kanasounds;

// The clips are stored at the synthesiser's own rate, so nothing resamples.
constexpr int SampleRate = 22050;
// A little slower than its default of 175 words a minute: each clip is one
// syllable for a learner to catch.
const QStringList VoiceArguments = {QStringLiteral("-v"), QStringLiteral("ja"), QStringLiteral("-s"),
                                    QStringLiteral("140")};

// Runs the synthesiser with the voice options, --stdout and the text as its last argument, waits
// up to 60 seconds and parses the WAVE data it printed.
learn::WaveClip speak(const QString &program, const QString &characters)
{
    QProcess synthesiser;
    synthesiser.start(program, VoiceArguments + QStringList{QStringLiteral("--stdout"), characters});
    // A timeout, a crash or a non-zero exit code each throw, carrying whatever the program wrote
    // to stderr.
    if (!synthesiser.waitForFinished(60000) || synthesiser.exitStatus() != QProcess::NormalExit ||
        synthesiser.exitCode() != 0)
        throw std::runtime_error(program.toStdString() + " failed on " + characters.toStdString() + ": " +
                                 synthesiser.readAllStandardError().toStdString());
    const std::optional<learn::WaveClip> clip = learn::readWaveClip(synthesiser.readAllStandardOutput());
    // The clip must parse and have exactly SampleRate, because the clips are stored at that rate
    // without resampling.
    if (!clip || clip->sampleRate != SampleRate)
        throw std::runtime_error("no 16-bit mono WAVE at 22050 Hz from " + program.toStdString());
    return *clip;
}

template <std::size_t N> void collect(const std::array<kana::KanaTile, N> &tiles, std::map<QString, QString> &clips)
{
    // Index 0 of each tile array is skipped and never spoken.
    for (std::size_t index = 1; index < N; ++index) {
        const QString characters = learn::clipCharacters(QString::fromUtf8(tiles[index].shows));
        // emplace keeps the first characters collected for a file name, so later tiles that map to
        // the same name add nothing; hiragana are collected before katakana and so win.
        clips.emplace(learn::clipFileName(characters), characters);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes the spoken reading of every kana tile as a WAVE clip."));
    parser.addHelpOption();
    const QCommandLineOption espeakOption(QStringLiteral("espeak"),
                                          QStringLiteral("The espeak-ng program (default: from PATH)."),
                                          QStringLiteral("program"), QStringLiteral("espeak-ng"));
    const QCommandLineOption listOption(QStringLiteral("list"),
                                        QStringLiteral("Print each clip's length, loudness and peak."));
    parser.addOptions({espeakOption, listOption});
    parser.addPositionalArgument(QStringLiteral("folder"), QStringLiteral("Where to write the clips."));
    parser.process(app);
    // Exactly one folder is required; otherwise help is shown and the program exits with status 2.
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    try {
        const QString folder = parser.positionalArguments().constFirst();
        // mkpath also succeeds when the folder already exists.
        if (!QDir().mkpath(folder))
            throw std::runtime_error("cannot create " + folder.toStdString());
        const QDir output(folder);

        std::map<QString, QString> clips;
        collect(kana::HiraTiles, clips);
        collect(kana::KataTiles, clips);
        // The map iterates in file-name order, so clips are written and listed sorted by name.
        for (const auto &[name, characters] : clips) {
            // spokenText swaps in phoneme spellings where needed, speak synthesises the text, and
            // shapeClip trims, levels and pads the result.
            const learn::WaveClip clip = shapeClip(speak(parser.value(espeakOption), spokenText(characters)));
            // An empty clip means the synthesiser's output held only zero samples.
            if (clip.samples.empty())
                throw std::runtime_error("the voice said nothing for " + characters.toStdString());
            QFile file(output.filePath(name));
            // A failed open, write or flush stops the run, and clips written before it stay on
            // disk.
            if (!file.open(QIODevice::WriteOnly) || file.write(learn::waveFileBytes(clip)) < 0 || !file.flush())
                throw std::runtime_error("cannot write " + file.fileName().toStdString());
            if (parser.isSet(listOption)) {
                int peak = 0;
                for (const qint16 sample : clip.samples)
                    peak = std::max(peak, std::abs(int(sample)));
                // The peak is printed as a fraction of 32767, the same limit shapeClip clamps to.
                std::printf("%-16s %-6s %.3f s  rms %.3f  peak %.3f\n", qPrintable(name), qPrintable(characters),
                            clip.seconds(), rmsLevel(clip.samples), peak / 32767.0);
            }
        }
    } catch (const std::exception &error) {
        // Any failure is reported on stderr and gives exit status 1.
        std::fprintf(stderr, "kana_sounds: %s\n", error.what());
        return 1;
    }
    return 0;
}
