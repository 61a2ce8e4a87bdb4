// SPDX-License-Identifier: GPL-3.0-or-later
// How soon the window's first frame is painted after the process starts, and
// what the process holds then, beside a bare Qt window with the same menu bar.
// One launch is one figure and one figure can mislead, so by default the
// program starts itself several times, each kind in turn, and prints
// min / median / max:
//   xvfb-run -a build/bench/bench_first_frame [launches]
// Other figures, each in a process of its own:
//   bench_first_frame --space [keys]     space bar to the first step on screen
//   bench_first_frame --answers [count]  resident memory as answers go by
//   bench_first_frame --learn [times]    resident memory after Learn windows
#include "app/main_window.h"
#include "bench/process_clock.h"
#include "learn/learning_aids.h"
#include "learn/progress_window.h"
#include "record/answer_journal.h"
#include "tests/form_fixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Resident memory in KiB, from the kernel.
long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// The game's menu bar with nothing behind it.
class BareWindow : public QMainWindow
{
public:
    BareWindow()
    {
        QMenuBar *bar = menuBar();
        bar->addAction(QStringLiteral("Hiragana"));
        bar->addAction(QStringLiteral("Katakana"));
        QMenu *selection = bar->addMenu(QStringLiteral("Selection : Random"));
        for (const char *item : {"Random", "Least used", "Least known", "Fixed list"})
            selection->addAction(QString::fromLatin1(item))->setCheckable(true);
        QMenu *stats = bar->addMenu(QStringLiteral("Kana Stats"));
        for (const char *item : {"Hide stats", "Percentage", "Fractions"})
            stats->addAction(QString::fromLatin1(item))->setCheckable(true);
        bar->addAction(QStringLiteral("Live Stats OFF"));
        bar->addAction(QStringLiteral("Credits"));
        QMenu *learn = bar->addMenu(QStringLiteral("Learn"));
        for (const char *item :
             {"Kana chart", "Speak readings", "Progress", "", "Study Hiragana", "Study Katakana", "Show my mistakes"})
            *item ? void(learn->addAction(QString::fromLatin1(item))) : void(learn->addSeparator());
        resize(792, 544 + bar->sizeHint().height());
    }
    bool painted = false;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QMainWindow::paintEvent(event);
        painted = true;
    }
};

int measureOnce(int argc, char *argv[], bool bare)
{
    QApplication app(argc, argv);
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    if (bare) {
        BareWindow window;
        window.show();
        while (!window.painted)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::printf("%.1f %ld\n", msSinceProcessStart(), residentKb());
        return 0;
    }
    Form1 window;
    window.show();
    const auto *surface = qobject_cast<const Surface *>(window.centralWidget());
    while (surface->framesPresented() == 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    std::printf("%.1f %ld\n", msSinceProcessStart(), residentKb());
    return 0;
}

struct Spread
{
    double min, median, max;
};

Spread spread(std::vector<double> figures)
{
    std::sort(figures.begin(), figures.end());
    return {figures.front(), figures[figures.size() / 2], figures.back()};
}

int launches(const char *self, int count)
{
    std::vector<double> ms[2], kb[2];
    for (int i = 0; i < 2 * count; ++i) {
        const bool bare = i % 2 == 1;
        QProcess child;
        child.start(QString::fromLocal8Bit(self),
                    {QStringLiteral("--once"), bare ? QStringLiteral("bare") : QString()});
        if (!child.waitForFinished(30000) || child.exitCode() != 0) {
            std::fprintf(stderr, "launch %d failed: %s\n", i + 1, child.readAllStandardError().constData());
            return 1;
        }
        const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
        ms[bare].push_back(figures.value(0).toDouble());
        kb[bare].push_back(figures.value(1).toDouble() / 1024);
    }
    for (const bool bare : {false, true}) {
        const Spread time = spread(ms[bare]);
        const Spread memory = spread(kb[bare]);
        std::printf("%s first frame  min %.1f / median %.1f / max %.1f ms, resident min %.1f / median %.1f / max "
                    "%.1f MiB over %d launches\n",
                    bare ? "bare window" : "game       ", time.min, time.median, time.max, memory.min, memory.median,
                    memory.max, count);
    }
    std::printf("game / bare: %.2fx the time, %+.1f MiB\n", spread(ms[0]).median / spread(ms[1]).median,
                spread(kb[0]).median - spread(kb[1]).median);
    return 0;
}

// Tiles of the game in play that show at least one pixel.
int tilesOnScreen(Form1 &w)
{
    int count = 0;
    for (const ImageControl *tile : Form1Probe(w).tilesInPlay().subspan(1))
        count += tile->visible() && !tile->pixelRect().isEmpty();
    return count;
}

// From the space bar to the frame that first shows the new tile, with the
// window's own pacing on the real clock.
int spaceBar(int keys)
{
    FormFixture f;
    Form1Options options = f.options();
    options.sleep = nullptr;
    f.form = std::make_unique<Form1>(options);
    Form1 &w = *f.form;
    f.showAndWait();
    w.Hiragana_Click();
    Surface *surface = Form1Probe(w).surface();
    QElapsedTimer clock;
    clock.start();
    qint64 keyNs = 0;
    std::optional<qint64> seenNs;
    quint64 framesBefore = 0;
    int tilesBefore = 0;
    surface->setAnimationClock([&] { return clock.nsecsElapsed(); },
                               [&](qint64 ns) {
                                   if (!seenNs && surface->framesPresented() > framesBefore &&
                                       tilesOnScreen(w) > tilesBefore)
                                       seenNs = clock.nsecsElapsed();
                                   QThread::usleep(quint64(ns / 1000));
                               });
    std::vector<double> figures;
    for (int i = 0; i < keys; ++i) {
        // A pause as a player's, so each opening starts afresh.
        QTest::qWait(50);
        framesBefore = surface->framesPresented();
        tilesBefore = tilesOnScreen(w);
        seenNs.reset();
        keyNs = clock.nsecsElapsed();
        QTest::keyClick(w.windowHandle(), Qt::Key_Space);
        if (seenNs)
            figures.push_back(double(*seenNs - keyNs) / 1e6);
    }
    if (figures.empty())
        return 1;
    const Spread s = spread(figures);
    std::printf("space bar to first step on screen  min %.1f / median %.1f / max %.1f ms over %d keys\n", s.min,
                s.median, s.max, int(figures.size()));
    return 0;
}

// Answers as a player does, a wrong one now and then, new games as the
// tiles run out; the journal is written as in play.
int answers(int count)
{
    FormFixture f;
    Form1 &w = *f.form;
    f.showAndWait();
    w.Hiragana_Click();
    const std::vector<int> marks{20, 50, 100, 200, 300, 400, 500, 1000, 2000};
    long at20 = 0;
    for (int done = 0; done < count;) {
        const int tile = FormFixture::playableTile(w);
        if (tile == 0) {
            w.Hiragana_Click();
            continue;
        }
        if (!FormFixture::answer(w, tile, done % 4 != 3))
            continue;
        ++done;
        QCoreApplication::processEvents();
        if (std::ranges::find(marks, done) != marks.end() || done == count) {
            w.learningAids()->journal()->waitForWrites();
            QCoreApplication::processEvents();
            const long kb = residentKb();
            if (done == 20)
                at20 = kb;
            std::printf("after %4d answers: resident %.1f MiB (%+.1f KiB an answer since the 20th)\n", done,
                        double(kb) / 1024, done > 20 ? double(kb - at20) / (done - 20) : 0.0);
        }
    }
    return 0;
}

// Opens and closes each Learn window, the chart and the Progress window.
int learnWindows(int times)
{
    FormFixture f;
    Form1 &w = *f.form;
    f.showAndWait();
    learn::LearningAids *aids = w.learningAids();
    const auto settle = [] {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    };
    settle();
    std::printf("before any Learn window: resident %.1f MiB\n", double(residentKb()) / 1024);
    for (QAction *action : {aids->chartAction(), aids->progressAction()}) {
        for (int i = 0; i < times; ++i) {
            action->trigger();
            QWidget *window = action == aids->chartAction() ? static_cast<QWidget *>(aids->chart())
                                                            : static_cast<QWidget *>(aids->progress());
            if (!window || !QTest::qWaitForWindowExposed(window))
                return 1;
            if (action == aids->progressAction())
                aids->journal()->waitForWrites();
            settle();
            window->close();
            settle();
            if (i == 0 || i == times - 1)
                std::printf("%s opened and closed %2d times: resident %.1f MiB\n",
                            action == aids->chartAction() ? "chart   " : "progress", i + 1,
                            double(residentKb()) / 1024);
        }
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (mode == "--once")
        return measureOnce(argc, argv, argc > 2 && qstrcmp(argv[2], "bare") == 0);
    const int count = argc > 2 ? std::max(1, atoi(argv[2])) : 0;
    if (mode == "--space" || mode == "--answers" || mode == "--learn") {
        QApplication app(argc, argv);
        QCoreApplication::setOrganizationName(QStringLiteral("tirasol-bench"));
        if (mode == "--space")
            return spaceBar(count ? count : 20);
        if (mode == "--answers")
            return answers(count ? count : 500);
        return learnWindows(count ? count : 10);
    }
    return launches(argv[0], argc > 1 ? std::max(1, atoi(argv[1])) : 9);
}
