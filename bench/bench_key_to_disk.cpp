// SPDX-License-Identifier: GPL-3.0-or-later
// How long an answer takes from its key to the disk, in the real executable:
// the game runs as a process of its own on $DISPLAY (an X server with a
// window manager), keys go to it through XTest, and two threads of this
// program watch katastats.txt (its inode, size and time, every 0.5 ms) and
// the journal's answers table (over a read-only SQLite connection). Each case
// is timed for right and for wrong answers, alone and with three presses of
// Space sent right behind the answering key. Then the record's lock is held
// by another process, as flock(1) would hold it, and the time from the key to
// the answer's first change on the screen is taken. Only files and the screen
// are watched, so the same bench times any build of the game:
//   bash bench/run_key_to_disk.sh build/bench/bench_key_to_disk build/tirasol [OLD/tirasol...] [-- ANSWERS]
#include "tests/e2e/common.h"
#include "tests/e2e/x11_session.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

// Xlib's macros break Qt's headers: Xlib comes last.
#include "tests/support/x11/x11_window.h"

#include <X11/Xutil.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <functional>
#include <optional>
#include <random>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace e2e;

namespace {

double msBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The first moment after arm() at which a source differs from what it was at
// arm(), seen by a thread of its own polling every half millisecond.
class Watch
{
public:
    explicit Watch(std::function<qint64()> probe)
        : m_probe(std::move(probe))
    {
        m_thread = std::thread([this] {
            while (!m_quit) {
                if (m_armed && !m_seen) {
                    if (m_probe() != m_base) {
                        m_at = Clock::now();
                        m_seen = true;
                    }
                }
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
        });
    }
    ~Watch()
    {
        m_quit = true;
        m_thread.join();
    }
    void arm()
    {
        m_armed = false;
        m_base = m_probe();
        m_seen = false;
        m_armed = true;
    }
    // When the change came, or nothing after `seconds`.
    std::optional<Clock::time_point> wait(double seconds) const
    {
        const auto start = Clock::now();
        while (!m_seen && secondsSince(start) < seconds)
            pause(0.001);
        if (!m_seen)
            return std::nullopt;
        return m_at;
    }

private:
    std::function<qint64()> m_probe;
    std::atomic<bool> m_quit{false}, m_armed{false}, m_seen{false};
    std::atomic<qint64> m_base{0};
    Clock::time_point m_at;
    std::thread m_thread;
};

// The file's identity and last change in one number: a save by rename gives
// a new inode, a save in place a new time or size.
qint64 fileStamp(const QByteArray &path)
{
    struct stat s
    {
    };
    if (::stat(path.constData(), &s) != 0)
        return -1;
    return qint64(s.st_ino) * 1000003 + qint64(s.st_size) * 7919 + s.st_mtim.tv_sec * 1000000000LL + s.st_mtim.tv_nsec;
}

// Rows in the journal's answers table, over a connection of the watcher's own.
class JournalRows
{
public:
    explicit JournalRows(QByteArray path)
        : m_path(std::move(path))
    {
    }
    ~JournalRows() { sqlite3_close(m_db); }
    qint64 operator()()
    {
        if (!m_db && sqlite3_open_v2(m_path.constData(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(m_db);
            m_db = nullptr;
            return -1;
        }
        sqlite3_stmt *query = nullptr;
        qint64 rows = -1;
        if (sqlite3_prepare_v2(m_db, "SELECT count(*) FROM answers", -1, &query, nullptr) == SQLITE_OK &&
            sqlite3_step(query) == SQLITE_ROW)
            rows = sqlite3_column_int64(query, 0);
        sqlite3_finalize(query);
        return rows;
    }

private:
    QByteArray m_path;
    sqlite3 *m_db = nullptr;
};

// Right and wrong counts added up over the file's lines.
std::pair<int, int> totals(const QString &path)
{
    QFile file(path);
    std::pair<int, int> sum;
    if (!file.open(QIODevice::ReadOnly))
        return sum;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split(' ');
        if (fields.size() == 2) {
            sum.first += fields[0].toInt();
            sum.second += fields[1].toInt();
        }
    }
    return sum;
}

void writeZeros(const QString &path, int lines)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Failure("cannot write " + path.toStdString());
    for (int i = 0; i < lines; ++i)
        file.write("0 0\r\n");
}

void printSpread(const std::string &label, std::vector<double> ms)
{
    if (ms.empty()) {
        std::printf("%-44s no figures\n", label.c_str());
        return;
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%-44s min %7.1f / median %7.1f / max %7.1f ms  (%zu)\n", label.c_str(), ms.front(), ms[ms.size() / 2],
                ms.back(), ms.size());
}

// One run of the game in a scratch folder of its own.
class Game
{
public:
    Game(const QString &program, const QString &folder)
        : m_folder(folder)
    {
        writeZeros(folder + QStringLiteral("/hirastats.txt"), 109);
        writeZeros(folder + QStringLiteral("/katastats.txt"), 124);
        m_process.setWorkingDirectory(folder);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.start(program, {});
        if (!m_process.waitForStarted(10000))
            throw Failure("cannot start " + program.toStdString());
        m_x.findWindow("Tirasol", 30.0);
        m_x.waitIdle();
        m_x.pressKey(Qt::Key_K, Qt::ControlModifier);
        m_x.waitIdle();
    }
    ~Game()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    X11Session &x() { return m_x; }
    QString path(const char *name) const { return m_folder + QLatin1Char('/') + QLatin1String(name); }

private:
    QString m_folder;
    QProcess m_process;
    X11Session m_x;
};

struct Figures
{
    std::vector<double> disk[2], journal[2]; // [right]
};

// Answers by Tab, Enter and a digit at random until `wanted` right and wanted
// wrong answers have been timed; with `spaces`, three presses of Space follow
// the digit at once. A new game is started every so often, so that the queue
// of tiles never runs dry.
Figures timeAnswers(const QString &program, bool spaces, int wanted)
{
    Figures figures;
    std::mt19937 random(spaces ? 7 : 3);
    int attempts = 0, lost = 0;
    while ((figures.disk[0].size() < size_t(wanted) || figures.disk[1].size() < size_t(wanted)) &&
           attempts < 20 * wanted) {
        QTemporaryDir folder;
        Game game(program, folder.path());
        const QByteArray kata = QFile::encodeName(game.path("katastats.txt"));
        Watch disk([&] { return fileStamp(kata); });
        JournalRows rows(QFile::encodeName(game.path("tirasol-journal.sqlite")));
        Watch journal([&] { return rows(); });
        for (int inGame = 0; inGame < 25 && attempts < 20 * wanted; ++inGame, ++attempts) {
            X11Session &x = game.x();
            x.pressKey(Qt::Key_Tab);
            x.pressKey(Qt::Key_Return);
            x.waitIdle();
            const auto before = totals(game.path("katastats.txt"));
            disk.arm();
            journal.arm();
            x.pressKey(Qt::Key(Qt::Key_1 + int(random() % 3)));
            const Clock::time_point sent = x.inputSent();
            if (spaces) {
                for (int i = 0; i < 3; ++i)
                    x.pressKey(Qt::Key_Space);
            }
            const auto onDisk = disk.wait(3.0);
            const auto inJournal = journal.wait(3.0);
            x.waitIdle();
            if (!onDisk) {
                // No tile was picked: feed one and go on.
                ++lost;
                x.pressKey(Qt::Key_Space);
                x.waitIdle();
                continue;
            }
            // Read once the save is surely whole.
            pause(0.05);
            const auto after = totals(game.path("katastats.txt"));
            const bool right = after.first > before.first;
            if (after.first + after.second != before.first + before.second + 1)
                throw Failure("the record changed by other than one answer");
            figures.disk[right].push_back(msBetween(sent, *onDisk));
            if (inJournal)
                figures.journal[right].push_back(msBetween(sent, *inJournal));
            // A right answer took a tile away: one more keeps the board full.
            if (right && !spaces) {
                x.pressKey(Qt::Key_Space);
                x.waitIdle();
            }
        }
    }
    if (lost)
        std::printf("(%d keys found no tile to answer and were not timed)\n", lost);
    return figures;
}

// The pixels of a part of the window, straight from the server, for comparing only.
QByteArray grab(Display *display, Window window, const QRect &rect)
{
    XImage *image = XGetImage(display, window, rect.x(), rect.y(), unsigned(rect.width()), unsigned(rect.height()),
                              AllPlanes, ZPixmap);
    if (!image)
        return {};
    QByteArray bytes(image->data, image->bytes_per_line * image->height);
    XDestroyImage(image);
    return bytes;
}

// The box around the open list and its tile's frame, drawn in one of the
// three frame colours: the answer changes it first. A whole window takes
// too long to grab to time a frame by.
QRect framedBox(Display *display, Window window, const QRect &all)
{
    XImage *image = XGetImage(display, window, 0, 0, unsigned(all.width()), unsigned(all.height()), AllPlanes, ZPixmap);
    QRect box;
    for (int y = 0; image && y < all.height(); ++y) {
        for (int x = 0; x < all.width(); ++x) {
            const unsigned long p = XGetPixel(image, x, y) & 0xffffffu;
            if (p == 0x000080u || p == 0x008000u || p == 0x800000u)
                box |= QRect(x, y, 1, 1);
        }
    }
    if (image)
        XDestroyImage(image);
    return box.isEmpty() ? all : box;
}

// From the answering key to the first change of the window's pixels, with
// another process holding the record's lock the whole time.
std::vector<double> timeFramesUnderLock(const QString &program, int answers, double *grabMs)
{
    QTemporaryDir folder;
    Game game(program, folder.path());
    const QByteArray lock = QFile::encodeName(game.path("katastats.txt.lock"));
    const pid_t holder = fork();
    if (holder == 0) {
        const int fd = ::open(lock.constData(), O_CREAT | O_RDWR, 0644);
        ::flock(fd, LOCK_EX);
        ::pause();
        _exit(0);
    }
    pause(0.2);
    X11Display own;
    const Window window = own.findWindow("Tirasol");
    XWindowAttributes attributes{};
    XGetWindowAttributes(own.display(), window, &attributes);
    std::vector<double> ms;
    std::vector<double> grabs;
    // A build that stops at a held lock may stop answering keys at all.
    int unseen = 0;
    for (int i = 0; i < answers && unseen < 3; ++i) {
        X11Session &x = game.x();
        x.pressKey(Qt::Key_Space);
        x.pressKey(Qt::Key_Tab);
        x.pressKey(Qt::Key_Return);
        x.waitIdle();
        const QRect box = framedBox(own.display(), window, QRect(0, 0, attributes.width, attributes.height));
        const QByteArray before = grab(own.display(), window, box);
        x.pressKey(Qt::Key(Qt::Key_1 + i % 3));
        const Clock::time_point sent = x.inputSent();
        for (;;) {
            const auto start = Clock::now();
            const QByteArray now = grab(own.display(), window, box);
            grabs.push_back(msBetween(start, Clock::now()));
            if (now != before) {
                ms.push_back(msBetween(sent, Clock::now()));
                break;
            }
            if (secondsSince(sent) > 10.0) {
                std::printf("(no change on the screen within 10 s of an answer)\n");
                ++unseen;
                break;
            }
        }
        x.waitIdle(120.0);
    }
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    std::sort(grabs.begin(), grabs.end());
    *grabMs = grabs.empty() ? 0 : grabs[grabs.size() / 2];
    return ms;
}

} // namespace

int main(int argc, char *argv[])
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM [ANSWERS]\n", argv[0]);
        return 2;
    }
    const QString program = QString::fromLocal8Bit(argv[1]);
    const int wanted = argc > 2 ? std::max(1, atoi(argv[2])) : 20;
    try {
        for (const bool spaces : {false, true}) {
            const Figures figures = timeAnswers(program, spaces, wanted);
            const std::string how = spaces ? ", 3 spaces behind" : ", alone";
            for (const bool right : {true, false}) {
                const std::string what = right ? "right" : "wrong";
                printSpread("key to record, " + what + how, figures.disk[right]);
                printSpread("key to journal row, " + what + how, figures.journal[right]);
            }
        }
        double grabMs = 0;
        const std::vector<double> frames = timeFramesUnderLock(program, wanted, &grabMs);
        printSpread(formatted("key to frame, lock held (grab %.1f ms)", grabMs), frames);
    } catch (const Failure &failure) {
        std::fprintf(stderr, "FAIL: %s\n", failure.what());
        return 1;
    }
    return 0;
}
