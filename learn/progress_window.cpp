// SPDX-License-Identifier: GPL-3.0-or-later
#include "learn/progress_window.h"

#include "kana/kana_sets.h"
#include "learn/side_window.h"
#include "record/answer_journal.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeAxis>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineSeries>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QValueAxis>
#include <QWindow>
#include <cmath>

namespace learn {

namespace {

// At most this many look-alike pairs get a row in the confusion grid; display stops adding rows
// when the row count reaches it, so longer lists from the journal are cut.
constexpr int MaxConfusions = 6;
// Logical pixel heights of the tile pictures in the slowest-answers row and in each confusion row.
// pictureLabel turns them into device pixels.
constexpr int SlowestHeight = 56;
constexpr int ConfusionHeight = 36;

// Titles indexed by ProgressWindow's plot numbers, as PlotTitles[Answers] and PlotTitles[Green]
// show, so their order must follow those numbers. They are only marked for translation here and
// are translated where they are used.
const char *const PlotTitles[] = {
    QT_TRANSLATE_NOOP("Progress", "Answers per day"), QT_TRANSLATE_NOOP("Progress", "Share answered right (%)"),
    QT_TRANSLATE_NOOP("Progress", "Median answer time (s)"), QT_TRANSLATE_NOOP("Progress", "Kana in the green band")};

// The answers plot's title follows the grouping of its points. The Day case falls through to the
// plain per-day title, as does any value outside the three.
QString answersTitle(Grouping grouping)
{
    switch (grouping) {
    case Grouping::Week:
        return QCoreApplication::translate("Progress", "Answers per week");
    case Grouping::Month:
        return QCoreApplication::translate("Progress", "Answers per month");
    case Grouping::Day:
        break;
    }
    return QCoreApplication::translate("Progress", PlotTitles[ProgressWindow::Answers]);
}

// The tile's reading from the set's tile table, or an empty string for tile 0, a negative number
// or an index past the table. It serves as a tooltip and names the tiles in the text lists.
QString readingOf(bool hira, int tile)
{
    const auto tiles = kana::tiles(hira);
    return tile > 0 && std::size_t(tile) < tiles.size() ? QString::fromLatin1(tiles[std::size_t(tile)].reading)
                                                        : QString();
}

// A tile's picture cut down to a line of the window's height.
QLabel *pictureLabel(bool hira, int tile, qreal ratio, int height)
{
    // The tile is drawn at scale 2.0, then scaled to height times the device ratio and tagged with
    // that ratio. For example, height 56 at ratio 2 becomes 112 device pixels, shown 56 pixels
    // high.
    auto *label = new QLabel;
    QPixmap picture = kana::tilePicture(hira, tile, 2.0).scaledToHeight(int(height * ratio), Qt::SmoothTransformation);
    picture.setDevicePixelRatio(ratio);
    label->setPixmap(picture);
    label->setToolTip(readingOf(hira, tile));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// Takes the first item until none is left, deleting both the item and its widget. A spacer item
// has no widget, so only the item goes.
void clearLayout(QGridLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

// A day's point sits at its local noon, so the axis labels it by its date; a
// week's or a month's midway through it.
qreal dayX(qint64 day)
{
    // The day number becomes a local date, and then local noon in milliseconds since the epoch,
    // which is the unit the date-time axes take.
    return qreal(QDateTime(dayDate(day), QTime(12, 0)).toMSecsSinceEpoch());
}

qreal pointX(const DayPoint &point)
{
    // The point sits midway between its first and last day. A single day has day equal to lastDay,
    // so it lands on that day's noon. A week from day d to d+6 lands on noon of d+3.
    return (dayX(point.day) + dayX(point.lastDay)) / 2;
}

QString secondsText(int ms)
{
    // Milliseconds shown as seconds with one decimal in the user's locale, so 1234 ms reads "1.2
    // s".
    return QCoreApplication::translate("Progress", "%1 s").arg(QLocale().toString(ms / 1000.0, 'f', 1));
}

QString durationText(qint64 ms)
{
    // Whole seconds, truncated, split into minutes and zero-padded seconds. For example, 125400 ms
    // is 125 s and reads "2 min 05 s". Callers clamp negative spans to zero first.
    const qint64 seconds = ms / 1000;
    return QCoreApplication::translate("Progress", "%1 min %2 s")
        .arg(QLocale().toString(seconds / 60), QLocale().toString(seconds % 60).rightJustified(2, QLatin1Char('0')));
}

QString timesText(int n)
{
    // One gets its own word, and any other count goes through the plural form of "%n times".
    return n == 1 ? QCoreApplication::translate("Progress", "once")
                  : QCoreApplication::translate("Progress", "%n times", nullptr, n);
}

// A pair's confusions, each way on a line of its own, so that the column
// stays narrow.
QString confusionLines(const Confusion &pair, bool hira)
{
    // Turns the one-line text from confusionText into lines by replacing its ", " joins.
    return ProgressWindow::confusionText(pair, hira).replace(QStringLiteral(", "), QStringLiteral("\n"));
}

} // namespace

// Builds the whole window once: the header row of set title, ranges, kinds and buttons; the two
// warning lines; four line plots; the due-review bars; and the last-game and confusion boxes, all
// inside a scroll area. The numbers come later, through the journal's signals.
ProgressWindow::ProgressWindow(AnswerJournal *journal, const ChartCounters &counters, std::function<bool()> playingHira,
                               QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_journal(journal)
    , m_counters(counters)
    , m_playingHira(std::move(playingHira))
    , m_scroll(new QScrollArea)
    , m_title(new QLabel)
    , m_problem(new QLabel)
    , m_waiting(new QLabel)
    , m_ranges(new QButtonGroup(this))
    , m_kinds(new QComboBox)
    , m_dueBars(new QBarSet(QString()))
    , m_dueDays(new QBarCategoryAxis)
    , m_dueAxis(new QValueAxis)
    , m_lastGame(new QLabel)
    , m_slowest(new QGridLayout)
    , m_confusions(new QGridLayout)
{
    setWindowTitle(QCoreApplication::translate("Progress", "Progress"));
    // It stands beside the game and leaves the keys with it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The default asker opens a save dialog at saveFolderFile's path for the suggested name.
    // setSaveNameAsker can replace it.
    m_askSaveName = [](QWidget *parent, const QString &suggested, const QString &filter) {
        return QFileDialog::getSaveFileName(parent, QString(), saveFolderFile(suggested), filter);
    };

    auto *top = new QHBoxLayout;
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    // The set's name is shown bold at 1.3 times the normal point size.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    m_title->setFont(titleFont);
    top->addWidget(m_title);
    top->addStretch();
    // Each radio button's id in the group is its ProgressRange value. idClicked then hands back
    // the range, and setRange and rangeButton find the button by it.
    const std::pair<ProgressRange, const char *> ranges[] = {
        {ProgressRange::Week, QT_TRANSLATE_NOOP("Progress", "7 days")},
        {ProgressRange::Month, QT_TRANSLATE_NOOP("Progress", "30 days")},
        {ProgressRange::AllTime, QT_TRANSLATE_NOOP("Progress", "All time")}};
    for (const auto &[range, text] : ranges) {
        auto *button = new QRadioButton(QCoreApplication::translate("Progress", text));
        // Like the window itself, the controls take no focus, so key presses keep going to the
        // game.
        button->setFocusPolicy(Qt::NoFocus);
        m_ranges->addButton(button, int(range));
        top->addWidget(button);
    }
    // Checks the button of the range the window starts with, so m_range must be one of the three
    // values added above.
    m_ranges->button(int(m_range))->setChecked(true);
    connect(m_ranges, &QButtonGroup::idClicked, this, [this](int id) { setRange(ProgressRange(id)); });
    // The data of each item is the kind's number, -1 for all answers.
    m_kinds->addItem(QCoreApplication::translate("Progress", "All answers"), -1);
    m_kinds->addItem(QCoreApplication::translate("Progress", "Chosen"), int(AnswerKind::Chosen));
    m_kinds->addItem(QCoreApplication::translate("Progress", "Typed"), int(AnswerKind::Typed));
    m_kinds->addItem(QCoreApplication::translate("Progress", "Heard"), int(AnswerKind::Heard));
    m_kinds->setFocusPolicy(Qt::NoFocus);
    top->addWidget(m_kinds);
    // activated fires only on a user's pick, not on setKind's own setCurrentIndex, so the two
    // never call each other in a loop.
    connect(m_kinds, &QComboBox::activated, this, [this](int row) {
        const int kind = m_kinds->itemData(row).toInt();
        // The -1 data of "All answers" becomes no kind filter.
        setKind(kind < 0 ? std::nullopt : std::optional(AnswerKind(kind)));
    });
    top->addSpacing(12);
    m_saveButton = new QPushButton(QCoreApplication::translate("Progress", "Save picture..."));
    m_exportButton = new QPushButton(QCoreApplication::translate("Progress", "Export journal as CSV..."));
    // Both buttons sit at the end of the header row and take no focus.
    for (QAbstractButton *button : {m_saveButton, m_exportButton}) {
        button->setFocusPolicy(Qt::NoFocus);
        top->addWidget(button);
    }
    connect(m_saveButton, &QAbstractButton::clicked, this, &ProgressWindow::savePictureClicked);
    connect(m_exportButton, &QAbstractButton::clicked, this, &ProgressWindow::exportClicked);

    m_problem->setWordWrap(true);
    // Both warning lines stay hidden until showProblem or showWaiting gives them text.
    m_problem->setStyleSheet(QStringLiteral("color: #a00000"));
    m_problem->hide();
    m_waiting->setWordWrap(true);
    m_waiting->setStyleSheet(QStringLiteral("color: #a00000"));
    m_waiting->hide();

    auto *plots = new QGridLayout;
    // Each plot gets a chart with one line series, a date axis below and a value axis at the left.
    // Plots are laid out two per row: row plot / 2, column plot % 2, so plot 3 sits at row 1,
    // column 1.
    for (int plot = 0; plot < PlotCount; ++plot) {
        auto *chart = new QChart;
        chart->setTitle(QCoreApplication::translate("Progress", PlotTitles[plot]));
        chart->legend()->hide();
        chart->setLocale(QLocale());
        chart->setLocalizeNumbers(true);
        chart->setMargins(QMargins(2, 2, 2, 2));
        m_series[plot] = new QLineSeries;
        m_series[plot]->setPointsVisible(true);
        chart->addSeries(m_series[plot]);
        m_xAxes[plot] = new QDateTimeAxis;
        m_xAxes[plot]->setFormat(QStringLiteral("d MMM"));
        m_xAxes[plot]->setTickCount(5);
        m_yAxes[plot] = new QValueAxis;
        // This is only the starting label format; display resets the median axis format and the
        // date format after each result.
        m_yAxes[plot]->setLabelFormat(plot == MedianTime ? QStringLiteral("%.1f") : QStringLiteral("%d"));
        chart->addAxis(m_xAxes[plot], Qt::AlignBottom);
        chart->addAxis(m_yAxes[plot], Qt::AlignLeft);
        m_series[plot]->attachAxis(m_xAxes[plot]);
        m_series[plot]->attachAxis(m_yAxes[plot]);
        // The view takes the chart. Antialiasing smooths the lines, and the minimum size keeps
        // four plots legible.
        m_views[plot] = new QChartView(chart);
        m_views[plot]->setRenderHint(QPainter::Antialiasing);
        m_views[plot]->setMinimumSize(300, 190);
        m_views[plot]->setFocusPolicy(Qt::NoFocus);
        plots->addWidget(m_views[plot], plot / 2, plot % 2);
    }

    // The days ahead are fixed in number, so bars say it plainer than a line.
    auto *dueChart = new QChart;
    // A single bar set feeds this chart. showDue replaces its values and categories whenever study
    // facts arrive.
    dueChart->setTitle(QCoreApplication::translate("Progress", "Kana due for review, next 14 days"));
    dueChart->legend()->hide();
    dueChart->setLocale(QLocale());
    dueChart->setLocalizeNumbers(true);
    dueChart->setMargins(QMargins(2, 2, 2, 2));
    auto *dueSeries = new QBarSeries;
    dueSeries->append(m_dueBars);
    dueSeries->setLabelsVisible(true);
    dueSeries->setLabelsPosition(QAbstractBarSeries::LabelsInsideEnd);
    dueChart->addSeries(dueSeries);
    dueChart->addAxis(m_dueDays, Qt::AlignBottom);
    dueChart->addAxis(m_dueAxis, Qt::AlignLeft);
    dueSeries->attachAxis(m_dueDays);
    dueSeries->attachAxis(m_dueAxis);
    m_dueAxis->setLabelFormat(QStringLiteral("%d"));
    // A placeholder scale of 0 to 10 until the first study facts set a real one.
    m_dueAxis->setRange(0, 10);
    auto *dueView = new QChartView(dueChart);
    dueView->setRenderHint(QPainter::Antialiasing);
    // Each of the fourteen days has room for its label, "today" the longest.
    const QFontMetrics dueFont(m_dueDays->labelsFont());
    // The minimum width is 80 pixels for the axis and margins plus fourteen slots of the "today"
    // label width and 16. A 40-pixel label gives 80 + 14 × 56 = 864, and the result is never below
    // 300.
    dueView->setMinimumSize(
        std::max(300, 80 + 14 * (dueFont.horizontalAdvance(QCoreApplication::translate("Progress", "today")) + 16)),
        170);
    dueView->setFocusPolicy(Qt::NoFocus);

    // The summary label and the grid of slowest tiles are stacked, with a stretch under them so
    // they stay at the top.
    auto *lastBox = new QGroupBox(QCoreApplication::translate("Progress", "Last game"));
    auto *lastLayout = new QVBoxLayout(lastBox);
    // Its lines are its own: a word-wrapped label's height is not known to
    // the layout before its width, and the box below it would overlap it.
    lastLayout->addWidget(m_lastGame);
    lastLayout->addLayout(m_slowest);
    lastLayout->addStretch();

    auto *confusionBox = new QGroupBox(QCoreApplication::translate("Progress", "Look-alikes you confuse"));
    auto *confusionLayout = new QVBoxLayout(confusionBox);
    confusionLayout->addLayout(m_confusions);
    confusionLayout->addStretch();
    // The button asks for a drill of the set being played at the moment of the click, not the set
    // of the data shown.
    m_drillButton = new QPushButton(QCoreApplication::translate("Progress", "Drill these"));
    m_drillButton->setToolTip(QCoreApplication::translate(
        "Progress", "A study game that offers each of these kana as the other's wrong reading"));
    confusionLayout->addWidget(m_drillButton, 0, Qt::AlignLeft);
    connect(m_drillButton, &QAbstractButton::clicked, this, [this] { Q_EMIT drillAsked(m_playingHira()); });

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(lastBox, 1);
    bottom->addWidget(confusionBox, 1);

    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->addLayout(top);
    layout->addWidget(m_problem);
    layout->addWidget(m_waiting);
    // Stretch factors 3, 1 and 2 share spare height among the plots, the due bars and the bottom
    // boxes.
    layout->addLayout(plots, 3);
    layout->addWidget(dueView, 1);
    layout->addLayout(bottom, 2);
    // The content grows with the scroll area. Below its minimum size, the area scrolls instead of
    // squeezing the charts.
    m_scroll->setWidget(content);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(QMargins());
    outer->addWidget(m_scroll);

    // Results and state reach the window only through these signals. Progress goes to display,
    // study facts to showDue, and both failures and problem changes to the red problem line.
    connect(m_journal, &AnswerJournal::progressReady, this, &ProgressWindow::display);
    connect(m_journal, &AnswerJournal::progressFailed, this, &ProgressWindow::showProblem);
    connect(m_journal, &AnswerJournal::studyFactsReady, this, &ProgressWindow::showDue);
    connect(m_journal, &AnswerJournal::problemChanged, this, &ProgressWindow::showProblem);
    connect(m_journal, &AnswerJournal::waitingChanged, this, &ProgressWindow::showWaiting);
    // Takes the journal's current backlog at once, since waitingChanged only tells of later
    // changes.
    showWaiting(m_journal->waiting(), m_journal->waitingForLock());
    // Only a failed export is reported; a successful one shows nothing.
    connect(m_journal, &AnswerJournal::exported, this, [this](const QString &target, const QString &error) {
        if (!error.isEmpty())
            QMessageBox::warning(this, QCoreApplication::translate("Progress", "Progress"),
                                 QCoreApplication::translate("Progress", "The journal could not be exported as %1: %2")
                                     .arg(QDir::toNativeSeparators(target), error));
    });
    // Opens at least 820 by 840 pixels, or larger if the layout needs more.
    resize(sizeHint().expandedTo(QSize(820, 840)));
}

void ProgressWindow::setSaveNameAsker(SaveNameAsker asker)
{
    m_askSaveName = std::move(asker);
}

// Checks the matching button too, so a call from code agrees with what is shown, then asks the
// journal for the whole range again.
void ProgressWindow::setRange(ProgressRange range)
{
    m_range = range;
    m_ranges->button(int(range))->setChecked(true);
    refresh();
}

// findData looks up the kind's number, or -1 for all answers, so the combo box shows the kind set
// by code.
void ProgressWindow::setKind(std::optional<AnswerKind> kind)
{
    m_kind = kind;
    m_kinds->setCurrentIndex(m_kinds->findData(kind ? int(*kind) : -1));
    refresh();
}

QAbstractButton *ProgressWindow::rangeButton(ProgressRange range) const
{
    return m_ranges->button(int(range));
}

// Asks the journal for the full progress and study facts of the set being played now. The set,
// range, kind, today and that set's right and wrong counters all go into the request. The answers
// come back through progressReady and studyFactsReady.
void ProgressWindow::refresh()
{
    const bool hira = m_playingHira();
    m_title->setText(hira ? QCoreApplication::translate("Progress", "Hiragana")
                          : QCoreApplication::translate("Progress", "Katakana"));
    ProgressRequest request;
    request.hira = hira;
    request.range = m_range;
    request.kind = m_kind;
    request.today = localDay(m_journal->now());
    // The counters of the chosen set are copied into the request's own vectors.
    const auto right = hira ? m_counters.hiraRight : m_counters.kataRight;
    const auto wrong = hira ? m_counters.hiraWrong : m_counters.kataWrong;
    request.right.assign(right.begin(), right.end());
    request.wrong.assign(wrong.begin(), wrong.end());
    m_journal->requestProgress(request);
    m_journal->requestStudyFacts(hira);
}

// Falls back to a full refresh when there is no data yet, or when the set, range or kind shown
// differs from the window's. It does the same when there are no days or when the last point no
// longer ends today, as after midnight. Otherwise it asks for just the last point, with today
// taken from that point.
void ProgressWindow::refreshLatest()
{
    if (!m_data || m_data->hira != m_playingHira() || m_data->range != m_range || m_data->kind != m_kind ||
        m_data->days.empty() || m_data->days.back().lastDay != localDay(m_journal->now())) {
        refresh();
        return;
    }
    ProgressRequest request;
    request.hira = m_data->hira;
    request.range = m_range;
    request.kind = m_kind;
    request.today = m_data->days.back().lastDay;
    request.latestOnly = true;
    const auto right = request.hira ? m_counters.hiraRight : m_counters.kataRight;
    const auto wrong = request.hira ? m_counters.hiraWrong : m_counters.kataWrong;
    request.right.assign(right.begin(), right.end());
    request.wrong.assign(wrong.begin(), wrong.end());
    m_journal->requestProgress(request);
    m_journal->requestStudyFacts(request.hira);
}

void ProgressWindow::showDue(const StudyFacts &facts)
{
    // Facts of the other set, asked for by the chart or before a switch, are
    // not this window's.
    if (facts.hira != m_playingHira())
        return;
    // Day numbers run from today, so index 0 of m_due is today and index i is i days ahead.
    const qint64 today = localDay(m_journal->now());
    m_due = dueOnNextDays(facts.memory, today);
    QStringList days;
    QList<qreal> counts;
    int top = 0;
    // Builds one category label and one bar value per day, keeping the largest count for the
    // scale.
    for (std::size_t i = 0; i < m_due->size(); ++i) {
        // The day of the month alone: fourteen weekdays and dates do not fit.
        days << (i == 0 ? QCoreApplication::translate("Progress", "today")
                        : QLocale().toString(dayDate(today + qint64(i)), QStringLiteral("d")));
        counts << (*m_due)[i];
        top = std::max(top, (*m_due)[i]);
    }
    m_dueDays->setCategories(days);
    // Empties the bar set before appending, so the old days' values are not kept ahead of the new
    // ones.
    m_dueBars->remove(0, m_dueBars->count());
    m_dueBars->append(counts);
    // Leaves a fifth of headroom above the tallest bar plus one, and never goes below 10. A top of
    // 30 gives 37, which applyNiceNumbers then rounds to a tidy scale.
    m_dueAxis->setRange(0, std::max(10, top + top / 5 + 1));
    m_dueAxis->applyNiceNumbers();
}

QString ProgressWindow::problemText() const
{
    return m_problem->isVisible() || !m_problem->text().isEmpty() ? m_problem->text() : QString();
}

QString ProgressWindow::waitingText() const
{
    return m_waiting->text();
}

QString ProgressWindow::lastGameText() const
{
    return m_lastGame->text();
}

QStringList ProgressWindow::slowestTexts() const
{
    return m_slowestTexts;
}

QStringList ProgressWindow::confusionTexts() const
{
    return m_confusionTexts;
}

// An empty problem clears and hides the line; any other is wrapped in a sentence saying the game
// itself is unaffected.
void ProgressWindow::showProblem(const QString &problem)
{
    if (problem.isEmpty()) {
        m_problem->clear();
    } else {
        m_problem->setText(QCoreApplication::translate("Progress",
                                                       "The answer journal is unavailable: %1. The game and "
                                                       "its statistics files are not affected.")
                               .arg(problem));
    }
    m_problem->setVisible(!problem.isEmpty());
}

// No rows waiting hides the line. Otherwise, forLock chooses between another program holding the
// journal and the journal not being writable, and both give the number of waiting answers.
void ProgressWindow::showWaiting(int rows, bool forLock)
{
    if (rows == 0) {
        m_waiting->clear();
    } else if (forLock) {
        m_waiting->setText(QCoreApplication::translate("Progress",
                                                       "The answer journal is busy: another program holds it, so the "
                                                       "figures here may be behind (answers waiting: %1).")
                               .arg(rows));
    } else {
        m_waiting->setText(QCoreApplication::translate("Progress",
                                                       "The answer journal cannot be written now, so the figures "
                                                       "here may be behind (answers waiting: %1).")
                               .arg(rows));
    }
    m_waiting->setVisible(rows > 0);
}

// An unfinished game ends at its last answer, and its start line adds "not finished". For example,
// a game started at 10:00 whose last answer came at 10:03:20 reads "Took 3 min 20 s". The duration
// is clamped at zero, and a missing median shows as "-".
QString ProgressWindow::lastGameSummary(const LastGame &game)
{
    const qint64 end = game.endedMs.value_or(game.lastAnswerMs);
    const QString started = QLocale().toString(QDateTime::fromMSecsSinceEpoch(game.startedMs), QLocale::ShortFormat);
    QString text =
        QCoreApplication::translate("Progress", "Started %1%2.")
            .arg(started, game.endedMs ? QString() : QCoreApplication::translate("Progress", ", not finished"));
    text += QLatin1Char('\n');
    text += QCoreApplication::translate("Progress", "%1, %2, %3.")
                .arg(QCoreApplication::translate("Progress", "%n tiles", nullptr, game.tiles),
                     QCoreApplication::translate("Progress", "%n right at the first try", nullptr, game.rightFirstTry),
                     QCoreApplication::translate("Progress", "%n wrong answers", nullptr, game.wrong));
    text += QLatin1Char('\n');
    text += QCoreApplication::translate("Progress", "Took %1; median answer time %2.")
                .arg(durationText(std::max<qint64>(0, end - game.startedMs)),
                     game.medianMs ? secondsText(*game.medianMs) : QStringLiteral("-"));
    return text;
}

// Each direction is listed only when its count is above zero, and the two are joined by ", ". A
// pair with both counts at zero gives an empty string.
QString ProgressWindow::confusionText(const Confusion &pair, bool hira)
{
    // The readings name the pictures for those who cannot see them.
    const QString a = readingOf(hira, pair.first);
    const QString b = readingOf(hira, pair.second);
    QStringList parts;
    if (pair.firstForSecond > 0)
        parts
            << QCoreApplication::translate("Progress", "%1 taken for %2 %3").arg(a, b, timesText(pair.firstForSecond));
    if (pair.secondForFirst > 0)
        parts
            << QCoreApplication::translate("Progress", "%1 taken for %2 %3").arg(b, a, timesText(pair.secondForFirst));
    return parts.join(QStringLiteral(", "));
}

// A full result replaces the stored data. A latestOnly result is merged into it, replacing the
// last point, the last game and the confusions, and then everything is drawn from the stored copy.
void ProgressWindow::display(const ProgressData &fresh)
{
    const ProgressData *on = &fresh;
    if (fresh.latestOnly) {
        // An answer changed the last point only; a point the window does not
        // end with (a new day, another set or range) needs the whole range.
        if (fresh.hira != m_playingHira() || fresh.range != m_range || fresh.kind != m_kind)
            return;
        // The merge needs stored data for the same set, range and kind, exactly one fresh day,
        // matching the stored last day, and the same knownFrom. Anything else asks for the whole
        // range again.
        if (!m_data || m_data->hira != fresh.hira || m_data->range != fresh.range || m_data->kind != fresh.kind ||
            m_data->days.empty() || fresh.days.size() != 1 || m_data->days.back().day != fresh.days.front().day ||
            m_data->knownFrom != fresh.knownFrom) {
            refresh();
            return;
        }
        // Earlier days stay as they were; only the last point, the last game and the confusions
        // change.
        m_data->days.back() = fresh.days.front();
        m_data->lastGame = fresh.lastGame;
        m_data->confusions = fresh.confusions;
        on = &*m_data;
    } else {
        m_data = fresh;
        on = &*m_data;
    }
    const ProgressData &data = *on;
    const bool hira = data.hira;
    const qreal ratio = devicePixelRatioF();
    m_title->setText(hira ? QCoreApplication::translate("Progress", "Hiragana")
                          : QCoreApplication::translate("Progress", "Katakana"));

    // The grouping comes from the span between the first point's day and the last point's lastDay.
    // With no points it is taken as daily.
    const Grouping grouping =
        data.days.empty() ? Grouping::Day : groupingOf(data.days.front().day, data.days.back().lastDay);
    m_views[Answers]->chart()->setTitle(answersTitle(grouping));
    QString greenTitle = QCoreApplication::translate("Progress", PlotTitles[Green]);
    // The title names the date the green band is known from only when that date falls after the
    // first point.
    if (data.knownFrom && !data.days.empty() && *data.knownFrom > data.days.front().day) {
        greenTitle = QCoreApplication::translate("Progress", "Kana in the green band, known from %1")
                         .arg(QLocale().toString(dayDate(*data.knownFrom), QLocale::ShortFormat));
    }
    m_views[Green]->chart()->setTitle(greenTitle);

    QList<QPointF> points[PlotCount];
    double top[PlotCount] = {};
    for (const DayPoint &day : data.days) {
        const qreal x = pointX(day);
        points[Answers] << QPointF(x, day.answers);
        // Before the journal began the green band is not known: no point.
        if (day.green)
            points[Green] << QPointF(x, *day.green);
        // A day without answers has no share and no time; the line skips it.
        if (const auto share = day.shareRight())
            points[ShareRight] << QPointF(x, 100.0 * *share);
        if (day.medianMs)
            points[MedianTime] << QPointF(x, *day.medianMs / 1000.0);
    }
    // Each series is replaced in one go, and its tallest value is kept for the y scale.
    for (int plot = 0; plot < PlotCount; ++plot) {
        m_series[plot]->replace(points[plot]);
        // A hundred points are a line, not beads.
        m_series[plot]->setPointsVisible(data.days.size() <= 31);
        for (const QPointF &p : std::as_const(points[plot]))
            top[plot] = std::max(top[plot], p.y());
        if (!data.days.empty()) {
            // Half a day either side keeps the first and last points off the frame.
            const qreal halfDay = 12 * 3600 * 1000.0;
            // The axis runs from half a day before the first point's noon to half a day after the
            // last one's.
            m_xAxes[plot]->setRange(QDateTime::fromMSecsSinceEpoch(qint64(dayX(data.days.front().day) - halfDay)),
                                    QDateTime::fromMSecsSinceEpoch(qint64(dayX(data.days.back().lastDay) + halfDay)));
            // Four dates fit under a plot of the window's width; past a few
            // months the year tells them apart.
            m_xAxes[plot]->setTickCount(int(std::min<std::size_t>(data.days.size(), 3)) + 1);
            m_xAxes[plot]->setFormat(grouping == Grouping::Day ? QStringLiteral("d MMM") : QStringLiteral("MMM yy"));
        }
    }
    // Ten percent headroom, at least 10. A top of 47 gives 52, which applyNiceNumbers later
    // rounds.
    m_yAxes[Answers]->setRange(0, std::max(10.0, std::ceil(top[Answers] * 1.1)));
    m_yAxes[ShareRight]->setRange(0, 100);
    // Whole seconds and at most six steps read at a glance.
    const int seconds = int(std::max(5.0, std::ceil(top[MedianTime] * 1.1)));
    const int step = std::max(1, (seconds + 4) / 5);
    m_yAxes[MedianTime]->setRange(0, step * ((seconds + step - 1) / step));
    m_yAxes[MedianTime]->setTickCount((seconds + step - 1) / step + 1);
    m_yAxes[MedianTime]->setLabelFormat(step == 1 && seconds <= 5 ? QStringLiteral("%.1f") : QStringLiteral("%d"));
    const int setSize = kana::tileCount(hira);
    // The set size is rounded up to a multiple of 25, with a tick every 25. A set of 71 tiles
    // gives 0 to 75 with 4 ticks.
    const int greenTop = 25 * ((setSize + 24) / 25);
    m_yAxes[Green]->setRange(0, greenTop);
    m_yAxes[Green]->setTickCount(greenTop / 25 + 1);
    m_yAxes[Answers]->applyNiceNumbers();

    // The old widgets are deleted before new ones are added. "Slowest:" spans both rows of column
    // 0, then each tile puts its picture in row 0 and its time in row 1 from column 1 on.
    clearLayout(m_slowest);
    m_slowestTexts.clear();
    if (data.lastGame) {
        m_lastGame->setText(lastGameSummary(*data.lastGame));
        if (!data.lastGame->slowest.empty())
            m_slowest->addWidget(new QLabel(QCoreApplication::translate("Progress", "Slowest:")), 0, 0, 2, 1);
        int column = 1;
        for (const auto &[tile, ms] : data.lastGame->slowest) {
            m_slowest->addWidget(pictureLabel(hira, tile, ratio, SlowestHeight), 0, column);
            auto *time = new QLabel(secondsText(ms));
            time->setAlignment(Qt::AlignCenter);
            m_slowest->addWidget(time, 1, column++);
            // The same entries are kept as "reading time" strings, which slowestTexts returns.
            m_slowestTexts << readingOf(hira, tile) + QLatin1Char(' ') + secondsText(ms);
        }
        // The column after the last tile takes the spare width, so the tiles stay packed at the
        // left.
        m_slowest->setColumnStretch(column, 1);
    } else {
        m_lastGame->setText(QCoreApplication::translate("Progress", "No game of this set in the journal yet."));
    }

    // Up to MaxConfusions rows, each with both pictures and the confusion text split over lines.
    clearLayout(m_confusions);
    m_confusionTexts.clear();
    int row = 0;
    for (const Confusion &pair : data.confusions) {
        if (row == MaxConfusions)
            break;
        m_confusions->addWidget(pictureLabel(hira, pair.first, ratio, ConfusionHeight), row, 0);
        m_confusions->addWidget(pictureLabel(hira, pair.second, ratio, ConfusionHeight), row, 1);
        m_confusions->addWidget(new QLabel(confusionLines(pair, hira)), row, 2);
        m_confusionTexts << confusionText(pair, hira);
        ++row;
    }
    // A placeholder line fills the first cell when there is no pair.
    if (row == 0) {
        m_confusions->addWidget(new QLabel(QCoreApplication::translate(
                                    "Progress", "None yet: pairs show here\nonce you have mixed them up.")),
                                0, 0);
    }
    m_confusions->setColumnStretch(2, 1);
    // Labels made now belong to a window already on screen: they are shown
    // at once, so a picture taken next has them.
    for (QGridLayout *grid : {m_slowest, m_confusions}) {
        for (int i = 0; i < grid->count(); ++i) {
            if (QWidget *widget = grid->itemAt(i)->widget())
                widget->show();
        }
    }
    // A result that arrives clears a red line left by progressFailed, unless the journal still
    // reports a problem.
    if (m_journal->problem().isEmpty())
        showProblem({});
    Q_EMIT shown();
}

// The content's minimum size hint, the size at which nothing is squeezed or scrolled.
QSize ProgressWindow::readableSize() const
{
    return m_scroll->widget()->minimumSizeHint();
}

// The layout is settled first so that the content's geometry is current. The pixmap is as wide as
// the window or the content, whichever is wider, as tall as the content, and scaled by the device
// ratio. It is filled with the window's background, rendered, and saved as PNG, returning whether
// the save worked.
bool ProgressWindow::savePicture(const QString &path)
{
    layout()->activate();
    // All of it, what a small screen scrolls away included.
    QWidget *content = m_scroll->widget();
    const qreal ratio = devicePixelRatioF();
    QPixmap picture(QSize(std::max(width(), content->width()), content->height()) * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(palette().color(QPalette::Window));
    content->render(&picture);
    return picture.save(path, "PNG");
}

void ProgressWindow::savePictureClicked()
{
    // The suggested file name follows the set being played. The chosen path and the saver are
    // handed to savePictureTo.
    const QString suggested = m_playingHira() ? QStringLiteral("tirasol-hiragana-progress.png")
                                              : QStringLiteral("tirasol-katakana-progress.png");
    savePictureTo(this, QCoreApplication::translate("Progress", "Progress"),
                  m_askSaveName(this, suggested, QCoreApplication::translate("Progress", "PNG pictures (*.png)")),
                  [this](const QString &path) { return savePicture(path); });
}

void ProgressWindow::exportClicked()
{
    QString path = m_askSaveName(this, QStringLiteral("tirasol-journal.csv"),
                                 QCoreApplication::translate("Progress", "CSV files (*.csv)"));
    // An empty path from the asker means no file was chosen, so nothing is exported.
    if (path.isEmpty())
        return;
    // A name without a suffix gets ".csv", so "notes" becomes "notes.csv" while "notes.txt" is
    // kept as it is.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".csv");
    m_journal->exportCsv(path);
}

void ProgressWindow::keyPressEvent(QKeyEvent *event)
{
    // Escape is handled by closeOnEscape; any key it does not take goes to QWidget's handling.
    if (!closeOnEscape(this, event))
        QWidget::keyPressEvent(event);
}

} // namespace learn
