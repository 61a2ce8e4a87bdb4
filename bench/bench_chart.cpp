// SPDX-License-Identifier: GPL-3.0-or-later
// Prints how long the kana chart takes to open: construction, show and the
// first paint of the hiragana tab, over a record where most characters have
// answers. The first opening pays for fonts and the picture decoder's start;
// the later ones are what the player meets on every opening after that.
#include "kana/kana_sets.h"
#include "learn/chart_page.h"
#include "learn/kana_chart.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int Runs = 15;

class PaintWatch : public QObject
{
public:
    bool painted = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        painted = painted || event->type() == QEvent::Paint;
        return false;
    }
};

template <std::size_t N> void fillSample(std::array<qint16, N> &right, std::array<qint16, N> &wrong)
{
    for (std::size_t index = 1; index < N; ++index) {
        if (index % 5 == 0)
            continue;
        right[index] = qint16(index % 17);
        wrong[index] = qint16(index % 7);
    }
}

double openOnce(const ChartCounters &counters)
{
    QElapsedTimer timer;
    timer.start();
    auto chart = std::make_unique<KanaChart>(counters);
    PaintWatch watch;
    chart->page(true)->installEventFilter(&watch);
    chart->show();
    // The watch sees the paint event before the page handles it; the event
    // has been handled when processEvents returns.
    while (!watch.painted)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double ms = timer.nsecsElapsed() / 1e6;
    chart->page(true)->removeEventFilter(&watch);
    return ms;
}

} // namespace

int main(int argc, char *argv[])
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication app(argc, argv);
    std::array<qint16, kana::HiraCount + 1> hiraRight{};
    std::array<qint16, kana::HiraCount + 1> hiraWrong{};
    std::array<qint16, kana::KataCount + 1> kataRight{};
    std::array<qint16, kana::KataCount + 1> kataWrong{};
    fillSample(hiraRight, hiraWrong);
    fillSample(kataRight, kataWrong);
    const ChartCounters counters{hiraRight, hiraWrong, kataRight, kataWrong};

    std::printf("kana chart: open (construct, show, first paint), platform %s\n",
                qPrintable(QGuiApplication::platformName()));
    std::printf("  first opening: %.1f ms\n", openOnce(counters));
    std::vector<double> times;
    for (int run = 0; run < Runs; ++run)
        times.push_back(openOnce(counters));
    std::sort(times.begin(), times.end());
    std::printf("  later openings over %d runs: min %.1f ms, median %.1f ms, max %.1f ms\n", Runs, times.front(),
                times[times.size() / 2], times.back());
    return 0;
}
