// SPDX-License-Identifier: GPL-3.0-or-later
// How soon the window's first frame is painted after the process starts.
// One launch is one figure and one figure can mislead, so by default the
// program starts itself several times and prints min / median / max:
//   xvfb-run -a build/bench/bench_first_frame [launches]
#include "app/main_window.h"
#include "bench/process_clock.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

int measureOnce(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    Form1 window;
    window.show();
    const auto *surface = qobject_cast<const Surface *>(window.centralWidget());
    while (surface->framesPresented() == 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    std::printf("%.1f\n", msSinceProcessStart());
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], "--once") == 0)
        return measureOnce(argc, argv);

    const int launches = argc > 1 ? std::max(1, atoi(argv[1])) : 9;
    std::vector<double> figures;
    for (int i = 0; i < launches; ++i) {
        QProcess child;
        child.start(QString::fromLocal8Bit(argv[0]), {QStringLiteral("--once")});
        if (!child.waitForFinished(30000) || child.exitCode() != 0) {
            std::fprintf(stderr, "launch %d failed: %s\n", i + 1, child.readAllStandardError().constData());
            return 1;
        }
        figures.push_back(child.readAllStandardOutput().trimmed().toDouble());
    }
    std::sort(figures.begin(), figures.end());
    std::printf("first frame after start       min %.1f / median %.1f / max %.1f ms over %d launches\n",
                figures.front(), figures[figures.size() / 2], figures.back(), launches);
    return 0;
}
