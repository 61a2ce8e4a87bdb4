// SPDX-License-Identifier: GPL-3.0-or-later
#include "learn/side_window.h"

#include "learn/chart_placement.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace learn {

namespace {

// Sees every key the window's controls are given, before they do, and sends
// the game's keys on to whatever in the game would have had them.
class GameKeyRelay : public QObject
{
public:
    GameKeyRelay(QWidget *window, QWidget *game)
        : QObject(window)
        , m_window(window)
        , m_game(game)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        if (static_cast<QWidget *>(watched)->window() != m_window || !m_game)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!isGameKey(key->key(), key->modifiers()))
            return false;
        QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                       key->nativeModifiers(), key->text(), key->isAutoRepeat(), key->count());
        QWidget *focus = m_game->focusWidget();
        QCoreApplication::sendEvent(focus ? focus : m_game.data(), &copy);
        if (key->key() == Qt::Key_Escape && !key->isAutoRepeat())
            m_window->close();
        return true;
    }

private:
    QWidget *m_window;
    QPointer<QWidget> m_game;
};

} // namespace

bool isGameKey(int key, Qt::KeyboardModifiers modifiers)
{
    // The number pad's digits and Enter are the same keys to the game.
    modifiers &= ~Qt::KeypadModifier;
    if (key == Qt::Key_Backtab || key == Qt::Key_Tab)
        return (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier;
    if (modifiers != Qt::NoModifier)
        return false;
    switch (key) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_1:
    case Qt::Key_2:
    case Qt::Key_3:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Escape:
        return true;
    default:
        return false;
    }
}

void showBesideGame(QWidget *window, QWidget *game, QSize readable)
{
    // The game's own shortcuts work from this window too.
    for (QAction *action : game->findChildren<QAction *>()) {
        if (!action->shortcuts().isEmpty())
            window->addAction(action);
    }
    new GameKeyRelay(window, game);

    if (const QScreen *screen = game->screen()) {
        // The frame is not known before the window shows; the game's is the best guess.
        const QSize frame = game->frameGeometry().size() - game->size();
        const QRect place =
            placeBeside(game->frameGeometry(), window->size() + frame, readable + frame, screen->availableGeometry());
        window->resize(place.size() - frame);
        window->move(place.topLeft());
    }
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->show();
    window->raise();
}

} // namespace learn
