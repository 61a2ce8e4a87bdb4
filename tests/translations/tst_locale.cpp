// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of the window in the language LANG names: Spanish and German
// translated, English and the C locale exactly as written in the code.

#include "app/translations.h"
#include "form_fixture.h"
#include "record/change_words.h"
#include "record/safe_file.h"

#include <QLocale>
#include <QMenu>

namespace {

struct Texts
{
    QStringList menuBar;
    QStringList selectionMenu;
    QStringList statsMenu;
    QStringList learnMenu;
    QString leastUsedCaption;
    QString liveStatsOn;
    QString statusLine;
    QString creditsFirstLine;
    QString chartTitle;
    QString noCopyKept;
};

Texts expectedTexts(const QString &language)
{
    if (language == QLatin1String("es")) {
        return {{"Hiragana", "Katakana", "Orden : Al azar", "Estadísticas", "Marcador oculto", "Créditos", "Aprender"},
                {"Al azar", "Menos practicados", "Menos sabidos", "Lista fija"},
                {"Ocultar estadísticas", "Porcentaje", "Fracciones"},
                {"Tabla de kana", "Pronunciar lecturas", "Progreso", "Estudiar hiragana", "Estudiar katakana",
                 "Mostrar mis errores"},
                "Orden : Menos practicados",
                "Marcador visible",
                " Quedan :  109   [ En pantalla :  5 ]",
                " Tirasol, de los desarrolladores de Tirasol",
                "Tabla de kana",
                "No se pudo hacer una copia del archivo, así que se deja tal como está."};
    }
    if (language == QLatin1String("de")) {
        return {
            {"Hiragana", "Katakana", "Auswahl : Zufällig", "Kana-Statistik", "Spielstand AUS", "Mitwirkende", "Lernen"},
            {"Zufällig", "Am wenigsten geübt", "Am wenigsten gekonnt", "Feste Liste"},
            {"Statistik ausblenden", "Prozent", "Brüche"},
            {"Kana-Tabelle", "Lesungen vorsprechen", "Fortschritt", "Hiragana lernen", "Katakana lernen",
             "Meine Fehler zeigen"},
            "Auswahl : Am wenigsten geübt",
            "Spielstand AN",
            " Übrig :  109   [ Auf dem Brett :  5 ]",
            " Tirasol, von den Tirasol-Entwicklern",
            "Kana-Tabelle",
            "Es konnte keine Kopie der Datei angelegt werden, darum bleibt sie, wie sie ist."};
    }
    // The game's own texts, blanks and all.
    return {{"Hiragana", "Katakana", "Selection : Random", "Kana Stats", "Live Stats OFF", "Credits", "Learn"},
            {"Random", "Least used", "Least known", "Fixed list"},
            {"Hide stats", "Percentage", "Fractions"},
            {"Kana chart", "Speak readings", "Progress", "Study Hiragana", "Study Katakana", "Show my mistakes"},
            "Selection : Least  used",
            "Live Stats ON",
            " Items left :  109   [ On screen :  5 ]",
            " Tirasol, by the Tirasol developers",
            "Kana chart",
            "No copy of the file could be made, so it is left as it is."};
}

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

class TestLocale : public QObject
{
    Q_OBJECT

    QString m_language = qEnvironmentVariable("TIRASOL_EXPECT_LANGUAGE");

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(!m_language.isEmpty(), "TIRASOL_EXPECT_LANGUAGE names the language this run must see");
        const bool translated = m_language == QLatin1String("es") || m_language == QLatin1String("de");
        // As main does it, from the locale LANG gives.
        QCOMPARE(installTranslations(*qApp, QLocale()), translated);
    }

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
        QMenu *learn = w.menuBar()->actions().constLast()->menu();
        QVERIFY(learn);
        QCOMPARE(texts(learn->actions()), expected.learnMenu);

        w.FixedList_Click();
        w.Hiragana_Click();
        w.LiveStats_Click();
        QCOMPARE(p.LiveStats()->text(), expected.liveStatsOn);
        QCOMPARE(p.surface()->printedLines(), QStringList{expected.statusLine});
        w.LeastUsedFirst_Click();
        QCOMPARE(p.KanaSelect()->title(), expected.leastUsedCaption);

        w.Credits_Click();
        QCOMPARE(p.surface()->printedLines().constFirst(), expected.creditsFirstLine);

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
};

QTEST_MAIN(TestLocale)
#include "tst_locale.moc"
