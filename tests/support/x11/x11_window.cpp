// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/x11/x11_window.h"

#include <X11/Xutil.h>

#include <chrono>
#include <cstring>
#include <stdexcept>
#include <strings.h>
#include <thread>

namespace {

// XSetErrorHandler sets this for the whole process. Returning 0 lets Xlib carry on after errors
// such as BadWindow, so the queries below simply report failure.
int ignoreErrors(Display *, XErrorEvent *)
{
    // A window may vanish between listing and inspecting it.
    return 0;
}

} // namespace

// The four atoms are interned once here, so later checks compare atoms rather than names.
X11Display::X11Display()
    : m_display(XOpenDisplay(nullptr))
{
    if (m_display == nullptr)
        throw std::runtime_error(std::string("cannot open display '") + XDisplayName(nullptr) + "'");
    XSetErrorHandler(ignoreErrors);
    m_wmProtocols = intern("WM_PROTOCOLS");
    m_wmDeleteWindow = intern("WM_DELETE_WINDOW");
    m_netWmName = intern("_NET_WM_NAME");
    m_utf8String = intern("UTF8_STRING");
}

X11Display::~X11Display()
{
    XCloseDisplay(m_display);
}

// Searches the root's children, then each child's children, two levels and no deeper. XQueryTree
// lists windows bottom to top in stacking order, so the lowest matching window is returned.
Window X11Display::findWindow(const char *name) const
{
    Window root = None, parent = None, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(m_display, this->root(), &root, &parent, &children, &count))
        return None;
    Window found = None;
    // Testing found in both loop conditions stops every loop at the first match. The root and
    // parent outputs are overwritten on each call and unused.
    for (unsigned int i = 0; i < count && found == None; ++i) {
        if (isCandidate(children[i], name)) {
            found = children[i];
            continue;
        }
        Window *inner = nullptr;
        unsigned int innerCount = 0;
        // Both child lists come from Xlib and are released with XFree.
        if (XQueryTree(m_display, children[i], &root, &parent, &inner, &innerCount)) {
            for (unsigned int j = 0; j < innerCount && found == None; ++j) {
                if (isCandidate(inner[j], name))
                    found = inner[j];
            }
            if (inner != nullptr)
                XFree(inner);
        }
    }
    if (children != nullptr)
        XFree(children);
    return found;
}

Window X11Display::waitForWindow(const char *name, double timeout) const
{
    // Polling keeps this simple: a window can be mapped first and named later,
    // and a few milliseconds of delay do not matter to a test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout);
    // Each pass searches anew. The deadline is checked after the search, so even a timeout of 0
    // searches once, and passes come about every 20 ms.
    for (;;) {
        if (const Window window = findWindow(name); window != None)
            return window;
        if (std::chrono::steady_clock::now() > deadline)
            return None;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::string X11Display::title(Window window) const
{
    std::string text;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    // Reads at most 1024 32-bit units, 4096 bytes, without deleting the property. The value is
    // taken only as UTF8_STRING of format 8, where count is its length in bytes.
    if (XGetWindowProperty(m_display, window, m_netWmName, 0, 1024, False, m_utf8String, &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr && type == m_utf8String && format == 8)
        text.assign(reinterpret_cast<const char *>(data), count);
    if (data != nullptr)
        XFree(data);
    // A missing, mistyped or empty _NET_WM_NAME falls back to WM_NAME through XFetchName, and both
    // empty give an empty string.
    if (!text.empty())
        return text;

    char *name = nullptr;
    if (XFetchName(m_display, window, &name) && name != nullptr) {
        text = name;
        XFree(name);
    }
    return text;
}

// Builds a ClientMessage of type WM_PROTOCOLS in 32-bit format: l[0] holds the protocol atom, l[1]
// a timestamp (CurrentTime by default) and l[2] extra data. It goes straight to the window with an
// empty event mask, so only that window's owner gets it.
void X11Display::sendProtocol(Window window, Atom protocol, long data1, long data2) const
{
    XEvent event;
    // Zeroing leaves l[3], l[4] and the unset header fields at 0.
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = m_wmProtocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(protocol);
    event.xclient.data.l[1] = data1;
    event.xclient.data.l[2] = data2;
    XSendEvent(m_display, window, False, NoEventMask, &event);
}

// Shown and managed: menus and tooltips bypass the window manager.
bool X11Display::isCandidate(Window window, const char *name) const
{
    XWindowAttributes attributes;
    // A window that has gone fails here and is skipped, its error swallowed by ignoreErrors.
    if (!XGetWindowAttributes(m_display, window, &attributes))
        return false;
    if (attributes.map_state != IsViewable || attributes.override_redirect)
        return false;
    return hasName(window, name) && takesDelete(window);
}

// The class counts too, so the window is found even when its title is an error text.
bool X11Display::hasName(Window window, const char *name) const
{
    // The title must match exactly, with case counting. The instance and class names compare
    // ignoring case.
    if (title(window) == name)
        return true;
    XClassHint hint = {nullptr, nullptr};
    if (!XGetClassHint(m_display, window, &hint))
        return false;
    const bool match = (hint.res_name != nullptr && strcasecmp(hint.res_name, name) == 0) ||
                       (hint.res_class != nullptr && strcasecmp(hint.res_class, name) == 0);
    XFree(hint.res_name);
    XFree(hint.res_class);
    return match;
}

// True only if WM_DELETE_WINDOW is among the window's WM_PROTOCOLS. A window without the property
// gives false.
bool X11Display::takesDelete(Window window) const
{
    Atom *protocols = nullptr;
    int count = 0;
    bool found = false;
    if (XGetWMProtocols(m_display, window, &protocols, &count)) {
        for (int i = 0; i < count; ++i)
            found |= protocols[i] == m_wmDeleteWindow;
        XFree(protocols);
    }
    return found;
}
