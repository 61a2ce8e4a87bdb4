// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/main_window.h"

#include "drill/decks.h"
#include "drill/queue_order.h"
#include "record/history_rules.h"

#include <QLocale>

// With an empty queue, startStudy prints why nothing starts and returns at once. Otherwise it
// clears the board, keeps the plan for studyReadings, and begins a Study game on the plan's queue.
void Form1::startStudy(const drill::StudyPlan &plan)
{
    if (plan.queue.isEmpty()) {
        // Nothing is lost by not starting: the board and the game in play stay.
        clearPrintedText();
        // The message is printed at 20 points; the size then goes back to 36 for whatever is
        // printed next.
        setFontSize(20);
        if (plan.deck == drill::Deck::Confusions)
            Print(tr(" No look-alikes to drill: none confused yet."));
        else if (plan.deck == drill::Deck::Rows)
            Print(tr(" No kana in the rows chosen."));
        else
            Print(plan.nextDueDay ? tr(" Nothing to study now. Next kana due: %1")
                                        .arg(QLocale().toString(learn::dayDate(*plan.nextDueDay), QLocale::ShortFormat))
                                  : tr(" Nothing to study now."));
        setFontSize(36);
        return;
    }
    clearBoard();
    m_study = plan;
    m_studyTiles.clear();
    // Queue entries are tile numbers held as text, so "12" is kept as 12.
    for (const QString &tile : plan.queue)
        m_studyTiles.push_back(tile.toInt());
    beginGame(plan.hira, drill::GameKind::Study, plan.queue);
    // The selection reported comes from the deck: Rows and Confusions have orders of their own,
    // and every other deck reports StudyOrder.
    const qint16 order = plan.deck == drill::Deck::Rows         ? drill::RowsOrder
                         : plan.deck == drill::Deck::Confusions ? drill::ConfusionsOrder
                                                                : drill::StudyOrder;
    Q_EMIT gameStarted(plan.hira, drill::selectionName(order), int(plan.queue.size()));
}

drill::OtherReadings Form1::studyReadings(bool hira, int index, const std::function<double()> &next)
{
    const std::size_t tile = std::size_t(index);
    const std::vector<int> none;
    // A tile beyond either of the plan's lists gets the empty list, so it has no confused or
    // forced readings. Both lists then go to forcedReadings, which draws with next.
    const std::vector<int> &confused = tile < m_study.confusions.size() ? m_study.confusions[tile] : none;
    const std::vector<int> &forced = tile < m_study.forced.size() ? m_study.forced[tile] : none;
    return drill::forcedReadings(hira, index, forced, confused, next);
}
