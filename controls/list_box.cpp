// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/list_box.h"

#include "controls/painted_control.h"
#include "controls/sorted_text.h"

#include <QKeyEvent>
#include <cmath>

ListBox::ListBox(QWidget *parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTextElideMode(Qt::ElideNone);
}

void ListBox::addItem(const QString &text)
{
    if (!m_sorted) {
        insertItem(count(), text);
        return;
    }
    insertItem(sortedPosition(
                   count(), [this](int i) { return item(i)->text(); }, text),
               text);
}

void ListBox::insertItem(int position, const QString &text)
{
    auto *item = new QListWidgetItem(text);
    if (m_rows > 0)
        item->setSizeHint(QSize(1, viewport()->height() / m_rows));
    QListWidget::insertItem(position, item);
}

void ListBox::removeItem(int position)
{
    delete takeItem(position);
}

void ListBox::markItem(int position, const QColor &color)
{
    if (QListWidgetItem *entry = item(position))
        entry->setBackground(color);
}

QString ListBox::itemText(int position) const
{
    const QListWidgetItem *it = item(position);
    return it ? it->text() : QString();
}

void ListBox::setItemText(int position, const QString &text)
{
    if (QListWidgetItem *it = item(position))
        it->setText(text);
}

int ListBox::listIndex() const
{
    const QList<QListWidgetItem *> selected = selectedItems();
    return selected.isEmpty() ? -1 : row(selected.first());
}

QStringList ListBox::items() const
{
    QStringList texts;
    texts.reserve(count());
    for (int i = 0; i < count(); ++i)
        texts << item(i)->text();
    return texts;
}

void ListBox::setBackColor(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, color);
    p.setColor(QPalette::Window, color);
    setPalette(p);
}

void ListBox::setForeColor(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::Text, color);
    setPalette(p);
}

void ListBox::setVisibleRows(int rows)
{
    m_rows = rows;
    setVerticalScrollBarPolicy(rows > 0 ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    fitRows();
}

void ListBox::moveTwips(float left, float top)
{
    m_left = left;
    m_top = top;
    placeWidget();
}

void ListBox::setGeometryTwips(float left, float top, float width, float height)
{
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    placeWidget();
}

void ListBox::placeWidget()
{
    const int x = int(std::lround(m_left / TwipsPerPixel));
    const int y = int(std::lround(m_top / TwipsPerPixel));
    setGeometry(x, y, int(std::lround(m_width / TwipsPerPixel)), int(std::lround(m_height / TwipsPerPixel)));
}

void ListBox::fitRows()
{
    if (m_rows <= 0)
        return;
    // Rows share the viewport evenly, so the last row ends flush with it.
    const int rowHeight = viewport()->height() / m_rows;
    for (int i = 0; i < count(); ++i)
        item(i)->setSizeHint(QSize(1, rowHeight));
}

void ListBox::resizeEvent(QResizeEvent *event)
{
    QListWidget::resizeEvent(event);
    fitRows();
}

void ListBox::hideEvent(QHideEvent *event)
{
    // A hidden list gives the keyboard back to the window; Qt would otherwise
    // leave the focus on it when no other control can take it. hasFocus() is
    // false while the window is not the active one, yet the window still keeps
    // the list as its focus and hands it every key once it is active again.
    if (QWidget *focus = window()->focusWidget(); focus && (focus == this || isAncestorOf(focus)))
        focus->clearFocus();
    QListWidget::hideEvent(event);
}

void ListBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    QListWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        Q_EMIT doubleClicked();
}

void ListBox::keyPressEvent(QKeyEvent *event)
{
    // A key meant for the list never travels on to the window behind it.
    QListWidget::keyPressEvent(event);
    event->accept();
}
