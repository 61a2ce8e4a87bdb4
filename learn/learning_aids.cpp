// SPDX-License-Identifier: GPL-3.0-or-later
#include "learn/learning_aids.h"

#include "learn/reading_voice.h"
#include "learn/side_window.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTimer>

namespace learn {

namespace {

// The program's one setting.
const QString SpeakKey = QStringLiteral("learn/speakReadings");

} // namespace

LearningAids::LearningAids(QMainWindow *game, const ChartCounters &counters, std::function<bool()> playingHira)
    : m_game(game)
    , m_counters(counters)
    , m_playingHira(std::move(playingHira))
    , m_menu(game->menuBar()->addMenu(QCoreApplication::translate("Chart", "Learn")))
    , m_chartAction(m_menu->addAction(QCoreApplication::translate("Chart", "Kana chart")))
    , m_speakAction(m_menu->addAction(QCoreApplication::translate("Chart", "Speak readings")))
{
    m_speakAction->setCheckable(true);
    m_speakAction->setChecked(QSettings().value(SpeakKey, true).toBool());
    connect(m_chartAction, &QAction::triggered, this, &LearningAids::openChart);
    connect(m_speakAction, &QAction::toggled, this, &LearningAids::speakToggled);
    game->installEventFilter(this);
}

LearningAids::~LearningAids()
{
    delete m_chart;
}

void LearningAids::setSpeaker(Speaker speaker)
{
    m_speaker = std::move(speaker);
}

void LearningAids::answerCounted(bool hira, int index, bool right)
{
    if (m_chart)
        m_chart->answerCounted(hira, index);
    if (right)
        speak(hira, index);
}

bool LearningAids::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_game && event->type() == QEvent::Close && m_chart)
        m_chart->close();
    if (watched == m_game && event->type() == QEvent::Paint && !m_painted) {
        m_painted = true;
        // Opening the sound output would hold up the first frame; waiting
        // for the first answer would hold up its reading instead.
        QTimer::singleShot(0, this, &LearningAids::prepareVoice);
    }
    return QObject::eventFilter(watched, event);
}

void LearningAids::openChart()
{
    if (m_chart && m_chart->isVisible()) {
        m_chart->showSet(m_playingHira());
        m_chart->raise();
        return;
    }
    // One closed a moment ago may still wait for its deletion.
    delete m_chart;
    m_chart = new KanaChart(m_counters);
    // Closing the game alone ends the program; the chart goes with it.
    m_chart->setAttribute(Qt::WA_QuitOnClose, false);
    m_chart->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_chart, &KanaChart::cellClicked, this, &LearningAids::speak);
    m_chart->showSet(m_playingHira());
    showBesideGame(m_chart, m_game, m_chart->readableSize());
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
