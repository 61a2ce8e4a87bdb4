// SPDX-License-Identifier: GPL-3.0-or-later
// listen_driver SCRATCH SET TILE...: a listening game of the set (hira or kata)
// with those tiles, played to its end on a real window at a learner's pace,
// its readings said by a ReadingVoice as the game asks for them.
//
// Each question is answered by a click or by Tab and Enter; some first get a
// wrong pick (whose tile is named and said, then the question again), some a
// press of R. After each reading the driver waits, in turn: to its end with
// room to spare, 120 ms (cutting it off), to its end with the next right
// after it, half its length, a long pause. A reading is said twice in a row
// only after 1.5 s: only the time tells the two apart in the recording.
//
// Prints "ready" once the window is on screen, "said SET TILE NS" for every
// reading (NS: the monotonic clock just before it was asked for) and "done
// READINGS" at the end. Writes SCRATCH/clip-SET-TILE.raw for each tile said
// and SCRATCH/manifest for clip_finder. Exits 1, saying why on stderr, when
// the game does not go as it must: a reading that names no tile on the board.
#include "form_fixture.h"
#include "learn/learning_aids.h"
#include "learn/reading_clip.h"
#include "learn/reading_voice.h"
#include "learn/wave_clip.h"

#include <QApplication>
#include <QSettings>
#include <QTimer>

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

struct Said
{
    bool hira;
    int tile;
    long long ns;
};

class ListenDriver
{
public:
    ListenDriver(Form1 &window, learn::ReadingVoice &voice, QString scratch)
        : m_window(window)
        , m_voice(voice)
        , m_scratch(std::move(scratch))
    {
        m_window.learningAids()->setSpeaker([this](bool hira, int index) {
            m_said.append({hira, index, nowNs()});
            m_voice.speak(hira, index);
            reply("said " + QByteArray(hira ? "hira " : "kata ") + QByteArray::number(index) + ' ' +
                  QByteArray::number(m_said.last().ns));
        });
    }

    void start(const drill::StudyPlan &plan)
    {
        m_hira = plan.hira;
        m_window.startListening(plan);
        pauseThen([this] { question(); });
    }

private:
    Form1Probe probe() const { return Form1Probe(m_window); }

    void failed(const QString &why)
    {
        std::fprintf(stderr, "listen_driver: %s\n", qPrintable(why));
        QCoreApplication::exit(1);
    }

    int clipMs(bool hira, int tile)
    {
        QFile file(learn::readingClipPath(hira, tile));
        const auto clip = file.open(QIODevice::ReadOnly) ? learn::readWaveClip(file.readAll()) : std::nullopt;
        return clip ? qRound(clip->seconds() * 1000) : 0;
    }

    // Waits after the last reading said, as the turn of pauses says, or
    // longer than clip_finder looks for a reading when `again` is to follow,
    // then runs `then`.
    void pauseThen(const std::function<void()> &then, bool again = false)
    {
        const Said &last = m_said.last();
        const int length = clipMs(last.hira, last.tile);
        int pause = again ? 1500 : length + 150;
        if (!again) {
            switch (m_pauses++ % 5) {
            case 1:
                pause = 120;
                break;
            case 2:
                pause = length + 40;
                break;
            case 3:
                pause = length / 2;
                break;
            case 4:
                pause = 1500;
                break;
            default:
                break;
            }
        }
        QTimer::singleShot(pause, &m_window, then);
    }

    // Picks a tile as a learner does: a click on it, or Tab to it and Enter.
    bool pick(int tile, bool keys)
    {
        const Form1Probe p = probe();
        if (!keys) {
            const std::optional<QPoint> at = FormFixture::clickablePoint(m_window, p.tilesInPlay()[tile]);
            if (!at)
                return false;
            QTest::mouseClick(p.surface(), Qt::LeftButton, {}, *at);
            return true;
        }
        const auto picked = [&] { return m_hira ? p.HiraPick() : p.KataPick(); };
        for (int step = 0; step <= drill::StudyBoardCap && picked() != tile; ++step)
            QTest::keyClick(&m_window, Qt::Key_Tab);
        if (picked() != tile)
            return false;
        QTest::keyClick(&m_window, Qt::Key_Return);
        return true;
    }

    void question()
    {
        const Form1Probe p = probe();
        if (p.session().itemsLeft() == 0)
            return finish();
        const int asked = m_window.askedTile();
        if (asked == 0 || !p.tilesInPlay()[asked]->visible() || m_said.last().tile != asked)
            return failed(QStringLiteral("the reading said names no tile on the board: %1").arg(m_said.last().tile));
        const std::vector<int> standing = p.session().tilesOnBoard();
        const int kind = m_questions++ % 4;
        if (kind == 1 && standing.size() > 1) {
            // A wrong pick: its tile is said, then, a moment later, the question.
            const int other = standing.front() == asked ? standing.back() : standing.front();
            const qsizetype before = m_said.size();
            if (!pick(other, false))
                return failed(QStringLiteral("tile %1 could not be clicked").arg(other));
            waitForSaid(before + 2, [this] { pauseThen([this] { answer(true); }); });
            return;
        }
        if (kind == 2) {
            // The same reading again, once the first is over and done.
            pauseThen(
                [this] {
                    QTest::keyClick(&m_window, Qt::Key_R);
                    pauseThen([this] { answer(false); });
                },
                true);
            return;
        }
        answer(m_questions % 2 == 0);
    }

    void answer(bool keys)
    {
        const int asked = m_window.askedTile();
        if (!pick(asked, keys))
            return failed(QStringLiteral("tile %1 could not be picked").arg(asked));
        if (probe().tilesInPlay()[asked]->visible())
            return failed(QStringLiteral("the right pick of tile %1 did not clear it").arg(asked));
        if (probe().session().itemsLeft() == 0)
            return finish();
        pauseThen([this] { question(); });
    }

    void waitForSaid(qsizetype count, const std::function<void()> &then)
    {
        if (m_said.size() >= count)
            return then();
        QTimer::singleShot(5, &m_window, [this, count, then] { waitForSaid(count, then); });
    }

    // Writes each tile's clip and the manifest: a reading is cut off by the
    // next, if any.
    void finish()
    {
        std::map<std::pair<bool, int>, QString> clips;
        QFile manifest(m_scratch + QStringLiteral("/manifest"));
        if (!manifest.open(QIODevice::WriteOnly))
            return failed(QStringLiteral("cannot write the manifest"));
        for (qsizetype k = 0; k < m_said.size(); ++k) {
            const Said &said = m_said[k];
            QString &path = clips[{said.hira, said.tile}];
            if (path.isEmpty()) {
                path = m_scratch + QStringLiteral("/clip-%1-%2.raw").arg(said.hira ? "hira" : "kata").arg(said.tile);
                QFile wave(learn::readingClipPath(said.hira, said.tile));
                const auto clip = wave.open(QIODevice::ReadOnly) ? learn::readWaveClip(wave.readAll()) : std::nullopt;
                QFile raw(path);
                if (!clip || !raw.open(QIODevice::WriteOnly))
                    return failed(QStringLiteral("no clip for tile %1").arg(said.tile));
                raw.write(reinterpret_cast<const char *>(clip->samples.data()), qint64(clip->samples.size() * 2));
            }
            const long long next = k + 1 < m_said.size() ? m_said[k + 1].ns : 0;
            manifest.write(QStringLiteral("%1 %2 %3\n").arg(path).arg(said.ns).arg(next).toUtf8());
        }
        manifest.close();
        // The last reading is let play out before the end.
        QTimer::singleShot(1000, &m_window, [this] {
            reply("done " + QByteArray::number(m_said.size()));
            QCoreApplication::quit();
        });
    }

    Form1 &m_window;
    learn::ReadingVoice &m_voice;
    QString m_scratch;
    bool m_hira = true;
    QList<Said> m_said;
    int m_pauses = 0;
    int m_questions = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("tirasol"));
    QCoreApplication::setApplicationName(QStringLiteral("tirasol"));
    if (argc < 4) {
        std::fprintf(stderr, "usage: listen_driver SCRATCH SET TILE...\n");
        return 2;
    }
    const QStringList args = QCoreApplication::arguments();
    drill::StudyPlan plan;
    plan.hira = args[2] == QLatin1String("hira");
    plan.queue = args.mid(3);
    plan.fresh = int(plan.queue.size());

    // Before the window, so it outlives the speaker that uses it.
    learn::ReadingVoice voice;
    // A scratch folder with a zero record; the window's own animations, which
    // hold the event loop as they do for a player.
    FormFixture fixture{FormFixture::EmptyFolder{}};
    FormFixture::writeFile(QStringLiteral("hirastats.txt"), FormFixture::zeroFile(kana::HiraCount));
    FormFixture::writeFile(QStringLiteral("katastats.txt"), FormFixture::zeroFile(kana::KataCount));
    Form1Options options = fixture.options();
    options.sleep = nullptr;
    fixture.form = std::make_unique<Form1>(options);
    if (!fixture.showAndWait() || !QTest::qWaitForWindowActive(fixture.form.get())) {
        std::fprintf(stderr, "listen_driver: the window was never shown and active\n");
        return 1;
    }
    voice.prepare();
    ListenDriver driver(*fixture.form, voice, args[1]);
    reply("ready");
    QTimer::singleShot(500, fixture.form.get(), [&] { driver.start(plan); });
    const int status = app.exec();
    fixture.form.reset();
    return status;
}
