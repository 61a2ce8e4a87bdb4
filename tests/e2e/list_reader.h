// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

#include <map>
#include <vector>

// Reading the list of readings on the screen: which of its rows shows a given
// reading. The player draws the reading itself in the list's font and compares
// the shapes of the letters, so it needs no knowledge of where the game keeps
// its words, only what a person would see.
namespace e2e {

// The bright pixels of a picture of text, cut to the box that holds them.
struct Ink
{
    int width = 0;
    int height = 0;
    std::vector<char> on;

    bool empty() const { return width == 0; }
    // The ink's first `columns` columns, cut again to the box that holds them.
    Ink leftPart(int columns) const;
    // Where the ink was found in `area`, when there was any.
    static Ink of(const QImage &image, const QRect &area, QRect *box = nullptr);
};

class ListReader
{
public:
    // `readings`: every reading a list may show.
    explicit ListReader(const QStringList &readings)
        : m_readings(readings)
    {
    }

    // The row of `list` that shows `reading`, or -1 when no row clearly shows
    // it: a row is read as the reading it is most like, by a margin over
    // every other, as similar words differ in a few pixels only. A row must show its whole height; when the window
    // cuts off its right end, what is left of each reading is compared. `scores` gets each row's mismatch
    // (0 the same letters, 1 nothing alike) for the log.
    int rowShowing(const QImage &client, const QRect &list, const QString &reading,
                   std::vector<double> *scores = nullptr) const;

private:
    // Drawn once for each reading.
    const Ink &drawn(const QString &reading) const;
    QStringList m_readings;
    mutable std::map<QString, Ink> m_drawn;
};

// How unlike two pictures of text are: the share of their pixels that differ
// once both are aligned on their top left corners; 1 when their sizes differ
// by more than rounding.
double mismatch(const Ink &a, const Ink &b);

} // namespace e2e
