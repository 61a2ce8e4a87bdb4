// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/decks.h"
#include "drill/study_plan.h"
#include "learn/kana_chart.h"
#include "learn/progress_window.h"
#include "record/answer_journal.h"
#include "record/answer_kind.h"

#include <QList>
#include <QObject>
#include <QRect>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QMainWindow;
class QMenu;

namespace learn {

class ReadingVoice;

// The Learn menu and what it opens: the kana chart and the spoken readings.
// They stand beside the game and only listen to it: they read its counters,
// hear of each answer through answerCounted(), and never change a counter, a
// pick or a random draw. The chart is made on first use, the voice once the
// first game starts, so the game starts as fast without them.
class LearningAids : public QObject
{
    Q_OBJECT

public:
    // Takes the place of the voice; it is told each reading to say.
    using Speaker = std::function<void(bool hira, int index)>;

    // Adds the Learn menu at the end of the game's menu bar; playingHira
    // tells which set's tab the chart opens on. The game's window must outlive
    // the aids: a sound output still open runs the event loop as it closes, so
    // the voice has to go while the window is still whole.
    LearningAids(QMainWindow *game, const ChartCounters &counters, std::function<bool()> playingHira);
    ~LearningAids() override;

    QMenu *menu() const { return m_menu; }
    QAction *chartAction() const { return m_chartAction; }
    QAction *speakAction() const { return m_speakAction; }
    QAction *progressAction() const { return m_progressAction; }
    QAction *studyAction(bool hira) const { return hira ? m_studyHiraAction : m_studyKataAction; }
    QAction *showMistakesAction() const { return m_showMistakesAction; }
    QAction *listenAction(bool hira) const { return hira ? m_listenHiraAction : m_listenKataAction; }
    // Whether a tile picked for a reading heard counts in the reading record.
    QAction *countHeardAction() const { return m_countHeardAction; }
    // Study games take the reading typed instead of chosen from a list.
    QAction *typeReadingsAction() const { return m_typeReadingsAction; }
    // Made on first use; null when its module cannot be loaded. The journal
    // and the window are the module's: the game itself reaches them through
    // JournalLink and the window's meta-object only.
    AnswerJournal *journal() { return static_cast<AnswerJournal *>(journalLink()); }
    // The open Progress window; null before it is opened and once it has closed.
    ProgressWindow *progress() const { return static_cast<ProgressWindow *>(m_progress.data()); }
    // The open chart; null before it is opened and once it has closed.
    KanaChart *chart() const { return m_chart.data(); }
    void setSpeaker(Speaker speaker);
    // What a Learn window that has to cover the game keeps clear of, in
    // global coordinates: the picked tile and its readings.
    void setKeepClear(std::function<QList<QRect>()> keepClear);
    // Says a tile's reading, when readings are spoken.
    void say(bool hira, int index) { speak(hira, index); }
    // Says a reading a listening game asks for, or tells of, even while
    // readings are not spoken otherwise: that game is played by ear.
    void sayHeard(bool hira, int index);

Q_SIGNALS:
    // A study game of the set is asked for and planned from the journal.
    void studyPlanned(const drill::StudyPlan &plan);
    // A listening game of the set, planned as a study game is.
    void listenPlanned(const drill::StudyPlan &plan);

public Q_SLOTS:
    // A right answer is said aloud as its tile vanishes; any answer recolours
    // the open chart's cell.
    void answerCounted(bool hira, int index, bool right);
    // What the answer journal keeps.
    void readingChosen(bool hira, int index, const QString &reading, bool right, AnswerKind kind = AnswerKind::Chosen);
    void choicesShown(bool hira, int index);
    void gameStarted(bool hira, const QString &selection, int tiles);
    // Study games of a deck, planned from the journal like the Learn menu's.
    void studyRows(bool hira, const std::vector<drill::ChartHead> &heads);
    void drillConfusions(bool hira);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openChart();
    void openProgress();
    using Planner = std::function<drill::StudyPlan(const StudyFacts &facts, qint64 today)>;
    void planStudy(bool hira, Planner planner, bool listen = false);
    void startPlanned(const drill::StudyPlan &plan);
    void studyFactsArrived(const StudyFacts &facts);
    void studyFactsFailed(bool hira, const QString &problem);
    void speak(bool hira, int index);
    void speakToggled(bool on);
    void prepareVoice();
    ReadingVoice *voice();
    JournalLink *journalLink();
    // The journal's clock, or the system's before there is a journal.
    qint64 now() const;
    // Asks the Progress window to read the journal again.
    void refreshProgress(const char *method = "refresh");

    QMainWindow *m_game;
    ChartCounters m_counters;
    std::function<bool()> m_playingHira;
    QMenu *m_menu;
    QAction *m_chartAction;
    QAction *m_speakAction;
    QAction *m_progressAction;
    QAction *m_studyHiraAction;
    QAction *m_studyKataAction;
    QAction *m_showMistakesAction;
    QAction *m_listenHiraAction = nullptr;
    QAction *m_listenKataAction = nullptr;
    QAction *m_countHeardAction = nullptr;
    QAction *m_typeReadingsAction;
    // A window of its own, so the game can be raised above it where they
    // overlap; it closes with the game. Closed, it is deleted, and so gives
    // back the memory its pictures took.
    QPointer<KanaChart> m_chart;
    // Before the Progress window, which listens to it.
    QString m_journalPath;
    std::unique_ptr<JournalLink> m_journal;
    bool m_journalTried = false;
    QPointer<QWidget> m_progress;
    // A child, made when the first reading is said or prepared.
    ReadingVoice *m_voice = nullptr;
    Speaker m_speaker;
    std::function<QList<QRect>()> m_keepClear;
    // The set of the study game asked for and how to plan it, until the
    // journal answers.
    std::optional<bool> m_studyWanted;
    bool m_listenWanted = false;
    Planner m_planner;
    bool m_painted = false;
    bool m_played = false;
};

} // namespace learn
