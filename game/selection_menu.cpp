// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/main_window.h"
#include "drill/queue_order.h"

#include <QAction>
#include <QMenu>

void Form1::RandomKanas_Click()
{
    chooseSelection(drill::Random, RandomKanas);
}

void Form1::LeastUsedFirst_Click()
{
    chooseSelection(drill::LeastUsed, LeastUsedFirst);
}

void Form1::LeastKnownFirst_Click()
{
    chooseSelection(drill::LeastKnown, LeastKnownFirst);
}

void Form1::FixedList_Click()
{
    chooseSelection(drill::Fixed, FixedList);
}

// The new order takes effect at the next game start; a running game goes on.
void Form1::chooseSelection(drill::SelectionMode mode, QAction *item)
{
    SelectionMode = mode;
    KanaSelect->setTitle(drill::selectionCaption(mode));
    for (QAction *other : {RandomKanas, LeastUsedFirst, LeastKnownFirst, FixedList})
        other->setChecked(other == item);
}
