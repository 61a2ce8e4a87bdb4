// SPDX-License-Identifier: GPL-3.0-or-later
// player --pictures DIR --answers FILE --shots DIR [--saved FILE] [--rights N]
//        [--wrongs N] [--end close|leave|feed] [--seed N] [--timeout S] [--foot N]
// player --keys-only --pictures DIR --answers FILE --shots DIR --saved FILE
//        [--end close|leave] [--seed N] [--timeout S]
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
// the game running; with --end feed it feeds one tile and then leaves.
//
// With --keys-only the player never touches the mouse: it starts the game by
// Ctrl+K and plays it to its end, feeding a tile by the space bar whenever the
// board is bare, picking by Tab and Shift+Tab and answering every tile by keys.
// It reads the list of readings to answer mostly right, until each katakana
// has been answered right once; the board must then be bare. A tile the window
// cuts off is told by the part of its picture that shows; the statistics file
// tells which tile each answer went to, and it must be the one seen.
//
// With --foot N, tiles within N pixels of the window's foot are not answered,
// as a notice shown there may cover them.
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
#include "list_reader.h"
#include "screen_reader.h"
#include "x11_session.h"

#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <random>
#include <set>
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
        , m_reader(allReadings())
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

    // Starts a katakana game from the menu bar, or with --keys-only by Ctrl+K.
    void startKatakana(bool byKeys)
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
        if (byKeys) {
            say("Ctrl+K");
            m_x.pressKey(Qt::Key_K, Qt::ControlModifier);
        } else {
            // Hiragana, Katakana, Selection : Random, Kana Stats, Live Stats OFF, Credits, Learn
            const int katakanaX = (captions[1].first + captions[1].second) / 2;
            m_x.clickWindow(QPoint(katakanaX, menuHeight / 2));
        }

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

    // Answers every tile of the game by keys alone, feeding with the space
    // bar whenever the board is bare, until each of the katakana has been
    // answered right once; then the board must be bare and stay so.
    void playToTheEndByKeys()
    {
        const auto start = Clock::now();
        for (int attempt = 1; int(m_rightTiles.size()) < kana::KataCount; ++attempt) {
            if (attempt > 6 * kana::KataCount)
                throw Failure(
                    formatted("after %d answers only %zu tiles were answered right", attempt - 1, m_rightTiles.size()));
            answerByKeysOnly(attempt);
        }
        say(formatted("all %d tiles answered right in %.1f s: %d right and %d wrong answers, %d read from the list, "
                      "%d fed by the space bar",
                      kana::KataCount, secondsSince(start), m_rights, m_wrongs, m_readAnswers, m_spaces));
        const QImage end = m_x.grabSteady();
        save(end, QStringLiteral("end.png"));
        if (share(end, end.rect(), m_background) != 1.0)
            throw Failure("the board is not bare after every tile was answered right (end.png)");
        // The queue is empty: the space bar brings nothing more.
        m_x.pressKey(Qt::Key_Space);
        m_x.waitIdle();
        if (share(m_x.grabSteady(), end.rect(), m_background) != 1.0)
            throw Failure("the space bar brought something after the game was over");
        say("the board is bare and the space bar brings nothing more");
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

    // Tiles reaching into this many pixels at the foot of the window are left
    // alone: a notice shown there may cover them.
    void keepOffFoot(int pixels) { m_foot = pixels; }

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
    static QStringList allReadings()
    {
        QStringList readings;
        for (int index = 1; index <= kana::KataCount; ++index)
            readings << QString::fromUtf8(kana::KataTiles.at(index).reading);
        return readings;
    }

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
            const bool clearOfFoot = tile.rect.bottom() + FrameWidth < ClientHeight - m_foot;
            if (clearOfFoot && !rowsInView(tile).empty() && frameSides(screen, tile.rect, 0).total >= 400)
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

    // One answer in a game played by keys alone. Tab (or, every third
    // time, Shift+Tab) picks a tile and Enter opens its readings; the frame
    // and the list then stand in the latest answer's colour. A tile is known
    // by its picture, or by the part of it that the window shows, or failing
    // that by the place of the list it opens, once the statistics file has
    // told which tile that was. When the tile is known and its list is on
    // the screen, the row that shows its reading is answered, but every
    // twelfth time a wrong one on purpose; otherwise a row at random.
    void answerByKeysOnly(int attempt)
    {
        // The board as the latest answer left it; when it is bare, two new
        // tiles, picked and opened as soon as they have come.
        const bool bare = m_board.isNull() || share(m_board, m_board.rect(), White) == 0.0;
        if (bare) {
            for (int press = 0; press < 2; ++press)
                m_x.pressKey(Qt::Key_Space);
            m_spaces += 2;
        }
        const bool backwards = attempt % 3 == 0;
        m_x.pressKey(Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
        m_x.pressKey(Qt::Key_Return);
        m_x.waitIdle();
        QImage screen = m_x.grabSteady();

        QRect box;
        const int framePixels = colourBox(screen, m_frameColour, &box);
        if (framePixels < 200) {
            save(screen, QStringLiteral("no-list.png"));
            throw Failure(formatted("no %s frame and list after %s%s and Enter, with %zu of %d tiles answered right "
                                    "(no-list.png)",
                                    colourName(m_frameColour), bare ? "the space bar, " : "",
                                    backwards ? "Shift+Tab" : "Tab", m_rightTiles.size(), kana::KataCount));
        }
        // The list hangs from the frame's top right corner and is taller than
        // any frame: its right edge and its top or bottom edge are those of
        // the box, less the list's last column and row, which are its
        // border's, in another shade.
        QRect list;
        if (box.right() < ClientWidth - 2 && (box.top() > 0 || box.bottom() < ClientHeight - 2)) {
            const int top = box.top() > 0 ? box.top() : box.bottom() - ListHeight + 2;
            list = QRect(box.right() - ListWidth + 2, top, ListWidth, ListHeight);
        }
        std::optional<Tile> seenTile;
        for (const Tile &tile : wholeTiles(screen, m_pictures)) {
            if (framed(screen, tile))
                seenTile = tile;
        }
        const bool seen = seenTile.has_value();
        int index = seen ? seenTile->index : 0;
        if (seen)
            list = listRect(*seenTile);
        // A tile cut off by the window is picked out by the part that shows:
        // its top right corner is where the list hangs from.
        if (!seen && !list.isNull())
            index = m_pictures.identifyCut(screen, list.topLeft() + QPoint(-FrameWidth - 1, FrameWidth));
        const bool cutSeen = index != 0;
        if (!seen && !cutSeen && !list.isNull() && m_knownLists.count(rectKey(list)))
            index = m_knownLists.at(rectKey(list));

        int row = -1;
        std::vector<double> scores;
        if (index != 0 && !list.isNull())
            row = m_reader.rowShowing(screen, list, QString::fromUtf8(kana::KataTiles.at(index).reading), &scores);
        std::string scoreText;
        for (const double score : scores)
            scoreText += formatted(" %.2f", score);
        const bool read = row >= 0;
        bool onPurpose = false;
        if (read) {
            ++m_readAnswers;
            onPurpose = m_readAnswers % 12 == 5;
            if (onPurpose)
                row = (row + 1 + int(m_random() % 2)) % ListRows;
        } else {
            row = int(m_random() % ListRows);
        }
        say(formatted("attempt %d: %s, kata %d %s, list %s%s; row %d%s", attempt, backwards ? "Shift+Tab" : "Tab",
                      index,
                      seen      ? "seen"
                      : cutSeen ? "seen cut off"
                      : index   ? "known by its list"
                                : "unknown",
                      list.isNull() ? "off the screen" : "scores", scoreText.c_str(), row + 1,
                      onPurpose ? " (wrong on purpose)"
                      : read    ? " (read)"
                                : " (at random)"));

        const bool byDigit = m_answers.size() % 2 == 0;
        if (byDigit) {
            m_x.pressKey(Qt::Key(Qt::Key_1 + row));
        } else {
            for (int down = 0; down <= row; ++down)
                m_x.pressKey(Qt::Key_Down);
            m_x.pressKey(Qt::Key_Return);
        }
        const Clock::time_point sent = m_x.inputSent();
        const QImage opened = screen;
        m_x.waitIdle();
        screen = m_x.grabSteady();
        m_board = screen;

        // Right: no frame is left anywhere; wrong: the tile stays in a red one.
        QRect unused;
        const int red = colourBox(screen, FrameRed, &unused);
        const int others = colourBox(screen, FrameGreen, &unused) + colourBox(screen, FrameBlue, &unused);
        if (others > 50 || (red > 50 && red < 200)) {
            save(screen, QStringLiteral("unclear-answer.png"));
            throw Failure(formatted("after an answer the screen shows %d red and %d green or blue frame pixels "
                                    "(unclear-answer.png)",
                                    red, others));
        }
        const bool right = red <= 50;
        // A wrong answer's tile stays, but a new tile may have come down on it.
        if (seen && right && m_pictures.shows(screen, *seenTile)) {
            save(screen, QStringLiteral("unclear-answer.png"));
            throw Failure(formatted("kata %d was answered right, yet it still shows (unclear-answer.png)", index));
        }
        const auto [savedIndex, savedRight] = savedAnswer(sent);
        if (savedRight != right || (index != 0 && savedIndex != index))
            throw Failure(formatted("the screen showed kata %d answered %s, the statistics file counts kata %d %s",
                                    index, right ? "right" : "wrong", savedIndex, savedRight ? "right" : "wrong"));
        // Reading romaji off the screen by shape can now and then take one
        // word for a look-alike; the game's verdict and the file decide what
        // is counted, so a rare misread is only told. Many mean that the keys
        // answer another row than the one read.
        if (read && right == onPurpose) {
            ++m_misreads;
            const QString suffix = QStringLiteral("-%1.png").arg(m_misreads);
            save(opened, QStringLiteral("misread-list") + suffix);
            save(screen, QStringLiteral("misread-answer") + suffix);
            say(formatted("  kata %d was answered %s by the row read as %s its reading (misread-list%s)", index,
                          right ? "right" : "wrong", onPurpose ? "not" : "showing", qPrintable(suffix)));
            if (m_misreads > MaxMisreads)
                throw Failure(formatted("%d answers went otherwise than the rows read said", m_misreads));
        }
        if (!list.isNull() && !seen && !cutSeen)
            m_knownLists[rectKey(list)] = savedIndex;
        ++(right ? m_rights : m_wrongs);
        m_frameColour = right ? FrameGreen : FrameRed;
        if (right && !m_rightTiles.insert(savedIndex).second)
            throw Failure(formatted("kata %d was answered right a second time", savedIndex));
        m_answers.push_back({savedIndex, right, true, sent});
        say(formatted("  kata %d %s by %s, %zu of %d right", savedIndex, right ? "right" : "wrong",
                      byDigit ? "digit" : "Down and Enter", m_rightTiles.size(), kana::KataCount));
    }

    static std::pair<int, int> rectKey(const QRect &rect) { return {rect.x(), rect.y()}; }

    // How many pixels of the screen are in `colour`, and the box around them.
    static int colourBox(const QImage &screen, QRgb colour, QRect *box)
    {
        int count = 0;
        int left = screen.width(), top = screen.height(), right = -1, bottom = -1;
        for (int y = 0; y < screen.height(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(screen.constScanLine(y));
            for (int x = 0; x < screen.width(); ++x) {
                if ((line[x] & 0xffffffu) != colour)
                    continue;
                ++count;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        *box = count ? QRect(QPoint(left, top), QPoint(right, bottom)) : QRect();
        return count;
    }

    // Waits for the statistics file to count one more answer than before,
    // and nothing else, and tells which tile it counts and how.
    std::pair<int, bool> savedAnswer(Clock::time_point sent)
    {
        for (;;) {
            const std::optional<StatsLines> found = readCounts(m_savedPath);
            if (found && *found != m_saved && found->size() == m_saved.size()) {
                int changed = 0, index = 0;
                bool right = false;
                for (size_t i = 0; i < m_saved.size(); ++i) {
                    const int moreRight = (*found)[i].first - m_saved[i].first;
                    const int moreWrong = (*found)[i].second - m_saved[i].second;
                    if (moreRight == 0 && moreWrong == 0)
                        continue;
                    ++changed;
                    index = int(i) + 1;
                    right = moreRight == 1;
                    if (moreRight + moreWrong != 1 || moreRight < 0 || moreWrong < 0)
                        changed = 2;
                }
                if (changed != 1)
                    throw Failure("the statistics file changed by more than one answer");
                m_saved = *found;
                return {index, right};
            }
            if (secondsSince(sent) > SaveWaitSeconds)
                throw Failure(
                    formatted("%.0f s after an answer %s does not count it", SaveWaitSeconds, qPrintable(m_savedPath)));
            pause(0.01);
        }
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
    // Only for the game played by keys alone.
    ListReader m_reader;
    std::set<int> m_rightTiles;
    std::map<std::pair<int, int>, int> m_knownLists;
    int m_readAnswers = 0;
    int m_misreads = 0;
    static constexpr int MaxMisreads = 3;
    QImage m_board;
    int m_spaces = 0;
    int m_foot = 0;
};

} // namespace

int main(int argc, char **argv)
{
    // A Gui application: the player draws readings in the game's font.
    QGuiApplication app(argc, argv);
    QString pictures, answers, shots, saved, end = QStringLiteral("close");
    unsigned seed = 20061104;
    double timeout = 60.0;
    int rights = 2, wrongs = 2, foot = 0;
    bool keysOnly = false;
    QStringList args = app.arguments();
    if (args.removeAll(QStringLiteral("--keys-only")) > 0)
        keysOnly = true;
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
        else if (args[i] == QLatin1String("--foot"))
            foot = value.toInt();
        else
            misused = true;
    }
    if (misused || pictures.isEmpty() || answers.isEmpty() || shots.isEmpty() || rights < 0 || wrongs < 0 ||
        rights + wrongs == 0 ||
        (end != QLatin1String("close") && end != QLatin1String("leave") && end != QLatin1String("feed")) ||
        (keysOnly && saved.isEmpty())) {
        std::fprintf(stderr, "usage: player --pictures DIR --answers FILE --shots DIR [--saved FILE] [--rights N] "
                             "[--wrongs N] [--end close|leave|feed] [--seed N] [--timeout S] [--foot N]\n"
                             "       player --keys-only --pictures DIR --answers FILE --shots DIR --saved FILE "
                             "[--end close|leave] [--seed N] [--timeout S]\n");
        return 2;
    }

    try {
        const Pictures katakana(pictures);
        X11Session session;
        session.findWindow("Tirasol", timeout);
        Player player(session, katakana, shots, seed);
        player.keepOffFoot(foot);
        if (!saved.isEmpty())
            player.watchSaves(saved);
        player.startKatakana(keysOnly);
        if (keysOnly) {
            player.playToTheEndByKeys();
            if (session.clicksSent() != 0)
                throw Failure("the mouse was used in a game by keys alone");
        } else {
            player.answerUntilBothKinds(rights, wrongs, 40);
        }
        player.writeAnswers(answers);
        if (end == QLatin1String("leave")) {
            say("leaving the game running");
            return 0;
        }
        // After a whole game the queue is empty: nothing is left to feed.
        if (!keysOnly)
            player.feedWithSpace();
        if (end == QLatin1String("feed")) {
            say("leaving the game running");
            return 0;
        }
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
