// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/session.h"

#include "drill/listening.h"

namespace drill {

Session::Set Session::set(bool hira)
{
    // The spans and the pick refer to this session's own members, so writing through them changes
    // the record, and they stay valid only while the session lives.
    if (hira)
        return {HiraRight, HiraWrong, HiraPick};
    return {KataRight, KataWrong, KataPick};
}

void Session::start(bool playHira, GameKind kind, const QStringList &queue)
{
    // ActiveSet decides hira(), and so which catalogue, sound checks and counters the rest of the
    // session uses.
    ActiveSet = playHira ? QStringLiteral("hira") : QStringLiteral("kata");
    m_kind = kind;
    m_queue.clear();
    // toInt gives 0 for text that is not a number, so such an entry becomes tile 0.
    for (const QString &index : queue)
        m_queue.push_back(index.toInt());
    // The board and the miss counts start empty for every game.
    m_onBoard.assign(Tiles, false);
    m_misses.assign(Tiles, 0);
}

int Session::takeNext()
{
    const int position = nextPosition();
    if (position < 0)
        return 0;
    // The tile is removed from wherever nextPosition found it, which in a listening game need not
    // be the front.
    const int tile = m_queue[std::size_t(position)];
    m_queue.erase(m_queue.begin() + position);
    return tile;
}

int Session::nextPosition() const
{
    if (m_queue.empty())
        return -1;
    // Menu and study games take the queue's head. A listening game skips tiles that sound like a
    // standing one, leaving them queued for later.
    if (m_kind != GameKind::Listen)
        return 0;
    return nextHearable(hira(), m_queue, tilesOnBoard());
}

void Session::dropQueued(int position)
{
    if (position >= 0 && position < int(m_queue.size()))
        m_queue.erase(m_queue.begin() + position);
}

void Session::opened(int tile)
{
    // Indexes outside 1..Tiles-1 are ignored, so the 0 that takeNext returns for no tile changes
    // nothing.
    if (tile > 0 && tile < int(m_onBoard.size()))
        m_onBoard[std::size_t(tile)] = true;
}

void Session::cleared(int tile)
{
    if (tile > 0 && tile < int(m_onBoard.size()))
        m_onBoard[std::size_t(tile)] = false;
}

void Session::clearBoard()
{
    m_onBoard.assign(Tiles, false);
}

bool Session::onBoard(int tile) const
{
    return tile > 0 && tile < int(m_onBoard.size()) && m_onBoard[std::size_t(tile)];
}

int Session::onBoardCount() const
{
    return int(std::count(m_onBoard.begin(), m_onBoard.end(), true));
}

std::vector<int> Session::tilesOnBoard() const
{
    std::vector<int> tiles;
    for (std::size_t tile = 1; tile < m_onBoard.size(); ++tile) {
        if (m_onBoard[tile])
            tiles.push_back(int(tile));
    }
    return tiles;
}

bool Session::mayOpenMore() const
{
    // Menu games are held back by neither the board cap nor the queue.
    if (m_kind == GameKind::Menu)
        return true;
    // Eight standing tiles stop any opening. With fewer, a listening game still waits while every
    // queued tile sounds like a standing one.
    return onBoardCount() < StudyBoardCap && nextPosition() >= 0;
}

int Session::missed(int tile)
{
    if (tile <= 0 || tile >= int(m_misses.size()))
        return 0;
    // Counts restart at 0 each game, so a tile's first miss returns 1.
    return ++m_misses[std::size_t(tile)];
}

int Session::misses(int tile) const
{
    return tile > 0 && tile < int(m_misses.size()) ? m_misses[std::size_t(tile)] : 0;
}

} // namespace drill
