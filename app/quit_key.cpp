// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/quit_key.h"

#include <QKeySequence>
#include <QList>
#include <QShortcut>
#include <QWidget>

void addQuitKey(QWidget &window)
{
    auto *quit = new QShortcut(&window);
    // The desktop's binding where it has one; platforms with none for quitting
    // (offscreen, Windows-like schemes) get the usual Ctrl+Q.
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Quit);
    if (keys.isEmpty())
        keys.append(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->setKeys(keys);
    // The kana chart is a window of its own; the key works there too.
    quit->setContext(Qt::ApplicationShortcut);
    QObject::connect(quit, &QShortcut::activated, &window, &QWidget::close);
}
