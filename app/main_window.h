// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/list_box.h"
#include "controls/painted_control.h"
#include "controls/random.h"
#include "controls/surface.h"
#include "controls/timer.h"
#include "drill/answer_draw.h"
#include "drill/queue_order.h"
#include "drill/session.h"
#include "drill/study_plan.h"
#include "kana/kana_sets.h"
#include "record/answer_kind.h"
#include "record/change_words.h"
#include "record/record_saver.h"
#include "stats/stats_caption.h"
#include "stats/stats_store.h"

#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;
namespace learn {
class LearningAids;
}

// What a test or a benchmark may replace; the program itself uses the defaults.
struct Form1Options
{
    // A fixed seed makes every draw of a run reproducible.
    std::optional<quint64> seed;
    // The millisecond sleep of the animations; by default it presents the
    // changed screen and then blocks the thread.
    std::function<void(int ms)> sleep;
    // The warning box shown when the statistics cannot be saved.
    std::function<void(const QString &title, const QString &text)> warn;
    // The box at start-up telling of a record read with changes.
    std::function<void(const QString &title, const QString &text)> tell;
    // Disk errors made up for the statistics files.
    stats::WriteFault writeFault;
    // How long a save waits for another window's lock on a file before it
    // is tried again later.
    int lockWaitMs = 100;
    // How long after a wrong pick a listening game says its reading again,
    // once the tile picked has been named and shaken.
    int reaskMs = 700;
};

// The one window of the drill. It owns every control and all game state; its
// handlers are defined in the folder of the subsystem they belong to. Tests
// and benchmarks look inside through Form1Probe (app/form1_probe.h).
class Form1 : public QMainWindow
{
    Q_OBJECT
    friend class Form1Probe;

public:
    explicit Form1(Form1Options options = {}, QWidget *parent = nullptr);
    ~Form1() override;

    // Start-up and the window (app/main_window.cpp, app/credits.cpp).
    void Form_Load();
    void RandomBackColor();
    void Credits_Click();

    // Game flow: game/game_start.cpp, game/selection_menu.cpp,
    // game/tile_feed.cpp and game/live_stats.cpp.
    void Hiragana_Click();
    void Katakana_Click();
    void HideAllHira();
    void HideAllKata();
    void RandomKanas_Click();
    void LeastUsedFirst_Click();
    void LeastKnownFirst_Click();
    void FixedList_Click();
    void ShowNextKana();
    void Timer1_Timer();
    void Form_KeyPress(qint16 keyAscii);
    void PrintStatus();
    void LiveStats_Click();

    // The board: board/drop.cpp, board/answer_list.cpp, board/drag.cpp and
    // board/shake.cpp.
    void DropTile(qint16 index);
    void Hira_DblClick(qint16 index);
    void Kata_DblClick(qint16 index);
    void Form_MouseMove(qint16 button, qint16 shift, float x, float y);
    void ShakeTile(qint16 index);

    // The record on disk (stats/stats_store.cpp).
    void LoadStats();
    // Adds this run's answers not yet on disk to their statistics files,
    // waiting up to waitMs for the saver, and says how that went; shows
    // nothing. A set with no such answers is not written.
    stats::SaveResult saveRecord(int waitMs = EndSaveWaitMs);
    // How long the end waits for the record to be saved: a quit still ends
    // within a second.
    static constexpr int EndSaveWaitMs = 600;
    // The save at the end without a word to the user: the saving caption,
    // then the save.
    stats::SaveResult saveAtEnd();
    // The save at the end: saveAtEnd, and the warning if it failed. Returns
    // false when a file could not be saved.
    bool Form_Terminate();
    // The save an ending desktop session asks for. The caption stays, since
    // the session may be cancelled and the game go on; a failure is told only
    // if mayInteract() allows it now.
    void saveForSession(const std::function<bool()> &mayInteract);
    // The save warning, shown once in a run at most.
    void warnSaveFailed(const stats::SaveResult &result = {});
    // What the notice at the foot of the board says; empty while hidden.
    QString recordNotice() const;
    // The file keeping the answers not yet saved, while there is one.
    QString unsavedPath() const;

    // Picking and answering (stats/pick_and_answer.cpp), and the statistics
    // label with its menu (stats/stats_label.cpp).
    void Hira_Click(qint16 index);
    void Kata_Click(qint16 index);
    void ChoicesList_DblClick();
    void UpdateStatsLabel(qint16 index);
    void PlaceStatsLabel(qint16 index);
    void HideStats_Click();
    void Percentage_Click();
    void Fractions_Click();

    // The study game of a set, from what memory needs: the plan the journal's
    // answers give (app/study_game.cpp).
    void startStudy(const drill::StudyPlan &plan);
    // The kana whose reading was chosen, told beside a missed tile; empty
    // while nothing is told.
    QString mistakeShown() const;

    // The listening game of a set, planned as a study game: a reading of a
    // tile on the board is said and the learner picks that tile
    // (app/listen_game.cpp).
    void startListening(const drill::StudyPlan &plan);
    // The tile whose reading the listening game asks for; 0 while none.
    int askedTile() const { return m_asked; }
    // Says the reading asked for once more.
    void hearAgain();

    // The animations' millisecond sleep.
    void sleep(int ms);
    // Clears the printed text and returns the print position to the top left.
    void clearPrintedText();
    void setFontSize(double points);
    void Print(const QString &line);

    learn::LearningAids *learningAids() const { return m_learningAids.get(); }
    // The picked tile's frame, its record and its open readings, where shown,
    // in global coordinates: what a Learn window must not cover.
    QList<QRect> answerPlaces() const;

Q_SIGNALS:
    // One answer has been judged and counted, and everything it shows is on
    // screen; the learning aids listen here.
    void answerCounted(bool hira, int index, bool right);
    // The answer journal's doors: the same answer with the reading chosen
    // (as soon as it is counted, before any animation, so the journal keeps
    // pace with the record), the readings of a tile on screen, and a game
    // begun in a selection order.
    // A typed answer brings what was typed as its reading.
    void readingChosen(bool hira, int index, const QString &reading, bool right,
                       learn::AnswerKind kind = learn::AnswerKind::Chosen);
    void choicesShown(bool hira, int index);
    // A game of `tiles` kana, the whole set when 0.
    void gameStarted(bool hira, const QString &selection, int tiles);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Building the window and routing its events (app/main_window.cpp).
    void createControls();
    void loadTiles();
    void createMenus();
    void routeEvents();
    void tileClicked(PaintedControl *control, bool doubleClick);
    bool isHira() const { return m_session.ActiveSet == QLatin1String("hira"); }
    // One set's tiles, its right and wrong counters and its pick, each indexed
    // by tile; element 0 belongs to no tile.
    struct KanaSet
    {
        std::span<ImageControl *const> tiles;
        std::span<qint16> right;
        std::span<qint16> wrong;
        qint16 &pick;
    };
    KanaSet kanaSet(bool hira);
    // The set of the game in play; katakana before the first game.
    KanaSet setInPlay() { return kanaSet(isHira()); }

    // Keyboard play (app/keyboard_play.cpp).
    void routeKeys();
    bool playKey(const QKeyEvent &event);
    void pickNextTile(bool forward);
    void moveChoice(bool down);

    // The listening game (app/listen_game.cpp).
    bool listenKey(const QKeyEvent &event);
    // Takes a click on a tile in a listening game, where a click answers.
    bool heardClick(PaintedControl *control);
    void pickHeard(qint16 index);
    void askNext();
    void askAfterMiss();
    void endListening();

    void startGame(bool hira);
    void clearBoard();
    void beginGame(bool hira, drill::GameKind kind, const QStringList &queue);
    std::vector<QRectF> takenPlaces(const ImageControl *opening);
    // What a wrong answer teaches: in a study game, or with the Learn menu's
    // option on.
    bool showsMistakes() const;
    void teachAfterMiss(qint16 pick, const QString &chosen, learn::AnswerKind kind);
    void markRightReading(qint16 pick);
    // Counts and shows an answer to the picked tile, however it was given.
    void countAnswer(const QString &answer, bool isRight, learn::AnswerKind kind);
    // The typed answer of a study game with the Learn menu's option on
    // (board/typed_answer.cpp): a line beside the picked tile.
    bool typesReadings() const;
    void openTyping(std::span<ImageControl *const> tiles, qint16 index);
    void closeTyping();
    void typingEntered();
    bool typingKey(const QKeyEvent &event);
    void showMistake(const QString &text, const ImageControl *tile);
    void hideMistake();
    drill::OtherReadings studyReadings(bool hira, int index, const std::function<double()> &next);
    void chooseSelection(drill::SelectionMode mode, QAction *item);
    void layOutFrame(const ImageControl *tile);
    void openChoices(std::span<ImageControl *const> tiles, qint16 index);
    void pickTile(ImageControl *tile);
    void showPickedStats(qint16 index);
    void chooseStatsDisplay(stats::StatsDisplay display, QAction *item);
    stats::FileSave saveSet(bool hira);
    QString loadSet(bool hira, stats::FileReport &report);
    void tellChanges(const QString &text);
    // Each answer is handed to the saver at once; it saves on its own thread.
    void saveAnswer(bool hira);
    stats::RecordSaver &saver();
    void restoreUnsaved();
    // Tells in the notice at the foot of the board where the record stands.
    void showSaveState(const stats::SaverState &state);
    void showNotice(const QString &text, int hideAfterMs = 0);
    static QString tooManyText(int notCounted);
    // How long a notice that needs no answer stays.
    static constexpr int NoticeMs = 6000;

    // Controls, bottom to top as the window creates them.
    Surface *m_surface = nullptr;
    Timer *Timer1 = nullptr;
    ListBox *ChoicesList = nullptr;
    LabelControl *StatsLabel = nullptr;
    std::array<ImageControl *, kana::KataCount + 1> Kata{};
    std::array<ImageControl *, kana::HiraCount + 1> Hira{};
    LabelControl *Shadow = nullptr;
    // The kana a wrong answer chose, told beside the tile.
    LabelControl *m_mistake = nullptr;
    // Made by the first listening game.
    QPushButton *m_hearAgain = nullptr;
    QTimer *m_reask = nullptr;
    // Where a study game's reading is typed; hidden in every other game.
    QLineEdit *m_typing = nullptr;

    // Menus.
    QAction *Hiragana = nullptr;
    QAction *Katakana = nullptr;
    QMenu *KanaSelect = nullptr;
    QAction *RandomKanas = nullptr;
    QAction *LeastUsedFirst = nullptr;
    QAction *LeastKnownFirst = nullptr;
    QAction *FixedList = nullptr;
    QMenu *KanaStats = nullptr;
    QAction *HideStats = nullptr;
    QAction *Percentage = nullptr;
    QAction *Fractions = nullptr;
    QAction *LiveStats = nullptr;
    QAction *Credits = nullptr;

    // Game state.
    drill::Session m_session;
    // What the study game in play knows of the learner's confusions.
    drill::StudyPlan m_study;
    // The tile whose reading the listening game in play asks for.
    int m_asked = 0;
    // Its tiles: a typed spelling is taken only where none of them reads so.
    std::vector<int> m_studyTiles;
    drill::SelectionMode SelectionMode = drill::Random;
    bool LiveStatsOn = false;
    stats::StatsDisplay StatsDisplay = stats::ShowFraction;

    Randomizer m_random;

    Form1Options m_options;
    stats::SavedCounts m_hiraSaved;
    stats::SavedCounts m_kataSaved;
    std::unique_ptr<stats::RecordSaver> m_saver;
    QString m_unsavedPath;
    // Whether this run took over the answers an earlier one could not save.
    bool m_unsavedTaken = false;
    // A notice at the foot of the board that never takes the keys or a click.
    QLabel *m_notice = nullptr;
    QTimer *m_noticeTimer = nullptr;
    bool m_saveFailing = false;
    bool m_saveFailureTold = false;
    // The Learn menu, the kana chart and the spoken readings (learn/). Last,
    // so that they go first, while the window is still whole.
    std::unique_ptr<learn::LearningAids> m_learningAids;
};
