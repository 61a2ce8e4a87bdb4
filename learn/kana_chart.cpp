// SPDX-License-Identifier: GPL-3.0-or-later
#include "learn/kana_chart.h"

#include "kana/kana_sets.h"
#include "learn/chart_page.h"
#include "learn/side_window.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// It opens beside the game's window, so it asks for no more than a common
// screen has to spare.
constexpr QSize DefaultSize(1080, 780);
// Saved pictures are drawn at twice the size on screen, sharp enough to print.
constexpr qreal PictureRatio = 2.0;

// Puts a chart page in a frameless scroll area. Because the area resizes its widget, the page
// fills the tab, and it scrolls only when the window is smaller than the page's least size.
QScrollArea *scrolled(ChartPage *page)
{
    auto *area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(page);
    return area;
}

} // namespace

// Builds both tabs and the corner controls. The speed button, the memory button and the kind box
// start disabled until a requester is set. Until a setter replaces them, save names come from a
// file dialog and the day from the system clock.
KanaChart::KanaChart(const ChartCounters &counters, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_tabs(new QTabWidget(this))
    , m_hiraPage(new ChartPage(true, counters.hiraRight, counters.hiraWrong))
    , m_kataPage(new ChartPage(false, counters.kataRight, counters.kataWrong))
    , m_askSaveName([](QWidget *parent, const QString &suggestedName) {
        return QFileDialog::getSaveFileName(parent, QCoreApplication::translate("Chart", "Save picture"),
                                            learn::saveFolderFile(suggestedName),
                                            QCoreApplication::translate("Chart", "PNG pictures (*.png)"));
    })
    , m_today([] { return learn::localDay(QDateTime::currentMSecsSinceEpoch()); })
    , m_counters(counters)
    , m_kinds(new QComboBox)
{
    setWindowTitle(QCoreApplication::translate("Chart", "Kana chart"));

    // Both tabs draw cells of one size, so switching keeps the same look.
    const QSizeF units = m_hiraPage->gridUnits().expandedTo(m_kataPage->gridUnits());
    m_hiraPage->setGridUnits(units);
    m_kataPage->setGridUnits(units);

    m_tabs->setDocumentMode(true);
    m_tabs->addTab(scrolled(m_hiraPage), QCoreApplication::translate("Chart", "Hiragana"));
    m_tabs->addTab(scrolled(m_kataPage), QCoreApplication::translate("Chart", "Katakana"));
    auto *corner = new QWidget;
    auto *cornerLayout = new QHBoxLayout(corner);
    cornerLayout->setContentsMargins(0, 2, 6, 2);
    m_speedButton = new QPushButton(QCoreApplication::translate("Chart", "Answer speed"));
    m_speedButton->setCheckable(true);
    m_speedButton->setEnabled(false);
    m_speedButton->setToolTip(
        QCoreApplication::translate("Chart", "Each kana's median answer time over its last 10 answers"));
    cornerLayout->addWidget(m_speedButton);
    connect(m_speedButton, &QAbstractButton::toggled, this, &KanaChart::showSpeed);
    // Switching tabs asks again for the set now on show, but only while the speed view is on.
    connect(m_tabs, &QTabWidget::currentChanged, this, &KanaChart::refreshSpeed);
    m_memoryButton = new QPushButton(QCoreApplication::translate("Chart", "Memory"));
    m_memoryButton->setCheckable(true);
    m_memoryButton->setEnabled(false);
    m_memoryButton->setToolTip(QCoreApplication::translate(
        "Chart", "How likely each kana is recalled today, from your answers; the kana due for review are marked"));
    cornerLayout->addWidget(m_memoryButton);
    connect(m_memoryButton, &QAbstractButton::toggled, this, &KanaChart::showMemory);
    connect(m_tabs, &QTabWidget::currentChanged, this, &KanaChart::refreshMemory);
    // The data of each item is the kind's number, -1 for all answers.
    m_kinds->addItem(QCoreApplication::translate("Chart", "All answers"), -1);
    m_kinds->addItem(QCoreApplication::translate("Chart", "Chosen"), int(learn::AnswerKind::Chosen));
    m_kinds->addItem(QCoreApplication::translate("Chart", "Typed"), int(learn::AnswerKind::Typed));
    m_kinds->addItem(QCoreApplication::translate("Chart", "Heard"), int(learn::AnswerKind::Heard));
    m_kinds->setEnabled(false);
    m_kinds->setFocusPolicy(Qt::NoFocus);
    cornerLayout->addWidget(m_kinds);
    // activated fires only on a user's choice. showKind sets the current index itself without
    // coming back here. Item data -1 becomes "no kind", which means all answers.
    connect(m_kinds, &QComboBox::activated, this, [this](int row) {
        const int kind = m_kinds->itemData(row).toInt();
        showKind(kind < 0 ? std::nullopt : std::optional(learn::AnswerKind(kind)));
    });
    m_studyButton = new QPushButton(QCoreApplication::translate("Chart", "Study these"));
    m_studyButton->setToolTip(QCoreApplication::translate(
        "Chart", "A study game of every kana in the rows and columns chosen: click their heads, Ctrl+click for more"));
    cornerLayout->addWidget(m_studyButton);
    connect(m_studyButton, &QPushButton::clicked, this, &KanaChart::studyClicked);
    // Switching tabs re-checks the study button against the new tab's chosen heads.
    connect(m_tabs, &QTabWidget::currentChanged, this, &KanaChart::choiceChanged);
    auto *save = new QPushButton(QCoreApplication::translate("Chart", "Save picture..."));
    save->setObjectName(QStringLiteral("savePicture"));
    cornerLayout->addWidget(save);
    m_tabs->setCornerWidget(corner, Qt::TopRightCorner);
    connect(save, &QPushButton::clicked, this, &KanaChart::savePictureClicked);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->addWidget(m_tabs);

    // Each page's clicks go out tagged with its set. A page's study request goes through
    // studyClicked, which reads the heads of the tab on show.
    for (ChartPage *page : {m_hiraPage, m_kataPage}) {
        connect(page, &ChartPage::cellClicked, this,
                [this, page](int index) { Q_EMIT cellClicked(page->isHira(), index); });
        connect(page, &ChartPage::choiceChanged, this, &KanaChart::choiceChanged);
        connect(page, &ChartPage::studyAsked, this, &KanaChart::studyClicked);
    }
    // Sets the study button's first state; with nothing chosen it starts disabled.
    choiceChanged();
    // The game keeps the keyboard, Tab included; a learner who switches to the
    // chart finds it on the heads.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] { page(showsHira())->setFocus(); });
    m_hiraPage->setFocus();

    // The size is capped at 95% of the screen's free area. On a 1366×728 free area, 0.95 gives
    // 1298×692, so the window opens at 1080×692.
    QSize size = DefaultSize;
    if (const QScreen *screen = this->screen())
        size = size.boundedTo(screen->availableGeometry().size() * 0.95);
    resize(size);
}

ChartPage *KanaChart::page(bool hira) const
{
    return hira ? m_hiraPage : m_kataPage;
}

bool KanaChart::showsHira() const
{
    // Tab 0 is hiragana, following the order of addTab above.
    return m_tabs->currentIndex() == 0;
}

void KanaChart::showSet(bool hira)
{
    m_tabs->setCurrentIndex(hira ? 0 : 1);
}

QSize KanaChart::readableSize() const
{
    // Takes the larger least size of the two pages. It adds the layout margins and the tab row,
    // which is as tall as the taller of the tab bar and the corner controls.
    const QSize page = m_hiraPage->minimumSizeHint().expandedTo(m_kataPage->minimumSizeHint());
    const int tabRow = std::max(m_tabs->tabBar()->sizeHint().height(), m_tabs->cornerWidget()->sizeHint().height());
    const QMargins margins = layout()->contentsMargins();
    return page + QSize(margins.left() + margins.right(), margins.top() + margins.bottom() + tabRow);
}

void KanaChart::setSpeedRequester(std::function<void(bool hira)> request)
{
    m_requestSpeeds = std::move(request);
    // An empty function disables the button again.
    m_speedButton->setEnabled(bool(m_requestSpeeds));
}

bool KanaChart::showsSpeed() const
{
    return m_speedButton->isChecked();
}

// If the speed button is toggled through setChecked, this slot runs once more with the same value.
// It stops there, because setting an unchanged state emits nothing. Unchecking memory likewise
// runs showMemory(false).
void KanaChart::showSpeed(bool on)
{
    // One view at a time; the records show until the asked-for figures come.
    m_speedButton->setChecked(on);
    if (on)
        m_memoryButton->setChecked(false);
    m_hiraPage->showRecords();
    m_kataPage->showRecords();
    // Only the set on show is asked for; the other set is fetched when its tab is chosen.
    refreshSpeed();
}

void KanaChart::setMemoryRequester(std::function<void(bool hira)> request)
{
    m_requestMemory = std::move(request);
    m_memoryButton->setEnabled(bool(m_requestMemory));
    // The kind box follows the memory requester, because a kind's counts arrive with the study
    // facts.
    m_kinds->setEnabled(bool(m_requestMemory));
}

void KanaChart::setDayClock(std::function<qint64()> today)
{
    m_today = std::move(today);
}

bool KanaChart::showsMemory() const
{
    return m_memoryButton->isChecked();
}

void KanaChart::showMemory(bool on)
{
    m_memoryButton->setChecked(on);
    if (on)
        m_speedButton->setChecked(false);
    m_hiraPage->showRecords();
    m_kataPage->showRecords();
    refreshMemory();
}

void KanaChart::refreshMemory()
{
    // A chosen kind needs facts even while the memory view is off, since its counts come from
    // them.
    if ((showsMemory() || m_kind) && m_requestMemory)
        m_requestMemory(showsHira());
}

void KanaChart::showKind(std::optional<learn::AnswerKind> kind)
{
    m_kind = kind;
    // A kind of none looks up -1, the "All answers" item.
    m_kinds->setCurrentIndex(m_kinds->findData(kind ? int(*kind) : -1));
    if (!kind) {
        // With all answers chosen, the game's own counters are shown again straight away; a kind's
        // counts appear only once the facts arrive.
        m_hiraPage->setCounts(m_counters.hiraRight, m_counters.hiraWrong);
        m_kataPage->setCounts(m_counters.kataRight, m_counters.kataWrong);
    }
    // A kind's figures wait for the journal; the memory view is asked again.
    refreshMemory();
}

void KanaChart::studyFactsArrived(const learn::StudyFacts &facts)
{
    // The index is the bool: false (0) is katakana and true (1) is hiragana. emplace replaces
    // earlier facts.
    learn::StudyFacts &kept = m_facts[facts.hira].emplace(facts);
    ChartPage *on = page(facts.hira);
    if (m_kind) {
        const std::size_t kind = std::size_t(*m_kind);
        // Counts for one kind are indexed by the kind's numeric value.
        on->setCounts(kept.kindRight[kind], kept.kindWrong[kind]);
    }
    // Facts asked for by others, or after the view was left, are not shown.
    if (showsMemory())
        on->setMemory(m_kind ? kept.kindMemory[std::size_t(*m_kind)] : kept.memory, m_today());
}

void KanaChart::refreshSpeed()
{
    if (showsSpeed() && m_requestSpeeds)
        m_requestSpeeds(showsHira());
}

void KanaChart::speedsArrived(bool hira, const std::vector<std::optional<int>> &medians)
{
    // An answer that comes after the view was left is not shown.
    if (showsSpeed())
        page(hira)->setSpeeds(medians);
}

void KanaChart::setSaveNameAsker(SaveNameAsker asker)
{
    m_askSaveName = std::move(asker);
}

QString KanaChart::defaultPictureName(bool hira)
{
    return hira ? QStringLiteral("tirasol-hiragana-chart.png") : QStringLiteral("tirasol-katakana-chart.png");
}

bool KanaChart::savePicture(bool hira, const QString &path) const
{
    const ChartPage *chart = page(hira);
    // A page on a hidden tab or in a small window still makes a full picture.
    const QSize size = chart->size().expandedTo(chart->sizeHint());
    const QImage image = chart->render(size, PictureRatio);
    QSaveFile file(path);
    // Each step runs only if the one before it succeeded. QSaveFile replaces the target only on
    // commit, so a failed open or save leaves any existing file as it was.
    return file.open(QIODevice::WriteOnly) && image.save(&file, "PNG") && file.commit();
}

void KanaChart::answerCounted(bool hira, int index)
{
    page(hira)->countChanged(index);
}

void KanaChart::keyPressEvent(QKeyEvent *event)
{
    // Keys that closeOnEscape does not take go on to the usual handling.
    if (!learn::closeOnEscape(this, event))
        QWidget::keyPressEvent(event);
}

void KanaChart::studyClicked()
{
    const bool hira = showsHira();
    // With no heads chosen nothing is emitted, and this also covers study requests coming from the
    // pages.
    if (!page(hira)->chosenHeads().empty())
        Q_EMIT studyAsked(hira, page(hira)->chosenHeads());
}

void KanaChart::choiceChanged()
{
    // Enabled only when the tab on show has at least one chosen head.
    m_studyButton->setEnabled(!page(showsHira())->chosenHeads().empty());
}

void KanaChart::savePictureClicked()
{
    const bool hira = showsHira();
    // The suggested name follows the tab on show. An empty answer from the asker cancels, and the
    // lambda writes whichever path is chosen.
    learn::savePictureTo(this, QCoreApplication::translate("Chart", "Kana chart"),
                         m_askSaveName(this, defaultPictureName(hira)),
                         [&](const QString &path) { return savePicture(hira, path); });
}
