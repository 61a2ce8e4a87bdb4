// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/decks.h"
#include "record/journal_store.h"

#include <QWidget>
#include <functional>
#include <optional>
#include <span>
#include <vector>

class ChartPage;
class QAbstractButton;
class QComboBox;
class QTabWidget;

// Read-only views of the game's counters, indexed by tile index with element 0
// unused, as the game keeps them.
struct ChartCounters
{
    std::span<const qint16> hiraRight;
    std::span<const qint16> hiraWrong;
    std::span<const qint16> kataRight;
    std::span<const qint16> kataWrong;
};

// A window of its own that shows every kana of both sets in the familiar
// table with the player's record, one tab per set. It reads the counters where
// they live and keeps nothing, on disk or elsewhere.
class KanaChart : public QWidget
{
    Q_OBJECT

public:
    // Asks where to save the chart's picture, given a suggested file name;
    // an empty answer cancels.
    using SaveNameAsker = std::function<QString(QWidget *parent, const QString &suggestedName)>;

    explicit KanaChart(const ChartCounters &counters, QWidget *parent = nullptr);

    ChartPage *page(bool hira) const;
    bool showsHira() const;
    void showSet(bool hira);
    // The least size at which every cell of either tab can be read without
    // scrolling.
    QSize readableSize() const;

    void setSaveNameAsker(SaveNameAsker asker);

    // The speed view asks for a set's answer times through this; the answer
    // comes back in speedsArrived(). Without it the view cannot be chosen.
    void setSpeedRequester(std::function<void(bool hira)> request);
    QAbstractButton *speedButton() const { return m_speedButton; }
    bool showsSpeed() const;
    void showSpeed(bool on);
    // Asks again for the set on show, when the speed view is.
    void refreshSpeed();
    // The memory view asks for a set's memory through this; the answer comes
    // back in studyFactsArrived(). Without it the view cannot be chosen.
    void setMemoryRequester(std::function<void(bool hira)> request);
    // The learner's local day the memory view shows recall on; today unless set.
    void setDayClock(std::function<qint64()> today);
    QAbstractButton *memoryButton() const { return m_memoryButton; }
    // Starts a study game of the rows and columns chosen on the tab on show.
    QAbstractButton *studyButton() const { return m_studyButton; }
    bool showsMemory() const;
    void showMemory(bool on);
    // Asks again for the set on show, when the memory view or a kind is.
    void refreshMemory();
    // The records and the memory of one kind of answer, from the journal, or
    // of all answers (the game's record) when none.
    void showKind(std::optional<learn::AnswerKind> kind);
    std::optional<learn::AnswerKind> kind() const { return m_kind; }
    QComboBox *kindBox() const { return m_kinds; }
    static QString defaultPictureName(bool hira);
    // Writes one set's chart as a PNG file; false when it could not.
    bool savePicture(bool hira, const QString &path) const;

public Q_SLOTS:
    // Repaints what one more answer for a tile changes.
    void answerCounted(bool hira, int index);
    void speedsArrived(bool hira, const std::vector<std::optional<int>> &medians);
    void studyFactsArrived(const learn::StudyFacts &facts);

Q_SIGNALS:
    void cellClicked(bool hira, int index);
    void studyAsked(bool hira, const std::vector<drill::ChartHead> &heads);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void savePictureClicked();
    void choiceChanged();
    void studyClicked();

    QTabWidget *m_tabs;
    ChartPage *m_hiraPage;
    ChartPage *m_kataPage;
    SaveNameAsker m_askSaveName;
    QAbstractButton *m_speedButton;
    std::function<void(bool hira)> m_requestSpeeds;
    QAbstractButton *m_memoryButton;
    QAbstractButton *m_studyButton;
    std::function<void(bool hira)> m_requestMemory;
    std::function<qint64()> m_today;
    ChartCounters m_counters;
    QComboBox *m_kinds;
    std::optional<learn::AnswerKind> m_kind;
    // The last facts of each set, katakana first: a kind's counts are shown
    // from here.
    std::optional<learn::StudyFacts> m_facts[2];
};
