// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTimer>

// A timer switched on and off like a desktop control: enabling a stopped timer
// starts a full period, enabling a running one changes nothing. Its period is
// kept to the millisecond; Qt's default coarse timer may fire up to 5% early.
class Timer : public QTimer
{
    Q_OBJECT

public:
    explicit Timer(QObject *parent = nullptr)
        : QTimer(parent)
    {
        setTimerType(Qt::PreciseTimer);
    }

    void setEnabled(bool enabled)
    {
        if (!enabled)
            stop();
        else if (!isActive())
            start();
    }
    bool enabled() const { return isActive(); }
};
