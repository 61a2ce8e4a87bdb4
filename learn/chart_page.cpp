// SPDX-License-Identifier: GPL-3.0-or-later
#include "learn/chart_page.h"

#include "learn/chart_summary.h"

#include <QCoreApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <cmath>

namespace learn {

// One fixed tint per band. The empty colour after the switch only answers a value outside the four
// cases.
QColor bandColor(stats::RecordBand band)
{
    switch (band) {
    case stats::RecordBand::Unanswered:
        return {233, 233, 228};
    case stats::RecordBand::Red:
        return {242, 166, 158};
    case stats::RecordBand::Yellow:
        return {245, 221, 120};
    case stats::RecordBand::Green:
        return {164, 215, 151};
    }
    return {};
}

// Speed bands wear the record tints, so one legend swatch style serves every view: fast as green,
// steady as yellow, slow as red.
QColor speedColor(SpeedBand band)
{
    switch (band) {
    case SpeedBand::Unanswered:
        return bandColor(stats::RecordBand::Unanswered);
    case SpeedBand::Fast:
        return bandColor(stats::RecordBand::Green);
    case SpeedBand::Steady:
        return bandColor(stats::RecordBand::Yellow);
    case SpeedBand::Slow:
        return bandColor(stats::RecordBand::Red);
    }
    return {};
}

// A recall of 0.6 or less is full red. It then blends linearly to yellow at 0.9 and to green at
// 1.0, and clamping holds values beyond either end. Example: 0.75 gives t = (0.75 − 0.6) / 0.3 =
// 0.5, halfway from red to yellow. 0.95 gives t = 0.5 on the yellow-to-green leg.
QColor memoryColor(std::optional<double> recall)
{
    if (!recall)
        return bandColor(stats::RecordBand::Unanswered);
    // Blends each channel separately in floating point, with t clamped so the result never leaves
    // the two colours' range.
    const auto mix = [](const QColor &a, const QColor &b, double t) {
        t = std::clamp(t, 0.0, 1.0);
        return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                                float(a.greenF() + (b.greenF() - a.greenF()) * t),
                                float(a.blueF() + (b.blueF() - a.blueF()) * t));
    };
    const QColor red = bandColor(stats::RecordBand::Red);
    const QColor yellow = bandColor(stats::RecordBand::Yellow);
    const QColor green = bandColor(stats::RecordBand::Green);
    if (*recall < 0.9)
        return mix(red, yellow, (*recall - 0.6) / 0.3);
    return mix(yellow, green, (*recall - 0.9) / 0.1);
}

} // namespace learn

namespace {

// Grid measures in cell widths (across) and cell heights (down).
constexpr qreal LabelWidth = 0.45;
// Space between side-by-side panels, in cell widths.
constexpr qreal PanelGap = 0.4;
// Space above a section's first row for its title and column labels, in cell heights.
constexpr qreal HeaderHeight = 0.8;
// Space between two sections stacked in one panel, in cell heights.
constexpr qreal SectionGap = 0.3;

// The pixel size of one grid unit that sizeHint asks for.
constexpr QSizeF PreferredCell(62, 60);
// A picture shorter than this is no longer told apart from its neighbours; a
// small cell leaves out its record line first, which its tooltip still tells.
constexpr qreal LeastPicture = 16;
// Cells keep a sensible shape in a very wide or very tall window.
constexpr qreal MaxWidthOverHeight = 1.5;
constexpr qreal MaxHeightOverWidth = 1.15;
// Margin around the summary, grid and legend. Spacing separates those three bands.
constexpr int Margin = 10;
constexpr int Spacing = 6;

const QColor Paper(251, 250, 246);
const QColor Ink(34, 34, 34);
const QColor Faint(110, 110, 110);
// The ring and dot that mark a kana due in the memory view.
const QColor DueMark(176, 48, 36);
// Chosen heads and the frame of their cells: a blue no band colour takes.
const QColor Chosen(40, 96, 200);
const QColor ChosenHead(207, 222, 246);
// Share of the header's cell height taken by the section title. The column labels and column heads
// use the rest.
constexpr qreal TitleShare = 0.45;

// Sizes the font in pixels so text follows the cell size. It is rounded and never below 1.
QFont pixelFont(QFont font, qreal pixels, bool bold = false)
{
    font.setPixelSize(std::max(1, qRound(pixels)));
    font.setBold(bold);
    return font;
}

qreal clampedSize(qreal wanted, qreal low, qreal high)
{
    return std::clamp(wanted, low, high);
}

// Shrinks the font so the text fits the width: a long record must not spill
// into the next cell.
void drawFitted(QPainter &painter, const QRectF &rect, int flags, QFont font, const QString &text)
{
    // Shrinks in proportion to the overflow, never below 6 px. Example: text 100 px wide in an 80
    // px rect at 20 px becomes 16 px.
    const qreal width = QFontMetricsF(font).horizontalAdvance(text);
    if (width > rect.width() && width > 0)
        font.setPixelSize(std::max(6, int(font.pixelSize() * rect.width() / width)));
    painter.setFont(font);
    painter.drawText(rect, flags, text);
}

} // namespace

// Works out the fixed layout in grid units once: panel widths and left edges, each section's
// origin, the whole grid's size, and the list of clickable heads. The right and wrong counts are
// held as spans, which view the caller's arrays without owning them, so those arrays must outlive
// the page or be replaced through setCounts.
ChartPage::ChartPage(bool hira, std::span<const qint16> right, std::span<const qint16> wrong, QWidget *parent)
    : QWidget(parent)
    , m_hira(hira)
    , m_tiles(kana::tiles(hira))
    , m_right(right)
    , m_wrong(wrong)
    , m_layout(learn::gojuonLayout(m_tiles))
    , m_pictures(m_tiles.size())
{
    Q_ASSERT(right.size() == m_tiles.size() && wrong.size() == m_tiles.size());
    // The tallest picture of the set gives every cell one common picture scale in paintCell.
    for (const kana::KanaTile &tile : m_tiles)
        m_tallestPicture = std::max(m_tallestPicture, tile.height);

    // The panel count is one past the highest panel any section names.
    int panels = 0;
    for (const learn::ChartSection &section : m_layout.sections)
        panels = std::max(panels, section.panel + 1);
    std::vector<qreal> panelWidth(panels, 0.0);
    // A panel is as wide as its widest section: the label column plus its columns. A five-column
    // section needs 0.45 + 5 = 5.45 cell widths.
    for (const learn::ChartSection &section : m_layout.sections)
        panelWidth[section.panel] = std::max(panelWidth[section.panel], LabelWidth + section.columnLabels.size());
    std::vector<qreal> panelLeft(panels, 0.0);
    // Panels sit side by side, each PanelGap right of the one before.
    for (int p = 1; p < panels; ++p)
        panelLeft[p] = panelLeft[p - 1] + panelWidth[p - 1] + PanelGap;

    std::vector<qreal> panelHeight(panels, 0.0);
    // Sections sharing a panel stack in layout order, SectionGap apart, and each origin is the
    // panel's height before the section is added. Example: a first section of 11 rows has origin 0
    // and leaves the height at 0.8 + 11 = 11.8. The next section starts at 12.1.
    for (const learn::ChartSection &section : m_layout.sections) {
        qreal &height = panelHeight[section.panel];
        if (height > 0)
            height += SectionGap;
        m_sectionOrigins.emplace_back(panelLeft[section.panel], height);
        height += HeaderHeight + section.rowLabels.size();
    }
    // Grid width is the last panel's right edge and grid height the tallest panel. With no panel,
    // m_gridUnits keeps its initial value.
    if (panels > 0) {
        m_gridUnits =
            QSizeF(panelLeft.back() + panelWidth.back(), *std::max_element(panelHeight.begin(), panelHeight.end()));
    }

    // Only layout sections tied to a plan section get heads: first its column heads, then its row
    // heads. A row head carries the plan row that planRows maps its layout row to. m_headPlaces,
    // at the same index, records where the head sits in the layout, with -1 on the axis it does
    // not use.
    for (int section = 0; section < int(m_layout.sections.size()); ++section) {
        const learn::ChartSection &plan = m_layout.sections[std::size_t(section)];
        if (plan.planSection < 0)
            continue;
        for (int c = 0; c < plan.columnLabels.size(); ++c) {
            m_heads.push_back({true, plan.planSection, c});
            m_headPlaces.push_back({section, -1, c});
        }
        for (int r = 0; r < plan.rowLabels.size(); ++r) {
            m_heads.push_back({false, plan.planSection, plan.planRows[std::size_t(r)]});
            m_headPlaces.push_back({section, r, -1});
        }
    }
    // Nothing is chosen at first. m_chosen runs parallel to m_heads, and m_tileChosen to the tile
    // indexes.
    m_chosen.assign(m_heads.size(), false);
    m_tileChosen.assign(m_tiles.size(), false);

    // Marked opaque because paintChart fills every exposed area with Paper itself. Strong focus
    // lets the arrow, Space and Return keys reach the heads.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

void ChartPage::setGridUnits(QSizeF units)
{
    m_gridUnits = units;
    updateGeometry();
    update();
}

void ChartPage::setSpeeds(std::vector<std::optional<int>> medians)
{
    // Each view setter empties the other view's data, so the page never holds both speeds and
    // memory. showRecords empties both.
    m_memory.clear();
    m_speeds = std::move(medians);
    // Padded with empty entries, or cut, to one entry per tile index.
    m_speeds.resize(m_tiles.size());
    update();
}

void ChartPage::setMemory(std::vector<learn::KanaMemory> memory, qint64 today)
{
    m_speeds.clear();
    m_memory = std::move(memory);
    m_memory.resize(m_tiles.size());
    m_today = today;
    update();
}

void ChartPage::showRecords()
{
    m_speeds.clear();
    m_memory.clear();
    update();
}

std::optional<double> ChartPage::recallOf(int index) const
{
    // Empty for an index past the memory list or a tile never seen. Otherwise the recall on the
    // stored day.
    if (std::size_t(index) >= m_memory.size() || !m_memory[std::size_t(index)].seen)
        return std::nullopt;
    return learn::recallOn(m_memory[std::size_t(index)], m_today);
}

bool ChartPage::isDue(int index) const
{
    return std::size_t(index) < m_memory.size() && learn::isDue(m_memory[std::size_t(index)], m_today);
}

std::optional<int> ChartPage::speedOf(int index) const
{
    return std::size_t(index) < m_speeds.size() ? m_speeds[std::size_t(index)] : std::nullopt;
}

// Chooses the tint by the view in force: speed first, then memory, else the right/wrong record
// band.
QColor ChartPage::cellColor(int index) const
{
    if (showsSpeed())
        return learn::speedColor(learn::speedBand(speedOf(index)));
    if (showsMemory())
        return learn::memoryColor(recallOf(index));
    return learn::bandColor(stats::recordBand(m_right[index], m_wrong[index]));
}

QString ChartPage::cellToolTip(int index) const
{
    // The memory view tells the tile's memory. The record and speed views both show the
    // right/wrong tooltip.
    if (showsMemory())
        return learn::memoryToolTip(QString::fromLatin1(m_tiles[index].reading), m_memory[std::size_t(index)], m_today);
    return learn::cellToolTip(QString::fromLatin1(m_tiles[index].reading), m_right[index], m_wrong[index]);
}

QRect ChartPage::cellRect(int index) const
{
    // An index outside 1..N gives an empty rect. toAlignedRect grows the float rect to whole
    // pixels, so an update covers the full cell.
    if (index < 1 || index > tileCount())
        return {};
    return cellRect(geometry(size()), index).toAlignedRect();
}

// Hit-tests by scanning every tile's cell. Returns 0 for a point on a gap, a label, a head or the
// margins.
int ChartPage::cellAt(QPointF position) const
{
    const Geometry g = geometry(size());
    for (int index = 1; index <= tileCount(); ++index) {
        if (cellRect(g, index).contains(position))
            return index;
    }
    return 0;
}

std::vector<drill::ChartHead> ChartPage::chosenHeads() const
{
    std::vector<drill::ChartHead> chosen;
    // Returns the chosen heads in m_heads order: per section, column heads before row heads.
    for (std::size_t i = 0; i < m_heads.size(); ++i) {
        if (m_chosen[i])
            chosen.push_back(m_heads[i]);
    }
    return chosen;
}

std::size_t ChartPage::headIndex(const drill::ChartHead &head) const
{
    // Returns m_heads.size() for a head not in the list, which callers test for.
    return std::size_t(std::ranges::find(m_heads, head) - m_heads.begin());
}

bool ChartPage::isTileChosen(int index) const
{
    return std::size_t(index) < m_tileChosen.size() && m_tileChosen[std::size_t(index)];
}

// Setting the same choice again does nothing and emits nothing. Otherwise the framed tiles are
// rebuilt: a chosen row head marks each tile in that section's row, and a column head each tile in
// that section's column. choiceChanged is emitted after the repaint is queued.
void ChartPage::setChosen(std::vector<bool> chosen)
{
    if (chosen == m_chosen)
        return;
    m_chosen = std::move(chosen);
    m_tileChosen.assign(m_tiles.size(), false);
    for (std::size_t head = 0; head < m_heads.size(); ++head) {
        if (!m_chosen[head])
            continue;
        const learn::GridPlace &line = m_headPlaces[head];
        for (std::size_t tile = 1; tile < m_tiles.size(); ++tile) {
            const learn::GridPlace &place = m_layout.places[tile];
            if (place.section == line.section && (line.row >= 0 ? place.row == line.row : place.column == line.column))
                m_tileChosen[tile] = true;
        }
    }
    update();
    Q_EMIT choiceChanged();
}

void ChartPage::chooseHead(const drill::ChartHead &head, bool add)
{
    const std::size_t i = headIndex(head);
    if (i == m_heads.size())
        return;
    std::vector<bool> chosen = m_chosen;
    // Adding toggles this head and keeps the others. Otherwise this head alone becomes chosen,
    // even if it was the only one chosen before.
    if (add) {
        chosen[i] = !chosen[i];
    } else {
        chosen.assign(m_heads.size(), false);
        chosen[i] = true;
    }
    // Either way the keyboard focus moves to the clicked head and choosing starts, so Space,
    // arrows and Return then act on the heads.
    m_focusHead = i;
    m_choosing = true;
    setChosen(std::move(chosen));
    // Needed when the choice is unchanged: setChosen then returns without repainting, yet the
    // focus frame may have moved.
    update();
}

void ChartPage::chooseAll()
{
    m_choosing = true;
    setChosen(std::vector<bool>(m_heads.size(), true));
}

std::optional<drill::ChartHead> ChartPage::focusedHead() const
{
    // A focused head exists only while choosing with keyboard focus, which also guarantees
    // m_focusHead indexes a real head.
    if (!m_choosing || !hasFocus() || m_heads.empty())
        return std::nullopt;
    return m_heads[m_focusHead];
}

QRect ChartPage::headRect(const drill::ChartHead &head) const
{
    const std::size_t i = headIndex(head);
    return i < m_heads.size() ? headRect(geometry(size()), i).toAlignedRect() : QRect();
}

std::optional<drill::ChartHead> ChartPage::headAt(QPointF position) const
{
    const Geometry g = geometry(size());
    for (std::size_t i = 0; i < m_heads.size(); ++i) {
        if (headRect(g, i).contains(position))
            return m_heads[i];
    }
    return std::nullopt;
}

void ChartPage::moveFocus(int by)
{
    if (m_heads.empty())
        return;
    const auto count = qsizetype(m_heads.size());
    // The first move shows where the focus is and leaves it there.
    if (m_choosing)
        m_focusHead = std::size_t((qsizetype(m_focusHead) + by + count) % count);
    m_choosing = true;
    update();
}

QRect ChartPage::summaryRect() const
{
    return geometry(size()).summary.toAlignedRect();
}

QString ChartPage::summaryLine() const
{
    if (showsMemory())
        return learn::memorySummaryLine(m_memory, m_today);
    if (showsSpeed())
        return learn::speedSummaryLine(m_tiles, m_speeds);
    return learn::chartSummaryLine(m_tiles, m_right, m_wrong);
}

void ChartPage::setCounts(std::span<const qint16> right, std::span<const qint16> wrong)
{
    m_right = right;
    m_wrong = wrong;
    update();
}

// A count change shows only in its cell and the summary line, so only those two areas are
// repainted.
void ChartPage::countChanged(int index)
{
    if (index < 1 || index > tileCount())
        return;
    update(cellRect(index));
    update(summaryRect());
}

QImage ChartPage::render(QSize size, qreal devicePixelRatio) const
{
    // The image is sized in device pixels and given the ratio, so paintChart works in logical
    // units. Passing the whole area as exposed makes paintChart fill it with Paper before
    // painting.
    QImage image(size * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    QPainter painter(&image);
    paintChart(painter, size, QRectF(QPointF(0, 0), size));
    return image;
}

QSize ChartPage::chromeSize() const
{
    const int line = QFontMetrics(font()).height();
    // Margins on both sides. Vertically there are two Spacings plus the summary and legend lines,
    // each with its own Spacing.
    return {2 * Margin, 2 * Margin + 2 * Spacing + 2 * (line + Spacing)};
}

QSize ChartPage::minimumSizeHint() const
{
    // The least size is the grid at ReadableCell per unit plus the chrome around it.
    const QSizeF grid(m_gridUnits.width() * ReadableCell.width(), m_gridUnits.height() * ReadableCell.height());
    return grid.toSize() + chromeSize();
}

QSize ChartPage::sizeHint() const
{
    const QSizeF grid(m_gridUnits.width() * PreferredCell.width(), m_gridUnits.height() * PreferredCell.height());
    return grid.toSize() + chromeSize();
}

ChartPage::Geometry ChartPage::geometry(QSize size) const
{
    const QSize chrome = chromeSize();
    const qreal line = QFontMetrics(font()).height() + Spacing;
    // Cell size is the room left after the chrome divided by grid units; the max with 1 avoids
    // dividing by zero units.
    qreal width = (size.width() - chrome.width()) / std::max(m_gridUnits.width(), 1.0);
    qreal height = (size.height() - chrome.height()) / std::max(m_gridUnits.height(), 1.0);
    // Width is capped first at 1.5 × height, then height at 1.15 × the capped width. Example: 120
    // by 50 per unit gives a width of min(120, 75) = 75 and a height of min(50, 86.25) = 50.
    width = std::max(1.0, std::min(width, height * MaxWidthOverHeight));
    height = std::max(1.0, std::min(height, width * MaxHeightOverWidth));

    Geometry g;
    g.cell = QSizeF(width, height);
    const qreal gridWidth = width * m_gridUnits.width();
    // The grid is centred across the widget but never closer than Margin to the left edge. The
    // summary sits above it and the legend below.
    const qreal left = std::max<qreal>(Margin, (size.width() - gridWidth) / 2);
    g.summary = QRectF(left, Margin, gridWidth, line);
    g.grid = QPointF(left, g.summary.bottom() + Spacing);
    g.legend = QRectF(left, g.grid.y() + height * m_gridUnits.height() + Spacing, gridWidth, line);
    return g;
}

QRectF ChartPage::cellRect(const Geometry &g, int index) const
{
    const learn::GridPlace &place = m_layout.places[index];
    const QPointF origin = m_sectionOrigins[place.section];
    // A cell sits at its section's origin, past the row-label column and the header, shifted by
    // its column and row.
    const qreal x = g.grid.x() + (origin.x() + LabelWidth + place.column) * g.cell.width();
    const qreal y = g.grid.y() + (origin.y() + HeaderHeight + place.row) * g.cell.height();
    return {x, y, g.cell.width(), g.cell.height()};
}

bool ChartPage::event(QEvent *event)
{
    // Accepting ShortcutOverride makes Qt deliver the key to keyPressEvent instead of firing a
    // shortcut. This happens only while choosing heads, and Return or Enter only when some head is
    // chosen.
    if (event->type() == QEvent::ShortcutOverride) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Only once the learner is on the heads: a click on a cell leaves
        // the game its keys.
        const bool start = (key == Qt::Key_Return || key == Qt::Key_Enter) && !chosenHeads().empty();
        if (m_choosing && (start || key == Qt::Key_Space || key == Qt::Key_Up || key == Qt::Key_Down)) {
            event->accept();
            return true;
        }
    }
    // Over a cell, the tooltip is tied to the cell's rect so Qt hides it once the pointer leaves.
    // Anywhere else any tooltip is hidden. The event counts as handled either way.
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const int index = cellAt(help->pos());
        if (index == 0) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), cellToolTip(index), this, cellRect(index));
        }
        return true;
    }
    return QWidget::event(event);
}

void ChartPage::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    paintChart(painter, size(), event->rect());
}

QRectF ChartPage::headRect(const Geometry &g, std::size_t head) const
{
    const learn::GridPlace &place = m_headPlaces[head];
    const QPointF origin = m_sectionOrigins[std::size_t(place.section)];
    const qreal w = g.cell.width();
    const qreal h = g.cell.height();
    const qreal left = g.grid.x() + origin.x() * w;
    const qreal top = g.grid.y() + origin.y() * h;
    // A row head fills the label column beside its row. A column head lies under the section title
    // in the header's lower part. With cells 60 tall, it starts 0.45 × 60 = 27 below the section
    // top and is (0.8 − 0.45) × 60 = 21 tall.
    if (place.row >= 0)
        return {left, top + (HeaderHeight + place.row) * h, LabelWidth * w, h};
    return {left + (LabelWidth + place.column) * w, top + TitleShare * h, w, (HeaderHeight - TitleShare) * h};
}

void ChartPage::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::SelectAll)) {
        chooseAll();
        return;
    }
    switch (event->key()) {
    // Left and Up step back, Right and Down step forward, through the heads in list order: each
    // section's column heads, then its row heads.
    case Qt::Key_Left:
    case Qt::Key_Up:
        moveFocus(-1);
        return;
    case Qt::Key_Right:
    case Qt::Key_Down:
        moveFocus(1);
        return;
    case Qt::Key_Home:
        // Choosing is set first so moveFocus moves at once. Stepping by −m_focusHead lands on head
        // 0. End steps to the last head: with 10 heads and focus 3, by 10 − 1 − 3 = 6, landing on
        // 9.
        m_choosing = true;
        moveFocus(-int(m_focusHead));
        return;
    case Qt::Key_End:
        m_choosing = true;
        moveFocus(int(m_heads.size()) - 1 - int(m_focusHead));
        return;
    case Qt::Key_Space:
        // Space toggles the focused head, like a Control-click, but only once choosing has
        // started.
        if (m_choosing && !m_heads.empty())
            chooseHead(m_heads[m_focusHead], true);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Return or Enter asks for a study game only when at least one head is chosen.
        if (!chosenHeads().empty())
            Q_EMIT studyAsked();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void ChartPage::focusInEvent(QFocusEvent *event)
{
    update();
    QWidget::focusInEvent(event);
}

void ChartPage::focusOutEvent(QFocusEvent *event)
{
    // Leaving the page ends choosing, which hides the focus frame and stops event() from claiming
    // the game's keys.
    m_choosing = false;
    update();
    QWidget::focusOutEvent(event);
}

void ChartPage::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // A left click on a head chooses it, and Control adds or toggles it. A left click on a
        // cell emits cellClicked. Every other press goes on to QWidget.
        if (const std::optional<drill::ChartHead> head = headAt(event->position())) {
            chooseHead(*head, event->modifiers().testFlag(Qt::ControlModifier));
            return;
        }
    }
    const int index = event->button() == Qt::LeftButton ? cellAt(event->position()) : 0;
    if (index == 0) {
        QWidget::mousePressEvent(event);
        return;
    }
    Q_EMIT cellClicked(index);
}

void ChartPage::paintChart(QPainter &painter, QSize size, const QRectF &exposed) const
{
    // Only the exposed area is filled, and each band is repainted only where it touches that area.
    // Section titles and heads are painted every time.
    painter.fillRect(exposed, Paper);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const Geometry g = geometry(size);

    if (g.summary.intersects(exposed)) {
        // The set name is bold at 1.1 × the font's pixel size. The summary follows it after three
        // bold spaces and is elided at the right if it is too long.
        const QFont bold = pixelFont(font(), QFontInfo(font()).pixelSize() * 1.1, true);
        const QString setName = m_hira ? QCoreApplication::translate("Chart", "Hiragana")
                                       : QCoreApplication::translate("Chart", "Katakana");
        painter.setPen(Ink);
        painter.setFont(bold);
        painter.drawText(g.summary, Qt::AlignLeft | Qt::AlignVCenter, setName);
        const qreal nameWidth = QFontMetricsF(bold).horizontalAdvance(setName + QStringLiteral("   "));
        const QRectF rest = g.summary.adjusted(nameWidth, 0, 0, 0);
        const QString line = summaryLine();
        painter.setFont(font());
        painter.drawText(rest, Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetricsF(font()).elidedText(line, Qt::ElideRight, rest.width()));
    }

    for (int section = 0; section < int(m_layout.sections.size()); ++section)
        paintSection(painter, g, section);
    for (int index = 1; index <= tileCount(); ++index) {
        if (cellRect(g, index).intersects(exposed))
            paintCell(painter, g, index);
    }
    if (g.legend.intersects(exposed))
        paintLegend(painter, g);
}

void ChartPage::paintSection(QPainter &painter, const Geometry &g, int sectionIndex) const
{
    const learn::ChartSection &section = m_layout.sections[sectionIndex];
    const QPointF origin = m_sectionOrigins[sectionIndex];
    const qreal w = g.cell.width();
    const qreal h = g.cell.height();
    const qreal left = g.grid.x() + origin.x() * w;
    const qreal top = g.grid.y() + origin.y() * h;
    const qreal titleHeight = TitleShare * h;

    painter.setPen(Ink);
    // Title, label and cell fonts follow the cell height within fixed pixel bounds, so text stays
    // legible in a small window and moderate in a large one.
    painter.setFont(pixelFont(font(), clampedSize(0.24 * h, 11, 20), true));
    painter.drawText(QRectF(left, top, (LabelWidth + section.columnLabels.size()) * w, titleHeight),
                     Qt::AlignLeft | Qt::AlignBottom, section.title);

    for (std::size_t head = 0; head < m_heads.size(); ++head) {
        if (m_headPlaces[head].section != sectionIndex)
            continue;
        const QRectF rect = headRect(g, head).adjusted(1, 1, -1, -1);
        // A chosen head gets a filled rounded box. The dotted focus frame sits one pixel inside it
        // and appears only while choosing with focus.
        if (m_chosen[head]) {
            painter.setPen(QPen(Chosen, 1));
            painter.setBrush(ChosenHead);
            painter.drawRoundedRect(rect, 3, 3);
        }
        if (head == m_focusHead && m_choosing && hasFocus()) {
            painter.setPen(QPen(Ink, 1, Qt::DotLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(rect.adjusted(1, 1, -1, -1));
        }
    }

    painter.setPen(Faint);
    painter.setFont(pixelFont(font(), clampedSize(0.2 * h, 10, 17)));
    const qreal labelsTop = top + titleHeight;
    const qreal cellsLeft = left + LabelWidth * w;
    for (int c = 0; c < section.columnLabels.size(); ++c) {
        painter.drawText(QRectF(cellsLeft + c * w, labelsTop, w, (HeaderHeight * h) - titleHeight), Qt::AlignCenter,
                         section.columnLabels[c]);
    }
    const qreal cellsTop = top + HeaderHeight * h;
    for (int r = 0; r < section.rowLabels.size(); ++r)
        painter.drawText(QRectF(left, cellsTop + r * h, LabelWidth * w, h), Qt::AlignCenter, section.rowLabels[r]);
}

void ChartPage::paintCell(QPainter &painter, const Geometry &g, int index) const
{
    const qreal w = g.cell.width();
    const qreal h = g.cell.height();
    // The gutter leaves a gap of at least 1.5 px, or 4 % of the cell, between neighbouring cells.
    const qreal gutter = std::max(1.5, 0.04 * std::min(w, h));
    const QRectF cell = cellRect(g, index).adjusted(gutter, gutter, -gutter, -gutter);
    const qint16 right = m_right[index];
    const qint16 wrong = m_wrong[index];
    const QColor fill = cellColor(index);

    painter.setPen(QPen(fill.darker(130), 1));
    painter.setBrush(fill);
    const qreal radius = 0.08 * std::min(cell.width(), cell.height());
    painter.drawRoundedRect(cell.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    // A due tile, which only the memory view holds data for, gets the ring and dot on top of its
    // fill.
    if (isDue(index)) {
        // A ring and a dot in the corner: seen at a glance, and without colour.
        const qreal ring = std::max(2.0, 0.035 * std::min(w, h));
        painter.setPen(QPen(DueMark, ring));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(cell.adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2), radius, radius);
        const qreal dot = std::max(3.0, 0.07 * std::min(w, h));
        painter.setPen(Qt::NoPen);
        painter.setBrush(DueMark);
        painter.drawEllipse(QPointF(cell.right() - 2 * dot, cell.top() + 2 * dot), dot, dot);
    }

    if (isTileChosen(index)) {
        const qreal frame = std::max(2.0, 0.04 * std::min(w, h));
        painter.setPen(QPen(Chosen, frame));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(cell.adjusted(frame / 2, frame / 2, -frame / 2, -frame / 2), radius, radius);
    }

    const qreal padding = std::max(2.0, 0.05 * h);
    const QFont readingFont = pixelFont(font(), clampedSize(0.2 * h, 10, 26), true);
    const QFont recordFont = pixelFont(font(), clampedSize(0.16 * h, 9, 20));
    const qreal readingHeight = QFontMetricsF(readingFont).height();
    const qreal fullHeight = QFontMetricsF(recordFont).height();
    const bool recordLine = cell.height() - 2 * padding - readingHeight - fullHeight >= LeastPicture;
    const qreal recordHeight = recordLine ? fullHeight : 0;
    const QRectF pictureArea(cell.left() + padding, cell.top() + padding, cell.width() - 2 * padding,
                             cell.height() - 2 * padding - readingHeight - recordHeight);

    const kana::KanaTile &tile = m_tiles[index];
    if (pictureArea.width() > 1 && pictureArea.height() > 1 && tile.width > 0 && tile.height > 0) {
        // One scale for the whole set keeps the glyphs at the sizes the
        // pictures give them; only a picture too wide for its cell shrinks.
        const qreal scale = std::min(pictureArea.height() / m_tallestPicture, pictureArea.width() / tile.width);
        const qreal ratio = painter.device()->devicePixelRatio();
        // The picture's size in device pixels at the common scale. picture() caches it at exactly
        // this size.
        const QSize deviceSize = (QSizeF(tile.width, tile.height) * scale * ratio).toSize();
        const QPixmap &pixmap = picture(index, deviceSize, ratio);
        // Start on a whole device pixel so the scaled picture stays sharp.
        const QSizeF drawn = QSizeF(deviceSize) / ratio;
        QPointF corner = pictureArea.center() - QPointF(drawn.width() / 2, drawn.height() / 2);
        corner = QPointF(std::round(corner.x() * ratio) / ratio, std::round(corner.y() * ratio) / ratio);
        // The pictures are black on white: multiplying lays the glyph on the
        // cell's colour with no white box around it.
        painter.setCompositionMode(QPainter::CompositionMode_Multiply);
        painter.drawPixmap(corner, pixmap);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }

    const qreal textLeft = cell.left() + padding / 2;
    const qreal textWidth = cell.width() - padding;
    const QRectF readingRect(textLeft, pictureArea.bottom(), textWidth, readingHeight);
    const QRectF recordRect(textLeft, readingRect.bottom(), textWidth, recordHeight);
    painter.setPen(Ink);
    drawFitted(painter, readingRect, Qt::AlignCenter, readingFont, QString::fromLatin1(tile.reading));
    if (!recordLine)
        return;
    painter.setPen(Faint);
    // The memory view shows the recall text. The speed view shows the speed text, or "new" when it
    // is empty. The record view shows the fraction with its percentage.
    if (showsMemory()) {
        drawFitted(painter, recordRect, Qt::AlignCenter, recordFont,
                   learn::recallText(m_memory[std::size_t(index)], m_today));
        return;
    }
    if (showsSpeed()) {
        const QString speed = learn::speedText(speedOf(index));
        drawFitted(painter, recordRect, Qt::AlignCenter, recordFont,
                   speed.isEmpty() ? QCoreApplication::translate("Chart", "new") : speed);
        return;
    }
    const learn::CellRecord record = learn::cellRecord(right, wrong);
    // With no percentage, the fraction alone is centred.
    if (record.percent.isEmpty()) {
        drawFitted(painter, recordRect, Qt::AlignCenter, recordFont, record.fraction);
        return;
    }
    // The fraction at the left, the percentage at the right, shrunk together
    // when a long record needs it.
    const QString both = record.fraction + QLatin1Char(' ') + record.percent;
    QFont font = recordFont;
    const qreal width = QFontMetricsF(font).horizontalAdvance(both);
    // Shrinks like drawFitted, but measured on both texts together so fraction and percentage
    // share one size.
    if (width > recordRect.width())
        font.setPixelSize(std::max(6, int(font.pixelSize() * recordRect.width() / width)));
    painter.setFont(font);
    painter.drawText(recordRect, Qt::AlignLeft | Qt::AlignVCenter, record.fraction);
    painter.drawText(recordRect, Qt::AlignRight | Qt::AlignVCenter, record.percent);
}

void ChartPage::paintLegend(QPainter &painter, const Geometry &g) const
{
    struct Entry
    {
        stats::RecordBand band;
        QString text;
    };
    const Entry records[] = {
        {stats::RecordBand::Unanswered, QCoreApplication::translate("Chart", "new: not answered yet")},
        {stats::RecordBand::Red, QCoreApplication::translate("Chart", "0–40 % right")},
        {stats::RecordBand::Yellow, QStringLiteral("41–60 %")},
        {stats::RecordBand::Green, QStringLiteral("61–100 %")},
    };
    // The speed view's bands wear the same tints, slow as red.
    const Entry speeds[] = {
        {stats::RecordBand::Unanswered, QCoreApplication::translate("Chart", "new: no answer timed yet")},
        {stats::RecordBand::Red, QCoreApplication::translate("Chart", "median of the last 10: 4 s or more")},
        {stats::RecordBand::Yellow, QStringLiteral("2–4 s")},
        {stats::RecordBand::Green, QCoreApplication::translate("Chart", "under 2 s")},
    };
    // The memory view's scale at its three stops, and its mark of a kana due.
    const Entry memory[] = {
        {stats::RecordBand::Unanswered, QCoreApplication::translate("Chart", "new: not answered yet")},
        {stats::RecordBand::Red, QCoreApplication::translate("Chart", "recalled today: 60 % or less")},
        {stats::RecordBand::Yellow, QCoreApplication::translate("Chart", "90 %")},
        {stats::RecordBand::Green, QStringLiteral("100 %")},
    };
    // Each view shows its own entries. They run left to right from the legend's left edge, each a
    // swatch 1.4 × 0.9 line heights wide followed by its text.
    const std::span<const Entry> entries = showsMemory() ? memory : showsSpeed() ? speeds : records;
    const QFontMetricsF metrics(font());
    const qreal swatch = metrics.height() * 0.9;
    qreal x = g.legend.left();
    painter.setFont(font());
    for (const Entry &entry : entries) {
        const QColor fill = learn::bandColor(entry.band);
        const QRectF box(x, g.legend.center().y() - swatch / 2, swatch * 1.4, swatch);
        painter.setPen(QPen(fill.darker(130), 1));
        painter.setBrush(fill);
        painter.drawRoundedRect(box, 3, 3);
        x = box.right() + swatch / 2;
        const qreal textWidth = metrics.horizontalAdvance(entry.text);
        painter.setPen(Ink);
        painter.drawText(QRectF(x, g.legend.top(), textWidth + 1, g.legend.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         entry.text);
        x += textWidth + 2 * swatch;
    }
    // The memory view adds the due dot and its label after its tints.
    if (showsMemory()) {
        const qreal dot = swatch / 3;
        painter.setPen(Qt::NoPen);
        painter.setBrush(DueMark);
        painter.drawEllipse(QPointF(x + dot, g.legend.center().y()), dot, dot);
        x += 3 * dot;
        const QString text = QCoreApplication::translate("Chart", "due for review");
        painter.setPen(Ink);
        painter.drawText(QRectF(x, g.legend.top(), metrics.horizontalAdvance(text) + 1, g.legend.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, text);
    }
}

const QPixmap &ChartPage::picture(int index, QSize deviceSize, qreal ratio) const
{
    Picture &picture = m_pictures[index];
    // One scaled picture per tile is cached and redrawn only when the device size changes. The
    // sources are loaded on first need: the normal one at ratio 1 and the double one at ratio 2.
    if (picture.scaled.isNull() || picture.scaled.size() != deviceSize) {
        // Past its own size the normal picture would blur; the double one has
        // the detail.
        const bool large = deviceSize.height() > m_tiles[index].height;
        QPixmap &source = large ? picture.doubled : picture.normal;
        if (source.isNull())
            source = kana::tilePicture(m_hira, index, large ? 2.0 : 1.0);
        picture.scaled = source.scaled(deviceSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    // The ratio is set on every call, since the screen and render() may ask for the same device
    // size at different ratios, and the ratio decides the pixmap's logical size.
    picture.scaled.setDevicePixelRatio(ratio);
    return picture.scaled;
}
