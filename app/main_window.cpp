// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/main_window.h"

#include "app/form_constants.h"
#include "app/quit_signals.h"
#include "learn/learning_aids.h"

#include <QIcon>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <cmath>

namespace {

// Every font of the window is bold, and the size is in fractional points, so the stats label's
// 15.75 is kept rather than rounded.
QFont boldFont(const QString &family, double points)
{
    QFont font(family);
    font.setBold(true);
    font.setPointSizeF(points);
    return font;
}

} // namespace

// Controls come before menus and both before routeEvents, which connects to them; Form_Load runs
// last, once every control and menu it sets exists.
Form1::Form1(Form1Options options, QWidget *parent)
    : QMainWindow(parent)
    , m_random(options.seed)
    , m_options(std::move(options))
{
    setWindowTitle(tr("Tirasol"));
    setWindowIcon(QIcon(QStringLiteral(":/app/tirasol.png")));

    m_surface = new Surface(this);
    setCentralWidget(m_surface);
    m_surface->setBackColor(QColor(128, 128, 0));
    m_surface->setPrintColor(QColor(255, 255, 255));
    m_surface->setPrintFont(boldFont(QStringLiteral("Arial"), 36));

    createControls();
    createMenus();
    routeEvents();
    // The client area is 792 x 544; the menu bar's height depends on the style
    // and the font, so it is measured rather than assumed.
    resize(form::ClientSize + QSize(0, menuBar()->sizeHint().height()));
    // The layout is activated so the surface has its real size before it is measured; the second
    // resize then adds whatever it lacks of the client size, so a surface of 792 x 520 makes the
    // window 24 pixels taller.
    layout()->activate();
    resize(size() + form::ClientSize - m_surface->size());

    Form_Load();
}

// Defaulted here, where learn::LearningAids is a complete type, so the unique_ptr that owns the
// aids can destroy them.
Form1::~Form1() = default;

void Form1::createControls()
{
    // Its period is the gap between two tiles; its timeout reaches Timer1_Timer once routeEvents
    // connects it.
    Timer1 = new Timer(this);
    Timer1->setInterval(form::TickMs);

    ChoicesList = new ListBox(m_surface);
    ChoicesList->setFont(boldFont(QStringLiteral("Tahoma"), 48));
    ChoicesList->setBackColor(QColor(0, 0, 128));
    ChoicesList->setForeColor(QColor(255, 255, 255));
    // Placed in twips, like the other given controls, and hidden at the start.
    ChoicesList->setGeometryTwips(2280, 2400, form::ChoicesWidthTwips, form::ChoicesHeightTwips);
    ChoicesList->setVisibleRows(form::ChoicesRows);
    ChoicesList->hide();

    StatsLabel = new LabelControl(m_surface);
    StatsLabel->setGeometry(240, 3840, 1080, 375);
    StatsLabel->setOpaque(false);
    StatsLabel->setForeColor(QColor(0, 255, 0));
    StatsLabel->setFont(boldFont(QStringLiteral("Verdana"), 15.75));
    StatsLabel->setCaption(QStringLiteral("100%"));
    StatsLabel->setAutoSize(true);

    // Ours, below the given controls; it comes to the front when it tells.
    m_mistake = new LabelControl(m_surface);
    m_mistake->setBackColor(QColor(128, 0, 0));
    m_mistake->setForeColor(QColor(255, 255, 255));
    m_mistake->setFont(boldFont(QStringLiteral("Arial"), 28));
    m_mistake->setAutoSize(true);

    // The typing line holds at most 12 characters and is six capital Ms wide in its own font, so
    // its width follows that font rather than a fixed pixel count.
    m_typing = new QLineEdit(m_surface);
    m_typing->setFont(boldFont(QStringLiteral("Tahoma"), 28));
    m_typing->setMaxLength(12);
    m_typing->resize(m_typing->fontMetrics().horizontalAdvance(QStringLiteral("MMMMMM")),
                     m_typing->sizeHint().height());
    m_typing->hide();

    // Within an array the highest element lies lowest and element 0 on top.
    for (int i = kana::KataCount; i >= 0; --i)
        Kata[i] = new ImageControl(m_surface);
    // Each loop makes one control more than the count, index 0 included; loadTiles gives pictures
    // only from index 1, and tileClicked never looks at index 0.
    for (int i = kana::HiraCount; i >= 0; --i)
        Hira[i] = new ImageControl(m_surface);
    loadTiles();

    // Made after every tile, so by the stacking rule above it lies over them all.
    Shadow = new LabelControl(m_surface);
    Shadow->setGeometry(1200, 480, 1095, 1095);
    Shadow->setBackColor(QColor(0, 0, 128));
    Shadow->setForeColor(QColor(255, 255, 255));
    Shadow->setFont(boldFont(QStringLiteral("Arial"), 72));
}

void Form1::loadTiles()
{
    // Each tile draws its picture on demand for the device pixel ratio asked, keeps its reading as
    // its tag, and takes its size in twips from the chart's pixel size; every tile starts at the
    // origin.
    for (int i = 1; i <= kana::HiraCount; ++i) {
        const kana::KanaTile &row = kana::HiraTiles[i];
        Hira[i]->setPictureSource([i](qreal ratio) { return kana::tilePicture(true, i, ratio); });
        Hira[i]->setTag(QString::fromLatin1(row.reading));
        Hira[i]->setGeometry(0, 0, float(row.width * TwipsPerPixel), float(row.height * TwipsPerPixel));
    }
    for (int i = 1; i <= kana::KataCount; ++i) {
        const kana::KanaTile &row = kana::KataTiles[i];
        Kata[i]->setPictureSource([i](qreal ratio) { return kana::tilePicture(false, i, ratio); });
        Kata[i]->setTag(QString::fromLatin1(row.reading));
        Kata[i]->setGeometry(0, 0, float(row.width * TwipsPerPixel), float(row.height * TwipsPerPixel));
    }
}

void Form1::createMenus()
{
    QMenuBar *bar = menuBar();
    // Commands on the bar run on a click on their caption; check marks show
    // only what the handlers set, so every click handler sets them all.
    Hiragana = bar->addAction(tr("Hiragana"));
    Katakana = bar->addAction(tr("Katakana"));

    KanaSelect = bar->addMenu(tr("Selection : Random"));
    RandomKanas = KanaSelect->addAction(tr("Random"));
    LeastUsedFirst = KanaSelect->addAction(tr("Least used"));
    LeastKnownFirst = KanaSelect->addAction(tr("Least known"));
    FixedList = KanaSelect->addAction(tr("Fixed list"));

    KanaStats = bar->addMenu(tr("Kana Stats"));
    KanaStats->menuAction()->setEnabled(false);
    HideStats = KanaStats->addAction(tr("Hide stats"));
    Percentage = KanaStats->addAction(tr("Percentage"));
    Fractions = KanaStats->addAction(tr("Fractions"));

    LiveStats = bar->addAction(tr("Live Stats OFF"));
    LiveStats->setEnabled(false);
    Credits = bar->addAction(tr("Credits"));

    // Only the selection modes and stats displays carry check marks; the two kana commands,
    // LiveStats and Credits act at once.
    for (QAction *item : {RandomKanas, LeastUsedFirst, LeastKnownFirst, FixedList, HideStats, Percentage, Fractions})
        item->setCheckable(true);

    // Before any game the chart opens on hiragana.
    m_learningAids = std::make_unique<learn::LearningAids>(
        this, ChartCounters{m_session.HiraRight, m_session.HiraWrong, m_session.KataRight, m_session.KataWrong},
        [this] { return m_session.ActiveSet != QLatin1String("kata"); });
    // The set test given just above is true for any ActiveSet but kata, the empty one before any
    // game included; the places to keep clear, like that test, are asked for anew at each call
    // rather than taken once.
    m_learningAids->setKeepClear([this] { return answerPlaces(); });
}

void Form1::routeEvents()
{
    connect(Hiragana, &QAction::triggered, this, &Form1::Hiragana_Click);
    connect(Katakana, &QAction::triggered, this, &Form1::Katakana_Click);
    connect(RandomKanas, &QAction::triggered, this, &Form1::RandomKanas_Click);
    connect(LeastUsedFirst, &QAction::triggered, this, &Form1::LeastUsedFirst_Click);
    connect(LeastKnownFirst, &QAction::triggered, this, &Form1::LeastKnownFirst_Click);
    connect(FixedList, &QAction::triggered, this, &Form1::FixedList_Click);
    connect(HideStats, &QAction::triggered, this, &Form1::HideStats_Click);
    connect(Percentage, &QAction::triggered, this, &Form1::Percentage_Click);
    connect(Fractions, &QAction::triggered, this, &Form1::Fractions_Click);
    connect(LiveStats, &QAction::triggered, this, &Form1::LiveStats_Click);
    connect(Credits, &QAction::triggered, this, &Form1::Credits_Click);
    connect(Timer1, &QTimer::timeout, this, &Form1::Timer1_Timer);
    connect(ChoicesList, &ListBox::doubleClicked, this, &Form1::ChoicesList_DblClick);
    // In a listening game heardClick takes the click whole; otherwise the tile handlers see it
    // first, and the typing line opens only if that click left the clicked tile as the visible
    // pick.
    connect(m_surface, &Surface::controlClicked, this, [this](PaintedControl *control) {
        if (heardClick(control))
            return;
        tileClicked(control, false);
        // A click opens the line for the reading at once, where one is typed.
        const KanaSet set = setInPlay();
        if (typesReadings() && set.pick > 0 && control == set.tiles[set.pick] && control->visible())
            openTyping(set.tiles, set.pick);
    });
    // A listening game opens no readings: its click has answered already.
    connect(m_surface, &Surface::controlDoubleClicked, this, [this](PaintedControl *control) {
        if (m_session.kind() != drill::GameKind::Listen)
            tileClicked(control, true);
    });
    connect(m_surface, &Surface::surfaceMouseMove, this,
            [this](int buttons, float x, float y) { Form_MouseMove(qint16(buttons), 0, x, y); });
    // Answers, shown choices and game starts go to the aids, and the aids' planned studies and
    // listening games come back as startStudy and startListening.
    connect(this, &Form1::answerCounted, m_learningAids.get(), &learn::LearningAids::answerCounted);
    connect(this, &Form1::readingChosen, m_learningAids.get(), &learn::LearningAids::readingChosen);
    connect(this, &Form1::choicesShown, m_learningAids.get(), &learn::LearningAids::choicesShown);
    connect(this, &Form1::gameStarted, m_learningAids.get(), &learn::LearningAids::gameStarted);
    connect(m_learningAids.get(), &learn::LearningAids::studyPlanned, this, &Form1::startStudy);
    connect(m_learningAids.get(), &learn::LearningAids::listenPlanned, this, &Form1::startListening);
    // Keys are routed last, as their filters go on the list and the typing line, which must
    // already exist.
    routeKeys();
}

// Finds the control's index by a linear search, hiragana first, and passes it to the matching
// click or double-click handler.
void Form1::tileClicked(PaintedControl *control, bool doubleClick)
{
    // Labels take clicks too but answer none; only tiles have handlers.
    for (int i = 1; i <= kana::HiraCount; ++i) {
        if (Hira[i] == control)
            return doubleClick ? Hira_DblClick(qint16(i)) : Hira_Click(qint16(i));
    }
    for (int i = 1; i <= kana::KataCount; ++i) {
        if (Kata[i] == control)
            return doubleClick ? Kata_DblClick(qint16(i)) : Kata_Click(qint16(i));
    }
}

void Form1::keyPressEvent(QKeyEvent *event)
{
    // Only character keys reach the handler, as their character code.
    const QString text = event->text();
    // A first character below 0x8000 fits a positive qint16; keys with no text, such as arrows,
    // and higher characters go to QMainWindow instead.
    if (!text.isEmpty() && text.at(0).unicode() < 0x8000)
        Form_KeyPress(qint16(text.at(0).unicode()));
    else
        QMainWindow::keyPressEvent(event);
}

// The set's arrays and pick refer into the session, so a pick or counter changed through the
// returned set changes the session itself.
Form1::KanaSet Form1::kanaSet(bool hira)
{
    if (hira)
        return {Hira, m_session.HiraRight, m_session.HiraWrong, m_session.HiraPick};
    return {Kata, m_session.KataRight, m_session.KataWrong, m_session.KataPick};
}

void Form1::Form_Load()
{
    m_random.seedFromTimeOfDay();
    RandomBackColor();
    LoadStats();
    StatsDisplay = stats::ShowFraction;
    SelectionMode = drill::Random;
    LiveStatsOn = false;
    Fractions->setChecked(true);
}

void Form1::RandomBackColor()
{
    // A draw below 1 gives entries 1 to 7: 0.5 makes floor(3.5) + 1 = 4, the fourth colour,
    // 0x400040.
    const int entry = int(std::floor(7 * m_random.next())) + 1;
    m_surface->setBackColor(QColor::fromRgb(form::BackColors[entry - 1]));
}

void Form1::sleep(int ms)
{
    // Once the program is asked to end, a running animation plays its
    // remaining steps unseen and at once, so the end is not kept waiting.
    if (QuitSignals::quitPending())
        return;
    // When the options carry a sleep, it alone is called, and the surface paints nothing here.
    if (m_options.sleep) {
        m_options.sleep(ms);
        return;
    }
    // The animations never return to the event loop until they end, so what
    // they change is painted here, paced by the clock.
    m_surface->animationStep(ms);
}

// Print and clearPrintedText pass straight to the surface, which keeps the printed lines; the
// credits clear it before printing theirs.
void Form1::clearPrintedText()
{
    m_surface->clearPrinted();
}

void Form1::setFontSize(double points)
{
    QFont font = m_surface->printFont();
    font.setPointSizeF(points);
    m_surface->setPrintFont(font);
}

void Form1::Print(const QString &line)
{
    m_surface->printLine(line);
}
