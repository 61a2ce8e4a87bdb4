// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/main_window.h"

#include "stats/stats_caption.h"
#include "record/count_format.h"
#include "app/form_constants.h"
#include "board/board_layout.h"
#include "drill/answer_judge.h"
#include "drill/romanisation.h"
#include "learn/learning_aids.h"

#include <QAction>
#include <QLineEdit>
#include <algorithm>

#include <limits>

// Frames the hiragana tile and stores the index as that set's pick before its stats are shown, so
// the label is built for the tile just framed.
void Form1::Hira_Click(qint16 index)
{
    pickTile(Hira.at(index));
    m_session.HiraPick = index;
    showPickedStats(index);
}

// Does the same for katakana, with the pick kept in KataPick, so each set remembers its own pick.
void Form1::Kata_Click(qint16 index)
{
    pickTile(Kata.at(index));
    m_session.KataPick = index;
    showPickedStats(index);
}

// Frames a clicked tile; a click also closes any open answer list.
void Form1::pickTile(ImageControl *tile)
{
    ChoicesList->hide();
    hideMistake();
    // The frame is raised before the tile so that the tile ends on top of it; the frame shows only
    // while the tile does, so a cleared tile gets none.
    Shadow->bringToFront();
    layOutFrame(tile);
    Shadow->setVisible(tile->visible());
    tile->bringToFront();
}

// The label's text is set before it is placed, and it stays hidden while StatsDisplay is
// stats::Hidden.
void Form1::showPickedStats(qint16 index)
{
    UpdateStatsLabel(index);
    PlaceStatsLabel(index);
    StatsLabel->setVisible(StatsDisplay != stats::Hidden);
}

void Form1::ChoicesList_DblClick()
{
    ChoicesList->hide();
    const int selected = ChoicesList->listIndex();
    // A double-click beside the items answers nothing.
    if (selected < 0)
        return;
    const QString answer = ChoicesList->itemText(selected);
    // The right reading is looked up in the current set's kana table at its pick and compared with
    // the chosen text by drill::isRightChoice.
    const bool hira = isHira();
    const qint16 pick = kanaSet(hira).pick;
    countAnswer(answer, drill::isRightChoice(answer, QString::fromLatin1(kana::tiles(hira)[pick].reading)),
                learn::AnswerKind::Chosen);
}

void Form1::countAnswer(const QString &answer, bool isRight, learn::AnswerKind kind)
{
    const bool hira = isHira();
    const KanaSet set = kanaSet(hira);
    const qint16 pick = set.pick;
    ImageControl *tile = set.tiles[pick];
    // These are references into the record, so addOne changes the stored counts themselves, which
    // saveAnswer then writes.
    qint16 &right = set.right[pick];
    qint16 &wrong = set.wrong[pick];
    const bool chosen = kind == learn::AnswerKind::Chosen;

    if (isRight) {
        Shadow->setBackColor(QColor(0, 128, 0));
        if (chosen)
            ChoicesList->setBackColor(QColor(0, 128, 0));
        tile->setVisible(false);
        m_session.cleared(pick);
        Shadow->setVisible(false);
        hideMistake();
        // The notice is shown only when the count already stands at the qint16 maximum, before
        // addOne is applied to it.
        if (right == std::numeric_limits<qint16>::max())
            showNotice(tooManyText(1), NoticeMs);
        right = stats::addOne(right);
        saveAnswer(hira);
        Q_EMIT readingChosen(hira, pick, answer, true, kind);
        StatsLabel->setVisible(false);
        PrintStatus();
    } else {
        Shadow->setBackColor(QColor(128, 0, 0));
        if (chosen)
            ChoicesList->setBackColor(QColor(128, 0, 0));
        // Counted and on its way to the disk before the shake, which holds
        // the event loop for nearly half a second, as a right answer is
        // before the tiles it lets open. The label shows the new record only
        // after the shake, as before.
        if (wrong == std::numeric_limits<qint16>::max())
            showNotice(tooManyText(1), NoticeMs);
        wrong = stats::addOne(wrong);
        saveAnswer(hira);
        Q_EMIT readingChosen(hira, pick, answer, false, kind);
        ShakeTile(pick);
        Shadow->setVisible(true);
        if (showsMistakes())
            teachAfterMiss(pick, answer, kind);
    }
    // Both branches update the label here; after a miss this comes only once the shake is over.
    UpdateStatsLabel(pick);
    Q_EMIT answerCounted(hira, pick, isRight);
}

// True in every Study game; otherwise only while the learning aids' show-mistakes action is
// checked.
bool Form1::showsMistakes() const
{
    return m_session.kind() == drill::GameKind::Study || m_learningAids->showMistakesAction()->isChecked();
}

// Shows, and says, the kana whose reading was chosen; from the second miss
// on, the list stays open with the right reading marked, and says that.
void Form1::teachAfterMiss(qint16 pick, const QString &chosen, learn::AnswerKind kind)
{
    const bool hira = isHira();
    // From the second miss on, a typed answer reopens the typing line and a chosen one reopens the
    // list with the right reading marked.
    const bool again = m_session.missed(pick) >= 2;
    const bool typed = kind == learn::AnswerKind::Typed;
    if (again && typed) {
        openTyping(setInPlay().tiles, pick);
    } else if (again) {
        ChoicesList->show();
        markRightReading(pick);
    }
    const std::span<const kana::KanaTile> tiles = kana::tiles(hira);
    // The end iterator means no kana matched, and then nothing is shown. A chosen reading is
    // looked up from the second table entry on; for a typed one, a tileNamed result of zero
    // matches nothing.
    auto taken = tiles.end();
    if (!typed)
        taken = std::find_if(tiles.begin() + 1, tiles.end(),
                             [&](const kana::KanaTile &tile) { return chosen == QLatin1String(tile.reading); });
    else if (const int named = drill::tileNamed(chosen, hira, m_studyTiles))
        taken = tiles.begin() + named;
    if (taken != tiles.end())
        showMistake(
            QStringLiteral("%1  %2").arg(QString::fromUtf8(taken->shows), typed ? drill::typedText(chosen) : chosen),
            setInPlay().tiles[pick]);
    // On a repeat miss the right kana is spoken, otherwise the kana whose reading was chosen, if
    // one matched.
    if (again)
        m_learningAids->say(hira, pick);
    else if (taken != tiles.end())
        m_learningAids->say(hira, int(taken - tiles.begin()));
}

void Form1::markRightReading(qint16 pick)
{
    const QString reading = QString::fromLatin1(kana::tiles(isHira())[pick].reading);
    // Every row whose text equals the reading is marked, so duplicate rows would all be marked.
    for (int row = 0; row < ChoicesList->listCount(); ++row) {
        if (ChoicesList->itemText(row) == reading)
            ChoicesList->markItem(row, QColor::fromRgb(form::RightMarkColor));
    }
}

void Form1::showMistake(const QString &text, const ImageControl *tile)
{
    m_mistake->setCaption(text);
    const QRectF frame(Shadow->left(), Shadow->top(), Shadow->width(), Shadow->height());
    // Clear of the readings or of the line a reading is typed in.
    const QWidget *box = ChoicesList->isVisible() ? static_cast<QWidget *>(ChoicesList) : m_typing;
    // The list's pixel geometry is scaled by TwipsPerPixel so that it shares units with the frame
    // and the surface; a hidden box gives an empty rectangle.
    const QRect list = box->isVisible() ? box->geometry() : QRect();
    const QRectF listTwips(list.x() * TwipsPerPixel, list.y() * TwipsPerPixel, list.width() * TwipsPerPixel,
                           list.height() * TwipsPerPixel);
    const QPointF place =
        board::besideFramePlace(tile->visible() ? frame : QRectF(), {m_mistake->width(), m_mistake->height()},
                                listTwips, m_surface->sizeTwips());
    m_mistake->move(float(place.x()), float(place.y()));
    m_mistake->bringToFront();
    m_mistake->setVisible(true);
}

void Form1::hideMistake()
{
    m_mistake->setVisible(false);
}

QString Form1::mistakeShown() const
{
    // Empty while the mistake label is hidden, whatever caption it last had.
    return m_mistake->visible() ? m_mistake->caption() : QString();
}
