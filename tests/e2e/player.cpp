// player --pictures DIR --answers FILE --shots DIR [--seed N] [--timeout S]
//
// Plays a katakana game on $DISPLAY the way a person would, through XTest
// mouse and keyboard events and screenshots only: it starts the game from the
// menu bar, finds whole tiles on the screen, picks one, opens its readings,
// double-clicks one of them at random and sees from the screen whether the
// answer was right (the tile vanished) or wrong (the tile stays in a red
// frame). It goes on until it has two answers of each kind, feeds one tile
// with the space bar, then closes the window as a window manager would.
//
// Each answer is written to FILE as "INDEX right" or "INDEX wrong", INDEX being
// the katakana tile recognised by comparing the screen with its picture, so
// the caller can check the statistics files the game leaves behind. Pictures
// of the game in progress go to DIR. Exits 0 when the game behaved, 1 when it
// did not, 2 on misuse.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <QTextStream>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

// Xlib's macros (Bool, Status, None) break Qt's headers: Xlib comes last.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

using Clock = std::chrono::steady_clock;

// What the game draws, in logical pixels and RGB.
constexpr int ClientWidth = 792;
constexpr int ClientHeight = 544;
constexpr int FrameWidth = 10;
constexpr int ListWidth = 169;
constexpr int ListHeight = 233;
constexpr int ListRows = 3;
constexpr double TickSeconds = 9.999;
constexpr QRgb White = 0xffffffu;
constexpr QRgb FrameBlue = 0x000080u;
constexpr QRgb FrameGreen = 0x008000u;
constexpr QRgb FrameRed = 0x800000u;
constexpr std::array<QRgb, 7> Backgrounds = {0x000040u, 0x004000u, 0x400000u, 0x400040u,
                                             0x404040u, 0x804040u, 0x808000u};
constexpr int KatakanaTiles = 124;

// Longer than the usual double-click interval of 400 ms, so two separate
// clicks are never taken for one double-click.
constexpr double ClickGapSeconds = 0.45;

struct Failure : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

const Clock::time_point programStart = Clock::now();

void say(const std::string &text)
{
    std::printf("[%7.3f] %s\n", secondsSince(programStart), text.c_str());
    std::fflush(stdout);
}

std::string formatted(const char *pattern, auto... values)
{
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, pattern, values...);
    return buffer;
}

void pause(double seconds)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

QRgb rgb(const QImage &image, int x, int y)
{
    return image.pixel(x, y) & 0xffffffu;
}

int ignoreErrors(Display *, XErrorEvent *)
{
    // A window may vanish between listing and inspecting it.
    return 0;
}

struct Tile
{
    int index = 0;
    QRect rect; // client coordinates
};

class Pictures
{
public:
    explicit Pictures(const QString &folder)
    {
        for (int index = 1; index <= KatakanaTiles; ++index) {
            const QString path =
                QDir(folder).filePath(QStringLiteral("kata-%1.gif").arg(index, 3, 10, QLatin1Char('0')));
            QImage picture(path);
            if (picture.isNull())
                throw Failure("cannot read " + path.toStdString());
            picture = picture.convertToFormat(QImage::Format_RGB32);
            m_bySize[{picture.width(), picture.height()}].push_back({index, picture});
        }
        for (const auto &entry : m_bySize)
            m_sizes.emplace_back(entry.first.first, entry.first.second);
    }

    // The tile whose picture shows exactly at `rect` of the screen, or 0.
    int identify(const QImage &screen, const QRect &rect) const
    {
        const auto found = m_bySize.find({rect.width(), rect.height()});
        if (found == m_bySize.end())
            return 0;
        for (const auto &[index, picture] : found->second) {
            if (matches(screen, rect.topLeft(), picture))
                return index;
        }
        return 0;
    }

    const std::vector<QSize> &sizes() const { return m_sizes; }

    bool shows(const QImage &screen, const Tile &tile) const
    {
        for (const auto &entry : m_bySize.at({tile.rect.width(), tile.rect.height()})) {
            if (entry.first == tile.index)
                return matches(screen, tile.rect.topLeft(), entry.second);
        }
        return false;
    }

private:
    // A tile at rest is drawn at its picture's own size: the same pixels.
    static bool matches(const QImage &screen, QPoint origin, const QImage &picture)
    {
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                if (rgb(screen, origin.x() + x, origin.y() + y) != rgb(picture, x, y))
                    return false;
            }
        }
        return true;
    }

    std::map<std::pair<int, int>, std::vector<std::pair<int, QImage>>> m_bySize;
    std::vector<QSize> m_sizes;
};

// Whole tiles on the screen: rectangles whose pixels are exactly a katakana
// picture, so nothing lies on top of them and the window cuts nothing off.
// Every picture has a white border; a tile that overlaps another still shows
// at least one corner against something that is not white, so the search
// tries each picture size at each such corner.
std::vector<Tile> wholeTiles(const QImage &client, const Pictures &pictures)
{
    const int width = client.width();
    const int height = client.height();
    const auto at = [width](int x, int y) { return size_t(y) * size_t(width) + size_t(x); };
    std::vector<char> white(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            white[at(x, y)] = rgb(client, x, y) == White;
    }
    const auto isWhite = [&](int x, int y) { return x >= 0 && y >= 0 && x < width && y < height && white[at(x, y)]; };
    // Lengths of the white runs that start at each pixel, rightwards and downwards.
    std::vector<int> right(white.size()), down(white.size());
    for (int y = height - 1; y >= 0; --y) {
        for (int x = width - 1; x >= 0; --x) {
            if (!white[at(x, y)])
                continue;
            right[at(x, y)] = 1 + (x + 1 < width ? right[at(x + 1, y)] : 0);
            down[at(x, y)] = 1 + (y + 1 < height ? down[at(x, y + 1)] : 0);
        }
    }
    const auto borderIsWhite = [&](const QRect &r) {
        return r.left() >= 0 && r.top() >= 0 && r.right() < width && r.bottom() < height &&
               right[at(r.left(), r.top())] >= r.width() && right[at(r.left(), r.bottom())] >= r.width() &&
               down[at(r.left(), r.top())] >= r.height() && down[at(r.right(), r.top())] >= r.height();
    };

    std::vector<Tile> tiles;
    const auto consider = [&](const QRect &rect) {
        for (const Tile &tile : tiles) {
            if (tile.rect == rect)
                return;
        }
        if (!borderIsWhite(rect))
            return;
        if (const int index = pictures.identify(client, rect))
            tiles.push_back({index, rect});
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!white[at(x, y)])
                continue;
            const bool openLeft = !isWhite(x - 1, y), openRight = !isWhite(x + 1, y);
            const bool openUp = !isWhite(x, y - 1), openDown = !isWhite(x, y + 1);
            if (!((openLeft || openRight) && (openUp || openDown)))
                continue;
            for (const QSize &size : pictures.sizes()) {
                const int w = size.width(), h = size.height();
                if (openLeft && openUp)
                    consider(QRect(x, y, w, h));
                if (openRight && openUp)
                    consider(QRect(x - w + 1, y, w, h));
                if (openLeft && openDown)
                    consider(QRect(x, y - h + 1, w, h));
                if (openRight && openDown)
                    consider(QRect(x - w + 1, y - h + 1, w, h));
            }
        }
    }
    return tiles;
}

// A point well inside the tile's glyph, as near its middle as can be: no
// other tile can cover it and still leave the tile looking whole.
QPoint inkNearMiddle(const QImage &client, const QRect &tile)
{
    const QPoint middle = tile.center();
    QPoint best = middle;
    int bestDistance = -1;
    for (int y = tile.top() + 1; y < tile.bottom(); ++y) {
        for (int x = tile.left() + 1; x < tile.right(); ++x) {
            bool solid = true;
            for (int dy = -1; dy <= 1 && solid; ++dy) {
                for (int dx = -1; dx <= 1 && solid; ++dx)
                    solid = qGray(rgb(client, x + dx, y + dy)) < 64;
            }
            const int distance = (x - middle.x()) * (x - middle.x()) + (y - middle.y()) * (y - middle.y());
            if (solid && (bestDistance < 0 || distance < bestDistance)) {
                best = QPoint(x, y);
                bestDistance = distance;
            }
        }
    }
    return best;
}

struct Counts
{
    int total = 0;
    int matching = 0;
    int red = 0;
    int green = 0;
    int blue = 0;
};

// The left, top and right sides of the frame around `tile`. The bottom side
// is left out: the statistics label sits on it.
Counts frameSides(const QImage &client, const QRect &tile, QRgb expected)
{
    const QRect outer = tile.adjusted(-FrameWidth, -FrameWidth, FrameWidth, FrameWidth);
    const std::array<QRect, 3> sides = {QRect(outer.left(), outer.top(), FrameWidth, outer.height() - FrameWidth),
                                        QRect(outer.left(), outer.top(), outer.width(), FrameWidth),
                                        QRect(tile.right() + 1, outer.top(), FrameWidth, outer.height() - FrameWidth)};
    Counts counts;
    QRegion seenOnce;
    for (const QRect &side : sides)
        seenOnce += side.intersected(client.rect());
    for (const QRect &part : seenOnce) {
        // Stay one pixel clear of the edges, where rounding to pixels may differ.
        for (int y = part.top(); y <= part.bottom(); ++y) {
            for (int x = part.left(); x <= part.right(); ++x) {
                const bool edge = x == outer.left() || x == outer.right() || y == outer.top() || x == tile.left() - 1 ||
                                  x == tile.right() + 1 || y == tile.top() - 1;
                if (edge)
                    continue;
                const QRgb c = rgb(client, x, y);
                ++counts.total;
                counts.matching += c == expected;
                counts.red += c == FrameRed;
                counts.green += c == FrameGreen;
                counts.blue += c == FrameBlue;
            }
        }
    }
    return counts;
}

QRect listRect(const Tile &tile)
{
    return QRect(tile.rect.right() + 1 + FrameWidth, tile.rect.top() - FrameWidth, ListWidth, ListHeight);
}

double share(const QImage &client, const QRect &area, QRgb colour)
{
    const QRect inside = area.intersected(client.rect());
    if (inside.isEmpty())
        return 0.0;
    int count = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += rgb(client, x, y) == colour;
    }
    return double(count) / double(inside.width() * inside.height());
}

const char *colourName(QRgb colour)
{
    switch (colour) {
    case FrameBlue:
        return "blue";
    case FrameGreen:
        return "green";
    case FrameRed:
        return "red";
    default:
        return "?";
    }
}

class Session
{
public:
    Session(const QString &shots)
        : m_shots(shots)
    {
        m_display = XOpenDisplay(nullptr);
        if (m_display == nullptr)
            throw Failure(std::string("cannot open display ") + XDisplayName(nullptr));
        XSetErrorHandler(ignoreErrors);
        int event = 0, error = 0, major = 0, minor = 0;
        if (!XTestQueryExtension(m_display, &event, &error, &major, &minor))
            throw Failure("the X server has no XTEST extension");
        m_root = DefaultRootWindow(m_display);
        m_protocols = XInternAtom(m_display, "WM_PROTOCOLS", False);
        m_delete = XInternAtom(m_display, "WM_DELETE_WINDOW", False);
        m_ping = XInternAtom(m_display, "_NET_WM_PING", False);
        m_netName = XInternAtom(m_display, "_NET_WM_NAME", False);
        m_utf8 = XInternAtom(m_display, "UTF8_STRING", False);
        // Ping replies are sent to the root window for the window manager;
        // this mask is one of the two they are sent with.
        XSelectInput(m_display, m_root, StructureNotifyMask);
    }
    ~Session() { XCloseDisplay(m_display); }
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    void findWindow(const char *title, double timeout)
    {
        const auto start = Clock::now();
        while ((m_window = lookFor(title)) == None) {
            if (secondsSince(start) > timeout)
                throw Failure(formatted("no window titled '%s' appeared within %g s", title, timeout));
            pause(0.05);
        }
        XWindowAttributes attributes;
        XGetWindowAttributes(m_display, m_window, &attributes);
        Window child = None;
        int x = 0, y = 0;
        XTranslateCoordinates(m_display, m_window, m_root, 0, 0, &x, &y, &child);
        m_outer = QRect(x, y, attributes.width, attributes.height);
        say(formatted("window 0x%lx at %d,%d, %dx%d", m_window, x, y, attributes.width, attributes.height));
        // With no window manager running nobody gives the window the keyboard;
        // do as one would when the window is first shown.
        XSetInputFocus(m_display, m_window, RevertToParent, CurrentTime);
        XSync(m_display, False);
    }

    // Returns once the game has handled every event sent so far and is back
    // in its event loop: it answers a ping only from there, and never while
    // an animation holds it. A reply can leave before the input that came
    // with the ping has been handled, so several rounds are made.
    void waitIdle(double timeout = 60.0)
    {
        for (int round = 0; round < 3; ++round) {
            if (!ping(timeout))
                throw Failure(formatted("the game did not answer a ping within %g s", timeout));
        }
    }

    // A WM_PROTOCOLS message, as a window manager sends it.
    void sendProtocol(Atom protocol, long data1, long data2)
    {
        XEvent event;
        std::memset(&event, 0, sizeof event);
        event.xclient.type = ClientMessage;
        event.xclient.window = m_window;
        event.xclient.message_type = m_protocols;
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(protocol);
        event.xclient.data.l[1] = data1;
        event.xclient.data.l[2] = data2;
        XSendEvent(m_display, m_window, False, NoEventMask, &event);
    }

    // Pings once; false when no reply came within `timeout` seconds.
    bool ping(double timeout)
    {
        const long id = ++m_pingId;
        sendProtocol(m_ping, id, long(m_window));
        XFlush(m_display);
        const auto start = Clock::now();
        while (secondsSince(start) < timeout) {
            while (XPending(m_display)) {
                XEvent reply;
                XNextEvent(m_display, &reply);
                if (reply.type == ClientMessage && reply.xclient.window == m_root &&
                    reply.xclient.message_type == m_protocols && Atom(reply.xclient.data.l[0]) == m_ping &&
                    reply.xclient.data.l[1] == id)
                    return true;
            }
            pause(0.002);
        }
        return false;
    }

    // The whole window, menu bar included.
    QImage grabWindow()
    {
        XImage *image = XGetImage(m_display, m_root, m_outer.x(), m_outer.y(), m_outer.width(), m_outer.height(),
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
                line[x] = qRgb(int((p & image->red_mask) >> redShift), int((p & image->green_mask) >> greenShift),
                               int((p & image->blue_mask) >> blueShift));
            }
        }
        XDestroyImage(image);
        return out;
    }

    QImage grabClient() { return grabWindow().copy(m_client); }

    // Grabs until two grabs in a row agree, so no repaint is half done.
    QImage grabSteady()
    {
        QImage last = grabClient();
        for (int tries = 0; tries < 100; ++tries) {
            pause(0.05);
            QImage next = grabClient();
            if (next == last)
                return next;
            last = std::move(next);
        }
        return last;
    }

    // Before a game the client area is one plain colour: it starts at the
    // topmost row of the colour found in the window's bottom right corner.
    void findClientArea(const QImage &window)
    {
        const int x = window.width() - 1;
        const QRgb plain = rgb(window, x, window.height() - 1);
        int top = window.height() - 1;
        while (top > 0 && rgb(window, x, top - 1) == plain)
            --top;
        m_menuHeight = top;
        m_client = QRect(0, top, window.width(), window.height() - top);
    }

    // The captions on the menu bar, left to right, as spans of columns that
    // hold text, split where the gap is wider than a word space.
    std::vector<std::pair<int, int>> menuCaptions(const QImage &window) const
    {
        const QRgb bar = rgb(window, window.width() - 1, 0);
        auto ink = [&](int x) {
            for (int y = 0; y < m_menuHeight; ++y) {
                const QRgb c = rgb(window, x, y);
                if (std::abs(qGray(c) - qGray(bar)) > 40)
                    return true;
            }
            return false;
        };
        std::vector<std::pair<int, int>> spans;
        constexpr int WordGap = 9;
        int gap = WordGap + 1;
        for (int x = 0; x < window.width(); ++x) {
            if (!ink(x)) {
                ++gap;
                continue;
            }
            if (gap > WordGap || spans.empty())
                spans.push_back({x, x});
            spans.back().second = x;
            gap = 0;
        }
        return spans;
    }

    void click(QPoint clientPoint, int clicks = 1)
    {
        const QPoint p = m_outer.topLeft() + m_client.topLeft() + clientPoint;
        XTestFakeMotionEvent(m_display, DefaultScreen(m_display), p.x(), p.y(), CurrentTime);
        for (int i = 0; i < clicks; ++i) {
            XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
            XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
        }
        XFlush(m_display);
    }

    void clickWindow(QPoint windowPoint) { click(windowPoint - m_client.topLeft()); }

    void pressSpace()
    {
        const KeyCode code = XKeysymToKeycode(m_display, XK_space);
        XTestFakeKeyEvent(m_display, code, True, CurrentTime);
        XTestFakeKeyEvent(m_display, code, False, CurrentTime);
        XFlush(m_display);
    }

    void close()
    {
        sendProtocol(m_delete, CurrentTime, 0);
        XSync(m_display, False);
    }

    std::string title()
    {
        std::string text;
        char *name = nullptr;
        if (XFetchName(m_display, m_window, &name) && name != nullptr) {
            text = name;
            XFree(name);
        }
        return text;
    }

    void save(const QImage &image, const QString &name) const { image.save(QDir(m_shots).filePath(name), "PNG"); }

    QSize clientSize() const { return m_client.size(); }
    int menuHeight() const { return m_menuHeight; }

private:
    static int shiftOf(unsigned long mask)
    {
        int shift = 0;
        while (mask != 0 && (mask & 1u) == 0) {
            mask >>= 1;
            ++shift;
        }
        return shift;
    }

    bool titleIs(Window window, const char *title)
    {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char *data = nullptr;
        bool match = false;
        if (XGetWindowProperty(m_display, window, m_netName, 0, 1024, False, m_utf8, &type, &format, &count, &after,
                               &data) == Success &&
            data != nullptr && type == m_utf8 && format == 8)
            match = std::strlen(title) == count && std::memcmp(data, title, count) == 0;
        if (data != nullptr)
            XFree(data);
        return match;
    }

    // A shown top-level window with that title; with no window manager the
    // game's window is a direct child of the root.
    Window lookFor(const char *title)
    {
        Window root = None, parent = None, *children = nullptr;
        unsigned int count = 0;
        Window found = None;
        if (!XQueryTree(m_display, m_root, &root, &parent, &children, &count))
            return None;
        for (unsigned int i = 0; i < count && found == None; ++i) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(m_display, children[i], &attributes) && attributes.map_state == IsViewable &&
                !attributes.override_redirect && titleIs(children[i], title))
                found = children[i];
        }
        if (children != nullptr)
            XFree(children);
        return found;
    }

    Display *m_display = nullptr;
    Window m_root = None;
    Window m_window = None;
    Atom m_protocols = None, m_delete = None, m_ping = None, m_netName = None, m_utf8 = None;
    long m_pingId = 0;
    QRect m_outer;
    QRect m_client;
    int m_menuHeight = 0;
    QString m_shots;
};

QRgb commonest(const QImage &image)
{
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2)
            ++counts[rgb(image, x, y)];
    }
    return std::max_element(counts.begin(), counts.end(),
                            [](const auto &a, const auto &b) { return a.second < b.second; })
        ->first;
}

bool isBackground(QRgb colour)
{
    return std::find(Backgrounds.begin(), Backgrounds.end(), colour) != Backgrounds.end();
}

int differingPixels(const QImage &a, const QImage &b, QRect *box = nullptr)
{
    int count = 0;
    QRect bounds;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (rgb(a, x, y) != rgb(b, x, y)) {
                ++count;
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    if (box != nullptr)
        *box = bounds;
    return count;
}

class Player
{
public:
    Player(Session &session, const Pictures &pictures, unsigned seed)
        : m_x(session)
        , m_pictures(pictures)
        , m_random(seed)
    {
    }

    void startKatakana()
    {
        // The first paint may come a little after the window shows.
        QImage window;
        std::vector<std::pair<int, int>> captions;
        QRgb background = 0;
        const auto start = Clock::now();
        for (bool ready = false; !ready;) {
            m_x.waitIdle();
            window = m_x.grabWindow();
            m_x.findClientArea(window);
            const QImage client = window.copy(QRect(QPoint(0, m_x.menuHeight()), m_x.clientSize()));
            background = commonest(client);
            captions = m_x.menuCaptions(window);
            ready = m_x.clientSize() == QSize(ClientWidth, ClientHeight) && isBackground(background) &&
                    share(client, client.rect(), background) == 1.0 && captions.size() == 6;
            if (!ready && secondsSince(start) > 10.0) {
                m_x.save(window, QStringLiteral("before-game.png"));
                throw Failure(formatted("before a game the window should be a %dx%d area plain in "
                                        "one of the seven colours under a menu bar of six captions; "
                                        "it is %dx%d, mostly #%06x, with %zu captions "
                                        "(before-game.png)",
                                        ClientWidth, ClientHeight, m_x.clientSize().width(), m_x.clientSize().height(),
                                        background, captions.size()));
            }
            if (!ready)
                pause(0.2);
        }
        std::string list;
        for (const auto &[from, to] : captions)
            list += formatted(" %d-%d", from, to);
        say(formatted("window plain #%06x; menu captions at x =", background) + list);
        // Hiragana, Katakana, Selection : Random, Kana Stats, Live Stats OFF, Credits
        const int katakanaX = (captions[1].first + captions[1].second) / 2;
        m_x.clickWindow(QPoint(katakanaX, m_x.menuHeight() / 2));

        // The start holds the game for a few seconds while the five tiles open.
        m_x.waitIdle();
        m_lastTick = Clock::now();
        const QImage game = m_x.grabSteady();
        m_background = commonest(game);
        if (!isBackground(m_background))
            throw Failure(formatted("the game's background #%06x is not one of the seven colours", m_background));
        const auto searchStart = Clock::now();
        const auto tiles = wholeTiles(game, m_pictures);
        say(formatted("game started on #%06x; %zu whole tiles, found in %.3f s", m_background, tiles.size(),
                      secondsSince(searchStart)));
        if (share(game, game.rect(), White) == 0.0)
            throw Failure("no tile showed after the Katakana command");
        m_x.save(game, QStringLiteral("started.png"));
    }

    void answerUntilBothKinds(int rightWanted, int wrongWanted, int attemptCap)
    {
        for (int attempt = 1, waits = 0; attempt <= attemptCap;) {
            if (m_rights >= rightWanted && m_wrongs >= wrongWanted)
                return;
            if (answerOnce(attempt))
                ++attempt;
            else if (++waits > 20)
                throw Failure("no tile could be answered after twenty new ones");
        }
        throw Failure(
            formatted("after %d attempts only %d right and %d wrong answers", attemptCap, m_rights, m_wrongs));
    }

    void feedWithSpace()
    {
        keepClearOfTick(3.0);
        const QImage before = m_x.grabSteady();
        m_x.pressSpace();
        m_x.waitIdle();
        const QImage after = m_x.grabSteady();
        QRect box;
        const int changed = differingPixels(before, after, &box);
        say(formatted("space bar: %d pixels changed within %dx%d at %d,%d", changed, box.width(), box.height(), box.x(),
                      box.y()));
        // One new tile and nothing else: a change no larger than the largest tile.
        if (changed < 20 || box.width() > 202 || box.height() > 119) {
            m_x.save(before, QStringLiteral("space-before.png"));
            m_x.save(after, QStringLiteral("space-after.png"));
            throw Failure("the space bar did not bring exactly one new tile");
        }
    }

    void writeAnswers(const QString &path) const
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw Failure("cannot write " + path.toStdString());
        QTextStream out(&file);
        for (const auto &[index, right] : m_answers)
            out << index << (right ? " right\n" : " wrong\n");
    }

private:
    // Timer ticks drop a tile at a random spot, possibly onto the tile being
    // answered. The player waits out the next tick whenever an answer might
    // not be over before it; a tick shows as a ping left unanswered while the
    // tile opens.
    void keepClearOfTick(double needed)
    {
        // Coarse timers may fire a twentieth of their period early.
        const double untilTick = TickSeconds * 0.95 - secondsSince(m_lastTick);
        if (untilTick > needed)
            return;
        say(formatted("waiting for the timer's tick (%.1f s away)", std::max(untilTick, 0.0)));
        const QImage before = m_x.grabSteady();
        const auto start = Clock::now();
        while (secondsSince(start) < TickSeconds * 2.5) {
            const auto sent = Clock::now();
            if (!m_x.ping(60.0))
                throw Failure("the game stopped answering pings");
            if (secondsSince(sent) < 0.05) {
                pause(0.02);
                continue;
            }
            // A slow reply: busy, most likely opening a tile.
            m_x.waitIdle();
            if (differingPixels(before, m_x.grabSteady()) > 0) {
                m_lastTick = sent;
                say("tick seen");
                return;
            }
        }
        throw Failure("no timer tick brought a tile within 25 s");
    }

    // Rows of the list of readings for `tile` whose middle is on the screen;
    // a row can be double-clicked wherever it shows.
    static std::vector<int> rowsInView(const Tile &tile)
    {
        std::vector<int> rows;
        const QRect list = listRect(tile);
        if (list.left() >= ClientWidth - 8)
            return rows;
        for (int row = 0; row < ListRows; ++row) {
            const int y = rowMiddle(list, row);
            if (y >= 4 && y < ClientHeight - 4)
                rows.push_back(row);
        }
        return rows;
    }

    static QPoint rowPoint(const QRect &list, int row)
    {
        return QPoint(std::min(list.left() + ListWidth / 3, ClientWidth - 4), rowMiddle(list, row));
    }

    static int rowMiddle(const QRect &list, int row)
    {
        return list.top() + (2 * row + 1) * ListHeight / (2 * ListRows);
    }

    // False when no tile could be answered and the player waited for more.
    bool answerOnce(int attempt)
    {
        keepClearOfTick(m_slowestAnswer + 1.0);
        const auto started = Clock::now();
        QImage screen = m_x.grabSteady();
        std::vector<Tile> usable;
        for (const Tile &tile : wholeTiles(screen, m_pictures)) {
            // Enough of the frame must show to tell its colour.
            if (!rowsInView(tile).empty() && frameSides(screen, tile.rect, 0).total >= 400)
                usable.push_back(tile);
        }
        if (usable.empty()) {
            say("no whole tile with room for its readings; feeding one");
            m_x.pressSpace();
            m_x.waitIdle();
            if (m_x.grabSteady() == screen)
                keepClearOfTick(TickSeconds);
            return false;
        }
        const Tile tile = usable[m_random() % usable.size()];
        const QPoint centre = inkNearMiddle(screen, tile.rect);
        say(formatted("attempt %d: kata %d at %d,%d %dx%d (%zu usable)", attempt, tile.index, tile.rect.x(),
                      tile.rect.y(), tile.rect.width(), tile.rect.height(), usable.size()));

        // Pick: a frame in the colour of the latest answer.
        m_x.click(centre);
        m_x.waitIdle();
        auto clicked = Clock::now();
        screen = m_x.grabSteady();
        const Counts picked = frameSides(screen, tile.rect, m_frameColour);
        for (const QRgb colour : {FrameBlue, FrameGreen, FrameRed}) {
            const int count = colour == FrameBlue ? picked.blue : colour == FrameGreen ? picked.green : picked.red;
            if (colour != m_frameColour && count >= picked.total * 9 / 10) {
                m_x.save(screen, QStringLiteral("wrong-frame.png"));
                throw Failure(formatted("the picked tile is framed in %s, not in the %s of the "
                                        "latest answer",
                                        colourName(colour), colourName(m_frameColour)));
            }
        }
        if (picked.matching < picked.total * 9 / 10) {
            m_x.save(screen, QStringLiteral("pick-failed.png"));
            say(formatted("  no %s frame after the click (%d of %d); trying again", colourName(m_frameColour),
                          picked.matching, picked.total));
            return true;
        }

        // Open the readings: a list in the frame's colour right of the frame.
        pause(std::max(0.0, ClickGapSeconds - secondsSince(clicked)));
        m_x.click(centre, 2);
        m_x.waitIdle();
        clicked = Clock::now();
        screen = m_x.grabSteady();
        const QRect list = listRect(tile);
        const double listShare = share(screen, list, m_frameColour);
        for (const QRgb colour : {FrameBlue, FrameGreen, FrameRed}) {
            if (colour != m_frameColour && share(screen, list, colour) >= 0.4) {
                m_x.save(screen, QStringLiteral("wrong-list.png"));
                throw Failure(formatted("the list of readings is %s, not %s like the frame", colourName(colour),
                                        colourName(m_frameColour)));
            }
        }
        if (listShare < 0.4) {
            m_x.save(screen, QStringLiteral("list-failed.png"));
            say(formatted("  no list of readings after the double-click (%.2f); trying again", listShare));
            return true;
        }
        // The picture of the game in progress: a whole list of readings over
        // as full a board as the game shows.
        const double board = share(screen, screen.rect(), White) + (screen.rect().contains(list) ? 1.0 : 0.0);
        if (board > m_showcaseBoard) {
            m_x.save(m_x.grabWindow(), QStringLiteral("screenshot.png"));
            m_showcaseBoard = board;
        }

        // Answer with a row at random.
        const std::vector<int> rows = rowsInView(tile);
        const int row = rows[m_random() % rows.size()];
        pause(std::max(0.0, ClickGapSeconds - secondsSince(clicked)));
        m_x.click(rowPoint(list, row), 2);
        // A wrong answer shakes the tile, which holds the game until it is over.
        m_x.waitIdle();
        screen = m_x.grabSteady();
        judge(screen, tile, list, row);
        m_slowestAnswer = std::max(m_slowestAnswer, secondsSince(started));
        return true;
    }

    void judge(const QImage &screen, const Tile &tile, const QRect &list, int row)
    {
        const double listLeft =
            std::max({share(screen, list, FrameBlue), share(screen, list, FrameGreen), share(screen, list, FrameRed)});
        const Counts sides = frameSides(screen, tile.rect, FrameRed);
        const bool tileShows = m_pictures.shows(screen, tile);
        const bool wrong = listLeft < 0.1 && sides.red == sides.total && tileShows;
        const bool right = listLeft < 0.1 && sides.red == 0 && sides.green == 0 && sides.blue == 0 && !tileShows;
        say(formatted("  row %d: list share %.2f, frame red %d green %d blue %d of %d, tile %s -> %s", row, listLeft,
                      sides.red, sides.green, sides.blue, sides.total, tileShows ? "shows" : "gone",
                      right   ? "right"
                      : wrong ? "wrong"
                              : "unclear"));
        if (!right && !wrong) {
            m_x.save(screen, QStringLiteral("unclear-answer.png"));
            throw Failure(formatted("after answering kata %d the screen shows neither a right nor "
                                    "a wrong answer (unclear-answer.png)",
                                    tile.index));
        }
        m_answers.push_back({tile.index, right});
        if (right) {
            ++m_rights;
            m_frameColour = FrameGreen;
        } else {
            ++m_wrongs;
            m_frameColour = FrameRed;
        }
    }

    Session &m_x;
    const Pictures &m_pictures;
    std::mt19937 m_random;
    QRgb m_background = 0;
    QRgb m_frameColour = FrameBlue;
    Clock::time_point m_lastTick;
    double m_slowestAnswer = 3.0;
    int m_rights = 0;
    int m_wrongs = 0;
    std::vector<std::pair<int, bool>> m_answers;
    double m_showcaseBoard = -1.0;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QString pictures, answers, shots;
    unsigned seed = 20061104;
    double timeout = 60.0;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--pictures"))
            pictures = args[i + 1];
        else if (args[i] == QLatin1String("--answers"))
            answers = args[i + 1];
        else if (args[i] == QLatin1String("--shots"))
            shots = args[i + 1];
        else if (args[i] == QLatin1String("--seed"))
            seed = args[i + 1].toUInt();
        else if (args[i] == QLatin1String("--timeout"))
            timeout = args[i + 1].toDouble();
        else
            pictures.clear();
    }
    if (pictures.isEmpty() || answers.isEmpty() || shots.isEmpty() || args.size() % 2 == 0) {
        std::fprintf(stderr, "usage: player --pictures DIR --answers FILE --shots DIR "
                             "[--seed N] [--timeout S]\n");
        return 2;
    }

    try {
        const Pictures katakana(pictures);
        Session session(shots);
        session.findWindow("Tirasol", timeout);
        Player player(session, katakana, seed);
        player.startKatakana();
        player.answerUntilBothKinds(2, 2, 40);
        player.writeAnswers(answers);
        player.feedWithSpace();
        if (session.title() != "Tirasol")
            throw Failure("the window's title changed to '" + session.title() + "'");
        say("closing the window");
        session.close();
    } catch (const Failure &failure) {
        std::fprintf(stderr, "FAIL: %s\n", failure.what());
        return 1;
    }
    return 0;
}
