// SPDX-License-Identifier: GPL-3.0-or-later
//
// x11_quit --pid PID [--limit-ms MS] STEP...
//
// Drives the real game on $DISPLAY with XTest keys and ends it as a user, a
// session or a crash would, timing how long the game takes to go. The steps,
// in order:
//   window            wait for the game's window and give it the keyboard
//   idle              wait until the game has handled everything sent so far
//   key:K             press and release K: ctrl+k, ctrl+h, space, tab, return,
//                     1, 2, 3
//   answer:right      in a game just started, pick a tile by Tab, open its
//   answer:wrong      readings by Enter and press the digit of the row that
//                     shows its reading, or of the row least like it; the
//                     katakana pictures are read from $KANA_PICTURES
//   keys:K:N          press and release K, N times, without waiting
//   hold:K:MS         hold K down for MS milliseconds (the server repeats it)
//   sleep:MS          wait
//   changed:FILE:MS   wait until FILE differs from what it held at the start,
//                     MS milliseconds at most
//   term / int / hup  once the X server has taken every key sent, send that
//                     signal; the game must be gone within the limit, a
//                     second unless told otherwise
//   close             ask the window to close, as a window manager does
//   gone:MS           the game must be gone within MS ms of the last request
//   await:NAME        wait for a window called NAME (a warning box)
//   kill              SIGKILL, at once
//   notice            wait for the notice of a record read with changes and
//                     take the window it belongs to as the game's, leaving
//                     the keyboard where the window manager put it
//   notice-shows      the notice is still on the screen
//   focused           the keyboard is in the game's window
//   snap              remember how the game's window looks
//   redrawn           once the game is idle, its window looks otherwise than
//                     at the latest snap
// Exits 0 when every step went as it should, 1 when the game failed one,
// 2 on misuse.
#include "app/form_constants.h"
#include "common.h"
#include "kana/kana_sets.h"
#include "list_reader.h"
#include "record/counts_store.h"
#include "screen_reader.h"
#include "x11_session.h"

#include <QFile>
#include <QGuiApplication>
#include <QString>

// Xlib's macros break Qt's headers: Xlib comes last.
#include "support/x11/x11_window.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

using namespace e2e;

namespace {

struct Key
{
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

Key keyNamed(const std::string &name)
{
    static const std::map<std::string, Key> keys{
        {"ctrl+k", {Qt::Key_K, Qt::ControlModifier}}, {"ctrl+h", {Qt::Key_H, Qt::ControlModifier}},
        {"space", {Qt::Key_Space, Qt::NoModifier}},   {"tab", {Qt::Key_Tab, Qt::NoModifier}},
        {"return", {Qt::Key_Return, Qt::NoModifier}}, {"1", {Qt::Key_1, Qt::NoModifier}},
        {"2", {Qt::Key_2, Qt::NoModifier}},           {"3", {Qt::Key_3, Qt::NoModifier}},
    };
    const auto found = keys.find(name);
    if (found == keys.end())
        throw Failure("no key called " + name);
    return found->second;
}

std::vector<std::string> split(const std::string &step)
{
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (;;) {
        const auto colon = step.find(':', start);
        parts.push_back(step.substr(start, colon - start));
        if (colon == std::string::npos)
            return parts;
        start = colon + 1;
    }
}

// Gone, or a zombie that its parent has yet to collect.
bool isGone(pid_t pid)
{
    if (::kill(pid, 0) != 0 && errno == ESRCH)
        return true;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close > 0 && line.size() > close + 2 && line[close + 2] == 'Z';
}

void expectGone(pid_t pid, Clock::time_point asked, double limitMs, const std::string &what)
{
    const double giveUpMs = std::max(10000.0, 2 * limitMs);
    while (!isGone(pid)) {
        if (secondsSince(asked) * 1000.0 > giveUpMs)
            throw Failure(formatted("the game was still running %.0f ms after %s", giveUpMs, what.c_str()));
        pause(0.001);
    }
    const double ms = secondsSince(asked) * 1000.0;
    say(formatted("the game was gone %.0f ms after %s", ms, what.c_str()));
    if (ms > limitMs)
        throw Failure(formatted("the game took %.0f ms to end after %s, more than %.0f ms", ms, what.c_str(), limitMs));
}

// Tab and Enter until a whole tile in a blue frame has its readings wholly
// on the screen, then the digit of the row chosen.
void answerByKeys(X11Session &session, bool right)
{
    static const Pictures pictures(qEnvironmentVariable("KANA_PICTURES"));
    static const ListReader reader = [] {
        QStringList readings;
        for (int index = 1; index <= kana::KataCount; ++index)
            readings << QString::fromUtf8(kana::KataTiles.at(index).reading);
        return ListReader(readings);
    }();
    const QImage window = session.grabWindow();
    const int menuHeight = window.height() - form::ClientSize.height();
    session.setClientArea(QRect(QPoint(0, menuHeight), form::ClientSize));
    for (int tries = 0; tries < 40; ++tries) {
        session.pressKey(Qt::Key_Tab);
        session.pressKey(Qt::Key_Return);
        session.waitIdle();
        const QImage screen = session.grabSteady();
        for (const Tile &tile : wholeTiles(screen, pictures)) {
            const Counts frame = frameSides(screen, tile.rect, FrameBlue);
            if (frame.total < 400 || frame.matching < frame.total * 9 / 10)
                continue;
            std::vector<double> scores;
            const QString reading = QString::fromUtf8(kana::KataTiles.at(tile.index).reading);
            const int rightRow = reader.rowShowing(screen, listRect(tile), reading, &scores);
            if (rightRow < 0)
                break;
            const int row = right ? rightRow : int(std::max_element(scores.begin(), scores.end()) - scores.begin());
            say(formatted("kata %d (%s): its reading on row %d, answering row %d", tile.index, qPrintable(reading),
                          rightRow + 1, row + 1));
            session.pressKey(Qt::Key(Qt::Key_1 + row));
            return;
        }
        session.pressKey(Qt::Key_Escape);
    }
    throw Failure("no picked tile had its readings wholly on the screen");
}

// Whether `inner` is `outer` or lies within it.
bool within(Display *display, Window inner, Window outer)
{
    while (inner != None && inner != PointerRoot) {
        if (inner == outer)
            return true;
        Window root = None, parent = None, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, inner, &root, &parent, &children, &count))
            return false;
        if (children != nullptr)
            XFree(children);
        if (parent == root)
            return false;
        inner = parent;
    }
    return false;
}

QByteArray contents(const std::string &path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4 || std::strcmp(argv[1], "--pid") != 0) {
        std::fprintf(stderr, "usage: x11_quit --pid PID [--limit-ms MS] STEP...\n");
        return 2;
    }
    const pid_t pid = pid_t(std::atoi(argv[2]));
    int first = 3;
    double limitMs = 1000.0;
    if (argc > 5 && std::strcmp(argv[3], "--limit-ms") == 0) {
        limitMs = std::atof(argv[4]);
        first = 5;
    }
    // The list's readings are drawn in the game's font to be recognised.
    QGuiApplication app(argc, argv);
    try {
        X11Session session;
        X11Display raw;
        // What each watched file holds before any step, so that a change
        // made before its step is waited for is not missed.
        std::map<std::string, QByteArray> atStart;
        for (int i = first; i < argc; ++i) {
            const std::vector<std::string> step = split(argv[i]);
            if (step[0] == "changed" && step.size() == 3)
                atStart.try_emplace(step[1], contents(step[1]));
        }
        Clock::time_point asked = Clock::now();
        std::string request = "nothing";
        const std::string noticeTitle = stats::ChangesTitle.data();
        QImage snapped;
        for (int i = first; i < argc; ++i) {
            const std::vector<std::string> step = split(argv[i]);
            const std::string &verb = step[0];
            if (verb == "window") {
                session.findWindow("tirasol", 60);
            } else if (verb == "idle") {
                session.waitIdle();
            } else if (verb == "key" && step.size() == 2) {
                const Key key = keyNamed(step[1]);
                session.pressKey(key.key, key.modifiers);
            } else if (verb == "keys" && step.size() == 3) {
                const Key key = keyNamed(step[1]);
                for (int n = std::atoi(step[2].c_str()); n > 0; --n)
                    session.pressKey(key.key, key.modifiers);
            } else if (verb == "hold" && step.size() == 3) {
                const Key key = keyNamed(step[1]);
                const KeyCode code = XKeysymToKeycode(raw.display(), KeySym(key.key));
                XTestFakeKeyEvent(raw.display(), code, True, CurrentTime);
                XFlush(raw.display());
                pause(std::atof(step[2].c_str()) / 1000.0);
                XTestFakeKeyEvent(raw.display(), code, False, CurrentTime);
                XFlush(raw.display());
            } else if (verb == "sleep" && step.size() == 2) {
                pause(std::atof(step[1].c_str()) / 1000.0);
            } else if (verb == "changed" && step.size() == 3) {
                const auto since = Clock::now();
                const QByteArray before = atStart[step[1]];
                while (contents(step[1]) == before) {
                    if (secondsSince(since) * 1000.0 > std::atof(step[2].c_str()))
                        throw Failure(formatted("%s did not change within %s ms", step[1].c_str(), step[2].c_str()));
                    pause(0.001);
                }
                say(formatted("%s changed after %.0f ms", step[1].c_str(), secondsSince(since) * 1000.0));
            } else if (verb == "answer" && step.size() == 2 && (step[1] == "right" || step[1] == "wrong")) {
                answerByKeys(session, step[1] == "right");
            } else if (verb == "term" || verb == "int" || verb == "hup") {
                // Typed before the signal means in the X server's hands by then.
                session.sync();
                XSync(raw.display(), False);
                const int number = verb == "term" ? SIGTERM : verb == "int" ? SIGINT : SIGHUP;
                asked = Clock::now();
                request = "SIG" + std::string(verb == "term" ? "TERM" : verb == "int" ? "INT" : "HUP");
                if (::kill(pid, number) != 0)
                    throw Failure("the game was not there to signal");
                expectGone(pid, asked, limitMs, request);
            } else if (verb == "close") {
                asked = Clock::now();
                request = "the close request";
                session.close();
            } else if (verb == "gone" && step.size() == 2) {
                expectGone(pid, asked, std::atof(step[1].c_str()), request);
            } else if (verb == "await" && step.size() == 2) {
                if (raw.waitForWindow(step[1].c_str(), 10) == None)
                    throw Failure("no window '" + step[1] + "' showed within 10 s");
                say("the window '" + step[1] + "' shows");
            } else if (verb == "notice") {
                const Window notice = raw.waitForWindow(noticeTitle.c_str(), 10);
                if (notice == None)
                    throw Failure("no notice of a record read with changes showed within 10 s");
                Window owner = None;
                if (!XGetTransientForHint(raw.display(), notice, &owner) || owner == None)
                    throw Failure("the notice stands for no window");
                session.attach(owner);
                say("the notice shows");
            } else if (verb == "notice-shows") {
                if (raw.findWindow(noticeTitle.c_str()) == None)
                    throw Failure("the notice has gone");
            } else if (verb == "focused") {
                Window focus = None;
                int revert = 0;
                XGetInputFocus(raw.display(), &focus, &revert);
                if (!within(raw.display(), focus, Window(session.window())))
                    throw Failure(formatted("the keyboard is in window 0x%lx, not in the game's", focus));
                say("the keyboard is in the game's window");
            } else if (verb == "snap") {
                snapped = session.grabSteady();
            } else if (verb == "redrawn") {
                session.waitIdle();
                const int changed = differingPixels(snapped, session.grabSteady());
                if (changed < 100)
                    throw Failure(formatted("the game's window shows what it showed before (%d pixels)", changed));
                say(formatted("%d pixels of the window changed", changed));
            } else if (verb == "kill") {
                ::kill(pid, SIGKILL);
            } else {
                std::fprintf(stderr, "x11_quit: no step '%s'\n", argv[i]);
                return 2;
            }
        }
    } catch (const std::exception &failure) {
        std::fprintf(stderr, "FAIL: %s\n", failure.what());
        return 1;
    }
    return 0;
}
