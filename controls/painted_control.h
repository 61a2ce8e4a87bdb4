// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <functional>

class Surface;
class QPainter;

// Twips are the unit of every position and size; one logical pixel is 15 twips.
inline constexpr double TwipsPerPixel = 15.0;

// A lightweight control drawn on the window surface: it has no window of its
// own, keeps its geometry in twips so a one-twip step is never lost to pixel
// rounding, and tells the surface what part of the screen it changed.
class PaintedControl
{
public:
    explicit PaintedControl(Surface *surface);
    virtual ~PaintedControl();
    PaintedControl(const PaintedControl &) = delete;
    PaintedControl &operator=(const PaintedControl &) = delete;

    float left() const { return m_left; }
    float top() const { return m_top; }
    float width() const { return m_width; }
    float height() const { return m_height; }
    bool visible() const { return m_visible; }

    void setLeft(float twips);
    void setTop(float twips);
    void setWidth(float twips);
    void setHeight(float twips);
    void move(float left, float top);
    void setGeometry(float left, float top, float width, float height);
    void setVisible(bool visible);
    void bringToFront();

    // The rectangle on screen, in logical pixels, that paint() covers.
    QRect pixelRect() const;
    virtual void paint(QPainter &painter) const = 0;

protected:
    // After the control was shown or hidden.
    virtual void visibilityChanged() {}
    // After a move or resize: repaints the old and new areas if the pixels moved.
    void geometryChanged(const QRect &before);
    // After a change of what is drawn inside the control's area.
    void contentChanged();
    Surface *surface() const { return m_surface; }

private:
    Surface *m_surface;
    float m_left = 0, m_top = 0, m_width = 0, m_height = 0;
    bool m_visible = false;
};

// An image control: a tile of the board.
class ImageControl : public PaintedControl
{
public:
    using PaintedControl::PaintedControl;

    void setPicture(const QPixmap &picture);
    // Where the picture comes from when it is first needed: decoding every
    // tile up front would hold back the window's first frame.
    void setPictureSource(std::function<QPixmap(qreal devicePixelRatio)> source);
    const QPixmap &picture() const;
    void setStretch(bool stretch);
    bool stretch() const { return m_stretch; }
    QString tag() const { return m_tag; }
    void setTag(const QString &tag) { m_tag = tag; }

    void paint(QPainter &painter) const override;

protected:
    void visibilityChanged() override;

private:
    const QPixmap &pictureFor(qreal devicePixelRatio) const;

    mutable QPixmap m_picture;
    std::function<QPixmap(qreal)> m_pictureSource;
    QString m_tag;
    bool m_stretch = false;
};

// A label: a caption in a font, transparent or on an opaque block.
class LabelControl : public PaintedControl
{
public:
    using PaintedControl::PaintedControl;

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    QColor foreColor() const { return m_foreColor; }
    void setForeColor(const QColor &color);
    QColor backColor() const { return m_backColor; }
    void setBackColor(const QColor &color);
    void setOpaque(bool opaque);
    bool opaque() const { return m_opaque; }
    void setFont(const QFont &font);
    QFont font() const { return m_font; }
    // A self-sizing label takes the size of its caption in its font.
    void setAutoSize(bool autoSize);

    void paint(QPainter &painter) const override;

private:
    void fitToCaption();

    QString m_caption;
    QColor m_foreColor = Qt::black;
    QColor m_backColor = Qt::white;
    QFont m_font;
    bool m_opaque = true;
    bool m_autoSize = false;
};
