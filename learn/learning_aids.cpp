// SPDX-License-Identifier: GPL-3.0-or-later
#include "learn/learning_aids.h"

#include "learn/modules.h"
#include "learn/reading_voice.h"
#include "learn/side_window.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTimer>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace learn {

namespace {

// The program's settings.
const QString SpeakKey = QStringLiteral("learn/speakReadings");
const QString ShowMistakesKey = QStringLiteral("learn/showMistakes");
const QString CountHeardKey = QStringLiteral("learn/countHeardAnswers");
const QString TypeReadingsKey = QStringLiteral("learn/typeReadings");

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
    , m_typeReadingsAction(nullptr)
    , m_journalPath(QDir::current().absoluteFilePath(QLatin1String(JournalFileName)))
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
    m_typeReadingsAction = m_menu->addAction(QCoreApplication::translate("Chart", "Type the readings"));
    m_typeReadingsAction->setCheckable(true);
    m_typeReadingsAction->setChecked(QSettings().value(TypeReadingsKey, false).toBool());
    connect(m_typeReadingsAction, &QAction::toggled, this, [](bool on) { QSettings().setValue(TypeReadingsKey, on); });
    connect(m_studyHiraAction, &QAction::triggered, this, [this] { planStudy(true, drill::planStudy); });
    connect(m_studyKataAction, &QAction::triggered, this, [this] { planStudy(false, drill::planStudy); });
    m_menu->addSeparator();
    m_listenHiraAction = m_menu->addAction(QCoreApplication::translate("Chart", "Listen: Hiragana"));
    m_listenKataAction = m_menu->addAction(QCoreApplication::translate("Chart", "Listen: Katakana"));
    m_countHeardAction = m_menu->addAction(QCoreApplication::translate("Chart", "Count heard answers in the record"));
    m_countHeardAction->setCheckable(true);
    m_countHeardAction->setChecked(QSettings().value(CountHeardKey, false).toBool());
    connect(m_countHeardAction, &QAction::toggled, this, [](bool on) { QSettings().setValue(CountHeardKey, on); });
    connect(m_listenHiraAction, &QAction::triggered, this, [this] { planStudy(true, drill::planStudy, true); });
    connect(m_listenKataAction, &QAction::triggered, this, [this] { planStudy(false, drill::planStudy, true); });
    m_speakAction->setCheckable(true);
    m_speakAction->setChecked(QSettings().value(SpeakKey, true).toBool());
    connect(m_chartAction, &QAction::triggered, this, &LearningAids::openChart);
    connect(m_speakAction, &QAction::toggled, this, &LearningAids::speakToggled);
    connect(m_progressAction, &QAction::triggered, this, &LearningAids::openProgress);
    game->installEventFilter(this);
}

LearningAids::~LearningAids()
{
    delete m_chart;
    // The window listens to the journal; it goes first.
    delete m_progress;
}

JournalLink *LearningAids::journalLink()
{
    // Made on first need, so that the journal's module, Qt SQL and the
    // journal's thread wait for a game, a journal on disk or a Learn window.
    if (m_journal || m_journalTried)
        return m_journal.get();
    m_journalTried = true;
    const auto make = moduleMaker(tirasolNewAnswerJournal, "journal", "tirasolNewAnswerJournal");
    if (!make)
        return nullptr;
    m_journal.reset(make(m_journalPath));
    connect(m_journal.get(), &JournalLink::studyFactsReady, this, &LearningAids::studyFactsArrived);
    connect(m_journal.get(), &JournalLink::studyFactsFailed, this, &LearningAids::studyFactsFailed);
    connect(m_journal.get(), &JournalLink::answerWritten, this, [this] {
        if (m_progress && m_progress->isVisible())
            refreshProgress("refreshLatest");
        if (m_chart && m_chart->isVisible()) {
            m_chart->refreshSpeed();
            m_chart->refreshMemory();
        }
    });
    return m_journal.get();
}

qint64 LearningAids::now() const
{
    return m_journal ? m_journal->now() : QDateTime::currentMSecsSinceEpoch();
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

void LearningAids::readingChosen(bool hira, int index, const QString &reading, bool right, AnswerKind kind)
{
    if (JournalLink *kept = journalLink())
        kept->answered(hira, index, reading, right, kind);
}

void LearningAids::choicesShown(bool hira, int index)
{
    if (JournalLink *kept = journalLink())
        kept->choicesShown(hira, index);
}

void LearningAids::gameStarted(bool hira, const QString &selection, int tiles)
{
    // Connecting to the sound server before the first answer keeps its
    // reading as quick as the later ones; not before a game, so the sound
    // system's libraries are loaded only by a player who plays.
    if (!m_played) {
        m_played = true;
        prepareVoice();
    }
    if (JournalLink *kept = journalLink())
        kept->gameStarted(hira, selection, tiles);
    if (m_progress && m_progress->isVisible())
        refreshProgress();
}

bool LearningAids::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_game && event->type() == QEvent::Close && m_chart)
        m_chart->close();
    if (watched == m_game && event->type() == QEvent::Close && m_progress)
        m_progress->close();
    if (watched == m_game && event->type() == QEvent::Paint && !m_painted) {
        m_painted = true;
        // A journal on disk is opened once the first frame is out, so that
        // a damaged one is told early; without one, nothing of the journal
        // is loaded or started before the first game.
        const QFileInfo file(m_journalPath);
        if (file.exists() || file.isSymLink())
            QTimer::singleShot(0, this, [this] {
                if (JournalLink *kept = journalLink())
                    kept->start();
            });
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
#ifdef __GLIBC__
    // The heap keeps what a closed window freed unless told to give it back,
    // once the window has gone whole.
    QObject::connect(window, &QObject::destroyed, [] { QTimer::singleShot(0, [] { malloc_trim(0); }); });
#endif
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
    connect(m_chart, &KanaChart::studyAsked, this, &LearningAids::studyRows);
    m_chart->setDayClock([this] { return localDay(now()); });
    if (JournalLink *kept = journalLink()) {
        m_chart->setSpeedRequester([kept](bool hira) { kept->requestSpeeds(hira); });
        connect(kept, &JournalLink::speedsReady, m_chart, &KanaChart::speedsArrived);
        m_chart->setMemoryRequester([kept](bool hira) { kept->requestStudyFacts(hira); });
        connect(kept, &JournalLink::studyFactsReady, m_chart, &KanaChart::studyFactsArrived);
    }
    showBesideGame(m_chart, m_game, m_chart->readableSize(), m_keepClear ? m_keepClear() : QList<QRect>());
}

void LearningAids::refreshProgress(const char *method)
{
    QMetaObject::invokeMethod(m_progress, method);
}

void LearningAids::openProgress()
{
    const auto make = moduleMaker(tirasolNewProgressWindow, "journal", "tirasolNewProgressWindow");
    JournalLink *kept = journalLink();
    if (!make || !kept)
        return;
    const bool made = raiseOrMake(m_progress, [&] { return make(kept, m_counters, m_playingHira); });
    refreshProgress();
    QSize readable;
    QMetaObject::invokeMethod(m_progress, "readableSize", Q_RETURN_ARG(QSize, readable));
    if (!made)
        return;
    // The window is the journal module's: it is reached by its meta-object.
    connect(m_progress, SIGNAL(drillAsked(bool)), this, SLOT(drillConfusions(bool)));
    showBesideGame(m_progress, m_game, readable, m_keepClear ? m_keepClear() : QList<QRect>());
}

void LearningAids::planStudy(bool hira, Planner planner, bool listen)
{
    // The journal answers after every answer handed to it, so the plan
    // knows the game just played.
    m_studyWanted = hira;
    m_listenWanted = listen;
    m_planner = std::move(planner);
    if (JournalLink *kept = journalLink())
        kept->requestStudyFacts(hira);
    else
        studyFactsFailed(hira, QStringLiteral("the journal's module is missing"));
}

void LearningAids::studyRows(bool hira, const std::vector<drill::ChartHead> &heads)
{
    planStudy(hira, [heads](const StudyFacts &facts, qint64 today) { return drill::rowsPlan(facts, today, heads); });
}

void LearningAids::drillConfusions(bool hira)
{
    planStudy(hira, drill::confusionsPlan);
}

void LearningAids::studyFactsArrived(const StudyFacts &facts)
{
    if (m_studyWanted != facts.hira)
        return;
    m_studyWanted.reset();
    const drill::StudyPlan plan = m_planner(facts, localDay(now()));
    if (m_listenWanted)
        Q_EMIT listenPlanned(plan);
    else
        startPlanned(plan);
}

void LearningAids::studyFactsFailed(bool hira, const QString &problem)
{
    if (m_studyWanted != hira)
        return;
    // Without the journal every kana counts as new: the learner can still study.
    qWarning("Tirasol: the journal could not be read for a study game: %s", qPrintable(problem));
    StudyFacts none;
    none.hira = hira;
    studyFactsArrived(none);
}

void LearningAids::startPlanned(const drill::StudyPlan &plan)
{
    Q_EMIT studyPlanned(plan);
    // Asked for from a Learn window, the game takes the keys back, and its
    // status line tells when there is nothing to drill.
    if (plan.deck != drill::Deck::Due) {
        m_game->raise();
        m_game->activateWindow();
    }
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

void LearningAids::sayHeard(bool hira, int index)
{
    if (m_speaker) {
        m_speaker(hira, index);
        return;
    }
    voice()->setEnabled(true);
    voice()->speak(hira, index);
}

void LearningAids::speakToggled(bool on)
{
    QSettings().setValue(SpeakKey, on);
    if (m_voice)
        m_voice->setEnabled(on);
    if (on && m_played)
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
