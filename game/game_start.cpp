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
    RandomBackColor();
    clearPrintedText();
    ActiveSet = hira ? QStringLiteral("hira") : QStringLiteral("kata");
    ChoicesList->hide();
    Shadow->setVisible(false);
    HideAllKata();
    HideAllHira();
    KanaList->clear();
    StatsLabel->setVisible(false);
    LiveStats->setEnabled(true);
    KanaStats->menuAction()->setEnabled(true);
    setWindowTitle(tr("Tirasol"));
    const auto random = [this] { return m_random.next(); };
    const KanaSet set = kanaSet(hira);
    const QStringList queue = drill::buildQueue(SelectionMode, set.right, set.wrong, random);
    for (const QString &index : queue)
        KanaList->insertItem(KanaList->listCount(), index);
    KanaList->insertItem(0, QStringLiteral("ZERO"));
    for (int i = 0; i < 5; ++i)
        ShowNextKana();
    Timer1->setEnabled(true);
    Q_EMIT gameStarted(hira, SelectionMode);
}

void Form1::HideAllHira()
{
    for (int i = 1; i <= kana::HiraCount; ++i)
        Hira[i]->setVisible(false);
}

void Form1::HideAllKata()
{
    for (int i = 1; i <= kana::KataCount; ++i)
        Kata[i]->setVisible(false);
}
