// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

#include <chrono>
#include <memory>
#include <string>

class X11Display;

namespace e2e {

// The game's window on $DISPLAY, seen and driven as a person would: pictures
// of the screen in, XTest mouse and keyboard events out. Xlib stays inside the
// .cpp file, since its macros break Qt's headers.
class X11Session
{
public:
    // Throws Failure when the display cannot be opened or lacks XTEST.
    X11Session();
    ~X11Session();
    X11Session(const X11Session &) = delete;
    X11Session &operator=(const X11Session &) = delete;

    // Waits for the window and gives it the keyboard, as a window manager
    // would when it first shows; throws Failure after `timeout` seconds.
    void findWindow(const char *title, double timeout);
    // Takes `window` as the game's, leaving the keyboard where it is.
    void attach(unsigned long window);
    unsigned long window() const { return m_window; }

    // Returns once the game has handled every event sent so far and is back
    // in its event loop: it answers a ping only from there, and never while
    // an animation holds it. A reply can leave before the input that came
    // with the ping has been handled, so several rounds are made.
    void waitIdle(double timeout = 60.0);
    // Pings once; false when no reply came within `timeout` seconds.
    bool ping(double timeout);

    // The whole window, menu bar included.
    QImage grabWindow();
    // The part of the window below the menu bar.
    QImage grabClient();
    // Grabs until two grabs in a row agree, so no repaint is half done.
    QImage grabSteady();
    void setClientArea(const QRect &windowRect) { m_client = windowRect; }
    QRect clientArea() const { return m_client; }

    // Clicks with the left button at a point of the client area, `clicks`
    // times in a row; clickWindow takes a point of the whole window.
    void click(QPoint clientPoint, int clicks = 1);
    void clickWindow(QPoint windowPoint) { click(windowPoint - m_client.topLeft()); }
    // How many times the pointer has been moved and clicked.
    int clicksSent() const { return m_clicksSent; }
    // Presses and releases a key: printable Latin-1 keys and a few others,
    // with Shift or Control held down around it when asked.
    void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Returns once the X server has handled all input sent so far, so it is
    // on its way to the game.
    void sync();
    // When the latest click or key was handed to the X server: the moment
    // the last event of it had been written to the connection.
    std::chrono::steady_clock::time_point inputSent() const { return m_inputSent; }

    // Asks the window to close, as a window manager's close button does.
    void close();
    std::string title() const;

private:
    std::unique_ptr<X11Display> m_x;
    // Xlib's Window and Atom.
    unsigned long m_window = 0;
    unsigned long m_ping = 0;
    long m_pingId = 0;
    QRect m_outer;
    QRect m_client;
    std::chrono::steady_clock::time_point m_inputSent;
    int m_clicksSent = 0;
};

} // namespace e2e
