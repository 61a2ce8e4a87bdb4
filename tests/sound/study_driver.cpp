// SPDX-License-Identifier: GPL-3.0-or-later
// study_driver: a study game on a real window, played by keys from lines on
// standard input, its readings said by the Learn menu's own voice.
//   study SET TILE...      starts a study game of the set (hira or kata) with
//                          those tiles, in that order, and prints "studying
//                          SET";
//   open SET TILE          picks the tile with Tab, feeding the board with the
//                          space bar until it is there, opens its readings
//                          with Return unless they are open, and prints
//                          "opened SET TILE";
//   answer SET TILE WITH   opens them likewise if need be, and answers with a
//                          digit: rightly when WITH is 0, else with the
//                          reading of tile WITH in place of a wrong one.
//                          Prints "asked SET HEARD AT":
//                          the tile whose reading must be heard now (the one
//                          chosen on a tile's first miss in the game, the
//                          tile itself on a later miss or a right answer) and
//                          the monotonic clock in nanoseconds when the answer
//                          was counted, just after the reading was asked for.
// Prints "ready PID" once the window is on screen, and ends when its input
// does. An answer the window does not take as asked is told on stderr and
// ends the driver with status 1, as what should be heard is then unknown.
#include "form_fixture.h"

#include <QApplication>
#include <QSettings>
#include <QSocketNotifier>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <map>

namespace {

long long nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void reply(const QByteArray &line)
{
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QString readingOf(bool hira, int tile)
{
    return QString::fromLatin1(kana::tiles(hira)[std::size_t(tile)].reading);
}

class StudyDriver
{
public:
    explicit StudyDriver(Form1 &window)
        : m_window(window)
    {
        QObject::connect(&m_window, &Form1::answerCounted, &m_window, [this](bool hira, int index, bool right) {
            m_counted = Counted{hira, index, right, nowNs()};
        });
    }

    // False, after saying why on stderr, when a step went wrong.
    bool run(const QStringList &words)
    {
        if (words.size() >= 3 && words[0] == QLatin1String("study")) {
            drill::StudyPlan plan;
            plan.hira = words[1] == QLatin1String("hira");
            plan.queue = words.mid(2);
            plan.due = int(plan.queue.size());
            m_misses.clear();
            m_window.startStudy(plan);
            reply("studying " + words[1].toLatin1());
            return true;
        }
        if (words.size() == 3 && words[0] == QLatin1String("open")) {
            const bool hira = words[1] == QLatin1String("hira");
            if (!open(hira, words[2].toInt()))
                return false;
            reply("opened " + words[1].toLatin1() + ' ' + words[2].toLatin1());
            return true;
        }
        if (words.size() == 4 && words[0] == QLatin1String("answer"))
            return answer(words[1] == QLatin1String("hira"), words[2].toInt(), words[3].toInt());
        return failed(QStringLiteral("unknown command: %1").arg(words.join(QLatin1Char(' '))));
    }

private:
    struct Counted
    {
        bool hira = false;
        int index = 0;
        bool right = false;
        long long ns = 0;
    };

    static bool failed(const QString &why)
    {
        std::fprintf(stderr, "study_driver: %s\n", qPrintable(why));
        return false;
    }

    void press(Qt::Key key) { QTest::keyClick(&m_window, key); }

    // Picks the tile and opens its readings, unless they are open already.
    bool open(bool hira, int tile)
    {
        const Form1Probe p(m_window);
        if (p.ActiveSet() != QLatin1String(hira ? "hira" : "kata"))
            return failed(QStringLiteral("the game in play is not of that set"));
        const ImageControl *control = p.tilesInPlay()[std::size_t(tile)];
        for (int feed = 0; feed < drill::StudyBoardCap && !control->visible(); ++feed)
            press(Qt::Key_Space);
        const auto pick = [&] { return hira ? p.HiraPick() : p.KataPick(); };
        for (int step = 0; step <= drill::StudyBoardCap && pick() != tile; ++step)
            press(Qt::Key_Tab);
        if (!control->visible() || pick() != tile)
            return failed(QStringLiteral("tile %1 could not be picked").arg(tile));
        if (!p.ChoicesList()->isVisible())
            press(Qt::Key_Return);
        if (!p.ChoicesList()->isVisible())
            return failed(QStringLiteral("no readings of tile %1").arg(tile));
        return true;
    }

    bool answer(bool hira, int tile, int with)
    {
        if (!open(hira, tile))
            return false;
        const Form1Probe p(m_window);
        int row = int(p.ChoicesList()->items().indexOf(readingOf(hira, tile)));
        if (row < 0)
            return failed(QStringLiteral("the readings of tile %1 lack its own").arg(tile));
        if (with != 0) {
            row = row == 0 ? 1 : 0;
            p.ChoicesList()->setItemText(row, readingOf(hira, with));
        }
        m_counted.reset();
        press(Qt::Key(Qt::Key_1 + row));
        if (!m_counted || m_counted->hira != hira || m_counted->index != tile || m_counted->right != (with == 0))
            return failed(QStringLiteral("the answer to tile %1 was not counted as given").arg(tile));
        const int heard = with == 0 || ++m_misses[tile] > 1 ? tile : with;
        reply("asked " + QByteArray(hira ? "hira " : "kata ") + QByteArray::number(heard) + ' ' +
              QByteArray::number(m_counted->ns));
        return true;
    }

    Form1 &m_window;
    std::optional<Counted> m_counted;
    // Each tile's misses in the game in play.
    std::map<int, int> m_misses;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("tirasol"));
    QCoreApplication::setApplicationName(QStringLiteral("tirasol"));
    QSettings().setValue(QStringLiteral("learn/speakReadings"), true);

    // A scratch folder with a zero record; the window's own animations, which
    // hold the event loop as they do for a player.
    FormFixture fixture{FormFixture::EmptyFolder{}};
    FormFixture::writeFile(QStringLiteral("hirastats.txt"), FormFixture::zeroFile(kana::HiraCount));
    FormFixture::writeFile(QStringLiteral("katastats.txt"), FormFixture::zeroFile(kana::KataCount));
    Form1Options options = fixture.options();
    options.sleep = nullptr;
    fixture.form = std::make_unique<Form1>(options);
    if (!fixture.showAndWait()) {
        std::fprintf(stderr, "study_driver: the window was never exposed\n");
        return 1;
    }
    StudyDriver driver(*fixture.form);
    reply("ready " + QByteArray::number(QCoreApplication::applicationPid()));

    QByteArray pending;
    bool running = false;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[256];
        const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            input.setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        pending.append(buffer, got);
        // A line that arrives while one is played waits for it.
        if (running)
            return;
        running = true;
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(end));
            pending.remove(0, end + 1);
            const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (!words.isEmpty() && !driver.run(words)) {
                input.setEnabled(false);
                QCoreApplication::exit(1);
                break;
            }
        }
        running = false;
    });
    return app.exec();
}
