// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDeadlineTimer>
#include <QObject>
#include <QPointer>

class QSocketNotifier;
class QWidget;

// Turns SIGTERM, SIGINT and SIGHUP into a Qt signal delivered on the event
// loop, so that a request to stop ends the program through its normal path
// (and its save) instead of killing it on the spot. The signal handler only
// raises a flag and writes the signal's number to a socket; everything else
// happens when the event loop reads it. The flag is seen at once by whatever
// holds the event loop (the animations look at it each step), so nothing runs
// long between the request and the end. Before the Qt signal goes out, the
// input the window system had queued by then is handled, so that keys typed
// just before a logout still count. One instance at a time; the previous
// handlers come back when it is destroyed.
class QuitSignals : public QObject
{
    Q_OBJECT

public:
    explicit QuitSignals(QObject *parent = nullptr);
    ~QuitSignals() override;

    QuitSignals(const QuitSignals &) = delete;
    QuitSignals &operator=(const QuitSignals &) = delete;

    // False when the socket pair or a handler could not be set up; the
    // signals then keep their previous behaviour.
    bool isActive() const { return m_notifier != nullptr; }

    // Whether the program has been asked to end, by a signal or by closing
    // the watched window. Safe to ask from anywhere, at any moment.
    static bool quitPending();
    // Whether a stop signal has come since this instance began.
    bool signalled() const;

    // Input for this window that comes after a request to end is dropped:
    // after a close of the window (itself a request to end), or after the
    // input queued before a stop signal has been handled.
    void watchWindow(QWidget *window);

Q_SIGNALS:
    void stopRequested(int signalNumber);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void readSignals();
    // Handles, with the animations played at once, the input that the window
    // system had sent before now, within a bound. Where that input cannot be
    // told from later input (not on X), it has been dropped since the signal.
    void handleQueuedInput();
    bool inputDropped() const;
    bool isWatched(QObject *object) const;

    int m_fds[2] = {-1, -1};
    QSocketNotifier *m_notifier = nullptr;
    QPointer<QWidget> m_window;
    // Whether input queued before a request can be told apart (on X).
    bool m_marksQueue = false;
    bool m_handlingQueuedInput = false;
    QDeadlineTimer m_queuedInputDeadline;
};
