// SPDX-License-Identifier: GPL-3.0-or-later
// The journal's module: the answer journal with Qt SQL, and the Progress
// window that shows it with Qt Charts.
#include "learn/modules.h"
#include "learn/progress_window.h"
#include "record/answer_journal.h"

learn::JournalLink *tirasolNewAnswerJournal(const QString &path)
{
    return new learn::AnswerJournal(path);
}

QWidget *tirasolNewProgressWindow(learn::JournalLink *journal, const ChartCounters &counters,
                                  std::function<bool()> playingHira)
{
    return new learn::ProgressWindow(static_cast<learn::AnswerJournal *>(journal), counters, std::move(playingHira));
}
