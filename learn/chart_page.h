// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/decks.h"
#include "kana/kana_sets.h"
#include "learn/gojuon_layout.h"
#include "record/history_rules.h"
#include "record/memory_model.h"
#include "stats/stats_caption.h"

#include <QPixmap>
#include <QWidget>
#include <optional>
#include <span>
#include <vector>

namespace learn {

// The fill of a cell in each band: soft tints of the label's red, yellow and
// green, and a neutral grey for a character never answered.
QColor bandColor(stats::RecordBand band);
// The same tints for the speed bands: fast is green, slow is red.
QColor speedColor(SpeedBand band);
// The memory view's scale of the chance a kana is recalled today: red at 60 %
// or less, yellow at 90 % where it falls due, green at 100 %; the grey of a
// character never answered for none.
QColor memoryColor(std::optional<double> recall);

} // namespace learn

// One set's chart: the summary line, every tile in its cell of the familiar
// table, coloured by how well it is known, and a legend. It only reads the
// counters it is given.
class ChartPage : public QWidget
{
    Q_OBJECT

public:
    // Below this a cell's texts and picture stop being readable; the page
    // scrolls instead.
    static constexpr QSizeF ReadableCell{36, 38};

    ChartPage(bool hira, std::span<const qint16> right, std::span<const qint16> wrong, QWidget *parent = nullptr);

    bool isHira() const { return m_hira; }
    // The grid's extent in cells; pages that share it draw cells of one size.
    QSizeF gridUnits() const { return m_gridUnits; }
    void setGridUnits(QSizeF units);

    // The fill of a tile's cell, from the same bands as the game's label.
    QColor cellColor(int index) const;
    QString cellToolTip(int index) const;
    // A tile's cell, and its inverse: the tile under a point, 0 for none.
    QRect cellRect(int index) const;
    int cellAt(QPointF position) const;
    QRect summaryRect() const;
    // The line at the top, of the view on show.
    QString summaryLine() const;

    // Repaints what one more answer for tile index changes.
    void countChanged(int index);
    // Shows these counts in place of those it shows now; they must live as
    // long as they are on show.
    void setCounts(std::span<const qint16> right, std::span<const qint16> wrong);
    // The speed view: each cell coloured and labelled by its median answer
    // time, indexed by tile; showRecords() returns to the record.
    void setSpeeds(std::vector<std::optional<int>> medians);
    void showRecords();
    bool showsSpeed() const { return !m_speeds.empty(); }
    std::optional<int> speedOf(int index) const;
    // The memory view: each cell coloured by the chance it is recalled on
    // `today`, the kana due then marked; indexed by tile.
    void setMemory(std::vector<learn::KanaMemory> memory, qint64 today);
    bool showsMemory() const { return !m_memory.empty(); }
    // None for a kana never answered or outside the memory view.
    std::optional<double> recallOf(int index) const;
    bool isDue(int index) const;
    // The rows and columns chosen for a study game, by their heads: a click
    // chooses one, a Ctrl+click adds or removes one; arrows move the focus
    // among the heads, Space toggles, Ctrl+A chooses all, Enter asks for the
    // game. Up, Down, Space and Enter are the game's too: they stay here only
    // once the learner is on the heads.
    const std::vector<drill::ChartHead> &heads() const { return m_heads; }
    std::vector<drill::ChartHead> chosenHeads() const;
    // Whether a tile lies in a chosen row or column.
    bool isTileChosen(int index) const;
    void chooseHead(const drill::ChartHead &head, bool add);
    void chooseAll();
    // A head's label, and its inverse: the head under a point.
    QRect headRect(const drill::ChartHead &head) const;
    std::optional<drill::ChartHead> headAt(QPointF position) const;
    std::optional<drill::ChartHead> focusedHead() const;

    // The whole page drawn at the given size in logical pixels, for a picture file.
    QImage render(QSize size, qreal devicePixelRatio) const;

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

Q_SIGNALS:
    void cellClicked(int index);
    void choiceChanged();
    void studyAsked();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    struct Geometry
    {
        QRectF summary;
        QPointF grid;
        QSizeF cell;
        QRectF legend;
    };
    struct Picture
    {
        QPixmap normal;
        QPixmap doubled;
        QPixmap scaled;
    };

    int tileCount() const { return int(m_tiles.size()) - 1; }
    Geometry geometry(QSize size) const;
    QRectF cellRect(const Geometry &g, int index) const;
    QRectF headRect(const Geometry &g, std::size_t head) const;
    std::size_t headIndex(const drill::ChartHead &head) const;
    void setChosen(std::vector<bool> chosen);
    void moveFocus(int by);
    QSize chromeSize() const;
    void paintChart(QPainter &painter, QSize size, const QRectF &exposed) const;
    void paintSection(QPainter &painter, const Geometry &g, int section) const;
    void paintCell(QPainter &painter, const Geometry &g, int index) const;
    void paintLegend(QPainter &painter, const Geometry &g) const;
    const QPixmap &picture(int index, QSize deviceSize, qreal ratio) const;

    bool m_hira;
    std::span<const kana::KanaTile> m_tiles;
    std::span<const qint16> m_right;
    std::span<const qint16> m_wrong;
    learn::GojuonLayout m_layout;
    // Where each section's header starts, in cell widths and heights from the
    // grid's corner.
    std::vector<QPointF> m_sectionOrigins;
    QSizeF m_gridUnits;
    int m_tallestPicture = 1;
    // Decoded on first paint, rescaled only when a cell changes size.
    mutable std::vector<Picture> m_pictures;
    std::vector<std::optional<int>> m_speeds;
    std::vector<learn::KanaMemory> m_memory;
    qint64 m_today = 0;
    // Every head a choice can take, in the order the focus moves, with the
    // section and the line of the layout each stands at.
    std::vector<drill::ChartHead> m_heads;
    std::vector<learn::GridPlace> m_headPlaces;
    std::vector<bool> m_chosen;
    std::vector<bool> m_tileChosen;
    std::size_t m_focusHead = 0;
    // Whether the keyboard is on the heads: a click on one, or a move among them.
    bool m_choosing = false;
};
