// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/surface.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QThread>
#include <algorithm>

namespace {

// The time given to a step that changes the picture. An opening tile changes
// it about once per pixel of its height, so its opening is seen, over several
// frames, and the tallest tile is open in about a tenth of a second.
constexpr qint64 SeenStepNs = 800'000;

int buttonMask(Qt::MouseButtons buttons)
{
    int mask = 0;
    if (buttons & Qt::LeftButton)
        mask |= 1;
    if (buttons & Qt::RightButton)
        mask |= 2;
    if (buttons & Qt::MiddleButton)
        mask |= 4;
    return mask;
}

} // namespace

Surface::Surface(QWidget *parent)
    : QWidget(parent)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

Surface::~Surface()
{
    // Each control takes itself off the list as it goes.
    while (!m_controls.empty())
        delete m_controls.back();
}

void Surface::setBackColor(const QColor &color)
{
    m_backColor = color;
    invalidate(rect());
}

void Surface::clearPrinted()
{
    for (const PrintedLine &line : m_printed)
        invalidate(QRect(0, line.top, width(), QFontMetrics(line.font).height()));
    m_printed.clear();
    m_printTop = 0;
}

void Surface::printLine(const QString &text)
{
    const int height = QFontMetrics(m_printFont).height();
    if (!text.isEmpty()) {
        m_printed.push_back({text, m_printFont, m_printTop});
        invalidate(QRect(0, m_printTop, width(), height));
    }
    m_printTop += height;
}

QStringList Surface::printedLines() const
{
    QStringList lines;
    for (const PrintedLine &line : m_printed)
        lines << line.text;
    return lines;
}

QRect Surface::printedRect() const
{
    QRect ink;
    for (const PrintedLine &line : m_printed) {
        const QFontMetrics metrics(line.font);
        ink |= metrics.boundingRect(line.text).translated(0, line.top + metrics.ascent()) |
               QRect(0, line.top, metrics.horizontalAdvance(line.text), metrics.height());
    }
    return ink;
}

PaintedControl *Surface::controlAt(const QPoint &pixel) const
{
    for (auto it = m_controls.rbegin(); it != m_controls.rend(); ++it) {
        if ((*it)->visible() && (*it)->pixelRect().contains(pixel))
            return *it;
    }
    return nullptr;
}

bool Surface::present()
{
    if (m_pending.isEmpty())
        return false;
    repaint(m_pending);
    return true;
}

qint64 Surface::clockNs()
{
    if (m_now)
        return m_now();
    if (!m_clock.isValid())
        m_clock.start();
    return m_clock.nsecsElapsed();
}

void Surface::animationStep(int ms)
{
    const qint64 now = clockNs();
    // An animation that starts afresh, more than a frame after the last step
    // was due, starts its frames from now. What changed before it is painted
    // with its first change, not in a frame of its own that would hold that
    // change back a whole frame.
    if (m_dueNs < now - FrameNs) {
        m_dueNs = now;
        m_lastFrameNs = now - FrameNs;
        m_changesSeen = m_changes;
    }
    const bool changed = m_changes != m_changesSeen;
    m_changesSeen = m_changes;
    if (ms <= 0 && !changed)
        return;
    // Each step is due a fixed time after the one before, so a slow frame is
    // caught up on.
    m_dueNs += ms > 0 ? ms * qint64(1'000'000) : SeenStepNs;
    // A pause asked for is a position meant to be seen: always painted. Only
    // a frame that showed something starts the wait for the next.
    if ((ms > 0 || now - m_lastFrameNs >= FrameNs) && present())
        m_lastFrameNs = now;
    const qint64 wait = m_dueNs - clockNs();
    if (wait <= 0)
        return;
    if (m_pause)
        m_pause(wait);
    else
        QThread::usleep(quint64(wait / 1000));
}

void Surface::setAnimationClock(Clock now, Pause pause)
{
    m_now = std::move(now);
    m_pause = std::move(pause);
    m_dueNs = NoStepNs;
}

void Surface::addControl(PaintedControl *control)
{
    m_controls.push_back(control);
}

void Surface::removeControl(PaintedControl *control)
{
    std::erase(m_controls, control);
    if (m_captured == control) {
        m_captured = nullptr;
        m_capture = Capture::None;
    }
}

bool Surface::raise(PaintedControl *control)
{
    auto it = std::find(m_controls.begin(), m_controls.end(), control);
    if (it == m_controls.end() || it + 1 == m_controls.end())
        return false;
    std::rotate(it, it + 1, m_controls.end());
    return true;
}

void Surface::invalidate(const QRect &pixels)
{
    const QRect visible = pixels.intersected(rect());
    if (visible.isEmpty())
        return;
    m_pending += visible;
    ++m_changes;
    update(visible);
}

void Surface::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(event->rect(), m_backColor);

    painter.setPen(m_printColor);
    for (const PrintedLine &line : m_printed) {
        painter.setFont(line.font);
        const QFontMetrics metrics(line.font);
        painter.drawText(QPoint(0, line.top + metrics.ascent()), line.text);
    }
    for (const PaintedControl *control : m_controls) {
        if (control->visible() && event->region().intersects(control->pixelRect()))
            control->paint(painter);
    }
    m_pending -= event->region();
    ++m_frames;
}

// The first button down starts a capture, even if the release of an earlier
// press never arrived.
void Surface::capture(QMouseEvent *event)
{
    m_captured = controlAt(event->position().toPoint());
    m_capture = m_captured ? Capture::Control : Capture::Surface;
}

void Surface::mousePressEvent(QMouseEvent *event)
{
    if (event->buttons() == event->button())
        capture(event);
    m_doubleClicked = false;
}

void Surface::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->buttons() == event->button())
        capture(event);
    // The release that ends a double-click is not a click of its own.
    m_doubleClicked = true;
    if (event->button() == Qt::LeftButton && m_capture == Capture::Control &&
        m_captured == controlAt(event->position().toPoint()))
        Q_EMIT controlDoubleClicked(m_captured);
}

void Surface::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->buttons() != Qt::NoButton)
        return;
    PaintedControl *const pressed = m_capture == Capture::Control ? m_captured : nullptr;
    const bool wasDoubleClick = m_doubleClicked;
    m_capture = Capture::None;
    m_captured = nullptr;
    m_doubleClicked = false;
    if (pressed && !wasDoubleClick && event->button() == Qt::LeftButton && pressed->visible() &&
        pressed->pixelRect().contains(event->position().toPoint()))
        Q_EMIT controlClicked(pressed);
}

void Surface::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF pos = event->position();
    const bool overSurface = m_capture == Capture::Surface || (m_capture == Capture::None && !controlAt(pos.toPoint()));
    if (overSurface)
        Q_EMIT surfaceMouseMove(buttonMask(event->buttons()), float(pos.x() * TwipsPerPixel),
                                float(pos.y() * TwipsPerPixel));
}
