// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "kana/kana_sets.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <array>
#include <deque>
#include <span>
#include <vector>

namespace drill {

// The menu bar's games feed the whole set in the order chosen in the
// selection menu; a study game feeds what memory needs and keeps the board
// readable; a listening game is a study game whose tiles are picked for a
// reading heard, so no two tiles that sound alike stand together.
enum class GameKind { Menu, Study, Listen };

// The most tiles a study or listening game lets stand on the board at once.
inline constexpr int StudyBoardCap = 8;

// The drill's state: the record of both sets, each set's pick and the game in
// play. The window shows it and feeds it input; nothing here knows a widget.
struct Session
{
    // Right and wrong answers per tile index; element 0 belongs to no tile.
    std::array<qint16, kana::HiraCount + 1> HiraRight{};
    std::array<qint16, kana::HiraCount + 1> HiraWrong{};
    std::array<qint16, kana::KataCount + 1> KataRight{};
    std::array<qint16, kana::KataCount + 1> KataWrong{};
    qint16 HiraPick = 0;
    qint16 KataPick = 0;
    // "hira" or "kata" once a game has begun; empty before the first.
    QString ActiveSet;

    // One set's counters and its pick.
    struct Set
    {
        std::span<qint16> right;
        std::span<qint16> wrong;
        qint16 &pick;
    };
    Set set(bool hira);
    bool hira() const { return ActiveSet == QLatin1String("hira"); }
    // The set of the game in play; katakana before the first game.
    Set inPlay() { return set(hira()); }
    std::span<const kana::KanaTile> tilesInPlay() const { return kana::tiles(hira()); }

    // Begins a game of the set with the tiles to open, in order.
    void start(bool playHira, GameKind kind, const QStringList &queue);
    GameKind kind() const { return m_kind; }

    // The tiles still to open, in order.
    const std::deque<int> &queue() const { return m_queue; }
    // Takes the next tile to open, or 0 when none is left or may open now.
    int takeNext();
    void dropQueued(int position);

    // A tile opened on the board, and one answered right, which leaves it.
    void opened(int tile);
    void cleared(int tile);
    void clearBoard();
    bool onBoard(int tile) const;
    int onBoardCount() const;
    std::vector<int> tilesOnBoard() const;
    // The tiles still to answer: those on the board and those queued.
    int itemsLeft() const { return onBoardCount() + int(m_queue.size()); }
    // Whether the clock may bring another tile now.
    bool mayOpenMore() const;

    // A wrong answer to a tile in this game; how many it has had.
    int missed(int tile);
    int misses(int tile) const;

private:
    // Where in the queue the next tile to open stands; -1 when none may open.
    int nextPosition() const;

    static constexpr std::size_t Tiles = std::size_t(std::max(kana::HiraCount, kana::KataCount)) + 1;
    GameKind m_kind = GameKind::Menu;
    std::deque<int> m_queue;
    std::vector<bool> m_onBoard = std::vector<bool>(Tiles, false);
    std::vector<int> m_misses = std::vector<int>(Tiles, 0);
};

} // namespace drill
