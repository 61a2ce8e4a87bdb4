// SPDX-License-Identifier: GPL-3.0-or-later
// The listening game: a reading of one tile on the board is said and the
// learner picks that tile, by a click or by Tab and Enter. Its answers go to
// the journal as heard; the record counts them only when the learner asks.
#include "app/main_window.h"

#include "drill/answer_judge.h"
#include "drill/game_keys.h"
#include "drill/listening.h"
#include "learn/kana_chart.h"
#include "learn/learning_aids.h"
#include "record/count_format.h"

#include <QAction>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <limits>

void Form1::startListening(const drill::StudyPlan &plan)
{
    // With nothing to study there is nothing to hear either; that is told the same way.
    if (plan.queue.isEmpty())
        return startStudy(plan);
    clearBoard();
    m_study = plan;
    if (!m_hearAgain) {
        m_hearAgain = new QPushButton(tr("Hear it again (R)"), m_surface);
        // The game's window keeps the keys: Space and Enter stay the game's.
        m_hearAgain->setFocusPolicy(Qt::NoFocus);
        m_hearAgain->adjustSize();
        connect(m_hearAgain, &QPushButton::clicked, this, &Form1::hearAgain);
        m_reask = new QTimer(this);
        m_reask->setSingleShot(true);
        connect(m_reask, &QTimer::timeout, this, &Form1::askAfterMiss);
    }
    // In the bottom right corner, clear of the status line; new tiles open
    // beside it.
    m_hearAgain->move(m_surface->width() - m_hearAgain->width() - 8, m_surface->height() - m_hearAgain->height() - 8);
    m_hearAgain->show();
    beginGame(plan.hira, drill::GameKind::Listen, plan.queue);
    Q_EMIT gameStarted(plan.hira, QStringLiteral("listen"), int(plan.queue.size()));
    askNext();
}

void Form1::endListening()
{
    m_asked = 0;
    if (m_hearAgain) {
        m_hearAgain->hide();
        m_reask->stop();
    }
}

// Draws the next tile to ask for among those on the board; an empty board
// gets the next tile at once rather than at the clock's next tick.
void Form1::askNext()
{
    m_reask->stop();
    if (m_session.onBoardCount() == 0 && !m_session.queue().empty())
        ShowNextKana();
    const std::vector<int> standing = m_session.tilesOnBoard();
    m_asked = standing.empty() ? 0 : drill::drawAsked(standing, m_random.next());
    if (m_asked == 0) {
        endListening();
        return;
    }
    // The journal times an answer from the moment its question is put.
    Q_EMIT choicesShown(isHira(), m_asked);
    m_learningAids->sayHeard(isHira(), m_asked);
}

void Form1::hearAgain()
{
    if (m_session.kind() != drill::GameKind::Listen || m_asked == 0)
        return;
    m_reask->stop();
    m_learningAids->sayHeard(isHira(), m_asked);
}

// The question put again after a miss; from the second miss of a reading on,
// its tile is framed, as a study game marks the right reading.
void Form1::askAfterMiss()
{
    if (m_asked == 0)
        return;
    if (m_session.misses(m_asked) >= 2) {
        const KanaSet set = setInPlay();
        set.pick = qint16(m_asked);
        pickTile(set.tiles[m_asked]);
        Shadow->setBackColor(QColor(0, 128, 0));
    }
    Q_EMIT choicesShown(isHira(), m_asked);
    m_learningAids->sayHeard(isHira(), m_asked);
}

bool Form1::listenKey(const QKeyEvent &event)
{
    const bool plain = !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (event.key() == Qt::Key_R && plain) {
        if (!event.isAutoRepeat())
            hearAgain();
        return true;
    }
    if (drill::gameKey(event.key(), event.modifiers()) != drill::GameKey::Answer)
        return false;
    const KanaSet set = setInPlay();
    if (!event.isAutoRepeat() && set.pick > 0 && set.tiles[set.pick]->visible())
        pickHeard(set.pick);
    return true;
}

bool Form1::heardClick(PaintedControl *control)
{
    if (m_session.kind() != drill::GameKind::Listen)
        return false;
    const KanaSet set = setInPlay();
    const auto tile = std::find(set.tiles.begin() + 1, set.tiles.end(), control);
    if (tile != set.tiles.end())
        pickHeard(qint16(tile - set.tiles.begin()));
    return true;
}

void Form1::pickHeard(qint16 index)
{
    const bool hira = isHira();
    const KanaSet set = kanaSet(hira);
    ImageControl *tile = set.tiles[index];
    const int asked = m_asked;
    if (asked == 0 || !tile->visible())
        return;
    m_reask->stop();
    const std::span<const kana::KanaTile> catalogue = kana::tiles(hira);
    const QString chosen = QString::fromLatin1(catalogue[index].reading);
    const bool right = drill::isRightReading(chosen, QString::fromLatin1(catalogue[asked].reading));
    // The reading record is the menu games'; heard answers join it only on request.
    const bool counts = m_learningAids->countHeardAction()->isChecked();
    qint16 &count = right ? set.right[asked] : set.wrong[asked];
    if (counts) {
        if (count == std::numeric_limits<qint16>::max())
            showNotice(tooManyText(1), NoticeMs);
        count = stats::addOne(count);
        saveAnswer(hira);
    }
    set.pick = index;
    Q_EMIT readingChosen(hira, asked, chosen, right, learn::AnswerKind::Heard);
    if (counts && m_learningAids->chart())
        m_learningAids->chart()->answerCounted(hira, asked);

    if (right) {
        tile->setVisible(false);
        m_session.cleared(index);
        Shadow->setVisible(false);
        StatsLabel->setVisible(false);
        hideMistake();
        PrintStatus();
        askNext();
        return;
    }
    // The tile picked is named and said, so the learner hears the difference.
    StatsLabel->setVisible(false);
    pickTile(tile);
    Shadow->setBackColor(QColor(128, 0, 0));
    showMistake(QStringLiteral("%1  %2").arg(QString::fromUtf8(catalogue[index].shows), chosen), tile);
    m_learningAids->sayHeard(hira, index);
    m_session.missed(asked);
    ShakeTile(index);
    m_reask->start(m_options.reaskMs);
}
