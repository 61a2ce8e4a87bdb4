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
        if (!isGameKey(key->key(), key->modifiers()) || claimed(watched, *key))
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
    // A control that claims a key for itself, as text fields claim theirs
    // from shortcuts, keeps it: the chart's heads take arrows and Space.
    static bool claimed(QObject *control, const QKeyEvent &key)
    {
        QKeyEvent claim(QEvent::ShortcutOverride, key.key(), key.modifiers(), key.text());
        claim.ignore();
        QCoreApplication::sendEvent(control, &claim);
        return claim.isAccepted();
    }

    QWidget *m_window;
    QPointer<QWidget> m_game;
};

// The frame a window manager gave the window; none before it framed it.
QMargins frameMargins(const QWidget *window)
{
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

// Places a Learn window beside the game, its sizes given without the frame.
// Before the first show a position is the frame's; after it, the inside's.
void placeWindow(QWidget *window, const QWidget *game, QSize preferred, QSize readable, const QMargins &frame,
                 const QList<QRect> &keepClear)
{
    const QScreen *screen = game->screen();
    if (!screen)
        return;
    const QSize extra(frame.left() + frame.right(), frame.top() + frame.bottom());
    const QRect place =
        placeBeside(game->frameGeometry(), preferred + extra, readable + extra, screen->availableGeometry(), keepClear);
    if (window->isVisible()) {
        window->setGeometry(place.marginsRemoved(frame));
        return;
    }
    window->resize(place.size() - extra);
    window->move(place.topLeft());
}

// Once the window manager has framed a Learn window, places it again if the
// frame is not the one it was placed for or it did not land on the screen.
class FrameCheck : public QObject
{
public:
    FrameCheck(QWidget *window, QWidget *game, QSize preferred, QSize readable, const QMargins &guess,
               const QList<QRect> &keepClear)
        : QObject(window)
        , m_window(window)
        , m_game(game)
        , m_preferred(preferred)
        , m_readable(readable)
        , m_guess(guess)
        , m_keepClear(keepClear)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (watched != m_window || (type != QEvent::Move && type != QEvent::Resize && type != QEvent::Show))
            return false;
        const QMargins frame = frameMargins(m_window);
        if (!m_window->isVisible() || frame.isNull() || !m_game)
            return false;
        // Once: what the learner does with the window later is theirs.
        m_window->removeEventFilter(this);
        deleteLater();
        const QScreen *screen = m_game->screen();
        if (frame != m_guess || (screen && !screen->availableGeometry().contains(m_window->frameGeometry())))
            placeWindow(m_window, m_game, m_preferred, m_readable, frame, m_keepClear);
        return false;
    }

private:
    QWidget *m_window;
    QPointer<QWidget> m_game;
    QSize m_preferred;
    QSize m_readable;
    QMargins m_guess;
    QList<QRect> m_keepClear;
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

void showBesideGame(QWidget *window, QWidget *game, QSize readable, const QList<QRect> &keepClear)
{
    // The game's own shortcuts work from this window too.
    for (QAction *action : game->findChildren<QAction *>()) {
        if (!action->shortcuts().isEmpty())
            window->addAction(action);
    }
    new GameKeyRelay(window, game);

    // The frame is not known before the window shows; the game's is the best guess.
    const QMargins guess = frameMargins(game);
    const QSize preferred = window->size();
    placeWindow(window, game, preferred, readable, guess, keepClear);
    new FrameCheck(window, game, preferred, readable, guess, keepClear);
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
