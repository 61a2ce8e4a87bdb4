/* x11_close [--wait-only] [--timeout SECONDS] NAME
 *
 * Waits until a top-level window called NAME is mapped on $DISPLAY, then asks
 * it to close the way a window manager does when the user clicks the close
 * button: a WM_DELETE_WINDOW message of the WM_PROTOCOLS kind. With
 * --wait-only it just waits. NAME matches the window's title or either part of
 * its WM_CLASS, so the window is found even when its title is an error text.
 *
 * No window manager needs to run: without one the program's frame is a direct
 * child of the root window, and with a reparenting one the client window is
 * found one level down. Exits 0 once done, 1 on timeout, 2 on misuse.
 */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <time.h>

static Atom wmProtocols;
static Atom wmDeleteWindow;
static Atom netWmName;
static Atom utf8String;

static int ignoreErrors(Display *display, XErrorEvent *error)
{
    /* A window may vanish between listing and inspecting it. */
    (void)display;
    (void)error;
    return 0;
}

static int titleIs(Display *display, Window window, const char *name)
{
    int match = 0;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = NULL;
    if (XGetWindowProperty(display, window, netWmName, 0, 1024, False, utf8String, &type, &format,
                           &count, &after, &data) == Success
        && data != NULL && type == utf8String && format == 8) {
        match = strlen(name) == count && memcmp(data, name, count) == 0;
    }
    if (data != NULL)
        XFree(data);
    if (match)
        return 1;

    char *title = NULL;
    if (XFetchName(display, window, &title) && title != NULL) {
        match = strcmp(title, name) == 0;
        XFree(title);
    }
    return match;
}

static int classIs(Display *display, Window window, const char *name)
{
    XClassHint hint = {NULL, NULL};
    if (!XGetClassHint(display, window, &hint))
        return 0;
    const int match = (hint.res_name != NULL && strcasecmp(hint.res_name, name) == 0)
                      || (hint.res_class != NULL && strcasecmp(hint.res_class, name) == 0);
    XFree(hint.res_name);
    XFree(hint.res_class);
    return match;
}

static int acceptsDelete(Display *display, Window window)
{
    Atom *protocols = NULL;
    int count = 0;
    int found = 0;
    if (XGetWMProtocols(display, window, &protocols, &count)) {
        for (int i = 0; i < count; ++i)
            found |= protocols[i] == wmDeleteWindow;
        XFree(protocols);
    }
    return found;
}

/* A client window the user could close: shown, managed (not a menu or a
 * tooltip, which bypass the window manager) and called NAME. */
static int isTarget(Display *display, Window window, const char *name)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return 0;
    if (attributes.map_state != IsViewable || attributes.override_redirect)
        return 0;
    if (!titleIs(display, window, name) && !classIs(display, window, name))
        return 0;
    return acceptsDelete(display, window);
}

static Window findTarget(Display *display, const char *name)
{
    Window found = None;
    Window root = None;
    Window parent = None;
    Window *children = NULL;
    unsigned int count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return None;
    for (unsigned int i = 0; i < count && found == None; ++i) {
        if (isTarget(display, children[i], name)) {
            found = children[i];
            continue;
        }
        Window *inner = NULL;
        unsigned int innerCount = 0;
        if (XQueryTree(display, children[i], &root, &parent, &inner, &innerCount)) {
            for (unsigned int j = 0; j < innerCount && found == None; ++j) {
                if (isTarget(display, inner[j], name))
                    found = inner[j];
            }
            if (inner != NULL)
                XFree(inner);
        }
    }
    if (children != NULL)
        XFree(children);
    return found;
}

static double now(void)
{
    struct timespec time;
    clock_gettime(CLOCK_MONOTONIC, &time);
    return (double)time.tv_sec + (double)time.tv_nsec / 1e9;
}

int main(int argc, char **argv)
{
    int waitOnly = 0;
    double timeout = 60.0;
    const char *name = NULL;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--wait-only") == 0) {
            waitOnly = 1;
        } else if (strcmp(argv[i], "--timeout") == 0 && i + 1 < argc) {
            timeout = atof(argv[++i]);
        } else if (name == NULL && argv[i][0] != '-') {
            name = argv[i];
        } else {
            name = NULL;
            break;
        }
    }
    if (name == NULL || timeout <= 0) {
        fprintf(stderr, "usage: %s [--wait-only] [--timeout SECONDS] NAME\n", argv[0]);
        return 2;
    }

    Display *display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "x11_close: cannot open display '%s'\n", XDisplayName(NULL));
        return 2;
    }
    XSetErrorHandler(ignoreErrors);
    wmProtocols = XInternAtom(display, "WM_PROTOCOLS", False);
    wmDeleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    utf8String = XInternAtom(display, "UTF8_STRING", False);

    /* Polling keeps this simple: a window can be mapped first and named later,
     * and a few milliseconds of delay do not matter to a test. */
    const double deadline = now() + timeout;
    Window target = None;
    while ((target = findTarget(display, name)) == None) {
        if (now() > deadline) {
            fprintf(stderr, "x11_close: no window '%s' appeared within %g s\n", name, timeout);
            XCloseDisplay(display);
            return 1;
        }
        const struct timespec pause = {0, 20 * 1000 * 1000};
        nanosleep(&pause, NULL);
    }

    if (!waitOnly) {
        XEvent event;
        memset(&event, 0, sizeof event);
        event.xclient.type = ClientMessage;
        event.xclient.window = target;
        event.xclient.message_type = wmProtocols;
        event.xclient.format = 32;
        event.xclient.data.l[0] = (long)wmDeleteWindow;
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, target, False, NoEventMask, &event);
    }
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}
