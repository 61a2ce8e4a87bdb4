// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/quit_signals.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSocketNotifier>
#include <QWidget>
#include <QWindow>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr std::array<int, 3> StopSignals = {SIGTERM, SIGINT, SIGHUP};

// The handler may run at any moment on the main thread; a lock-free atomic
// is the only state it can safely read.
std::atomic<int> s_writeFd{-1};
static_assert(std::atomic<int>::is_always_lock_free);
// Set by a stop signal, or by the watched window's close.
std::atomic<bool> s_quitPending{false};
std::atomic<bool> s_signalled{false};
static_assert(std::atomic<bool>::is_always_lock_free);

struct sigaction s_previous[StopSignals.size()];

extern "C" void onStopSignal(int signalNumber)
{
    const int savedErrno = errno;
    s_quitPending.store(true, std::memory_order_relaxed);
    s_signalled.store(true, std::memory_order_relaxed);
    const int fd = s_writeFd.load(std::memory_order_relaxed);
    if (fd >= 0) {
        const char byte = char(signalNumber);
        // Non-blocking: should the socket ever be full, a request is already
        // waiting and this one may be dropped.
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}

} // namespace

QuitSignals::QuitSignals(QObject *parent)
    : QObject(parent)
{
    if (s_writeFd.load() >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, m_fds) != 0) {
        m_fds[0] = m_fds[1] = -1;
        return;
    }
    s_writeFd.store(m_fds[1]);
    s_quitPending.store(false);
    s_signalled.store(false);

    struct sigaction action = {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls resume: the handler's only work is the byte.
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < StopSignals.size(); ++i)
        ::sigaction(StopSignals[i], &action, &s_previous[i]);

    m_notifier = new QSocketNotifier(m_fds[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &QuitSignals::readSignals);
}

QuitSignals::~QuitSignals()
{
    if (m_fds[0] < 0)
        return;
    for (std::size_t i = 0; i < StopSignals.size(); ++i)
        ::sigaction(StopSignals[i], &s_previous[i], nullptr);
    s_writeFd.store(-1);
    s_quitPending.store(false);
    s_signalled.store(false);
    delete m_notifier;
    ::close(m_fds[0]);
    ::close(m_fds[1]);
}

void QuitSignals::readSignals()
{
    char bytes[64];
    ssize_t count = 0;
    while ((count = ::read(m_fds[0], bytes, sizeof bytes)) > 0 || (count < 0 && errno == EINTR)) {
        for (ssize_t i = 0; i < count; ++i)
            Q_EMIT stopRequested(int(static_cast<unsigned char>(bytes[i])));
    }
}

bool QuitSignals::quitPending()
{
    return s_quitPending.load(std::memory_order_relaxed);
}

bool QuitSignals::signalled() const
{
    return isActive() && s_signalled.load(std::memory_order_relaxed);
}

void QuitSignals::watchWindow(QWidget *window)
{
    m_window = window;
    // On the application, since input reaches the window's QWindow before
    // any of its widgets.
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
}

bool QuitSignals::isWatched(QObject *object) const
{
    if (!m_window)
        return false;
    if (object->isWindowType())
        return object == m_window->windowHandle();
    const QWidget *widget = qobject_cast<const QWidget *>(object);
    return widget && (widget == m_window || m_window->isAncestorOf(widget));
}

bool QuitSignals::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Close:
        if (watched == m_window)
            s_quitPending.store(true, std::memory_order_relaxed);
        return false;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        // Keys held down or clicked ahead would each start an animation the
        // player is no longer there to see. A warning box that the end may
        // still show is another window and keeps its input.
        return quitPending() && isWatched(watched);
    case QEvent::Shortcut:
        // Sent to the action, not the window: Ctrl+H would start a game.
        return quitPending();
    default:
        return false;
    }
}
