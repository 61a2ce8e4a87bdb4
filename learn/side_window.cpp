// SPDX-License-Identifier: GPL-3.0-or-later
#include "learn/side_window.h"

#include "drill/game_keys.h"
#include "learn/chart_placement.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPixmapCache>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace learn {

namespace {

const QString SaveFolderKey = QStringLiteral("learn/saveFolder");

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
    return drill::gameKey(key, modifiers) != drill::GameKey::None;
}

bool closeOnEscape(QWidget *window, const QKeyEvent *event)
{
    if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier)
        return false;
    window->close();
    return true;
}

QString saveFolderFile(const QString &name)
{
    QString folder = QSettings().value(SaveFolderKey).toString();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    return QDir(folder).filePath(name);
}

void savePictureTo(QWidget *window, const QString &title, QString path,
                   const std::function<bool(const QString &)> &save)
{
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".png");
    if (!save(path)) {
        QMessageBox::warning(window, title,
                             QCoreApplication::translate("Chart", "The picture could not be saved as %1.")
                                 .arg(QDir::toNativeSeparators(path)));
        return;
    }
    QSettings().setValue(SaveFolderKey, QFileInfo(path).absolutePath());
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
    window->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(window, &QObject::destroyed, [] {
        // A widget tells of its end before its children go; the rest is
        // done once it is all gone.
        QTimer::singleShot(0, qApp, [] {
            // Pictures loaded by name stay in Qt's cache after their window
            // has gone; everything else that shows them keeps its own copy.
            // The allocator keeps what was freed unless asked to give it back.
            QPixmapCache::clear();
#ifdef __GLIBC__
            malloc_trim(0);
#endif
        });
    });
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->show();
    window->raise();
}

} // namespace learn
