// SPDX-License-Identifier: GPL-3.0-or-later
// voice_driver: a ReadingVoice steered line by line from standard input.
//   speak SET INDEX [SET INDEX ...]  speaks each tile in turn (SET is hira or
//                                    kata) and prints "spoke BEFORE AFTER",
//                                    the monotonic clock in nanoseconds just
//                                    before the first call and after the last;
//   enable, disable                  switches the voice on or off;
//   prepare                          prepares the voice and prints
//                                    "prepared BEFORE AFTER" likewise;
//   clip SET INDEX FILE              writes the samples of the tile's clip
//                                    to FILE, raw, and prints "clip MS", its
//                                    length in milliseconds;
//   responsive MS                    for MS milliseconds, keeps a timer
//                                    asking the event loop for a turn every
//                                    millisecond, then prints "responsive
//                                    GAP LATE", the longest wait for a turn
//                                    in nanoseconds and how many turns came
//                                    more than a frame (16 ms) late.
// It ends when its input does.
#include "learn/reading_clip.h"
#include "learn/reading_voice.h"
#include "learn/wave_clip.h"

#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <cstdio>

namespace {

long long nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct Tile
{
    bool hira = true;
    int index = 0;
};

QList<Tile> tilesOf(const QStringList &words)
{
    QList<Tile> tiles;
    for (qsizetype i = 1; i + 1 < words.size(); i += 2)
        tiles.append({words[i] == QLatin1String("hira"), words[i + 1].toInt()});
    return tiles;
}

void reply(const QByteArray &line)
{
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void run(learn::ReadingVoice &voice, const QString &line)
{
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return;
    const QString command = words.constFirst();
    if (command == QLatin1String("speak")) {
        const QList<Tile> tiles = tilesOf(words);
        const long long before = nowNs();
        for (const Tile &tile : tiles)
            voice.speak(tile.hira, tile.index);
        const long long after = nowNs();
        reply("spoke " + QByteArray::number(before) + ' ' + QByteArray::number(after));
    } else if (command == QLatin1String("prepare")) {
        const long long before = nowNs();
        voice.prepare();
        const long long after = nowNs();
        reply("prepared " + QByteArray::number(before) + ' ' + QByteArray::number(after));
    } else if (command == QLatin1String("enable") || command == QLatin1String("disable")) {
        voice.setEnabled(command == QLatin1String("enable"));
    } else if (command == QLatin1String("clip") && words.size() == 4) {
        const Tile tile = tilesOf(words.mid(0, 3)).constFirst();
        QFile file(learn::readingClipPath(tile.hira, tile.index));
        const auto clip = file.open(QIODevice::ReadOnly) ? learn::readWaveClip(file.readAll()) : std::nullopt;
        QFile raw(words[3]);
        if (clip && raw.open(QIODevice::WriteOnly))
            raw.write(reinterpret_cast<const char *>(clip->samples.data()), qint64(clip->samples.size() * 2));
        reply("clip " + QByteArray::number(clip ? qRound(clip->seconds() * 1000) : -1));
    } else if (command == QLatin1String("responsive") && words.size() == 2) {
        auto *timer = new QTimer(&voice);
        timer->setTimerType(Qt::PreciseTimer);
        const long long until = nowNs() + words[1].toLongLong() * 1000000;
        auto last = std::make_shared<long long>(nowNs());
        auto longest = std::make_shared<long long>(0);
        auto late = std::make_shared<int>(0);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, until, last, longest, late] {
            const long long now = nowNs();
            *longest = std::max(*longest, now - *last);
            *late += now - *last > 16000000 ? 1 : 0;
            *last = now;
            if (now >= until) {
                reply("responsive " + QByteArray::number(*longest) + ' ' + QByteArray::number(*late));
                timer->deleteLater();
            }
        });
        timer->start(1);
    } else {
        std::fprintf(stderr, "voice_driver: unknown command: %s\n", qPrintable(line));
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    learn::ReadingVoice voice;
    QByteArray pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[256];
        const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            input.setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        pending.append(buffer, got);
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            run(voice, QString::fromUtf8(pending.left(end)));
            pending.remove(0, end + 1);
        }
    });
    return app.exec();
}
