// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "record/journal_store.h"
#include "learn/kana_chart.h"

#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class QAbstractButton;
class QBarCategoryAxis;
class QBarSet;
class QButtonGroup;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineSeries;
class QScrollArea;
class QChartView;
class QDateTimeAxis;
class QValueAxis;

namespace learn {

class AnswerJournal;

// Learn > Progress: what the journal says of the set in play. Four plots over
// days (answers, share right, median answer time, kana in the green band),
// how many kana fall due for review on each of the next 14 days, the last
// game, and the look-alikes the learner confuses. It asks the
// journal's thread for aggregates and draws what comes back, so a journal of
// years or one that is locked never holds up the game.
class ProgressWindow : public QWidget
{
    Q_OBJECT

public:
    enum Plot { Answers, ShareRight, MedianTime, Green, PlotCount };
    using SaveNameAsker = std::function<QString(QWidget *parent, const QString &suggestedName, const QString &filter)>;

    ProgressWindow(AnswerJournal *journal, const ChartCounters &counters, std::function<bool()> playingHira,
                   QWidget *parent = nullptr);

    void setSaveNameAsker(SaveNameAsker asker);
    void setRange(ProgressRange range);
    ProgressRange range() const { return m_range; }
    // The answers of one kind only, or all of them when none.
    void setKind(std::optional<AnswerKind> kind);
    std::optional<AnswerKind> kind() const { return m_kind; }
    QComboBox *kindBox() const { return m_kinds; }
    // Asks the journal again for the set in play; invokable, so the game
    // reaches it in the window's module without linking it.
    Q_INVOKABLE void refresh();
    // Asks only for what an answer just written changes: the last point, the
    // last game and the look-alikes.
    Q_INVOKABLE void refreshLatest();
    bool savePicture(const QString &path);
    // The least size at which all it shows at first is seen without scrolling.
    Q_INVOKABLE QSize readableSize() const;

    // What is on show, for tests.
    const std::optional<ProgressData> &data() const { return m_data; }
    QLineSeries *series(Plot plot) const { return m_series[plot]; }
    QString problemText() const;
    // The line saying that rows wait and the figures may be behind.
    QString waitingText() const;
    QString lastGameText() const;
    QStringList slowestTexts() const;
    QStringList confusionTexts() const;
    // Kana of the set on show due on each of the next 14 days, today first
    // (overdue ones count for today); none until the journal has answered.
    const std::optional<std::array<int, 14>> &dueCounts() const { return m_due; }
    QBarSet *dueBars() const { return m_dueBars; }
    QAbstractButton *rangeButton(ProgressRange range) const;
    QAbstractButton *savePictureButton() const { return m_saveButton; }
    QAbstractButton *exportButton() const { return m_exportButton; }
    // Starts a study game of the look-alikes listed.
    QAbstractButton *drillButton() const { return m_drillButton; }

    static QString confusionText(const Confusion &pair, bool hira);
    static QString lastGameSummary(const LastGame &game);

Q_SIGNALS:
    // A new answer from the journal is on show.
    void shown();
    void drillAsked(bool hira);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void display(const ProgressData &fresh);
    void showDue(const StudyFacts &facts);
    void showProblem(const QString &problem);
    void showWaiting(int rows, bool forLock);
    void savePictureClicked();
    void exportClicked();

    AnswerJournal *m_journal;
    ChartCounters m_counters;
    std::function<bool()> m_playingHira;
    SaveNameAsker m_askSaveName;
    ProgressRange m_range = ProgressRange::Week;
    std::optional<AnswerKind> m_kind;
    std::optional<ProgressData> m_data;

    // What the journal brings can outgrow a small screen: it scrolls here,
    // and the window keeps the size and place it opened at.
    QScrollArea *m_scroll;
    QLabel *m_title;
    QLabel *m_problem;
    QLabel *m_waiting;
    QButtonGroup *m_ranges;
    QComboBox *m_kinds;
    QAbstractButton *m_saveButton;
    QAbstractButton *m_exportButton;
    QAbstractButton *m_drillButton;
    QChartView *m_views[PlotCount]{};
    QLineSeries *m_series[PlotCount]{};
    QDateTimeAxis *m_xAxes[PlotCount]{};
    QValueAxis *m_yAxes[PlotCount]{};
    QBarSet *m_dueBars;
    QBarCategoryAxis *m_dueDays;
    QValueAxis *m_dueAxis;
    std::optional<std::array<int, 14>> m_due;
    QLabel *m_lastGame;
    QGridLayout *m_slowest;
    QGridLayout *m_confusions;
    QStringList m_slowestTexts;
    QStringList m_confusionTexts;
};

} // namespace learn
