// SPDX-License-Identifier: GPL-3.0-or-later
#include "learn/learning_aids.h"

#include "record/answer_journal.h"
#include "learn/progress_window.h"
#include "learn/reading_voice.h"
#include "learn/side_window.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTimer>

namespace learn {

namespace {

// The program's settings.
const QString SpeakKey = QStringLiteral("learn/speakReadings");
const QString ShowMistakesKey = QStringLiteral("learn/showMistakes");

} // namespace

LearningAids::LearningAids(QMainWindow *game, const ChartCounters &counters, std::function<bool()> playingHira)
    : m_game(game)
    , m_counters(counters)
    , m_playingHira(std::move(playingHira))
    , m_menu(game->menuBar()->addMenu(QCoreApplication::translate("Chart", "Learn")))
    , m_chartAction(m_menu->addAction(QCoreApplication::translate("Chart", "Kana chart")))
    , m_speakAction(m_menu->addAction(QCoreApplication::translate("Chart", "Speak readings")))
    , m_progressAction(m_menu->addAction(QCoreApplication::translate("Chart", "Progress")))
    , m_studyHiraAction(nullptr)
    , m_studyKataAction(nullptr)
    , m_showMistakesAction(nullptr)
    , m_journal(std::make_unique<AnswerJournal>(QDir::current().absoluteFilePath(QLatin1String(JournalFileName))))
{
    m_menu->addSeparator();
    m_studyHiraAction = m_menu->addAction(QCoreApplication::translate("Chart", "Study Hiragana"));
    m_studyKataAction = m_menu->addAction(QCoreApplication::translate("Chart", "Study Katakana"));
    m_studyHiraAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H));
    m_studyKataAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K));
    m_studyHiraAction->setAutoRepeat(false);
    m_studyKataAction->setAutoRepeat(false);
    m_showMistakesAction = m_menu->addAction(QCoreApplication::translate("Chart", "Show my mistakes"));
    m_showMistakesAction->setCheckable(true);
    m_showMistakesAction->setChecked(QSettings().value(ShowMistakesKey, false).toBool());
    connect(m_showMistakesAction, &QAction::toggled, this, [](bool on) { QSettings().setValue(ShowMistakesKey, on); });
    connect(m_studyHiraAction, &QAction::triggered, this, [this] { planStudy(true); });
    connect(m_studyKataAction, &QAction::triggered, this, [this] { planStudy(false); });
    m_speakAction->setCheckable(true);
    m_speakAction->setChecked(QSettings().value(SpeakKey, true).toBool());
    connect(m_chartAction, &QAction::triggered, this, &LearningAids::openChart);
    connect(m_speakAction, &QAction::toggled, this, &LearningAids::speakToggled);
    connect(m_progressAction, &QAction::triggered, this, &LearningAids::openProgress);
    connect(m_journal.get(), &AnswerJournal::studyFactsReady, this, &LearningAids::studyFactsArrived);
    connect(m_journal.get(), &AnswerJournal::studyFactsFailed, this, &LearningAids::studyFactsFailed);
    connect(m_journal.get(), &AnswerJournal::answerWritten, this, [this] {
        if (m_progress && m_progress->isVisible())
            m_progress->refreshLatest();
        if (m_chart && m_chart->isVisible()) {
            m_chart->refreshSpeed();
            m_chart->refreshMemory();
        }
    });
    game->installEventFilter(this);
}

LearningAids::~LearningAids()
{
    delete m_chart;
    // The window listens to the journal; it goes first.
    delete m_progress;
}

void LearningAids::setSpeaker(Speaker speaker)
{
    m_speaker = std::move(speaker);
}

void LearningAids::setKeepClear(std::function<QList<QRect>()> keepClear)
{
    m_keepClear = std::move(keepClear);
}

void LearningAids::answerCounted(bool hira, int index, bool right)
{
    if (m_chart)
        m_chart->answerCounted(hira, index);
    if (right)
        speak(hira, index);
}

void LearningAids::readingChosen(bool hira, int index, const QString &reading, bool right)
{
    m_journal->answered(hira, index, reading, right);
}

void LearningAids::choicesShown(bool hira, int index)
{
    m_journal->choicesShown(hira, index);
}

void LearningAids::gameStarted(bool hira, const QString &selection, int tiles)
{
    m_journal->gameStarted(hira, selection, tiles);
    if (m_progress && m_progress->isVisible())
        m_progress->refresh();
}

bool LearningAids::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_game && event->type() == QEvent::Close && m_chart)
        m_chart->close();
    if (watched == m_game && event->type() == QEvent::Close && m_progress)
        m_progress->close();
    if (watched == m_game && event->type() == QEvent::Paint && !m_painted) {
        m_painted = true;
        // Connecting to the sound server before the first answer keeps its
        // reading as quick as the later ones; after the first frame, so the
        // window is seen before anything of the sound system starts.
        QTimer::singleShot(0, this, &LearningAids::prepareVoice);
        // Nor may the journal's file hold up the first frame.
        QTimer::singleShot(0, m_journal.get(), &AnswerJournal::start);
    }
    return QObject::eventFilter(watched, event);
}

namespace {

// A Learn window that is open is raised; otherwise one closed a moment ago,
// which may still wait for its deletion, goes, and `make` opens a new one
// that closes with the game.
template <typename Window, typename Make> bool raiseOrMake(QPointer<Window> &window, const Make &make)
{
    if (window && window->isVisible()) {
        window->raise();
        return false;
    }
    delete window;
    window = make();
    window->setAttribute(Qt::WA_QuitOnClose, false);
    return true;
}

} // namespace

void LearningAids::openChart()
{
    const bool made = raiseOrMake(m_chart, [this] { return new KanaChart(m_counters); });
    m_chart->showSet(m_playingHira());
    if (!made)
        return;
    connect(m_chart, &KanaChart::cellClicked, this, &LearningAids::speak);
    m_chart->setSpeedRequester([this](bool hira) { m_journal->requestSpeeds(hira); });
    connect(m_journal.get(), &AnswerJournal::speedsReady, m_chart, &KanaChart::speedsArrived);
    m_chart->setMemoryRequester([this](bool hira) { m_journal->requestStudyFacts(hira); });
    m_chart->setDayClock([this] { return localDay(m_journal->now()); });
    connect(m_journal.get(), &AnswerJournal::studyFactsReady, m_chart, &KanaChart::studyFactsArrived);
    showBesideGame(m_chart, m_game, m_chart->readableSize(), m_keepClear ? m_keepClear() : QList<QRect>());
}

ProgressWindow *LearningAids::progress() const
{
    return m_progress.data();
}

void LearningAids::openProgress()
{
    const bool made =
        raiseOrMake(m_progress, [this] { return new ProgressWindow(m_journal.get(), m_counters, m_playingHira); });
    m_progress->refresh();
    if (made)
        showBesideGame(m_progress, m_game, m_progress->readableSize(), m_keepClear ? m_keepClear() : QList<QRect>());
}

void LearningAids::planStudy(bool hira)
{
    // The journal answers after every answer handed to it, so the plan
    // knows the game just played.
    m_studyWanted = hira;
    m_journal->requestStudyFacts(hira);
}

void LearningAids::studyFactsArrived(const StudyFacts &facts)
{
    if (m_studyWanted != facts.hira)
        return;
    m_studyWanted.reset();
    Q_EMIT studyPlanned(drill::planStudy(facts, localDay(m_journal->now())));
}

void LearningAids::studyFactsFailed(bool hira, const QString &problem)
{
    if (m_studyWanted != hira)
        return;
    m_studyWanted.reset();
    // Without the journal every kana counts as new: the learner can still study.
    qWarning("Tirasol: the journal could not be read for a study game: %s", qPrintable(problem));
    StudyFacts none;
    none.hira = hira;
    Q_EMIT studyPlanned(drill::planStudy(none, localDay(m_journal->now())));
}

void LearningAids::speak(bool hira, int index)
{
    if (!m_speakAction->isChecked())
        return;
    if (m_speaker) {
        m_speaker(hira, index);
        return;
    }
    voice()->speak(hira, index);
}

void LearningAids::speakToggled(bool on)
{
    QSettings().setValue(SpeakKey, on);
    if (m_voice)
        m_voice->setEnabled(on);
    if (on && m_painted)
        prepareVoice();
}

void LearningAids::prepareVoice()
{
    if (m_speakAction->isChecked() && !m_speaker)
        voice()->prepare();
}

ReadingVoice *LearningAids::voice()
{
    if (!m_voice)
        m_voice = new ReadingVoice(this);
    return m_voice;
}

} // namespace learn
