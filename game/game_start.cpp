// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/main_window.h"
#include "drill/queue_order.h"

#include <QAction>
#include <QMenu>

void Form1::Hiragana_Click()
{
    startGame(true);
}

void Form1::Katakana_Click()
{
    startGame(false);
}

// The two game commands are twins that differ only in the set they play.
void Form1::startGame(bool hira)
{
    // The board is cleared before beginGame starts the new session. So HideAllHira and HideAllKata
    // still see the previous game's set when they decide which board to clear.
    clearBoard();
    // buildQueue draws its random values from the form's own generator through this lambda.
    const auto random = [this] { return m_random.next(); };
    const KanaSet set = kanaSet(hira);
    // A menu game's queue comes from the selection mode in force now, drawn over the set's right
    // and wrong counts. A mode chosen mid-game therefore applies here.
    beginGame(hira, drill::GameKind::Menu, drill::buildQueue(SelectionMode, set.right, set.wrong, random));
    Q_EMIT gameStarted(hira, drill::selectionName(SelectionMode), 0);
}

// What every game begins with, before its queue is drawn.
void Form1::clearBoard()
{
    RandomBackColor();
    clearPrintedText();
    ChoicesList->hide();
    Shadow->setVisible(false);
    hideMistake();
    endListening();
    closeTyping();
    // Both sets' pictures are hidden whatever was played. Each call also clears the session's
    // board only when the session plays that set, so exactly one of the two clears it.
    HideAllKata();
    HideAllHira();
    StatsLabel->setVisible(false);
    // Both statistics commands are enabled for the new game.
    LiveStats->setEnabled(true);
    KanaStats->menuAction()->setEnabled(true);
    setWindowTitle(tr("Tirasol"));
}

void Form1::beginGame(bool hira, drill::GameKind kind, const QStringList &queue)
{
    // The session must hold its queue before the first tiles drop, since ShowNextKana takes from
    // it. The five calls put up to five tiles on the board at once, fewer if the queue runs out or
    // the session opens no more. The timer then feeds the rest.
    m_session.start(hira, kind, queue);
    for (int i = 0; i < 5; ++i)
        ShowNextKana();
    Timer1->setEnabled(true);
}

void Form1::HideAllHira()
{
    for (int i = 1; i <= kana::HiraCount; ++i)
        Hira[i]->setVisible(false);
    if (m_session.hira())
        m_session.clearBoard();
}

void Form1::HideAllKata()
{
    for (int i = 1; i <= kana::KataCount; ++i)
        Kata[i]->setVisible(false);
    if (!m_session.hira())
        m_session.clearBoard();
}
