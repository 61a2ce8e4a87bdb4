// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Xlib's macros (Bool, Status, None) break Qt's headers: include this after them.
#include <X11/Xlib.h>

#include <string>

// A connection to $DISPLAY that finds the game's window and speaks to it as a
// window manager would. No window manager needs to run: without one the window
// is a child of the root, with a reparenting one it is found one level down.
class X11Display
{
public:
    // Opens $DISPLAY; throws std::runtime_error when it cannot.
    X11Display();
    ~X11Display();
    X11Display(const X11Display &) = delete;
    X11Display &operator=(const X11Display &) = delete;

    Display *display() const { return m_display; }
    Window root() const { return DefaultRootWindow(m_display); }
    Atom wmProtocols() const { return m_wmProtocols; }
    Atom intern(const char *name) const { return XInternAtom(m_display, name, False); }

    // A shown window that a user could close (managed, taking WM_DELETE_WINDOW)
    // called `name` by its title or either part of its WM_CLASS, or None.
    Window findWindow(const char *name) const;
    // Looks until that window shows; None once `timeout` seconds have passed.
    Window waitForWindow(const char *name, double timeout) const;

    std::string title(Window window) const;
    // A WM_PROTOCOLS message, as a window manager sends it.
    void sendProtocol(Window window, Atom protocol, long data1 = CurrentTime, long data2 = 0) const;
    // What a window manager sends when the user clicks the close button.
    void requestClose(Window window) const { sendProtocol(window, m_wmDeleteWindow); }

private:
    bool isCandidate(Window window, const char *name) const;
    bool hasName(Window window, const char *name) const;
    bool takesDelete(Window window) const;

    Display *m_display = nullptr;
    Atom m_wmProtocols = None;
    Atom m_wmDeleteWindow = None;
    Atom m_netWmName = None;
    Atom m_utf8String = None;
};
