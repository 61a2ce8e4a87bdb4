// SPDX-License-Identifier: GPL-3.0-or-later
// Prints what a study game's start costs once the journal has answered: the
// plan from every kana's memory (the order, the counts, the confusions) and
// the start on the window up to its first five tiles, with the opening's
// sleeps taken out so that only the work is timed.
#include "app/form1_probe.h"
#include "drill/study_plan.h"
#include "learn/learning_aids.h"
#include "record/journal_store.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Runs = 15;
constexpr qint64 Today = 20000;

// A learner who has answered every katakana, a third of them due today, and
// mixed up a few hundred pairs.
learn::StudyFacts learnedFacts()
{
    learn::StudyFacts facts;
    facts.hira = false;
    facts.memory.resize(kana::KataCount + 1);
    for (int tile = 1; tile <= kana::KataCount; ++tile) {
        learn::KanaMemory &memory = facts.memory[std::size_t(tile)];
        memory.seen = true;
        memory.reviews = 5;
        memory.lastDay = Today - (tile % 3 == 0 ? 20 : 1);
        memory.state = {double(2 + tile % 7), 5};
    }
    for (int shown = 1; shown <= kana::KataCount; ++shown) {
        for (int k = 1; k <= 3; ++k)
            facts.mistakes.push_back({shown, (shown * 7 + k * 13) % kana::KataCount + 1, 10 - k});
    }
    return facts;
}

void print(const char *what, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    std::printf("%-34s min %8.3f ms   median %8.3f ms   max %8.3f ms\n", what, ms.front(), ms[ms.size() / 2],
                ms.back());
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    qputenv("XDG_STATE_HOME", QFile::encodeName(folder.path()));
    Form1Options options;
    options.seed = 1;
    options.sleep = [](int) {};
    Form1 window(options);
    window.learningAids()->setSpeaker([](bool, int) {});
    window.show();

    const learn::StudyFacts facts = learnedFacts();
    std::vector<double> plans;
    std::vector<double> starts;
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        const drill::StudyPlan plan = drill::planStudy(facts, Today);
        plans.push_back(double(timer.nsecsElapsed()) / 1e6);
        timer.restart();
        window.startStudy(plan);
        starts.push_back(double(timer.nsecsElapsed()) / 1e6);
        app.processEvents();
    }
    std::printf("study game of %d katakana, %zu mistakes, %d runs\n", kana::KataCount, facts.mistakes.size(), Runs);
    print("plan from every kana's memory", plans);
    print("start up to the first five tiles", starts);
    return 0;
}
