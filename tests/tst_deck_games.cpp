// SPDX-License-Identifier: GPL-3.0-or-later
// The study games of a deck on a real window: the rows chosen on the chart
// and the look-alikes Progress lists, each started from its Learn window and
// played to its end by mouse and by keys, every answer kept in the record and
// the journal.

#include "drill/decks.h"
#include "form_fixture.h"
#include "learn/chart_page.h"
#include "learn/kana_chart.h"
#include "learn/learning_aids.h"
#include "learn/progress_window.h"
#include "record/answer_journal.h"
#include "record/history_rules.h"
#include "record/journal_store.h"

#include <QAbstractButton>
#include <QAction>
#include <QDateTime>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <map>

namespace {

const drill::ChartHead KRow{false, 0, 1};
const drill::ChartHead MRow{false, 0, 6};
const drill::ChartHead IColumn{true, 0, 1};
const QColor Paper(251, 250, 246);

int tileOf(bool hira, const char *reading)
{
    const auto tiles = kana::tiles(hira);
    for (int i = 1; i < int(tiles.size()); ++i) {
        if (qstrcmp(tiles[std::size_t(i)].reading, reading) == 0)
            return i;
    }
    qFatal("no tile reads %s", reading);
}

QString readingOf(bool hira, int tile)
{
    return QString::fromLatin1(kana::tiles(hira)[std::size_t(tile)].reading);
}

QList<int> tilesOf(bool hira, const QStringList &readings)
{
    QList<int> tiles;
    for (const QString &reading : readings)
        tiles << tileOf(hira, reading.toLatin1().constData());
    return tiles;
}

QList<int> sorted(QList<int> tiles)
{
    std::ranges::sort(tiles);
    return tiles;
}

// What a played game brought: the tiles answered right in turn, and the
// readings each showing of a tile offered.
struct Played
{
    QList<int> right;
    std::map<int, QList<QStringList>> offered;
    int wrong = 0;
};

// Plays the game in play to its end, by mouse or by keys, the first answer
// wrong; the clock is run by hand whenever the board is empty.
Played playToEnd(Form1 &w, bool byMouse)
{
    const Form1Probe p(w);
    const bool hira = p.ActiveSet() == QLatin1String("hira");
    Played played;
    for (int step = 0; step < 400 && p.session().itemsLeft() > 0; ++step) {
        if (p.session().onBoardCount() == 0) {
            w.Timer1_Timer();
            continue;
        }
        int tile = 0;
        if (byMouse) {
            tile = FormFixture::playableTile(w);
            const auto at = FormFixture::clickablePoint(w, p.tilesInPlay()[tile]);
            if (!at)
                break;
            QTest::mouseClick(p.surface(), Qt::LeftButton, {}, *at);
            QTest::mouseDClick(p.surface(), Qt::LeftButton, {}, *at);
        } else {
            QTest::keyClick(&w, Qt::Key_Tab);
            tile = hira ? p.HiraPick() : p.KataPick();
            QTest::keyClick(&w, Qt::Key_Return);
        }
        if (!p.ChoicesList()->isVisible())
            break;
        const QStringList choices = p.ChoicesList()->items();
        played.offered[tile] << choices;
        const QString right = readingOf(hira, tile);
        const bool answerWrong = played.right.isEmpty() && played.wrong == 0;
        const int row = int(answerWrong ? (choices[0] == right ? 1 : 0) : choices.indexOf(right));
        if (byMouse)
            QTest::mouseDClick(p.ChoicesList()->viewport(), Qt::LeftButton, {},
                               FormFixture::rowCentre(p.ChoicesList(), row));
        else
            QTest::keyClick(&w, Qt::Key(Qt::Key_1 + row));
        if (answerWrong)
            ++played.wrong;
        else
            played.right << tile;
    }
    return played;
}

// Whether the game brought exactly the deck: its first tiles opened on the
// board, the rest queued in order.
bool bringsTheDeck(const Form1Probe &p, QList<int> deck)
{
    QList<int> board;
    const auto inPlay = p.tilesInPlay();
    for (int i = 1; i < int(inPlay.size()); ++i) {
        if (inPlay[std::size_t(i)]->visible())
            board << i;
    }
    const QList<int> queued(p.session().queue().begin(), p.session().queue().end());
    const QList<int> opened = sorted(deck.mid(0, board.size()));
    if (board != opened || queued != deck.mid(board.size()))
        qWarning() << "board" << board << "queued" << queued << "deck" << deck;
    return board == opened && queued == deck.mid(board.size());
}

// The last game the journal holds: its selection, whether it ended, and
// each of its answers as "tile right".
struct JournaledGame
{
    QString selection;
    bool ended = false;
    QStringList answers;
};

JournaledGame lastJournaledGame()
{
    JournaledGame game;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("peek"));
        db.setDatabaseName(QDir::current().filePath(QString::fromLatin1(learn::JournalFileName)));
        if (db.open()) {
            QSqlQuery games(QStringLiteral("SELECT id, selection, ended_ms IS NOT NULL FROM games ORDER BY id DESC"),
                            db);
            if (games.next()) {
                game.selection = games.value(1).toString();
                game.ended = games.value(2).toBool();
                QSqlQuery answers(db);
                answers.prepare(QStringLiteral("SELECT tile, is_right FROM answers WHERE game_id = ? ORDER BY id"));
                answers.addBindValue(games.value(0));
                answers.exec();
                while (answers.next())
                    game.answers << answers.value(0).toString() + QLatin1Char(' ') + answers.value(1).toString();
            }
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("peek"));
    return game;
}

// Every answer of the game is kept: in the counters, in the record's file
// and in the journal, the one wrong answer first.
void checkKept(FormFixture &f, const Played &played, const QString &selection)
{
    Form1 &w = *f.form;
    const Form1Probe p(w);
    const bool hira = p.ActiveSet() == QLatin1String("hira");
    const auto right = hira ? std::span<const qint16>(p.HiraRight()) : std::span<const qint16>(p.KataRight());
    for (int tile = 1; tile < int(right.size()); ++tile)
        QCOMPARE(right[std::size_t(tile)], qint16(played.right.contains(tile) ? 1 : 0));

    const QString file = hira ? QStringLiteral("hirastats.txt") : QStringLiteral("katastats.txt");
    const QList<QByteArray> lines = FormFixture::awaitFile(f.folder.filePath(file), [&](const QByteArray &bytes) {
                                        return bytes.split('\n').value(played.right.last() - 1).startsWith("1 ");
                                    }).split('\n');
    for (int tile : played.right)
        QVERIFY2(lines.value(tile - 1).startsWith("1 "), qPrintable(readingOf(hira, tile)));

    w.learningAids()->journal()->waitForWrites();
    const JournaledGame game = lastJournaledGame();
    QCOMPARE(game.selection, selection);
    QVERIFY(game.ended);
    QCOMPARE(game.answers.size(), played.right.size() + played.wrong);
    QVERIFY(game.answers.first().endsWith(QLatin1String(" 0")));
    QStringList rightAnswers;
    for (int tile : played.right)
        rightAnswers << QStringLiteral("%1 1").arg(tile);
    QCOMPARE(game.answers.mid(played.wrong), rightAnswers);
}

KanaChart *openChart(Form1 &w, bool hira)
{
    w.learningAids()->chartAction()->trigger();
    KanaChart *chart = w.learningAids()->chart();
    if (chart == nullptr || !QTest::qWaitForWindowExposed(chart))
        return nullptr;
    chart->showSet(hira);
    return chart;
}

bool headShownChosen(ChartPage *page, const drill::ChartHead &head)
{
    const QRect rect = page->headRect(head);
    return page->grab().toImage().pixelColor(rect.topLeft() + QPoint(4, 4)) != Paper;
}

} // namespace

class DeckGamesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        QSettings().setValue(QStringLiteral("learn/showMistakes"), false);
        QSettings().setValue(QStringLiteral("learn/speakReadings"), false);
    }

    // A click on a head chooses it alone, Ctrl+click adds or takes one away,
    // Ctrl+A takes all; chosen heads are drawn chosen, their cells with them,
    // and the button is there only for a choice.
    void headsAreChosenByMouse()
    {
        FormFixture f;
        Form1 &w = *f.form;
        QVERIFY(f.showAndWait());
        KanaChart *chart = openChart(w, true);
        QVERIFY(chart);
        ChartPage *page = chart->page(true);
        QVERIFY(!chart->studyButton()->isEnabled());
        QVERIFY(!headShownChosen(page, KRow));

        QTest::mouseClick(page, Qt::LeftButton, {}, page->headRect(KRow).center());
        QTest::mouseClick(page, Qt::LeftButton, Qt::ControlModifier, page->headRect(IColumn).center());
        QCOMPARE(page->chosenHeads(), (std::vector{IColumn, KRow}));
        QVERIFY(chart->studyButton()->isEnabled());
        QVERIFY(headShownChosen(page, KRow));
        QVERIFY(!headShownChosen(page, MRow));
        for (const char *reading : {"ka", "ko", "i", "mi"})
            QVERIFY2(page->isTileChosen(tileOf(true, reading)), reading);
        QVERIFY(!page->isTileChosen(tileOf(true, "ma")));

        QTest::mouseClick(page, Qt::LeftButton, Qt::ControlModifier, page->headRect(IColumn).center());
        QCOMPARE(page->chosenHeads(), std::vector{KRow});
        QTest::mouseClick(page, Qt::LeftButton, {}, page->headRect(MRow).center());
        QCOMPARE(page->chosenHeads(), std::vector{MRow});
        QTest::mouseClick(page, Qt::LeftButton, Qt::ControlModifier, page->headRect(MRow).center());
        QVERIFY(page->chosenHeads().empty());
        QVERIFY(!chart->studyButton()->isEnabled());

        // The other set's tab has a choice of its own.
        QTest::keyClick(page, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(page->chosenHeads().size(), page->heads().size());
        chart->showSet(false);
        QVERIFY(!chart->studyButton()->isEnabled());
    }

    // Two rows chosen on the chart, by mouse or by keys, make a game of
    // exactly their kana, played to its end by mouse or by keys.
    void rowsGamePlaysToTheEnd_data()
    {
        QTest::addColumn<bool>("chooseByMouse");
        QTest::addColumn<bool>("playByMouse");
        QTest::newRow("chosen by mouse, played by keys") << true << false;
        QTest::newRow("chosen by keys, played by mouse") << false << true;
    }
    void rowsGamePlaysToTheEnd()
    {
        QFETCH(bool, chooseByMouse);
        QFETCH(bool, playByMouse);
        FormFixture f;
        Form1 &w = *f.form;
        const Form1Probe p(w);
        QVERIFY(f.showAndWait());
        KanaChart *chart = openChart(w, true);
        QVERIFY(chart);
        ChartPage *page = chart->page(true);

        if (chooseByMouse) {
            QTest::mouseClick(page, Qt::LeftButton, {}, page->headRect(KRow).center());
            QTest::mouseClick(page, Qt::LeftButton, Qt::ControlModifier, page->headRect(MRow).center());
            QTest::mouseClick(chart->studyButton(), Qt::LeftButton);
        } else {
            // The learner switches to the chart and finds the keyboard on its
            // heads; the game's own keys there stay the chart's.
            chart->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(chart));
            QTRY_VERIFY(page->hasFocus());
            QTest::keyClick(page, Qt::Key_End);
            QTest::keyClick(page, Qt::Key_Home);
            for (int i = 0; i < 6; ++i)
                QTest::keyClick(page, Qt::Key_Right);
            QCOMPARE(page->focusedHead(), KRow);
            QTest::keyClick(page, Qt::Key_Space);
            for (int i = 0; i < 5; ++i)
                QTest::keyClick(page, Qt::Key_Down);
            QCOMPARE(page->focusedHead(), MRow);
            QTest::keyClick(page, Qt::Key_Space);
            QTest::keyClick(page, Qt::Key_Up);
            QTest::keyClick(page, Qt::Key_Space);
            QTest::keyClick(page, Qt::Key_Space);
            QCOMPARE(page->chosenHeads(), (std::vector{KRow, MRow}));
            QVERIFY(p.ActiveSet().isEmpty());
            QTest::keyClick(page, Qt::Key_Return);
        }

        QTRY_COMPARE_WITH_TIMEOUT(p.ActiveSet(), QStringLiteral("hira"), 10000);
        QCOMPARE(p.session().kind(), drill::GameKind::Study);
        const QList<int> deck = tilesOf(true, {"ka", "ki", "ku", "ke", "ko", "ma", "mi", "mu", "me", "mo"});
        QVERIFY(bringsTheDeck(p, deck));
        QTRY_VERIFY(w.isActiveWindow());

        const Played played = playToEnd(w, playByMouse);
        QCOMPARE(p.session().itemsLeft(), 0);
        QCOMPARE(sorted(played.right), sorted(deck));
        checkKept(f, played, QStringLiteral("rows"));
    }

    // Drill these: the confused pairs of the journal, each kana offered its
    // partner's reading whenever it shows, others between them; the game is
    // played to its end by mouse or by keys.
    void confusionsGamePlaysToTheEnd_data()
    {
        QTest::addColumn<bool>("playByMouse");
        QTest::newRow("by keys") << false;
        QTest::newRow("by mouse") << true;
    }
    void confusionsGamePlaysToTheEnd()
    {
        QFETCH(bool, playByMouse);
        FormFixture f(FormFixture::EmptyFolder{});
        f.writeFile(QStringLiteral("hirastats.txt"), FormFixture::zeroFile(kana::HiraCount));
        f.writeFile(QStringLiteral("katastats.txt"), FormFixture::zeroFile(kana::KataCount));
        {
            learn::JournalStore store(f.folder.filePath(QString::fromLatin1(learn::JournalFileName)));
            QVERIFY(store.open());
            const qint64 at = QDateTime::currentMSecsSinceEpoch() - 86'400'000;
            const qint64 game = store.beginGame(at, true, QStringLiteral("random"));
            QVERIFY(game != 0);
            const std::pair<const char *, const char *> mistakes[] = {
                {"shi", "tsu"}, {"tsu", "shi"}, {"so", "n"}, {"n", "no"}};
            for (const auto &[shown, taken] : mistakes) {
                const learn::JournalAnswer answer{
                    at, learn::localDay(at), true, tileOf(true, shown), QString::fromLatin1(taken), false, 1500};
                QVERIFY(store.append(answer, game));
            }
            QVERIFY(store.endGame(game, at + 60'000));
        }
        Form1 &w = f.start();
        const Form1Probe p(w);
        QVERIFY(f.showAndWait());
        w.learningAids()->progressAction()->trigger();
        learn::ProgressWindow *progress = w.learningAids()->progress();
        QVERIFY(progress && QTest::qWaitForWindowExposed(progress));
        QTRY_COMPARE_WITH_TIMEOUT(progress->confusionTexts().size(), 3, 10000);
        QTest::mouseClick(progress->drillButton(), Qt::LeftButton);

        QTRY_COMPARE_WITH_TIMEOUT(p.ActiveSet(), QStringLiteral("hira"), 10000);
        QCOMPARE(p.session().kind(), drill::GameKind::Study);
        // The pairs, most confused first, each kana followed by a kana that is
        // no look-alike of it; ん, in two pairs, is offered both partners.
        const QList<int> deck = tilesOf(true, {"shi", "a", "tsu", "i", "n", "u", "no", "e", "so", "o"});
        QVERIFY(bringsTheDeck(p, deck));
        QTRY_VERIFY(w.isActiveWindow());

        const Played played = playToEnd(w, playByMouse);
        QCOMPARE(p.session().itemsLeft(), 0);
        const std::pair<const char *, const char *> pairs[] = {{"shi", "tsu"}, {"tsu", "shi"}, {"so", "n"},
                                                               {"n", "so"},    {"n", "no"},    {"no", "n"}};
        for (const auto &[tile, partner] : pairs) {
            const QList<QStringList> showings = played.offered.at(tileOf(true, tile));
            QVERIFY(!showings.isEmpty());
            for (const QStringList &choices : showings)
                QVERIFY2(choices.contains(QLatin1String(partner)), qPrintable(choices.join(QLatin1Char(','))));
        }
        QCOMPARE(sorted(played.right), sorted(deck));
        checkKept(f, played, QStringLiteral("confusions"));
    }

    // With no look-alikes confused yet, Drill these starts nothing and the
    // status line says why.
    void noConfusionsNoGame()
    {
        FormFixture f;
        Form1 &w = *f.form;
        const Form1Probe p(w);
        QVERIFY(f.showAndWait());
        w.learningAids()->progressAction()->trigger();
        learn::ProgressWindow *progress = w.learningAids()->progress();
        QVERIFY(progress && QTest::qWaitForWindowExposed(progress));
        QTest::mouseClick(progress->drillButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(p.surface()->printedLines(),
                                  QStringList{" No look-alikes to drill: none confused yet."}, 10000);
        QVERIFY(p.ActiveSet().isEmpty());
        QVERIFY(!p.Timer1()->isActive());
    }
};

QTEST_MAIN(DeckGamesTest)
#include "tst_deck_games.moc"
