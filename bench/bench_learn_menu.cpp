// SPDX-License-Identifier: GPL-3.0-or-later
// Prints what the Learn menu costs the game: setting it up while the window is
// built, which every start pays, and the reading said after a right answer,
// which holds the game while speak() runs. The first reading also makes the
// voice and starts its thread, which connects to the sound server; every
// reading loads its clip and hands it to that thread. Run it with and without
// a sound server:
//   build/bench/bench_learn_menu
#include "kana/kana_sets.h"
#include "learn/learning_aids.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMenuBar>
#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int Runs = 15;

void printFigures(const char *what, std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    std::printf("  %s over %d runs: min %.3f ms, median %.3f ms, max %.3f ms\n", what, int(times.size()), times.front(),
                times[times.size() / 2], times.back());
}

} // namespace

int main(int argc, char *argv[])
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication app(argc, argv);
    // A settings file of its own that does not exist: the look-up a first run pays.
    QCoreApplication::setOrganizationName(QStringLiteral("tirasol-bench"));
    QCoreApplication::setApplicationName(QStringLiteral("tirasol-bench"));
    std::array<qint16, kana::HiraCount + 1> hira{};
    std::array<qint16, kana::KataCount + 1> kata{};
    const ChartCounters counters{hira, hira, kata, kata};

    std::printf("Learn menu set-up in the game window, platform %s\n", qPrintable(QGuiApplication::platformName()));
    std::vector<double> setUps;
    for (int run = 0; run <= Runs; ++run) {
        QMainWindow window;
        window.menuBar()->addAction(QStringLiteral("Credits"));
        QElapsedTimer timer;
        timer.start();
        const learn::LearningAids aids(&window, counters, [] { return true; });
        const double ms = timer.nsecsElapsed() / 1e6;
        if (run == 0)
            std::printf("  first in the process: %.3f ms\n", ms);
        else
            setUps.push_back(ms);
    }
    printFigures("later", setUps);

    std::printf("speak() after a right answer\n");
    QMainWindow window;
    const auto aids = std::make_unique<learn::LearningAids>(&window, counters, [] { return true; });
    QElapsedTimer timer;
    timer.start();
    aids->answerCounted(true, 1, true);
    std::printf("  first reading: %.3f ms\n", timer.nsecsElapsed() / 1e6);
    std::vector<double> speaks;
    for (int index = 2; index <= Runs + 1; ++index) {
        timer.start();
        aids->answerCounted(true, index, true);
        speaks.push_back(timer.nsecsElapsed() / 1e6);
    }
    printFigures("later readings, each a new clip, cutting off the last", speaks);
    const QString server = qEnvironmentVariable("PULSE_SERVER");
    std::printf("  sound server: %s\n", server.isEmpty() ? "the desktop's own" : qPrintable(server));
    return 0;
}
