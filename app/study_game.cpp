// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/main_window.h"

#include "drill/study_draw.h"
#include "record/history_rules.h"

#include <QLocale>

void Form1::startStudy(const drill::StudyPlan &plan)
{
    if (plan.queue.isEmpty()) {
        // Nothing is lost by not starting: the board and the game in play stay.
        clearPrintedText();
        setFontSize(20);
        Print(plan.nextDueDay ? tr(" Nothing to study now. Next kana due: %1")
                                    .arg(QLocale().toString(learn::dayDate(*plan.nextDueDay), QLocale::ShortFormat))
                              : tr(" Nothing to study now."));
        setFontSize(36);
        return;
    }
    clearBoard();
    m_study = plan;
    m_studyTiles.clear();
    for (const QString &tile : plan.queue)
        m_studyTiles.push_back(tile.toInt());
    beginGame(plan.hira, drill::GameKind::Study, plan.queue);
    Q_EMIT gameStarted(plan.hira, drill::selectionName(drill::StudyOrder), int(plan.queue.size()));
}

drill::OtherReadings Form1::studyReadings(bool hira, int index, const std::function<double()> &next)
{
    const std::size_t tile = std::size_t(index);
    const std::vector<int> none;
    const std::vector<int> &confused = tile < m_study.confusions.size() ? m_study.confusions[tile] : none;
    return drill::drawStudyReadings(hira, index, confused, next);
}
