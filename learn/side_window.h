// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>
#include <Qt>

class QKeyEvent;
class QWidget;

namespace learn {

// Whether a key is one the game is played with. A Learn window that has the
// keyboard hands these to the game, so the game goes on as if it had it.
bool isGameKey(int key, Qt::KeyboardModifiers modifiers);

// Shows a Learn window beside the game's window (see placeBeside), at most at
// its own size and at least at readable, clear of keepClear (global
// coordinates) where it has to cover the game, without taking the keyboard
// from the game. Its frame is taken to be the game's until the window manager
// has framed it; a frame that differs places it again. From then on it gives
// the game its keys while it has the keyboard itself, its shortcuts (Ctrl+H,
// Ctrl+K) included, and Esc both closes it and reaches the game. Closed, it is
// deleted, and the memory its pictures took goes back to the system. The
// window must not have been shown before.
void showBesideGame(QWidget *window, QWidget *game, QSize readable, const QList<QRect> &keepClear = {});

// A plain Esc closes a Learn window; returns whether it did.
bool closeOnEscape(QWidget *window, const QKeyEvent *event);

// Where a Learn window offers to save a file: in the folder last saved to,
// else the user's Pictures folder.
QString saveFolderFile(const QString &name);

// Save picture: writes the picture with `save` to `path` (".png" added when
// it has no suffix), remembers its folder for the next time, and warns
// under `title` when it could not be written. An empty path saves nothing.
void savePictureTo(QWidget *window, const QString &title, QString path,
                   const std::function<bool(const QString &)> &save);

} // namespace learn
