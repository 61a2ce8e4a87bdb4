// SPDX-License-Identifier: GPL-3.0-or-later
//
// x11_quit --pid PID STEP...
//
// Drives the real game on $DISPLAY with XTest keys and ends it as a user, a
// session or a crash would, timing how long the game takes to go. The steps,
// in order:
//   window            wait for the game's window and give it the keyboard
//   idle              wait until the game has handled everything sent so far
//   key:K             press and release K: ctrl+k, space, tab, return, 1, 2, 3
//   keys:K:N          press and release K, N times, without waiting
//   hold:K:MS         hold K down for MS milliseconds (the server repeats it)
//   sleep:MS          wait
//   changed:FILE:MS   wait until FILE differs from what it held at the start,
//                     MS milliseconds at most
//   term / int / hup  send that signal; the game must be gone within a second
//   close             ask the window to close, as a window manager does
//   gone:MS           the game must be gone within MS ms of the last request
//   await:NAME        wait for a window called NAME (a warning box)
//   kill              SIGKILL, at once
// Exits 0 when every step went as it should, 1 when the game failed one,
// 2 on misuse.
#include "common.h"
#include "x11_session.h"

#include <QFile>
#include <QString>

// Xlib's macros break Qt's headers: Xlib comes last.
#include "support/x11/x11_window.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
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
    while (!isGone(pid)) {
        if (secondsSince(asked) > 10.0)
            throw Failure("the game was still running 10 s after " + what);
        pause(0.001);
    }
    const double ms = secondsSince(asked) * 1000.0;
    say(formatted("the game was gone %.0f ms after %s", ms, what.c_str()));
    if (ms > limitMs)
        throw Failure(formatted("the game took %.0f ms to end after %s, more than %.0f ms", ms, what.c_str(), limitMs));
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
        std::fprintf(stderr, "usage: x11_quit --pid PID STEP...\n");
        return 2;
    }
    const pid_t pid = pid_t(std::atoi(argv[2]));
    try {
        X11Session session;
        X11Display raw;
        // What each watched file holds before any step, so that a change
        // made before its step is waited for is not missed.
        std::map<std::string, QByteArray> atStart;
        for (int i = 3; i < argc; ++i) {
            const std::vector<std::string> step = split(argv[i]);
            if (step[0] == "changed" && step.size() == 3)
                atStart.try_emplace(step[1], contents(step[1]));
        }
        Clock::time_point asked = Clock::now();
        std::string request = "nothing";
        for (int i = 3; i < argc; ++i) {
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
            } else if (verb == "term" || verb == "int" || verb == "hup") {
                const int number = verb == "term" ? SIGTERM : verb == "int" ? SIGINT : SIGHUP;
                asked = Clock::now();
                request = "SIG" + std::string(verb == "term" ? "TERM" : verb == "int" ? "INT" : "HUP");
                if (::kill(pid, number) != 0)
                    throw Failure("the game was not there to signal");
                expectGone(pid, asked, 1000.0, request);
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
