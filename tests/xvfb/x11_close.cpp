// SPDX-License-Identifier: GPL-3.0-or-later
// x11_close [--wait-only] [--timeout SECONDS] NAME
//
// Waits until a top-level window called NAME is shown on $DISPLAY, then asks
// it to close the way a window manager does when the user clicks the close
// button. With --wait-only it just waits. Exits 0 once done, 1 on timeout,
// 2 on misuse or when the display cannot be opened.
#include "support/x11/x11_window.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

int main(int argc, char **argv)
{
    bool waitOnly = false;
    double timeout = 60.0;
    const char *name = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--wait-only") == 0) {
            waitOnly = true;
        } else if (std::strcmp(argv[i], "--timeout") == 0 && i + 1 < argc) {
            timeout = std::atof(argv[++i]);
        } else if (name == nullptr && argv[i][0] != '-') {
            name = argv[i];
        } else {
            name = nullptr;
            break;
        }
    }
    if (name == nullptr || timeout <= 0) {
        std::fprintf(stderr, "usage: %s [--wait-only] [--timeout SECONDS] NAME\n", argv[0]);
        return 2;
    }

    try {
        const X11Display x;
        const Window window = x.waitForWindow(name, timeout);
        if (window == None) {
            std::fprintf(stderr, "x11_close: no window '%s' appeared within %g s\n", name, timeout);
            return 1;
        }
        if (!waitOnly)
            x.requestClose(window);
        XSync(x.display(), False);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "x11_close: %s\n", error.what());
        return 2;
    }
    return 0;
}
