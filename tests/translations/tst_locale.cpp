// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of the window in the language LANG names: Spanish and German
// translated, with their own way of writing numbers, English and the C locale
// exactly as written in the code; and --help in that language throughout.

#include "app/form_constants.h"
#include "app/translations.h"
#include "form_fixture.h"
#include "learn/chart_summary.h"
#include "record/change_words.h"
#include "record/history_rules.h"
#include "record/safe_file.h"

#include <QLocale>
#include <QMenu>
#include <QProcess>

namespace {

// Every text one run checks, as that run's language should show it. expectedTexts fills it by
// position, so a new field must go in the same place in all three lists.
struct Texts
{
    // Action texts in menu order, with separators left out as texts() does.
    QStringList menuBar;
    QStringList selectionMenu;
    QStringList statsMenu;
    QStringList learnMenu;
    // The selection menu's title after LeastUsedFirst_Click has run.
    QString leastUsedCaption;
    QString liveStatsOn;
    // The only line the surface prints after the FixedList, Hiragana and LiveStats clicks: 109
    // items left and 5 on screen.
    QString statusLine;
    QString creditsFirstLine;
    QString chartTitle;
    // The result of stats::whereKept for an empty path.
    QString noCopyKept;
    // A third right, a whole percentage, and a median of 3210 ms.
    QString oneThird;
    QString whole;
    QString speed;
    // The first line of --help, and a text only the translated help has.
    QByteArray usage;
    QByteArray helpOption;
};

// Any value other than es or de, C included, expects the texts exactly as the code writes them. A
// new translation needs its own branch here, and in the language checks of initTestCase and help.
Texts expectedTexts(const QString &language)
{
    if (language == QLatin1String("es")) {
        return {{"Hiragana", "Katakana", "Orden: al azar", "Estadísticas", "Marcador oculto", "Créditos", "Aprender"},
                {"Al azar", "Menos practicados", "Menos dominados", "Lista fija"},
                {"Ocultar estadísticas", "Porcentaje", "Fracciones"},
                {"Tabla de kana", "Leer en voz alta", "Progreso", "Estudiar hiragana", "Estudiar katakana",
                 "Mostrar mis errores", "Escribir en romaji", "Escuchar hiragana", "Escuchar katakana",
                 "Contar las respuestas oídas en el historial"},
                "Orden: menos practicados",
                "Marcador visible",
                " Quedan: 109   [En pantalla: 5]",
                " Tirasol, por el equipo de Tirasol",
                "Tabla de kana",
                "No se pudo hacer una copia del archivo, así que se deja tal como está.",
                "33,3 %",
                "100 %",
                "3,2 s",
                "Uso: tirasol [opciones]",
                "Muestra esta ayuda."};
    }
    if (language == QLatin1String("de")) {
        return {{"Hiragana", "Katakana", "Auswahl: zufällig", "Kana-Statistik", "Live-Statistik aus", "Mitwirkende",
                 "Lernen"},
                {"Zufällig", "Am wenigsten geübt", "Am unsichersten", "Feste Liste"},
                {"Statistik ausblenden", "Prozent", "Brüche"},
                {"Kana-Tabelle", "Aussprache abspielen", "Fortschritt", "Hiragana lernen", "Katakana lernen",
                 "Meine Fehler zeigen", "Umschrift eintippen", "Hören: Hiragana", "Hören: Katakana",
                 "Gehörte Antworten in der Statistik zählen"},
                "Auswahl: am wenigsten geübt",
                "Live-Statistik an",
                " Übrig: 109   [Auf dem Spielfeld: 5]",
                " Tirasol, vom Tirasol-Team",
                "Kana-Tabelle",
                "Es konnte keine Kopie der Datei angelegt werden, darum bleibt sie, wie sie ist.",
                "33,3 %",
                "100 %",
                "3,2 s",
                "Aufruf: tirasol [Optionen]",
                "Zeigt diese Hilfe an."};
    }
    // The game's own texts, blanks and all.
    return {{"Hiragana", "Katakana", "Selection : Random", "Kana Stats", "Live Stats OFF", "Credits", "Learn"},
            {"Random", "Least used", "Least known", "Fixed list"},
            {"Hide stats", "Percentage", "Fractions"},
            {"Kana chart", "Speak readings", "Progress", "Study Hiragana", "Study Katakana", "Show my mistakes",
             "Type the readings", "Listen: Hiragana", "Listen: Katakana", "Count heard answers in the record"},
            "Selection : Least  used",
            "Live Stats ON",
            " Items left :  109   [ On screen :  5 ]",
            " Tirasol, by the Tirasol developers",
            "Kana chart",
            "No copy of the file could be made, so it is left as it is.",
            "33.3 %",
            "100 %",
            "3.2 s",
            "Usage: tirasol [options]",
            "Displays this help."};
}

// Texts of the actions in order, separators skipped, so the lists hold only the entries a user
// reads.
QStringList texts(const QList<QAction *> &actions)
{
    QStringList list;
    for (const QAction *action : actions) {
        if (!action->isSeparator())
            list << action->text();
    }
    return list;
}

} // namespace

// One run checks one language, the one TIRASOL_EXPECT_LANGUAGE names. The locale itself comes from
// the environment the run starts in, so the two must agree.
class TestLocale : public QObject
{
    Q_OBJECT

    QString m_language = qEnvironmentVariable("TIRASOL_EXPECT_LANGUAGE");

private Q_SLOTS:
    void initTestCase()
    {
        // Without the variable every run would check the English texts whatever the locale, so the
        // run fails at once.
        QVERIFY2(!m_language.isEmpty(), "TIRASOL_EXPECT_LANGUAGE names the language this run must see");
        const bool translated = m_language == QLatin1String("es") || m_language == QLatin1String("de");
        // As main does it, from the locale LANG gives.
        QCOMPARE(installTranslations(*qApp, QLocale()), translated);
    }

    // Captions that change at run time are checked after the clicks that change them, not only as
    // the window is built.
    void menusAndCaptions()
    {
        const Texts expected = expectedTexts(m_language);
        FormFixture f;
        Form1 &w = *f.form;
        const Form1Probe p(w);
        QCOMPARE(w.windowTitle(), QStringLiteral("Tirasol"));
        QCOMPARE(texts(w.menuBar()->actions()), expected.menuBar);
        QCOMPARE(texts(p.KanaSelect()->actions()), expected.selectionMenu);
        QCOMPARE(texts(p.KanaStats()->actions()), expected.statsMenu);
        // The Learn menu is taken as the menu bar's last action, so a menu added after it would
        // break this lookup.
        QMenu *learn = w.menuBar()->actions().constLast()->menu();
        QVERIFY(learn);
        QCOMPARE(texts(learn->actions()), expected.learnMenu);

        // The order of these three clicks sets what the surface prints; the status line is
        // compared right after them.
        w.FixedList_Click();
        w.Hiragana_Click();
        w.LiveStats_Click();
        QCOMPARE(p.LiveStats()->text(), expected.liveStatsOn);
        QCOMPARE(p.surface()->printedLines(), QStringList{expected.statusLine});
        w.LeastUsedFirst_Click();
        QCOMPARE(p.KanaSelect()->title(), expected.leastUsedCaption);

        w.Credits_Click();
        QCOMPARE(p.surface()->printedLines().constFirst(), expected.creditsFirstLine);

        // The first Learn action opens the kana chart. The chart is found as a visible top-level
        // window other than the form; if there are several, the last one listed wins.
        learn->actions().constFirst()->trigger();
        QWidget *chart = nullptr;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window != &w && window->isVisible())
                chart = window;
        }
        QVERIFY(chart);
        QCOMPARE(chart->windowTitle(), expected.chartTitle);

        // The notice of a record read with changes is built outside any window.
        QCOMPARE(stats::whereKept(QString()), expected.noCopyKept);
    }

    // These come from the locale's number format. Spanish and German write a comma and keep the
    // blank before % and s.
    void numbers()
    {
        const Texts expected = expectedTexts(m_language);
        QCOMPARE(learn::percentText(1, 2), expected.oneThird);
        // A second argument of 0 must still give the whole-percentage text.
        QCOMPARE(learn::percentText(7, 0), expected.whole);
        // 3210 ms shows to one decimal place as 3.2 s, or 3,2 s.
        QCOMPARE(learn::speedText(3210), expected.speed);
    }

    // Every line of the Credits page ends inside the window at its first
    // size, however long its translation.
    void creditsFit()
    {
        FormFixture f;
        Form1 &w = *f.form;
        const Form1Probe p(w);
        w.Credits_Click();
        const QStringList lines = p.surface()->printedLines();
        // The empty lines are not kept; the first is the large one.
        QCOMPARE(lines.size(), 6);
        // Each line is measured at 36 points for the first line and 26 for the rest, the sizes
        // this test takes the page to print at.
        for (int i = 0; i < lines.size(); ++i) {
            QFont font = p.surface()->printFont();
            font.setPointSize(i == 0 ? 36 : 26);
            const QFontMetrics metrics(font);
            // The larger of the advance and the bounding box's right edge counts, since italic or
            // overhanging glyphs can reach past the advance.
            const int end = std::max(metrics.horizontalAdvance(lines[i]), metrics.boundingRect(lines[i]).right());
            QVERIFY2(end < form::ClientSize.width(),
                     qPrintable(QStringLiteral("'%1' takes %2 px").arg(lines[i]).arg(end)));
        }
        // The whole printed area must also end inside the client width, not only each line
        // measured alone.
        QVERIFY(p.surface()->printedRect().right() < form::ClientSize.width());
    }

    // Qt's own lines of the help (the usage, its own options) come in the
    // language too, from Qt's translations, and the program is named as
    // installed.
    void help()
    {
        const Texts expected = expectedTexts(m_language);
        QProcess program;
        // The program runs as its own process, so its --help shows the translations its own
        // startup loads from the inherited locale.
        program.start(qEnvironmentVariable("TIRASOL_BINARY_DIR") + QStringLiteral("/tirasol"), {"--help"});
        // Up to 60 s for the program to start and exit.
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitCode(), 0);
        const QByteArray help = program.readAllStandardOutput();
        // The usage must be the very first line, naming the program as installed.
        QVERIFY2(help.startsWith(expected.usage + '\n'), help.constData());
        QVERIFY2(help.contains(expected.helpOption), help.constData());
        QVERIFY2(help.contains("--use-data-folder"), help.constData());
        // In translated runs Qt's English words must be gone, along with the English tail of the
        // program's own --use-data-folder help.
        if (m_language == QLatin1String("es") || m_language == QLatin1String("de")) {
            for (const char *english : {"Usage:", "Options:", "Displays", "instead of the current folder"})
                QVERIFY2(!help.contains(english), help.constData());
        }
    }
};

QTEST_MAIN(TestLocale)
#include "tst_locale.moc"
