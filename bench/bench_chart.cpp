// SPDX-License-Identifier: GPL-3.0-or-later
// Prints how long the kana chart takes to open: construction, show and the
// first paint of the hiragana tab, over a record where most characters have
// answers. The first opening pays for fonts and the picture decoder's start;
// the later ones are what the player meets on every opening after that.
#include "kana/kana_sets.h"
#include "learn/chart_page.h"
#include "learn/kana_chart.h"
#include "learn/side_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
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

// The process's resident memory in MB, as the kernel counts it.
double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

void settle()
{
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Opens a chart, paints both tabs, closes it and returns the resident
// memory while it was open. Beside a game, it is shown and closed as the
// Learn menu does; alone, it is only hidden and stays in kept, as it once did.
double openPaintAndClose(const ChartCounters &counters, QWidget *game, std::unique_ptr<KanaChart> &kept,
                         double &paintedMs)
{
    QElapsedTimer timer;
    timer.start();
    auto *chart = new KanaChart(counters);
    if (game) {
        learn::showBesideGame(chart, game, chart->readableSize());
    } else {
        kept.reset(chart);
        chart->show();
    }
    for (bool hira : {true, false}) {
        chart->showSet(hira);
        PaintWatch watch;
        chart->page(hira)->installEventFilter(&watch);
        while (!watch.painted)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        chart->page(hira)->removeEventFilter(&watch);
    }
    paintedMs = timer.nsecsElapsed() / 1e6;
    settle();
    const double open = residentMb();
    chart->close();
    settle();
    return open;
}

} // namespace

// How much a chart holds while open and after it closes, in a process that
// has opened no chart before, so the figures are not hidden by memory the
// allocator kept from earlier ones. Modes: kept (hidden on closing, as the
// Learn menu once did) and deleted (as it does now).
int measureMemory(const ChartCounters &counters, const QString &mode)
{
    QWidget game;
    game.resize(800, 570);
    std::unique_ptr<KanaChart> kept;
    const bool deleted = mode == QLatin1String("deleted");
    settle();
    const double before = residentMb();
    std::printf("  %s, from %.1f MB:", qPrintable(mode), before);
    for (int round = 1; round <= 3 && (deleted || round == 1); ++round) {
        double ms = 0;
        const double open = openPaintAndClose(counters, deleted ? &game : nullptr, kept, ms);
        std::printf(" open %+.1f, closed %+.1f (both tabs painted in %.0f ms);", open - before, residentMb() - before,
                    ms);
    }
    std::printf("\n");
    return 0;
}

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
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 3 && arguments.at(1) == QLatin1String("--memory"))
        return measureMemory(counters, arguments.at(2));

    std::printf("kana chart: open (construct, show, first paint), platform %s\n",
                qPrintable(QGuiApplication::platformName()));
    std::printf("  first opening: %.1f ms\n", openOnce(counters));
    std::vector<double> times;
    for (int run = 0; run < Runs; ++run)
        times.push_back(openOnce(counters));
    std::sort(times.begin(), times.end());
    std::printf("  later openings over %d runs: min %.1f ms, median %.1f ms, max %.1f ms\n", Runs, times.front(),
                times[times.size() / 2], times.back());

    std::printf("kana chart: resident memory in MB against before the first opening, both tabs painted, "
                "three openings\n");
    for (const char *mode : {"kept", "deleted"}) {
        QProcess measure;
        measure.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        measure.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--memory"), QLatin1String(mode)});
        measure.waitForFinished(60000);
        std::fputs(measure.readAllStandardOutput().constData(), stdout);
    }
    return 0;
}
