// SPDX-License-Identifier: GPL-3.0-or-later
// Prints how fast the window opens and how the animations pace themselves,
// on the same code the program runs. Run it on a real display (or Xvfb) for
// figures that include getting pixels to the screen:
//   xvfb-run -a build/bench/bench_tirasol
#include "app/form1_probe.h"
#include "bench/process_clock.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

long statusKb(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').first().toLong();
    return -1;
}

void waitForFrame(Form1 &w, quint64 after)
{
    while (Form1Probe(w).surface()->framesPresented() <= after)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The time from start() to the end of the surface's next paint, whatever
// else the same turn of the event loop goes on to do (saving the record).
class FrameClock : public QObject
{
public:
    explicit FrameClock(QWidget *surface)
        : m_surface(surface)
    {
        surface->installEventFilter(this);
    }

    void start()
    {
        m_shownMs = -1;
        m_clock.start();
    }
    double shownMs() const { return m_shownMs; }
    double elapsedMs() const { return m_clock.nsecsElapsed() / 1e6; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_surface || event->type() != QEvent::Paint || !m_clock.isValid() || m_shownMs >= 0)
            return false;
        // Painted here, so that its end can be seen.
        static_cast<QObject *>(m_surface)->event(event);
        m_shownMs = elapsedMs();
        return true;
    }

private:
    QWidget *m_surface;
    QElapsedTimer m_clock;
    double m_shownMs = -1;
};

QByteArray kataFile()
{
    QFile file(QStringLiteral("katastats.txt"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Picks a tile on the board, fed by the space bar if none is there, and opens
// its readings; returns the row of the right one, or -1 when the game is over.
int openRightReading(Form1 &w)
{
    const Form1Probe p(w);
    for (int attempt = 0; attempt < 2; ++attempt) {
        for (int i = 1; i <= kana::KataCount; ++i) {
            if (!p.Kata()[i]->visible())
                continue;
            w.Kata_Click(qint16(i));
            w.Kata_DblClick(qint16(i));
            QCoreApplication::processEvents();
            return int(p.ChoicesList()->items().indexOf(p.Kata()[i]->tag()));
        }
        if (p.KanaList()->listCount() <= 1)
            return -1;
        QTest::keyClick(&w, Qt::Key_Space);
    }
    return -1;
}

void doubleClickRow(Form1 &w, int row)
{
    const Form1Probe p(w);
    QTest::mouseDClick(p.ChoicesList()->viewport(), Qt::LeftButton, {},
                       p.ChoicesList()->visualItemRect(p.ChoicesList()->item(row)).center());
}

// Lets the event loop run until nothing is left for it to do.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

void printSpread(const char *label, std::vector<double> ms)
{
    if (ms.empty()) {
        std::printf("%-29s not until the end\n", label);
        return;
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%-29s %.2f ms median, %.2f min, %.2f max, %zu answers\n", label, ms[ms.size() / 2], ms.front(),
                ms.back(), ms.size());
}

} // namespace

int main(int argc, char *argv[])
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication app(argc, argv);
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());

    auto window = std::make_unique<Form1>();
    Form1 &w = *window;
    const Form1Probe p(w);
    w.show();
    waitForFrame(w, 0);
    std::printf("platform                      %s\n", qPrintable(QGuiApplication::platformName()));
    std::printf("client area                   %d x %d\n", p.surface()->width(), p.surface()->height());
    std::printf("first frame after start       %.1f ms (%.1f ms after main)\n", msSinceProcessStart(),
                sinceMain.nsecsElapsed() / 1e6);
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    std::printf("resident memory at rest       %.1f MB\n", statusKb("VmRSS:") / 1024.0);

    // Single drops, with the real sleep.
    p.setActiveSet(QStringLiteral("kata"));
    for (int index : {103, 1, 13, 16}) {
        ImageControl *tile = p.Kata()[index];
        const long steps = long(tile->width() + tile->height());
        const quint64 frames = p.surface()->framesPresented();
        QElapsedTimer clock;
        clock.start();
        w.DropTile(qint16(index));
        std::printf("drop kata %3d                 %.0f ms, %llu frames, %ld steps\n", index,
                    clock.nsecsElapsed() / 1e6,
                    static_cast<unsigned long long>(p.surface()->framesPresented() - frames), steps);
    }

    QElapsedTimer clock;
    clock.start();
    w.Katakana_Click();
    std::printf("game start (five drops)       %.0f ms\n", clock.nsecsElapsed() / 1e6);

    // The shake of a wrong answer.
    w.Kata_Click(p.KanaList()->itemText(1).toShort());
    const qint16 shaken = p.KataPick();
    p.Kata()[shaken]->setVisible(true);
    quint64 frames = p.surface()->framesPresented();
    clock.restart();
    w.ShakeTile(shaken);
    std::printf("shake                         %.0f ms, %llu frames\n", clock.nsecsElapsed() / 1e6,
                static_cast<unsigned long long>(p.surface()->framesPresented() - frames));

    // From a double-click on the right reading to the end of the paint that
    // shows it, and to the record on disk when each answer is saved.
    FrameClock frameClock(p.surface());
    std::vector<double> shownMs, savedMs;
    for (int k = 0; k < 25; ++k) {
        const int row = openRightReading(w);
        if (row < 0)
            break;
        const QByteArray before = kataFile();
        frameClock.start();
        doubleClickRow(w, row);
        while (frameClock.shownMs() < 0)
            QCoreApplication::processEvents();
        shownMs.push_back(frameClock.shownMs());
        while (kataFile() == before && frameClock.elapsedMs() < 500)
            QCoreApplication::processEvents();
        if (kataFile() != before)
            savedMs.push_back(frameClock.elapsedMs());
        settle();
    }
    printSpread("answer to frame shown", shownMs);
    printSpread("answer to record on disk", savedMs);

    // A whole katakana game: the space bar feeds, every tile is answered
    // right with a double-click on its reading.
    clock.restart();
    w.Katakana_Click();
    double answeringMs = 0;
    int answers = 0;
    for (int row = openRightReading(w); row >= 0; row = openRightReading(w)) {
        QElapsedTimer answer;
        answer.start();
        doubleClickRow(w, row);
        settle();
        answeringMs += answer.nsecsElapsed() / 1e6;
        ++answers;
    }
    std::printf("katakana game, %d answers    %.1f s, of which answering %.0f ms\n", answers,
                clock.nsecsElapsed() / 1e9, answeringMs);
    std::printf("peak resident memory          %.1f MB\n", statusKb("VmHWM:") / 1024.0);
    return 0;
}
