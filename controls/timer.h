#pragma once

#include <QTimer>

// A timer switched on and off like a desktop control: enabling a stopped timer
// starts a full period, enabling a running one changes nothing.
class Timer : public QTimer
{
    Q_OBJECT

public:
    using QTimer::QTimer;

    void setEnabled(bool enabled)
    {
        if (!enabled)
            stop();
        else if (!isActive())
            start();
    }
    bool enabled() const { return isActive(); }
};
