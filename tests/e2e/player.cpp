// player --pictures DIR --answers FILE --shots DIR [--saved FILE] [--rights N]
//        [--wrongs N] [--end close|leave] [--seed N] [--timeout S]
//
// Plays a katakana game on $DISPLAY the way a person would, through XTest
// mouse and keyboard events and screenshots only: it starts the game from the
// menu bar, finds whole tiles on the screen, picks one, opens its readings,
// answers with one of them at random and sees from the screen whether the
// answer was right (the tile vanished) or wrong (the tile stays in a red
// frame). Answers alternate between the mouse (a click to pick, double-clicks
// to open and to answer) and the keyboard (Tab to pick, Enter to open, then a
// digit, or Down to the row and Enter); either way the pick is read from the
// frame on the screen and the list from its place beside it. The player goes
// on until it has N right (2 unless told) and N wrong (2) answers. Then, with
// --end close (the default), it feeds one tile with the space bar and closes
// the window as a window manager would; with --end leave it exits and leaves
// the game running.
//
// With --saved, FILE is the katakana statistics file the game saves to: after
// each answer the player waits for it to hold the counts it last held plus
// that answer, and fails when it does not within a few seconds.
//
// Each answer is written to FILE as a line "INDEX OUTCOME WAY SENT SHOWS":
// INDEX is the katakana tile recognised by comparing the screen with its
// picture, OUTCOME "right" or "wrong", WAY "mouse" or "keys", SENT the moment
// the answering click or key was handed to the X server, in nanoseconds of the
// monotonic clock (std::chrono::steady_clock), and SHOWS the tile's characters.
// Pictures of the game in progress go to DIR. Exits 0 when the game behaved,
// 1 when it did not, 2 on misuse.
//
// This file is the script; screen_reader reads the pictures of the window and
// x11_session takes them and sends the input.
#include "app/form_constants.h"
#include "common.h"
#include "kana/kana_sets.h"
#include "screen_reader.h"
#include "x11_session.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace e2e;

namespace {

constexpr double TickSeconds = form::TickMs / 1000.0;

// Longer than the usual double-click interval of 400 ms, so two separate
// clicks are never taken for one double-click.
constexpr double ClickGapSeconds = 0.45;

// How long an answer may take to reach the statistics file.
constexpr double SaveWaitSeconds = 5.0;

// More than the tiles a board ever shows at once: Tab visits each in turn.
constexpr int TabCap = 80;

enum class Way { Mouse, Digit, Arrows };

// A statistics file's counts, line by line, or nothing when it cannot be read.
using StatsLines = std::vector<std::pair<int, int>>;
std::optional<StatsLines> readCounts(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    StatsLines counts;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split(' ');
        if (fields.size() != 2)
            continue;
        counts.emplace_back(fields[0].toInt(), fields[1].toInt());
    }
    return counts;
}

class Player
{
public:
    Player(X11Session &session, const Pictures &pictures, const QString &shots, unsigned seed)
        : m_x(session)
        , m_pictures(pictures)
        , m_shots(shots)
        , m_random(seed)
    {
    }

    // Checks after each answer that `path` holds it, starting from what it holds now.
    void watchSaves(const QString &path)
    {
        const auto counts = readCounts(path);
        if (!counts || counts->size() != size_t(kana::KataCount))
            throw Failure("cannot read the counts of " + path.toStdString());
        m_savedPath = path;
        m_saved = *counts;
    }

    void startKatakana()
    {
        // The first paint may come a little after the window shows.
        QImage window;
        std::vector<std::pair<int, int>> captions;
        QRgb background = 0;
        int menuHeight = 0;
        const auto start = Clock::now();
        for (bool ready = false; !ready;) {
            m_x.waitIdle();
            window = m_x.grabWindow();
            menuHeight = menuBarHeight(window);
            m_x.setClientArea(QRect(0, menuHeight, window.width(), window.height() - menuHeight));
            const QImage client = window.copy(m_x.clientArea());
            background = commonest(client);
            captions = menuCaptions(window, menuHeight);
            ready = m_x.clientArea().size() == form::ClientSize && isBackground(background) &&
                    share(client, client.rect(), background) == 1.0 && captions.size() == 7;
            if (!ready && secondsSince(start) > 10.0) {
                save(window, QStringLiteral("before-game.png"));
                throw Failure(formatted("before a game the window should be a %dx%d area plain in "
                                        "one of the seven colours under a menu bar of seven captions; "
                                        "it is %dx%d, mostly #%06x, with %zu captions "
                                        "(before-game.png)",
                                        ClientWidth, ClientHeight, m_x.clientArea().width(), m_x.clientArea().height(),
                                        background, captions.size()));
            }
            if (!ready)
                pause(0.2);
        }
        std::string list;
        for (const auto &[from, to] : captions)
            list += formatted(" %d-%d", from, to);
        say(formatted("window plain #%06x; menu captions at x =", background) + list);
        // Hiragana, Katakana, Selection : Random, Kana Stats, Live Stats OFF, Credits, Learn
        const int katakanaX = (captions[1].first + captions[1].second) / 2;
        m_x.clickWindow(QPoint(katakanaX, menuHeight / 2));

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
        save(game, QStringLiteral("started.png"));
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
        m_x.pressKey(Qt::Key_Space);
        m_x.waitIdle();
        const QImage after = m_x.grabSteady();
        QRect box;
        const int changed = differingPixels(before, after, &box);
        say(formatted("space bar: %d pixels changed within %dx%d at %d,%d", changed, box.width(), box.height(), box.x(),
                      box.y()));
        // One new tile and nothing else: a change no larger than the largest tile.
        const QSize largest = m_pictures.largest();
        if (changed < 20 || box.width() > largest.width() || box.height() > largest.height()) {
            save(before, QStringLiteral("space-before.png"));
            save(after, QStringLiteral("space-after.png"));
            throw Failure("the space bar did not bring exactly one new tile");
        }
    }

    void writeAnswers(const QString &path) const
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw Failure("cannot write " + path.toStdString());
        QTextStream out(&file);
        for (const Answer &answer : m_answers) {
            const auto sent = std::chrono::duration_cast<std::chrono::nanoseconds>(answer.sent.time_since_epoch());
            out << answer.index << (answer.right ? " right " : " wrong ") << (answer.byKeys ? "keys " : "mouse ")
                << qint64(sent.count()) << ' ' << QString::fromUtf8(kana::KataTiles.at(answer.index).shows) << '\n';
        }
    }

private:
    struct Answer
    {
        int index;
        bool right;
        bool byKeys;
        Clock::time_point sent;
    };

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

    // Two clicks that are not to make a double-click lie apart by more than
    // the double-click interval.
    void doubleClick(QPoint point)
    {
        pause(std::max(0.0, ClickGapSeconds - secondsSince(m_lastClick)));
        m_x.click(point, 2);
        m_lastClick = Clock::now();
    }

    // Whether `tile` is framed in the colour of the latest answer; a frame in
    // another of the three colours is a fault of the game.
    bool framed(const QImage &screen, const Tile &tile)
    {
        const Counts picked = frameSides(screen, tile.rect, m_frameColour);
        for (const QRgb colour : {FrameBlue, FrameGreen, FrameRed}) {
            const int count = colour == FrameBlue ? picked.blue : colour == FrameGreen ? picked.green : picked.red;
            if (colour != m_frameColour && count >= picked.total * 9 / 10) {
                save(screen, QStringLiteral("wrong-frame.png"));
                throw Failure(formatted("the picked tile is framed in %s, not in the %s of the "
                                        "latest answer",
                                        colourName(colour), colourName(m_frameColour)));
            }
        }
        return picked.matching >= picked.total * 9 / 10;
    }

    // A click on the tile frames it.
    bool pickByMouse(const QImage &screen, const Tile &tile)
    {
        m_x.click(inkNearMiddle(screen, tile.rect));
        m_lastClick = Clock::now();
        m_x.waitIdle();
        const QImage after = m_x.grabSteady();
        if (framed(after, tile))
            return true;
        save(after, QStringLiteral("pick-failed.png"));
        say(formatted("  no %s frame after the click; trying again", colourName(m_frameColour)));
        return false;
    }

    // Tab goes from tile to tile in an order of the game's own; the player
    // presses it until the frame lands on one of the usable tiles.
    std::optional<Tile> pickByTab(const std::vector<Tile> &usable)
    {
        for (int presses = 1; presses <= TabCap; ++presses) {
            m_x.pressKey(Qt::Key_Tab);
            m_x.waitIdle();
            const QImage screen = m_x.grabSteady();
            for (const Tile &tile : usable) {
                if (framed(screen, tile) && m_pictures.shows(screen, tile)) {
                    say(formatted("  Tab pressed %d times", presses));
                    return tile;
                }
            }
        }
        say(formatted("  %d presses of Tab framed no usable tile; trying again", TabCap));
        return std::nullopt;
    }

    // Whole tiles with enough of the frame on the screen to tell its colour
    // and room for at least one row of their readings.
    std::vector<Tile> usableTiles(const QImage &screen) const
    {
        std::vector<Tile> usable;
        for (const Tile &tile : wholeTiles(screen, m_pictures)) {
            if (!rowsInView(tile).empty() && frameSides(screen, tile.rect, 0).total >= 400)
                usable.push_back(tile);
        }
        return usable;
    }

    // False when no tile could be answered and the player waited for more.
    bool answerOnce(int attempt)
    {
        keepClearOfTick(m_slowestAnswer + 1.0);
        const auto started = Clock::now();
        QImage screen = m_x.grabSteady();
        const std::vector<Tile> usable = usableTiles(screen);
        if (usable.empty()) {
            say("no whole tile with room for its readings; feeding one");
            m_x.pressKey(Qt::Key_Space);
            m_x.waitIdle();
            if (m_x.grabSteady() == screen)
                keepClearOfTick(TickSeconds);
            return false;
        }
        // Every other answer is given by keys, with a digit and with the
        // arrows in turn.
        const size_t given = m_answers.size();
        const Way way = given % 2 == 0 ? Way::Mouse : given % 4 == 1 ? Way::Digit : Way::Arrows;
        const bool byKeys = way != Way::Mouse;

        Tile tile;
        if (byKeys) {
            say(formatted("attempt %d by keys (%zu usable)", attempt, usable.size()));
            const auto picked = pickByTab(usable);
            if (!picked)
                return true;
            tile = *picked;
        } else {
            tile = usable[m_random() % usable.size()];
            say(formatted("attempt %d by mouse (%zu usable)", attempt, usable.size()));
            if (!pickByMouse(screen, tile))
                return true;
        }
        say(formatted("  picked kata %d at %d,%d %dx%d", tile.index, tile.rect.x(), tile.rect.y(), tile.rect.width(),
                      tile.rect.height()));

        // Open the readings: a list in the frame's colour right of the frame.
        if (byKeys)
            m_x.pressKey(Qt::Key_Return);
        else
            doubleClick(inkNearMiddle(screen, tile.rect));
        m_x.waitIdle();
        screen = m_x.grabSteady();
        const QRect list = listRect(tile);
        const double listShare = share(screen, list, m_frameColour);
        for (const QRgb colour : {FrameBlue, FrameGreen, FrameRed}) {
            if (colour != m_frameColour && share(screen, list, colour) >= 0.4) {
                save(screen, QStringLiteral("wrong-list.png"));
                throw Failure(formatted("the list of readings is %s, not %s like the frame", colourName(colour),
                                        colourName(m_frameColour)));
            }
        }
        if (listShare < 0.4) {
            save(screen, QStringLiteral("list-failed.png"));
            say(formatted("  no list of readings after %s (%.2f); trying again", byKeys ? "Enter" : "the double-click",
                          listShare));
            return true;
        }
        // The picture of the game in progress: a whole list of readings over
        // as full a board as the game shows.
        const double board = share(screen, screen.rect(), White) + (screen.rect().contains(list) ? 1.0 : 0.0);
        if (board > m_showcaseBoard) {
            save(m_x.grabWindow(), QStringLiteral("screenshot.png"));
            m_showcaseBoard = board;
        }

        // Answer with a row at random: one in view for the mouse, any for the keys.
        const std::vector<int> rows = rowsInView(tile);
        const int row = byKeys ? int(m_random() % ListRows) : rows[m_random() % rows.size()];
        switch (way) {
        case Way::Mouse:
            doubleClick(rowPoint(list, row));
            break;
        case Way::Digit:
            say(formatted("  key %d", row + 1));
            m_x.pressKey(Qt::Key(Qt::Key_1 + row));
            break;
        case Way::Arrows:
            // The first Down selects the top row.
            say(formatted("  Down %d times, then Enter", row + 1));
            for (int down = 0; down <= row; ++down)
                m_x.pressKey(Qt::Key_Down);
            m_x.pressKey(Qt::Key_Return);
            break;
        }
        const Clock::time_point sent = m_x.inputSent();
        // A wrong answer shakes the tile, which holds the game until it is over.
        m_x.waitIdle();
        screen = m_x.grabSteady();
        const bool right = judge(screen, tile, list, row);
        m_answers.push_back({tile.index, right, byKeys, sent});
        expectSaved(tile.index, right, sent);
        m_slowestAnswer = std::max(m_slowestAnswer, secondsSince(started));
        return true;
    }

    bool judge(const QImage &screen, const Tile &tile, const QRect &list, int row)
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
            save(screen, QStringLiteral("unclear-answer.png"));
            throw Failure(formatted("after answering kata %d the screen shows neither a right nor "
                                    "a wrong answer (unclear-answer.png)",
                                    tile.index));
        }
        if (right) {
            ++m_rights;
            m_frameColour = FrameGreen;
        } else {
            ++m_wrongs;
            m_frameColour = FrameRed;
        }
        return right;
    }

    // The statistics file must come to hold the counts it held before plus
    // this answer, and nothing else changed.
    void expectSaved(int index, bool right, Clock::time_point sent)
    {
        if (m_savedPath.isEmpty())
            return;
        StatsLines expected = m_saved;
        auto &line = expected.at(size_t(index - 1));
        ++(right ? line.first : line.second);
        for (;;) {
            const std::optional<StatsLines> found = readCounts(m_savedPath);
            if (found == expected)
                break;
            if (secondsSince(sent) > SaveWaitSeconds) {
                if (!found || found->size() != expected.size())
                    throw Failure(
                        formatted("%s cannot be read or has not %zu lines", qPrintable(m_savedPath), expected.size()));
                const auto differs = std::mismatch(found->begin(), found->end(), expected.begin()).first;
                const auto number = int(differs - found->begin()) + 1;
                throw Failure(formatted("%.0f s after kata %d was answered %s, line %d of %s reads %d %d, not %d %d",
                                        SaveWaitSeconds, index, right ? "right" : "wrong", number,
                                        qPrintable(m_savedPath), differs->first, differs->second,
                                        expected[size_t(number - 1)].first, expected[size_t(number - 1)].second));
            }
            pause(0.01);
        }
        m_saved = expected;
        say(formatted("  on disk within %.0f ms of the answer", secondsSince(sent) * 1000.0));
    }

    void save(const QImage &image, const QString &name) const { image.save(QDir(m_shots).filePath(name), "PNG"); }

    X11Session &m_x;
    const Pictures &m_pictures;
    QString m_shots;
    std::mt19937 m_random;
    QRgb m_background = 0;
    QRgb m_frameColour = FrameBlue;
    Clock::time_point m_lastTick;
    Clock::time_point m_lastClick;
    double m_slowestAnswer = 3.0;
    int m_rights = 0;
    int m_wrongs = 0;
    std::vector<Answer> m_answers;
    double m_showcaseBoard = -1.0;
    QString m_savedPath;
    StatsLines m_saved;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QString pictures, answers, shots, saved, end = QStringLiteral("close");
    unsigned seed = 20061104;
    double timeout = 60.0;
    int rights = 2, wrongs = 2;
    const QStringList args = app.arguments();
    bool misused = args.size() % 2 == 0;
    for (int i = 1; i + 1 < args.size(); i += 2) {
        const QString &value = args[i + 1];
        if (args[i] == QLatin1String("--pictures"))
            pictures = value;
        else if (args[i] == QLatin1String("--answers"))
            answers = value;
        else if (args[i] == QLatin1String("--shots"))
            shots = value;
        else if (args[i] == QLatin1String("--saved"))
            saved = value;
        else if (args[i] == QLatin1String("--rights"))
            rights = value.toInt();
        else if (args[i] == QLatin1String("--wrongs"))
            wrongs = value.toInt();
        else if (args[i] == QLatin1String("--end"))
            end = value;
        else if (args[i] == QLatin1String("--seed"))
            seed = value.toUInt();
        else if (args[i] == QLatin1String("--timeout"))
            timeout = value.toDouble();
        else
            misused = true;
    }
    if (misused || pictures.isEmpty() || answers.isEmpty() || shots.isEmpty() || rights < 0 || wrongs < 0 ||
        rights + wrongs == 0 || (end != QLatin1String("close") && end != QLatin1String("leave"))) {
        std::fprintf(stderr, "usage: player --pictures DIR --answers FILE --shots DIR [--saved FILE] [--rights N] "
                             "[--wrongs N] [--end close|leave] [--seed N] [--timeout S]\n");
        return 2;
    }

    try {
        const Pictures katakana(pictures);
        X11Session session;
        session.findWindow("Tirasol", timeout);
        Player player(session, katakana, shots, seed);
        if (!saved.isEmpty())
            player.watchSaves(saved);
        player.startKatakana();
        player.answerUntilBothKinds(rights, wrongs, 40);
        player.writeAnswers(answers);
        if (end == QLatin1String("leave")) {
            say("leaving the game running");
            return 0;
        }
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
