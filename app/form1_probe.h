// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/main_window.h"

// The queue of tiles still to open, read as the hidden list it once was:
// "ZERO" first, then each tile's index, once a game has begun.
class QueueProbe
{
public:
    explicit QueueProbe(drill::Session &session)
        : m_session(session)
    {
    }
    int listCount() const { return m_session.ActiveSet.isEmpty() ? 0 : int(m_session.queue().size()) + 1; }
    QString itemText(int position) const
    {
        return position == 0 ? QStringLiteral("ZERO")
                             : QString::number(m_session.queue().at(std::size_t(position - 1)));
    }
    QStringList items() const
    {
        QStringList all;
        for (int i = 0; i < listCount(); ++i)
            all << itemText(i);
        return all;
    }
    void removeItem(int position) { m_session.dropQueued(position - 1); }
    bool isVisible() const { return false; }

private:
    drill::Session &m_session;
};

// The seam through which tests and benchmarks look inside a Form1: its
// controls, to click them and to see what they show, and its game state, to
// check it or to set up a position that play would take long to reach. The
// program itself never uses it; it plays through the window's commands.
class Form1Probe
{
public:
    explicit Form1Probe(Form1 &window)
        : w(window)
        , m_queue(window.m_session)
    {
    }

    Surface *surface() const { return w.m_surface; }
    QueueProbe *KanaList() const { return &m_queue; }
    drill::Session &session() const { return w.m_session; }
    LabelControl *mistake() const { return w.m_mistake; }
    Timer *Timer1() const { return w.Timer1; }
    ListBox *ChoicesList() const { return w.ChoicesList; }
    QLineEdit *typing() const { return w.m_typing; }
    LabelControl *StatsLabel() const { return w.StatsLabel; }
    const auto &Kata() const { return w.Kata; }
    const auto &Hira() const { return w.Hira; }
    LabelControl *Shadow() const { return w.Shadow; }
    // The tiles of the game in play, katakana before the first game.
    std::span<ImageControl *const> tilesInPlay() const { return w.setInPlay().tiles; }

    QAction *Hiragana() const { return w.Hiragana; }
    QAction *Katakana() const { return w.Katakana; }
    QMenu *KanaSelect() const { return w.KanaSelect; }
    QAction *RandomKanas() const { return w.RandomKanas; }
    QAction *LeastUsedFirst() const { return w.LeastUsedFirst; }
    QAction *LeastKnownFirst() const { return w.LeastKnownFirst; }
    QAction *FixedList() const { return w.FixedList; }
    QMenu *KanaStats() const { return w.KanaStats; }
    QAction *HideStats() const { return w.HideStats; }
    QAction *Percentage() const { return w.Percentage; }
    QAction *Fractions() const { return w.Fractions; }
    QAction *LiveStats() const { return w.LiveStats; }
    QAction *Credits() const { return w.Credits; }

    QString ActiveSet() const { return w.m_session.ActiveSet; }
    // Plays the set's tiles without a game start, which would drop five.
    void setActiveSet(const QString &set) const { w.m_session.ActiveSet = set; }
    drill::SelectionMode SelectionMode() const { return w.SelectionMode; }
    bool LiveStatsOn() const { return w.LiveStatsOn; }
    stats::StatsDisplay StatsDisplay() const { return w.StatsDisplay; }
    qint16 HiraPick() const { return w.m_session.HiraPick; }
    qint16 KataPick() const { return w.m_session.KataPick; }

    // The counters may be set, to start from a record no file holds.
    auto &HiraRight() const { return w.m_session.HiraRight; }
    auto &HiraWrong() const { return w.m_session.HiraWrong; }
    auto &KataRight() const { return w.m_session.KataRight; }
    auto &KataWrong() const { return w.m_session.KataWrong; }

    // The draws counted, and a seed set, between two steps of a test.
    Randomizer &random() const { return w.m_random; }

private:
    Form1 &w;
    mutable QueueProbe m_queue;
};
