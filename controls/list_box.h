// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QListWidget>

// A list box as the game uses it: items by position, an optional sorted order
// by character code, and a left-button double-click anywhere on the list.
class ListBox : public QListWidget
{
    Q_OBJECT

public:
    explicit ListBox(QWidget *parent = nullptr);

    // A sorted list puts an item added without a position in its place by
    // character code (no locale); an item added at a position goes exactly there.
    void setSorted(bool sorted) { m_sorted = sorted; }
    bool sorted() const { return m_sorted; }

    void addItem(const QString &text);
    void insertItem(int position, const QString &text);
    void removeItem(int position);
    QString itemText(int position) const;
    void setItemText(int position, const QString &text);
    // Sets an item apart by its background; cleared with the list.
    void markItem(int position, const QColor &color);
    int listCount() const { return count(); }
    // The selected position, or -1 when nothing is selected.
    int listIndex() const;
    QStringList items() const;

    void setBackColor(const QColor &color);
    void setForeColor(const QColor &color);
    // Shows exactly this many rows of the font: no scroll bar, no partial row.
    void setVisibleRows(int rows);
    // Geometry in twips.
    void moveTwips(float left, float top);
    void setGeometryTwips(float left, float top, float width, float height);
    float leftTwips() const { return m_left; }
    float topTwips() const { return m_top; }

Q_SIGNALS:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void placeWidget();
    void fitRows();

    bool m_sorted = false;
    int m_rows = 0;
    float m_left = 0, m_top = 0, m_width = 0, m_height = 0;
};
