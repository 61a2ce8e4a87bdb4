// SPDX-License-Identifier: GPL-3.0-or-later
#include "x11_session.h"

#include "common.h"

// Xlib's macros (Bool, Status, None) break Qt's headers: Xlib comes last.
#include "support/x11/x11_window.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <vector>

namespace e2e {

namespace {

int shiftOf(unsigned long mask)
{
    // This counts the mask's trailing zero bits: 0xff00 gives 8. A zero mask gives 0.
    int shift = 0;
    while (mask != 0 && (mask & 1u) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// Besides the five listed keys, only printable keys from Space to AsciiTilde are accepted; any
// other key throws Failure.
KeySym keySymOf(Qt::Key key)
{
    switch (key) {
    case Qt::Key_Return:
        return XK_Return;
    case Qt::Key_Escape:
        return XK_Escape;
    case Qt::Key_Tab:
        return XK_Tab;
    case Qt::Key_Up:
        return XK_Up;
    case Qt::Key_Down:
        return XK_Down;
    default:
        // Printable Latin-1 keys have the same codes in both.
        if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde)
            return KeySym(key);
        throw Failure(formatted("no key symbol for Qt key 0x%x", unsigned(key)));
    }
}

} // namespace

X11Session::X11Session()
{
    try {
        // The display's std::runtime_error is rethrown as Failure, so callers catch one type for
        // any setup failure.
        m_x = std::make_unique<X11Display>();
    } catch (const std::runtime_error &error) {
        throw Failure(error.what());
    }
    int event = 0, error = 0, major = 0, minor = 0;
    // XTEST is what click and pressKey fake their input with, so without it the session refuses to
    // start.
    if (!XTestQueryExtension(m_x->display(), &event, &error, &major, &minor))
        throw Failure("the X server has no XTEST extension");
    m_ping = m_x->intern("_NET_WM_PING");
    // Ping replies are sent to the root window for the window manager;
    // this mask is one of the two they are sent with.
    XSelectInput(m_x->display(), m_x->root(), StructureNotifyMask);
}

X11Session::~X11Session() = default;

void X11Session::findWindow(const char *title, double timeout)
{
    // None means no window with this title appeared before the timeout.
    const Window found = m_x->waitForWindow(title, timeout);
    if (found == None)
        throw Failure(formatted("no window titled '%s' appeared within %g s", title, timeout));
    attach(found);
    // With no window manager running nobody gives the window the keyboard;
    // do as one would when the window is first shown.
    XSetInputFocus(m_x->display(), m_window, RevertToParent, CurrentTime);
    // XSync waits until the server has handled the focus change, so input sent next reaches this
    // window.
    XSync(m_x->display(), False);
}

void X11Session::attach(unsigned long window)
{
    m_window = window;
    Display *display = m_x->display();
    XWindowAttributes attributes;
    XGetWindowAttributes(display, m_window, &attributes);
    Window child = None;
    int x = 0, y = 0;
    // The window's origin is translated to root coordinates. m_outer is in root coordinates, while
    // m_client covers the whole window from (0, 0).
    XTranslateCoordinates(display, m_window, m_x->root(), 0, 0, &x, &y, &child);
    m_outer = QRect(x, y, attributes.width, attributes.height);
    m_client = QRect(QPoint(0, 0), m_outer.size());
    say(formatted("window 0x%lx at %d,%d, %dx%d", m_window, x, y, attributes.width, attributes.height));
}

void X11Session::waitIdle(double timeout)
{
    // Three pings in a row must each be answered, each within its own full timeout; the first one
    // missed throws.
    for (int round = 0; round < 3; ++round) {
        if (!ping(timeout))
            throw Failure(formatted("the game did not answer a ping within %g s", timeout));
    }
}

bool X11Session::ping(double timeout)
{
    Display *display = m_x->display();
    // Each ping has a fresh id, so a late reply to an earlier ping is not taken for this one.
    const long id = ++m_pingId;
    m_x->sendProtocol(m_window, m_ping, id, long(m_window));
    XFlush(display);
    const auto start = Clock::now();
    while (secondsSince(start) < timeout) {
        // Events that are not this reply are read and dropped.
        while (XPending(display)) {
            XEvent reply;
            XNextEvent(display, &reply);
            if (reply.type == ClientMessage && reply.xclient.window == m_x->root() &&
                reply.xclient.message_type == m_x->wmProtocols() && Atom(reply.xclient.data.l[0]) == m_ping &&
                reply.xclient.data.l[1] == id)
                return true;
        }
        // Pending events are polled every two milliseconds until the timeout.
        pause(0.002);
    }
    return false;
}

QImage X11Session::grabWindow()
{
    // The image is read from the root window over the game's rectangle, so it shows what is on
    // screen there, including anything drawn on top of the game.
    XImage *image = XGetImage(m_x->display(), m_x->root(), m_outer.x(), m_outer.y(), m_outer.width(), m_outer.height(),
                              AllPlanes, ZPixmap);
    if (image == nullptr)
        throw Failure("XGetImage failed");
    QImage out(m_outer.size(), QImage::Format_RGB32);
    const int redShift = shiftOf(image->red_mask);
    const int greenShift = shiftOf(image->green_mask);
    const int blueShift = shiftOf(image->blue_mask);
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            // Each channel is masked and shifted down; a red mask of 0xff0000 gives a shift of 16.
            line[x] = qRgb(int((p & image->red_mask) >> redShift), int((p & image->green_mask) >> greenShift),
                           int((p & image->blue_mask) >> blueShift));
        }
    }
    XDestroyImage(image);
    return out;
}

QImage X11Session::grabClient()
{
    // m_client starts at (0, 0) and has the window's size, so this copy keeps the whole window.
    return grabWindow().copy(m_client);
}

QImage X11Session::grabSteady()
{
    QImage last = grabClient();
    // The client area is grabbed every 50 ms until two grabs in a row are equal. After 100 tries
    // without that, the last grab is returned.
    for (int tries = 0; tries < 100; ++tries) {
        pause(0.05);
        QImage next = grabClient();
        if (next == last)
            return next;
        last = std::move(next);
    }
    return last;
}

void X11Session::click(QPoint clientPoint, int clicks)
{
    Display *display = m_x->display();
    ++m_clicksSent;
    // The client point is turned into a screen point by adding the window's and the client's
    // offsets.
    const QPoint p = m_outer.topLeft() + m_client.topLeft() + clientPoint;
    XTestFakeMotionEvent(display, DefaultScreen(display), p.x(), p.y(), CurrentTime);
    for (int i = 0; i < clicks; ++i) {
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
    }
    XFlush(display);
    // m_inputSent records when input last went out: a click here, and also a key press.
    m_inputSent = Clock::now();
}

void X11Session::pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    Display *display = m_x->display();
    std::vector<KeyCode> held;
    if (modifiers & Qt::ShiftModifier)
        held.push_back(XKeysymToKeycode(display, XK_Shift_L));
    if (modifiers & Qt::ControlModifier)
        held.push_back(XKeysymToKeycode(display, XK_Control_L));
    // Only Shift and Control are allowed. The check comes before any event is sent, so a refusal
    // leaves no key held down.
    if (modifiers & ~(Qt::ShiftModifier | Qt::ControlModifier))
        throw Failure("only Shift and Control can be held down");
    for (const KeyCode modifier : held)
        XTestFakeKeyEvent(display, modifier, True, CurrentTime);
    const KeyCode code = XKeysymToKeycode(display, keySymOf(key));
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    // Modifiers are released in the reverse of their press order.
    for (auto modifier = held.rbegin(); modifier != held.rend(); ++modifier)
        XTestFakeKeyEvent(display, *modifier, False, CurrentTime);
    XFlush(display);
    m_inputSent = Clock::now();
}

void X11Session::sync()
{
    XSync(m_x->display(), False);
}

void X11Session::close()
{
    m_x->requestClose(m_window);
    // XSync waits until the server has handled the close request.
    XSync(m_x->display(), False);
}

std::string X11Session::title() const
{
    return m_x->title(m_window);
}

} // namespace e2e
