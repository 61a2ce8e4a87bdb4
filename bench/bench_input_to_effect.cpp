// SPDX-License-Identifier: GPL-3.0-or-later
// How long the window keeps the player waiting while tiles open: keys are
// sent through the X server (XTest) as a keyboard would send them, and the
// time from sending to their effect is printed as min / median / max. Needs an
// X server with a window manager; bench/run_input_to_effect.sh starts Xvfb
// and openbox and runs this for one or more builds:
//   bash bench/run_input_to_effect.sh build/bench/bench_input_to_effect [rounds]
#include "app/form1_probe.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Sends keys from a thread of its own, on a connection of its own, so that
// they reach the server while the window's thread is busy opening tiles.
class Keyboard
{
public:
    struct Press
    {
        int afterMs;
        KeySym key;
        bool control;
        Clock::time_point sent{};
    };

    Keyboard()
        : m_display(XOpenDisplay(nullptr))
    {
    }
    ~Keyboard()
    {
        if (m_thread.joinable())
            m_thread.join();
        if (m_display)
            XCloseDisplay(m_display);
    }
    bool ok() const { return m_display; }

    // Sends the presses, each so many milliseconds after the start.
    void send(std::vector<Press> presses)
    {
        if (m_thread.joinable())
            m_thread.join();
        m_presses = std::move(presses);
        m_done = false;
        m_thread = std::thread([this] {
            const Clock::time_point start = Clock::now();
            for (Press &press : m_presses) {
                std::this_thread::sleep_until(start + std::chrono::milliseconds(press.afterMs));
                const KeyCode control = XKeysymToKeycode(m_display, XK_Control_L);
                const KeyCode key = XKeysymToKeycode(m_display, press.key);
                if (press.control)
                    XTestFakeKeyEvent(m_display, control, True, CurrentTime);
                XTestFakeKeyEvent(m_display, key, True, CurrentTime);
                XTestFakeKeyEvent(m_display, key, False, CurrentTime);
                if (press.control)
                    XTestFakeKeyEvent(m_display, control, False, CurrentTime);
                XFlush(m_display);
                press.sent = Clock::now();
            }
            m_done = true;
        });
    }
    bool done() const { return m_done; }
    const std::vector<Press> &presses() const { return m_presses; }

private:
    Display *m_display;
    std::thread m_thread;
    std::vector<Press> m_presses;
    std::atomic<bool> m_done{false};
};

// When each press of the space bar reached the window, and when the event
// loop next ran after it, which is after everything it set going has ended.
// A key passed on from a child to its parent is seen once.
class KeyWatch : public QObject
{
public:
    std::vector<Clock::time_point> delivered;
    std::vector<Clock::time_point> settled;

    void clear()
    {
        delivered.clear();
        settled.clear();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Space || key->isAutoRepeat() || key->timestamp() == m_last)
            return false;
        m_last = key->timestamp();
        delivered.push_back(Clock::now());
        QMetaObject::invokeMethod(
            this, [this] { settled.push_back(Clock::now()); }, Qt::QueuedConnection);
        return false;
    }

private:
    quint64 m_last = 0;
};

void printSpread(const char *label, std::vector<double> ms)
{
    if (ms.empty()) {
        std::printf("%-46s no figures\n", label);
        return;
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%-46s min %7.1f / median %7.1f / max %7.1f ms  (%zu)\n", label, ms.front(), ms[ms.size() / 2],
                ms.back(), ms.size());
}

// Runs the event loop until the keys are sent and every one has settled.
bool waitForKeys(Keyboard &keyboard, KeyWatch &watch, std::size_t keys)
{
    const Clock::time_point limit = Clock::now() + std::chrono::seconds(30);
    while ((!keyboard.done() || watch.settled.size() < keys) && Clock::now() < limit)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return watch.settled.size() >= keys;
}

void rest(int ms)
{
    const Clock::time_point until = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < until)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace

int main(int argc, char *argv[])
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 8;
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        std::fprintf(stderr, "needs an X server (QT_QPA_PLATFORM=xcb), not %s\n",
                     qPrintable(QGuiApplication::platformName()));
        return 1;
    }
    Keyboard keyboard;
    if (!keyboard.ok()) {
        std::fprintf(stderr, "cannot open the X display for XTest\n");
        return 1;
    }
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());

    Form1Options options;
    options.seed = 1;
    Form1 w(options);
    const Form1Probe p(w);
    // The game start has ended when its command has been handled.
    Clock::time_point started{};
    QObject::connect(p.Hiragana(), &QAction::triggered, &w, [&] { started = Clock::now(); });
    w.show();
    w.activateWindow();
    if (!QTest::qWaitForWindowActive(&w, 10000)) {
        std::fprintf(stderr, "the window never became active: is a window manager running?\n");
        return 1;
    }
    KeyWatch watch;
    app.installEventFilter(&watch);

    std::vector<double> startMs, spaceInStartMs, dropMs, spaceInDropMs;
    for (int round = 0; round < rounds; ++round) {
        // Ctrl+H on a board at rest, and the space bar 50 ms later.
        rest(300);
        watch.clear();
        started = {};
        keyboard.send({{0, XK_h, true}, {50, XK_space, false}});
        if (!waitForKeys(keyboard, watch, 1) || started == Clock::time_point{}) {
            std::fprintf(stderr, "round %d: the keys of a game start never arrived\n", round + 1);
            return 1;
        }
        startMs.push_back(msBetween(keyboard.presses()[0].sent, started));
        spaceInStartMs.push_back(msBetween(keyboard.presses()[1].sent, watch.delivered[0]));

        // One drop by the space bar, and the space bar again 30 ms into it.
        rest(300);
        watch.clear();
        keyboard.send({{0, XK_space, false}});
        if (!waitForKeys(keyboard, watch, 1))
            return 1;
        dropMs.push_back(msBetween(keyboard.presses()[0].sent, watch.settled[0]));
        rest(300);
        watch.clear();
        keyboard.send({{0, XK_space, false}, {30, XK_space, false}});
        if (!waitForKeys(keyboard, watch, 2))
            return 1;
        spaceInDropMs.push_back(msBetween(keyboard.presses()[1].sent, watch.delivered[1]));
    }

    // The shake of a wrong answer, called as the answer calls it.
    std::vector<double> shakeMs;
    for (int round = 0; round < std::min(rounds, 5); ++round) {
        const qint16 tile = qint16(p.KanaList()->itemText(1).toShort());
        w.ShowNextKana();
        const Clock::time_point before = Clock::now();
        w.ShakeTile(tile);
        shakeMs.push_back(msBetween(before, Clock::now()));
        rest(50);
    }

    std::printf("client area %d x %d, %d rounds\n", p.surface()->width(), p.surface()->height(), rounds);
    printSpread("Ctrl+H to game start ended (five drops)", startMs);
    printSpread("space 50 ms into a game start, held", spaceInStartMs);
    printSpread("space to its drop ended", dropMs);
    printSpread("space 30 ms into a drop, held", spaceInDropMs);
    printSpread("shake", shakeMs);
    return 0;
}
