// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/session.h"

namespace drill {

Session::Set Session::set(bool hira)
{
    if (hira)
        return {HiraRight, HiraWrong, HiraPick};
    return {KataRight, KataWrong, KataPick};
}

void Session::start(bool playHira, GameKind kind, const QStringList &queue)
{
    ActiveSet = playHira ? QStringLiteral("hira") : QStringLiteral("kata");
    m_kind = kind;
    m_queue.clear();
    for (const QString &index : queue)
        m_queue.push_back(index.toInt());
    m_onBoard.assign(Tiles, false);
    m_misses.assign(Tiles, 0);
}

int Session::takeNext()
{
    if (m_queue.empty())
        return 0;
    const int tile = m_queue.front();
    m_queue.pop_front();
    return tile;
}

void Session::dropQueued(int position)
{
    if (position >= 0 && position < int(m_queue.size()))
        m_queue.erase(m_queue.begin() + position);
}

void Session::opened(int tile)
{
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

bool Session::mayOpenMore() const
{
    return m_kind != GameKind::Study || onBoardCount() < StudyBoardCap;
}

int Session::missed(int tile)
{
    if (tile <= 0 || tile >= int(m_misses.size()))
        return 0;
    return ++m_misses[std::size_t(tile)];
}

int Session::misses(int tile) const
{
    return tile > 0 && tile < int(m_misses.size()) ? m_misses[std::size_t(tile)] : 0;
}

} // namespace drill
