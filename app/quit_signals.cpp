// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/quit_signals.h"

#include <QAbstractNativeEventFilter>
#include <QDeadlineTimer>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QList>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <sys/socket.h>
#include <unistd.h>
#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

namespace {

constexpr std::array<int, 3> StopSignals = {SIGTERM, SIGINT, SIGHUP};

// How long the input queued before a stop signal may take, so that the end
// still follows within a second; a build checked by sanitizers runs several
// times slower, and its tests allow for that.
#if defined(__SANITIZE_ADDRESS__)
constexpr int QueuedInputLimitMs = 2400;
#else
constexpr int QueuedInputLimitMs = 300;
#endif

// The handler may run at any moment on the main thread; a lock-free atomic
// is the only state it can safely read.
std::atomic<int> s_writeFd{-1};
static_assert(std::atomic<int>::is_always_lock_free);
// Set by a stop signal, or by the watched window's close.
std::atomic<bool> s_quitPending{false};
std::atomic<bool> s_signalled{false};
static_assert(std::atomic<bool>::is_always_lock_free);
// Input for the watched window is dropped from then on.
bool s_inputClosed = false;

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

#if QT_CONFIG(xcb)
// The program's connection to an X server; none elsewhere, offscreen included.
xcb_connection_t *xConnection()
{
    const auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    auto *x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// A client message the program sends itself through the X server: it comes
// back behind every event the server had sent the program before it, so once
// it is seen, all of those have been read and handed on.
class XInputMark : public QAbstractNativeEventFilter
{
public:
    explicit XInputMark(QEventLoop &loop)
        : m_loop(loop)
    {
    }

    // False when there is no X connection or window to send it through.
    bool send(const QWidget *window)
    {
        xcb_connection_t *connection = xConnection();
        if (connection == nullptr || window == nullptr || window->windowHandle() == nullptr)
            return false;
        static constexpr char Name[] = "_TIRASOL_INPUT_MARK";
        xcb_intern_atom_reply_t *atom =
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, false, sizeof Name - 1, Name), nullptr);
        if (atom == nullptr)
            return false;
        m_type = atom->atom;
        std::free(atom);
        m_window = xcb_window_t(window->winId());

        xcb_client_message_event_t event = {};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = m_window;
        event.type = m_type;
        // With no event mask the server hands the event to the window's maker: us.
        xcb_send_event(connection, false, m_window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&event));
        xcb_flush(connection);
        QCoreApplication::instance()->installNativeEventFilter(this);
        return true;
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        const auto *client = static_cast<const xcb_client_message_event_t *>(message);
        if (client->window != m_window || client->type != m_type)
            return false;
        // The events read before the mark are handed on after this filter
        // returns, in the same pass of the event loop, before the loop ends.
        m_loop.quit();
        return true;
    }

private:
    QEventLoop &m_loop;
    xcb_window_t m_window = 0;
    xcb_atom_t m_type = 0;
};
#endif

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
    s_inputClosed = false;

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
    s_inputClosed = false;
    delete m_notifier;
    ::close(m_fds[0]);
    ::close(m_fds[1]);
}

void QuitSignals::readSignals()
{
    QList<int> signalNumbers;
    char bytes[64];
    ssize_t count = 0;
    while ((count = ::read(m_fds[0], bytes, sizeof bytes)) > 0 || (count < 0 && errno == EINTR)) {
        for (ssize_t i = 0; i < count; ++i)
            signalNumbers.append(int(static_cast<unsigned char>(bytes[i])));
    }
    if (signalNumbers.isEmpty())
        return;
    // The keys typed just before a logout are the player's last answers. A
    // second request meanwhile ends at once.
    if (!s_inputClosed && !m_handlingQueuedInput) {
        m_handlingQueuedInput = true;
        m_queuedInputDeadline.setRemainingTime(QueuedInputLimitMs);
        handleQueuedInput();
        m_handlingQueuedInput = false;
    }
    s_inputClosed = true;
    for (const int signalNumber : signalNumbers)
        Q_EMIT stopRequested(signalNumber);
}

void QuitSignals::handleQueuedInput()
{
#if QT_CONFIG(xcb)
    QEventLoop loop;
    XInputMark mark(loop);
    if (mark.send(m_window)) {
        QTimer::singleShot(QueuedInputLimitMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
#endif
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
#if QT_CONFIG(xcb)
    m_marksQueue = xConnection() != nullptr;
#endif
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

bool QuitSignals::inputDropped() const
{
    // Between a stop signal and its handling on the event loop, input from a
    // window system that can mark its queue was sent before the request was
    // seen; elsewhere nothing tells when it came, and it goes.
    // A key held down may have queued more than can be handled in time.
    return s_inputClosed || (quitPending() && !m_marksQueue) ||
           (m_handlingQueuedInput && m_queuedInputDeadline.hasExpired());
}

bool QuitSignals::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Close:
        // The close is itself input: what comes after it is not played.
        if (watched == m_window) {
            s_quitPending.store(true, std::memory_order_relaxed);
            s_inputClosed = true;
        }
        return false;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        // Keys held down or clicked after the request would each start an
        // animation the player is no longer there to see. A warning box that
        // the end may still show is another window and keeps its input.
        return inputDropped() && isWatched(watched);
    case QEvent::Shortcut:
        // Sent to the action, not the window: Ctrl+H would start a game.
        return inputDropped();
    default:
        return false;
    }
}
