// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/painted_control.h"

#include <QElapsedTimer>
#include <QRegion>
#include <QWidget>
#include <functional>
#include <limits>
#include <vector>

// The window's client area. It paints the background, the printed lines and
// then the lightweight controls from bottom to top, and routes the mouse to the
// topmost visible control under the pointer, or to the bare surface.
class Surface : public QWidget
{
    Q_OBJECT

public:
    explicit Surface(QWidget *parent = nullptr);
    // The surface owns the controls created on it.
    ~Surface() override;

    void setBackColor(const QColor &color);
    QColor backColor() const { return m_backColor; }

    // Printed text: lines laid down from the print position, kept until cleared.
    void clearPrinted();
    void setPrintFont(const QFont &font) { m_printFont = font; }
    QFont printFont() const { return m_printFont; }
    void setPrintColor(const QColor &color) { m_printColor = color; }
    void printLine(const QString &text);
    QStringList printedLines() const;
    // Where the printed lines' ink lies, in logical pixels.
    QRect printedRect() const;

    // The client area's size, the extent of the board.
    QSizeF sizeTwips() const { return QSizeF(width() * TwipsPerPixel, height() * TwipsPerPixel); }

    // The topmost visible control at a point in logical pixels, or null.
    PaintedControl *controlAt(const QPoint &pixel) const;
    // Bottom to top.
    const std::vector<PaintedControl *> &controls() const { return m_controls; }

    // Paints at once whatever changed since the last frame; returns whether a
    // frame was presented. Animations call it between steps, since they do not
    // return to the event loop until they end.
    bool present();
    quint64 framesPresented() const { return m_frames; }
    // One step of an animation that holds the thread, and the pause it asks
    // for in milliseconds. A step that changes nothing on screen and asks for
    // no pause costs nothing; a frame is painted when the clock says one is
    // due, not at every step, so the number of steps does not set the pace.
    void animationStep(int ms);
    // The animations' clock and pause, in nanoseconds; by default the
    // monotonic clock and a blocking sleep. Tests bring a clock of their own.
    using Clock = std::function<qint64()>;
    using Pause = std::function<void(qint64 ns)>;
    void setAnimationClock(Clock now, Pause pause);
    static constexpr qint64 FrameNs = 16'000'000;

    // For the controls.
    void addControl(PaintedControl *control);
    void removeControl(PaintedControl *control);
    bool raise(PaintedControl *control);
    void invalidate(const QRect &pixels);

Q_SIGNALS:
    // Clicks and double-clicks of the left button; the others pick nothing.
    void controlClicked(PaintedControl *control);
    void controlDoubleClicked(PaintedControl *control);
    // Pointer motion over the bare surface: the buttons held as a mask (1 left,
    // 2 right, 4 middle) and the position in twips.
    void surfaceMouseMove(int buttons, float x, float y);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    struct PrintedLine
    {
        QString text;
        QFont font;
        int top;
    };

    void capture(QMouseEvent *event);

    std::vector<PaintedControl *> m_controls;
    std::vector<PrintedLine> m_printed;
    QColor m_backColor;
    QColor m_printColor = Qt::white;
    QFont m_printFont;
    int m_printTop = 0;
    QRegion m_pending;
    quint64 m_frames = 0;
    // Areas made out of date so far, to tell the steps that change the picture.
    quint64 m_changes = 0;
    quint64 m_changesSeen = 0;
    qint64 clockNs();
    QElapsedTimer m_clock;
    Clock m_now;
    Pause m_pause;
    // Before the first step: long ago.
    static constexpr qint64 NoStepNs = std::numeric_limits<qint64>::min() / 2;
    qint64 m_lastFrameNs = NoStepNs;
    qint64 m_dueNs = NoStepNs;

    // Mouse capture: the control that got the press, or the bare surface.
    enum class Capture { None, Surface, Control };
    Capture m_capture = Capture::None;
    PaintedControl *m_captured = nullptr;
    bool m_doubleClicked = false;
};
