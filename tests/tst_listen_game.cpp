// SPDX-License-Identifier: GPL-3.0-or-later
// The listening game on a real window: each reading said names a tile on the
// board, the learner picks tiles by keys or by mouse, a wrong pick is named and
// said before the reading comes again, the journal keeps every answer as
// heard, and the record counts them only when the learner asks.

#include "drill/listening.h"
#include "form_fixture.h"
#include "game/status_line.h"
#include "learn/learning_aids.h"
#include "record/answer_journal.h"

#include <QAction>
#include <QPushButton>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <map>

namespace {

// Hiragana with sound-alikes among them: ず づ, お を, い ゐ, じ ぢ.
constexpr int HiraDi = 16, HiraDu = 18, HiraI = 37, HiraKa = 42, HiraO = 67, HiraWi = 100, HiraWo = 101, HiraZi = 107,
              HiraZu = 109;
const QList<int> MixedTiles{HiraZu, HiraDu, HiraO, HiraWo, 1, HiraKa, HiraI, HiraWi, HiraZi, HiraDi, 2, 3, 50};

drill::StudyPlan planOf(bool hira, const QList<int> &tiles)
{
    drill::StudyPlan plan;
    plan.hira = hira;
    for (int tile : tiles)
        plan.queue << QString::number(tile);
    plan.fresh = int(tiles.size());
    return plan;
}

QString readingOf(bool hira, int tile)
{
    return QString::fromLatin1(kana::tiles(hira)[std::size_t(tile)].reading);
}

// A window whose readings are recorded instead of said, and whose reading
// comes again at once after a miss.
struct ListenFixture
{
    ListenFixture()
        : fixture(FormFixture::EmptyFolder{})
    {
        FormFixture::writeFile(QStringLiteral("hirastats.txt"), FormFixture::zeroFile(kana::HiraCount));
        FormFixture::writeFile(QStringLiteral("katastats.txt"), FormFixture::zeroFile(kana::KataCount));
        Form1Options options = fixture.options();
        options.reaskMs = 0;
        fixture.form = std::make_unique<Form1>(options);
        form().learningAids()->setSpeaker([this](bool hira, int index) { said.append({hira, index}); });
    }
    Form1 &form() { return *fixture.form; }

    FormFixture fixture;
    QList<std::pair<bool, int>> said;
};

struct JournalRow
{
    int tile;
    QString chosen;
    bool right;
    bool operator==(const JournalRow &) const = default;
};

QList<JournalRow> journalRows(Form1 &w, QString *selection)
{
    w.learningAids()->journal()->waitForWrites();
    QList<JournalRow> rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("peek"));
        db.setDatabaseName(w.learningAids()->journal()->path());
        if (db.open()) {
            QSqlQuery query(QStringLiteral("SELECT tile, chosen, is_right FROM answers ORDER BY id"), db);
            while (query.next())
                rows.append({query.value(0).toInt(), query.value(1).toString(), query.value(2).toBool()});
            QSqlQuery game(QStringLiteral("SELECT selection FROM games WHERE ended_ms IS NOT NULL"), db);
            if (game.next())
                *selection = game.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("peek"));
    return rows;
}

} // namespace

namespace QTest {
template <> char *toString(const JournalRow &row)
{
    return qstrdup(QStringLiteral("(%1, %2, %3)").arg(row.tile).arg(row.chosen).arg(row.right).toUtf8());
}
} // namespace QTest

class ListenGameTest : public QObject
{
    Q_OBJECT

    // Picks tile `index` of the game in play as a learner does: a click on
    // it, or Tab until it is framed and Enter.
    static bool pick(Form1 &w, int index, bool keys)
    {
        const Form1Probe p(w);
        if (!keys) {
            const std::optional<QPoint> at = FormFixture::clickablePoint(w, p.tilesInPlay()[index]);
            if (!at)
                return false;
            QTest::mouseClick(p.surface(), Qt::LeftButton, {}, *at);
            return true;
        }
        for (int step = 0; step <= drill::StudyBoardCap && p.HiraPick() != index; ++step)
            QTest::keyClick(&w, Qt::Key_Tab);
        if (p.HiraPick() != index)
            return false;
        QTest::keyClick(&w, Qt::Key_Return);
        return true;
    }

private Q_SLOTS:
    void init()
    {
        QSettings().setValue(QStringLiteral("learn/speakReadings"), false);
        QSettings().setValue(QStringLiteral("learn/countHeardAnswers"), false);
    }

    // A whole game played by keys and by mouse, with and without heard
    // answers counted. Every third question is first answered with another
    // tile, which is then named and said, and the question comes again.
    void wholeGame_data()
    {
        QTest::addColumn<bool>("keys");
        QTest::addColumn<bool>("counted");
        QTest::newRow("keys, record untouched") << true << false;
        QTest::newRow("mouse, record untouched") << false << false;
        QTest::newRow("keys, counted in the record") << true << true;
        QTest::newRow("mouse, counted in the record") << false << true;
    }
    void wholeGame()
    {
        QFETCH(bool, keys);
        QFETCH(bool, counted);
        ListenFixture f;
        Form1 &w = f.form();
        const Form1Probe p(w);
        // Readings are said in a listening game even with the option off.
        QVERIFY(!w.learningAids()->speakAction()->isChecked());
        w.learningAids()->countHeardAction()->setChecked(counted);
        QList<learn::AnswerKind> kinds;
        connect(&w, &Form1::readingChosen, &w,
                [&](bool, int, const QString &, bool, learn::AnswerKind kind) { kinds.append(kind); });
        QVERIFY(f.fixture.showAndWait());
        w.startListening(planOf(true, MixedTiles));
        QCOMPARE(p.session().kind(), drill::GameKind::Listen);
        QCOMPARE(p.surface()->printedLines(), QStringList{game::listenLine()});

        QList<JournalRow> expected;
        std::map<int, int> right, wrong;
        int questions = 0;
        while (p.session().itemsLeft() > 0) {
            QVERIFY(!f.said.isEmpty());
            const auto [saidHira, asked] = f.said.last();
            QVERIFY(saidHira);
            QCOMPARE(w.askedTile(), asked);
            // What is said names a tile in sight, and the only one of its sound.
            const std::vector<int> standing = p.session().tilesOnBoard();
            QVERIFY(p.Hira()[asked]->visible());
            for (int tile : standing) {
                std::vector<int> others = standing;
                std::erase(others, tile);
                QVERIFY2(!drill::soundsLikeAny(true, tile, others), qPrintable(readingOf(true, tile)));
            }
            if (++questions % 3 == 0 && standing.size() > 1) {
                const int other = standing.front() == asked ? standing.back() : standing.front();
                const qsizetype before = f.said.size();
                QVERIFY(pick(w, other, keys));
                QCOMPARE(f.said.value(before), std::make_pair(true, other));
                QCOMPARE(w.mistakeShown(), QString::fromUtf8(kana::HiraTiles[other].shows) + QStringLiteral("  ") +
                                               readingOf(true, other));
                QVERIFY(p.Hira()[other]->visible());
                QTRY_COMPARE(f.said.size(), before + 2);
                QCOMPARE(f.said.last(), std::make_pair(true, asked));
                expected.append({asked, readingOf(true, other), false});
                ++wrong[asked];
            }
            const qsizetype before = f.said.size();
            QVERIFY(pick(w, asked, keys));
            QVERIFY(!p.Hira()[asked]->visible());
            QVERIFY(w.mistakeShown().isEmpty());
            expected.append({asked, readingOf(true, asked), true});
            ++right[asked];
            // The next question follows at once, unless the game is over.
            QCOMPARE(f.said.size(), before + (p.session().itemsLeft() > 0 ? 1 : 0));
            if (questions % 2 == 0)
                QTest::keyClick(&w, Qt::Key_Space);
        }
        QCOMPARE(questions, int(MixedTiles.size()));
        QCOMPARE(w.askedTile(), 0);
        QCOMPARE(p.surface()->printedLines(), QStringList{game::statusLine(0, 0)});
        QCOMPARE(kinds, QList<learn::AnswerKind>(expected.size(), learn::AnswerKind::Heard));

        for (int tile = 1; tile <= kana::HiraCount; ++tile) {
            QCOMPARE(p.HiraRight()[tile], qint16(counted ? right[tile] : 0));
            QCOMPARE(p.HiraWrong()[tile], qint16(counted ? wrong[tile] : 0));
        }
        QVERIFY(w.saveRecord().ok());
        const QByteArray file = FormFixture::readFile(QStringLiteral("hirastats.txt"));
        QCOMPARE(file == FormFixture::zeroFile(kana::HiraCount), !counted);

        QString selection;
        QCOMPARE(journalRows(w, &selection), expected);
        QCOMPARE(selection, QStringLiteral("listen"));
    }

    // The Learn menu starts the game from the journal's plan; R and the
    // button say the reading again, and neither answers nor takes the keys.
    void startedFromTheMenuAndHeardAgain()
    {
        ListenFixture f;
        Form1 &w = f.form();
        const Form1Probe p(w);
        QVERIFY(f.fixture.showAndWait());
        w.learningAids()->listenAction(false)->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(p.session().kind(), drill::GameKind::Listen, 10000);
        QCOMPARE(p.ActiveSet(), QStringLiteral("kata"));
        QCOMPARE(p.session().itemsLeft(), 10);
        QCOMPARE(f.said.size(), 1);
        const auto asked = f.said.last();
        QCOMPARE(asked.second, w.askedTile());

        QTest::keyClick(&w, Qt::Key_R);
        QCOMPARE(f.said, (QList<std::pair<bool, int>>{asked, asked}));
        auto *again = w.findChild<QPushButton *>();
        QVERIFY(again && again->isVisible());
        QTest::mouseClick(again, Qt::LeftButton);
        QCOMPARE(f.said.size(), 3);
        QCOMPARE(f.said.last(), asked);
        QCOMPARE(p.session().itemsLeft(), 10);
        // The click leaves the keyboard with the game: R, sent where the
        // window's keys go, is heard there.
        QVERIFY(!again->hasFocus());
        QTest::keyClick(w.windowHandle(), Qt::Key_R);
        QCOMPARE(f.said.size(), 4);
        QCOMPARE(f.said.last(), asked);

        // No tile opens under the button.
        for (const ImageControl *tile : p.Kata()) {
            if (tile->visible())
                QVERIFY(!tile->pixelRect().intersects(again->geometry()));
        }

        // A menu game after it plays as ever: no question, no button.
        p.Katakana()->trigger();
        QCOMPARE(w.askedTile(), 0);
        QVERIFY(!again->isVisible());
        QTest::keyClick(&w, Qt::Key_R);
        QCOMPARE(f.said.size(), 4);
    }

    // From the second miss of a reading on, its tile is framed when the
    // reading comes again; Enter then answers it.
    void secondMissShowsTheTile()
    {
        ListenFixture f;
        Form1 &w = f.form();
        const Form1Probe p(w);
        QVERIFY(f.fixture.showAndWait());
        w.startListening(planOf(true, {1, 2, 3}));
        const int asked = w.askedTile();
        const std::vector<int> standing = p.session().tilesOnBoard();
        const int other = standing.front() == asked ? standing.back() : standing.front();
        QVERIFY(pick(w, other, true));
        QTRY_COMPARE(f.said.last(), std::make_pair(true, asked));
        QCOMPARE(p.HiraPick(), qint16(other));
        QVERIFY(pick(w, other, false));
        QTRY_COMPARE(f.said.last(), std::make_pair(true, asked));
        QCOMPARE(p.HiraPick(), qint16(asked));
        QVERIFY(p.Shadow()->visible());
        QVERIFY(p.Shadow()->pixelRect().contains(p.Hira()[asked]->pixelRect()));
        QVERIFY(w.mistakeShown().isEmpty());
        QTest::keyClick(&w, Qt::Key_Return);
        QVERIFY(!p.Hira()[asked]->visible());
        QCOMPARE(p.session().itemsLeft(), 2);
    }
};

QTEST_MAIN(ListenGameTest)
#include "tst_listen_game.moc"
