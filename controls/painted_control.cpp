// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/painted_control.h"

#include "controls/surface.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

// Registers the control with the surface at the top of its stacking order; the surface deletes its
// controls when it goes.
PaintedControl::PaintedControl(Surface *surface)
    : m_surface(surface)
{
    m_surface->addControl(this);
}

PaintedControl::~PaintedControl()
{
    // The surface's destructor deletes controls until its list is empty, so this removal is what
    // ends that loop.
    m_surface->removeControl(this);
}

void PaintedControl::setLeft(float twips)
{
    // Each setter takes the pixel rectangle before the change so geometryChanged can compare it
    // with the one after.
    const QRect before = pixelRect();
    m_left = twips;
    geometryChanged(before);
}

void PaintedControl::setTop(float twips)
{
    const QRect before = pixelRect();
    m_top = twips;
    geometryChanged(before);
}

void PaintedControl::setWidth(float twips)
{
    const QRect before = pixelRect();
    m_width = twips;
    geometryChanged(before);
}

void PaintedControl::setHeight(float twips)
{
    const QRect before = pixelRect();
    m_height = twips;
    geometryChanged(before);
}

void PaintedControl::move(float left, float top)
{
    const QRect before = pixelRect();
    m_left = left;
    m_top = top;
    geometryChanged(before);
}

void PaintedControl::setGeometry(float left, float top, float width, float height)
{
    const QRect before = pixelRect();
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    geometryChanged(before);
}

void PaintedControl::setVisible(bool visible)
{
    // Repeating the current state returns here, so visibilityChanged is called only on a real
    // change.
    if (visible == m_visible)
        return;
    const QRect before = pixelRect();
    m_visible = visible;
    // A hidden control's pixelRect is empty, so hiding invalidates only the old area and showing
    // only the new one.
    geometryChanged(before);
    visibilityChanged();
}

void PaintedControl::bringToFront()
{
    // raise returns false when the control is already topmost or not on the surface; then nothing
    // is repainted.
    if (m_surface->raise(this))
        contentChanged();
}

// Hidden controls report an empty rectangle, so they are neither painted nor hit by the mouse.
QRect PaintedControl::pixelRect() const
{
    if (!m_visible)
        return {};
    // Edges are rounded, not the size, so that neighbouring edges agree.
    const int x0 = int(std::lround(m_left / TwipsPerPixel));
    const int y0 = int(std::lround(m_top / TwipsPerPixel));
    const int x1 = int(std::lround((double(m_left) + m_width) / TwipsPerPixel));
    const int y1 = int(std::lround((double(m_top) + m_height) / TwipsPerPixel));
    // QRect with two points is inclusive, hence the minus one on the far edges.
    return QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1));
}

void PaintedControl::geometryChanged(const QRect &before)
{
    // Most animation steps move a control by less than a pixel: nothing to paint.
    const QRect after = pixelRect();
    if (before == after)
        return;
    // The old area is invalidated to uncover what the control covered, and the new area to draw it
    // there.
    m_surface->invalidate(before);
    m_surface->invalidate(after);
}

void PaintedControl::contentChanged()
{
    m_surface->invalidate(pixelRect());
}

void ImageControl::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    // Dropping the source keeps visibilityChanged from discarding a picture that could not be
    // decoded again.
    m_pictureSource = nullptr;
    contentChanged();
}

void ImageControl::setPictureSource(std::function<QPixmap(qreal devicePixelRatio)> source)
{
    // The old picture is cleared so the next paint decodes from the new source at the painter's
    // pixel ratio.
    m_picture = QPixmap();
    m_pictureSource = std::move(source);
    contentChanged();
}

const QPixmap &ImageControl::picture() const
{
    return pictureFor(surface()->devicePixelRatioF());
}

const QPixmap &ImageControl::pictureFor(qreal devicePixelRatio) const
{
    // The first picture decoded is cached; later calls with another pixel ratio get the same
    // pixmap. A null result is requested again on each call.
    if (m_picture.isNull() && m_pictureSource)
        m_picture = m_pictureSource(devicePixelRatio);
    return m_picture;
}

void ImageControl::visibilityChanged()
{
    // A hidden tile gives its decoded picture back, so a long game holds the
    // pictures of the tiles on the board, not of every tile it has shown.
    if (!visible() && m_pictureSource)
        m_picture = QPixmap();
}

void ImageControl::setStretch(bool stretch)
{
    if (stretch == m_stretch)
        return;
    m_stretch = stretch;
    contentChanged();
}

void ImageControl::paint(QPainter &painter) const
{
    const QRect rect = pixelRect();
    if (rect.isEmpty())
        return;
    // The painter's device ratio is used so a high-density screen gets a picture decoded for its
    // pixels.
    const QPixmap &picture = pictureFor(painter.device()->devicePixelRatioF());
    if (picture.isNull())
        return;
    if (m_stretch) {
        // Stretching scales the whole picture to fill the control's rectangle.
        painter.drawPixmap(rect, picture);
    } else {
        // Unscaled: the picture at its own size from the top-left, cut to the control.
        painter.save();
        painter.setClipRect(rect);
        painter.drawPixmap(rect.topLeft(), picture);
        painter.restore();
    }
}

void LabelControl::setCaption(const QString &caption)
{
    const QRect before = pixelRect();
    m_caption = caption;
    if (m_autoSize)
        fitToCaption();
    geometryChanged(before);
}

void LabelControl::setForeColor(const QColor &color)
{
    m_foreColor = color;
    contentChanged();
}

void LabelControl::setBackColor(const QColor &color)
{
    m_backColor = color;
    contentChanged();
}

void LabelControl::setOpaque(bool opaque)
{
    m_opaque = opaque;
    contentChanged();
}

void LabelControl::setFont(const QFont &font)
{
    const QRect before = pixelRect();
    m_font = font;
    if (m_autoSize)
        fitToCaption();
    geometryChanged(before);
}

void LabelControl::setAutoSize(bool autoSize)
{
    const QRect before = pixelRect();
    m_autoSize = autoSize;
    if (m_autoSize)
        fitToCaption();
    geometryChanged(before);
}

void LabelControl::fitToCaption()
{
    const QFontMetricsF metrics(m_font);
    // Sizes are rounded up to whole pixels so the caption is never cut: an advance of 52.3 pixels
    // becomes 53, or 795 twips.
    const float widthPx = float(std::ceil(metrics.horizontalAdvance(m_caption)));
    const float heightPx = float(std::ceil(metrics.height()));
    // Geometry changes go through the base so the surface repaints both areas.
    PaintedControl::setWidth(widthPx * float(TwipsPerPixel));
    PaintedControl::setHeight(heightPx * float(TwipsPerPixel));
}

void LabelControl::paint(QPainter &painter) const
{
    const QRect rect = pixelRect();
    if (rect.isEmpty())
        return;
    // The block is filled before the text; a transparent label shows whatever lies beneath it.
    if (m_opaque)
        painter.fillRect(rect, m_backColor);
    if (m_caption.isEmpty())
        return;
    painter.setFont(m_font);
    painter.setPen(m_foreColor);
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, m_caption);
}
