// Prints how fast the window opens and how the animations pace themselves,
// on the same code the program runs. Run it on a real display (or Xvfb) for
// figures that include getting pixels to the screen:
//   xvfb-run -a build/bench/bench_tirasol
#include "app/main_window.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

// Milliseconds since the process started, from the kernel's record of it.
double msSinceProcessStart()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    const double startTicks = fields.value(19).toDouble();
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return (now.tv_sec + now.tv_nsec / 1e9) * 1000.0 - startTicks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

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
    while (w.surface->framesPresented() <= after)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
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
    w.show();
    waitForFrame(w, 0);
    std::printf("platform                      %s\n", qPrintable(QGuiApplication::platformName()));
    std::printf("client area                   %d x %d\n", w.surface->width(), w.surface->height());
    std::printf("first frame after start       %.1f ms (%.1f ms after main)\n", msSinceProcessStart(),
                sinceMain.nsecsElapsed() / 1e6);
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    std::printf("resident memory at rest       %.1f MB\n", statusKb("VmRSS:") / 1024.0);

    // Single drops, with the real sleep.
    w.ActiveSet = QStringLiteral("kata");
    for (int index : {103, 1, 13, 16}) {
        ImageControl *tile = w.Kata[index];
        const long steps = long(tile->width() + tile->height());
        const quint64 frames = w.surface->framesPresented();
        QElapsedTimer clock;
        clock.start();
        w.DropTile(qint16(index));
        std::printf("drop kata %3d                 %.0f ms, %llu frames, %ld steps\n", index, clock.nsecsElapsed() / 1e6,
                    static_cast<unsigned long long>(w.surface->framesPresented() - frames), steps);
    }

    QElapsedTimer clock;
    clock.start();
    w.Katakana_Click();
    std::printf("game start (five drops)       %.0f ms\n", clock.nsecsElapsed() / 1e6);

    // The shake of a wrong answer.
    w.Kata_Click(w.KanaList->itemText(1).toShort());
    const qint16 shaken = w.KataPick;
    w.Kata[shaken]->setVisible(true);
    quint64 frames = w.surface->framesPresented();
    clock.restart();
    w.ShakeTile(shaken);
    std::printf("shake                         %.0f ms, %llu frames\n", clock.nsecsElapsed() / 1e6,
                static_cast<unsigned long long>(w.surface->framesPresented() - frames));

    // From a double-click on the right reading to the frame that shows it.
    int visibleTile = 0;
    for (int i = 1; i <= kana::KataCount && !visibleTile; ++i)
        if (w.Kata[i]->visible())
            visibleTile = i;
    w.Kata_Click(qint16(visibleTile));
    w.Kata_DblClick(qint16(visibleTile));
    QCoreApplication::processEvents();
    int row = 0;
    while (w.ChoicesList->itemText(row) != w.Kata[visibleTile]->tag())
        ++row;
    frames = w.surface->framesPresented();
    clock.restart();
    QTest::mouseDClick(w.ChoicesList->viewport(), Qt::LeftButton, {},
                       w.ChoicesList->visualItemRect(w.ChoicesList->item(row)).center());
    waitForFrame(w, frames);
    std::printf("answer to frame shown         %.2f ms\n", clock.nsecsElapsed() / 1e6);

    // A whole katakana game fed by the space bar.
    clock.restart();
    w.Katakana_Click();
    while (w.KanaList->listCount() > 1)
        QTest::keyClick(&w, Qt::Key_Space);
    std::printf("katakana game, 124 drops      %.1f s\n", clock.nsecsElapsed() / 1e9);
    std::printf("peak resident memory          %.1f MB\n", statusKb("VmHWM:") / 1024.0);
    return 0;
}
