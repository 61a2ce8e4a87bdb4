<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Chart</name>
    <message>
        <source>Hiragana</source>
        <translation>Hiragana</translation>
    </message>
    <message>
        <source>Katakana</source>
        <translation>Katakana</translation>
    </message>
    <message>
        <source>new: not answered yet</source>
        <translation>neu: noch nicht beantwortet</translation>
    </message>
    <message>
        <source>0–40 % right</source>
        <translation>0–40 % richtig</translation>
    </message>
    <message>
        <source>%1 of %2 answered · %3 green</source>
        <translation>%1 von %2 beantwortet · %3 grün</translation>
    </message>
    <message>
        <source> · weakest: </source>
        <translation> · am schwächsten: </translation>
    </message>
    <message>
        <source>new</source>
        <translation>neu</translation>
    </message>
    <message>
        <source>%1: not answered yet</source>
        <translation>%1: noch nicht beantwortet</translation>
    </message>
    <message>
        <source>%1: %2 right, %3 wrong (%4)</source>
        <translation>%1: %2 richtig, %3 falsch (%4)</translation>
    </message>
    <message>
        <source>Basic sounds</source>
        <translation>Grundlaute</translation>
    </message>
    <message>
        <source>Voiced sounds</source>
        <translation>Stimmhafte Laute</translation>
    </message>
    <message>
        <source>Combinations</source>
        <translation>Verbindungen</translation>
    </message>
    <message>
        <source>Extended sounds</source>
        <translation>Erweiterte Laute</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Sonstige</translation>
    </message>
    <message>
        <source>Save picture</source>
        <translation>Bild speichern</translation>
    </message>
    <message>
        <source>PNG pictures (*.png)</source>
        <translation>PNG-Bilder (*.png)</translation>
    </message>
    <message>
        <source>Kana chart</source>
        <translation>Kana-Tabelle</translation>
    </message>
    <message>
        <source>Save picture...</source>
        <translation>Bild speichern...</translation>
    </message>
    <message>
        <source>The picture could not be saved as %1.</source>
        <translation>Das Bild konnte nicht als %1 gespeichert werden.</translation>
    </message>
    <message>
        <source>Learn</source>
        <translation>Lernen</translation>
    </message>
    <message>
        <source>Speak readings</source>
        <translation>Aussprache abspielen</translation>
    </message>
    <message>
        <source>new: no answer timed yet</source>
        <translation>neu: noch keine Antwortzeit gemessen</translation>
    </message>
    <message>
        <source>median of the last 10: 4 s or more</source>
        <translation>Median der letzten 10: 4 s oder mehr</translation>
    </message>
    <message>
        <source>under 2 s</source>
        <translation>unter 2 s</translation>
    </message>
    <message>
        <source>Answer speed</source>
        <translation>Antworttempo</translation>
    </message>
    <message>
        <source>Each kana&apos;s median answer time over its last 10 answers</source>
        <translation>Median der Antwortzeit jedes Kana über seine letzten 10 Antworten</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Fortschritt</translation>
    </message>
    <message>
        <source>recalled today: 60 % or less</source>
        <translation>heute abrufbar: höchstens 60 %</translation>
    </message>
    <message>
        <source>90 %</source>
        <translation>90 %</translation>
    </message>
    <message>
        <source>due for review</source>
        <translation>zur Wiederholung fällig</translation>
    </message>
    <message numerus="yes">
        <source>%n more within a week</source>
        <translation>
            <numerusform>%n weiteres innerhalb einer Woche</numerusform>
            <numerusform>%n weitere innerhalb einer Woche</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 of %2 answered</source>
        <translation>%1 von %2 beantwortet</translation>
    </message>
    <message>
        <source>due</source>
        <translation>fällig</translation>
    </message>
    <message>
        <source>due tomorrow</source>
        <translation>morgen fällig</translation>
    </message>
    <message>
        <source>due in %1 days</source>
        <translation>in %1 Tagen fällig</translation>
    </message>
    <message>
        <source>%1: recalled today at %2, %3</source>
        <translation>%1: heute zu %2 abrufbar, %3</translation>
    </message>
    <message>
        <source>Memory</source>
        <translation>Gedächtnis</translation>
    </message>
    <message>
        <source>How likely each kana is recalled today, from your answers; the kana due for review are marked</source>
        <translation>Wie wahrscheinlich du jedes Kana heute noch weißt, nach deinen Antworten; die zur Wiederholung fälligen Kana sind markiert</translation>
    </message>
    <message>
        <source>Study Hiragana</source>
        <translation>Hiragana lernen</translation>
    </message>
    <message>
        <source>Study Katakana</source>
        <translation>Katakana lernen</translation>
    </message>
    <message>
        <source>Show my mistakes</source>
        <translation>Meine Fehler zeigen</translation>
    </message>
    <message>
        <source>%1 of %2 timed · %3 fast · %4 steady · %5 slow</source>
        <translation>%1 von %2 mit Zeit · %3 schnell · %4 mittel · %5 langsam</translation>
    </message>
    <message>
        <source> · slowest: </source>
        <translation> · am langsamsten: </translation>
    </message>
    <message>
        <source>All answers</source>
        <translation>Alle Antworten</translation>
    </message>
    <message>
        <source>Chosen</source>
        <translation>Gewählt</translation>
    </message>
    <message>
        <source>Typed</source>
        <translation>Getippt</translation>
    </message>
    <message>
        <source>Heard</source>
        <translation>Gehört</translation>
    </message>
    <message>
        <source>Type the readings</source>
        <translation>Umschrift eintippen</translation>
    </message>
    <message>
        <source>Listen: Hiragana</source>
        <translation>Hören: Hiragana</translation>
    </message>
    <message>
        <source>Listen: Katakana</source>
        <translation>Hören: Katakana</translation>
    </message>
    <message>
        <source>Count heard answers in the record</source>
        <translation>Gehörte Antworten in der Statistik zählen</translation>
    </message>
    <message>
        <source>Study these</source>
        <translation>Diese lernen</translation>
    </message>
    <message>
        <source>A study game of every kana in the rows and columns chosen: click their heads, Ctrl+click for more</source>
        <translation>Ein Lernspiel mit allen Kana der gewählten Zeilen und Spalten: Klicke auf ihre Köpfe, Strg+Klick für weitere</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>A drill for reading the Japanese kana. The record of your answers is kept in the folder the game is started in.</source>
        <translation>Eine Übung zum Lesen der japanischen Kana. Die Statistik deiner Antworten wird in dem Ordner gespeichert, in dem das Spiel gestartet wird.</translation>
    </message>
    <message>
        <source>Run &apos;%1 --help&apos; to see the options.</source>
        <translation>Mit „%1 --help“ werden die Optionen angezeigt.</translation>
    </message>
    <message>
        <source>Unexpected argument &apos;%1&apos;.</source>
        <translation>Unerwartetes Argument „%1“.</translation>
    </message>
    <message>
        <source>Keep the record and the answer journal in %1 instead of the current folder, making it if needed. The menu entry does so.</source>
        <translation>Statistik und Antwortprotokoll in %1 statt im aktuellen Ordner speichern; der Ordner wird bei Bedarf angelegt. So startet der Menüeintrag das Spiel.</translation>
    </message>
    <message>
        <source>The record cannot be kept in the data folder: %1.</source>
        <translation>Die Statistik kann nicht im Datenordner gespeichert werden: %1.</translation>
    </message>
    <message>
        <source>Displays this help.</source>
        <translation>Zeigt diese Hilfe an.</translation>
    </message>
</context>
<context>
    <name>Form1</name>
    <message>
        <source> Tirasol, by the Tirasol developers</source>
        <translation> Tirasol, vom Tirasol-Team</translation>
    </message>
    <message>
        <source> Edition : 4th November 2006</source>
        <translation> Ausgabe: 4. November 2006</translation>
    </message>
    <message>
        <source> Support : see the README file</source>
        <translation> Hilfe: siehe README-Datei</translation>
    </message>
    <message>
        <source> Home : named in the README file</source>
        <translation> Website: in der README-Datei genannt</translation>
    </message>
    <message>
        <source> (C) 2006-2026 the Tirasol developers</source>
        <translation> (C) 2006-2026 das Tirasol-Team</translation>
    </message>
    <message>
        <source> Licence : GNU GPL, version 3 or later</source>
        <translation> Lizenz: GNU GPL, Version 3 oder neuer</translation>
    </message>
    <message>
        <source>Tirasol</source>
        <translation>Tirasol</translation>
    </message>
    <message>
        <source>Hiragana</source>
        <translation>Hiragana</translation>
    </message>
    <message>
        <source>Katakana</source>
        <translation>Katakana</translation>
    </message>
    <message>
        <source>Selection : Random</source>
        <translation>Auswahl: zufällig</translation>
    </message>
    <message>
        <source>Random</source>
        <translation>Zufällig</translation>
    </message>
    <message>
        <source>Least used</source>
        <translation>Am wenigsten geübt</translation>
    </message>
    <message>
        <source>Least known</source>
        <translation>Am unsichersten</translation>
    </message>
    <message>
        <source>Fixed list</source>
        <translation>Feste Liste</translation>
    </message>
    <message>
        <source>Kana Stats</source>
        <translation>Kana-Statistik</translation>
    </message>
    <message>
        <source>Hide stats</source>
        <translation>Statistik ausblenden</translation>
    </message>
    <message>
        <source>Percentage</source>
        <translation>Prozent</translation>
    </message>
    <message>
        <source>Fractions</source>
        <translation>Brüche</translation>
    </message>
    <message>
        <source>Live Stats OFF</source>
        <translation>Live-Statistik aus</translation>
    </message>
    <message>
        <source>Credits</source>
        <translation>Mitwirkende</translation>
    </message>
    <message>
        <source> Nothing to study now. Next kana due: %1</source>
        <translation> Gerade nichts zu lernen. Nächste Wiederholung: %1</translation>
    </message>
    <message>
        <source> Nothing to study now.</source>
        <translation> Gerade nichts zu lernen.</translation>
    </message>
    <message>
        <source>Hear it again (R)</source>
        <translation>Noch einmal hören (R)</translation>
    </message>
    <message>
        <source> No look-alikes to drill: none confused yet.</source>
        <translation> Keine Verwechslungen zu üben: Noch wurde nichts verwechselt.</translation>
    </message>
    <message>
        <source> No kana in the rows chosen.</source>
        <translation> Die gewählten Zeilen enthalten keine Kana.</translation>
    </message>
</context>
<context>
    <name>Game</name>
    <message>
        <source>Selection : Least  used</source>
        <translation>Auswahl: am wenigsten geübt</translation>
    </message>
    <message>
        <source>Selection : Least known</source>
        <translation>Auswahl: am unsichersten</translation>
    </message>
    <message>
        <source>Selection : Fixed</source>
        <translation>Auswahl: fest</translation>
    </message>
    <message>
        <source>Selection : Random</source>
        <translation>Auswahl: zufällig</translation>
    </message>
    <message>
        <source> All clear !  Game complete !</source>
        <translation> Alles abgeräumt! Spiel geschafft!</translation>
    </message>
    <message>
        <source> Items left : %1   [ On screen : %2 ]</source>
        <translation> Übrig:%1   [Auf dem Spielfeld:%2]</translation>
    </message>
    <message>
        <source>Live Stats ON</source>
        <translation>Live-Statistik an</translation>
    </message>
    <message>
        <source>Live Stats OFF</source>
        <translation>Live-Statistik aus</translation>
    </message>
    <message>
        <source> Study :  due %1   new %2</source>
        <translation> Lernen: fällig%1, neu%2</translation>
    </message>
    <message>
        <source> Pick the kana you hear.   R : hear it again</source>
        <translation> Wähle das Kana, das du hörst.   R : noch einmal hören</translation>
    </message>
</context>
<context>
    <name>Journal</name>
    <message>
        <source>it is a link to a file that is not there, and is left as it is</source>
        <translation>sie ist eine Verknüpfung auf eine Datei, die es nicht gibt, und bleibt, wie sie ist</translation>
    </message>
    <message>
        <source>it is a link to an empty file elsewhere, and is left as it is</source>
        <translation>sie ist eine Verknüpfung auf eine leere Datei anderswo und bleibt, wie sie ist</translation>
    </message>
    <message>
        <source>cannot open: it cannot be read here</source>
        <translation>kann nicht geöffnet werden: sie ist hier nicht lesbar</translation>
    </message>
    <message>
        <source>it is not a Tirasol journal but some other file, and is left as it is</source>
        <translation>sie ist kein Tirasol-Protokoll, sondern eine andere Datei, und bleibt, wie sie ist</translation>
    </message>
    <message>
        <source>it is another program&apos;s database, and is left as it is</source>
        <translation>sie ist die Datenbank eines anderen Programms und bleibt, wie sie ist</translation>
    </message>
</context>
<context>
    <name>Progress</name>
    <message>
        <source>Answers per day</source>
        <translation>Antworten pro Tag</translation>
    </message>
    <message>
        <source>Share answered right (%)</source>
        <translation>Anteil richtiger Antworten (%)</translation>
    </message>
    <message>
        <source>Median answer time (s)</source>
        <translation>Median der Antwortzeit (s)</translation>
    </message>
    <message>
        <source>Kana in the green band</source>
        <translation>Kana im grünen Bereich</translation>
    </message>
    <message>
        <source>once</source>
        <translation>einmal</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Fortschritt</translation>
    </message>
    <message>
        <source>7 days</source>
        <translation>7 Tage</translation>
    </message>
    <message>
        <source>30 days</source>
        <translation>30 Tage</translation>
    </message>
    <message>
        <source>All time</source>
        <translation>Gesamt</translation>
    </message>
    <message>
        <source>Save picture...</source>
        <translation>Bild speichern...</translation>
    </message>
    <message>
        <source>Export journal as CSV...</source>
        <translation>Protokoll als CSV exportieren...</translation>
    </message>
    <message>
        <source>Last game</source>
        <translation>Letztes Spiel</translation>
    </message>
    <message>
        <source>Look-alikes you confuse</source>
        <translation>Ähnliche Kana, die du verwechselst</translation>
    </message>
    <message>
        <source>The journal could not be exported as %1: %2</source>
        <translation>Das Antwortprotokoll konnte nicht als %1 exportiert werden: %2</translation>
    </message>
    <message>
        <source>Hiragana</source>
        <translation>Hiragana</translation>
    </message>
    <message>
        <source>Katakana</source>
        <translation>Katakana</translation>
    </message>
    <message>
        <source>The answer journal is unavailable: %1. The game and its statistics files are not affected.</source>
        <translation>Das Antwortprotokoll ist nicht verfügbar: %1. Das Spiel und seine Statistikdateien sind davon nicht betroffen.</translation>
    </message>
    <message>
        <source>Started %1%2.</source>
        <translation>Begonnen am %1%2.</translation>
    </message>
    <message>
        <source>, not finished</source>
        <translation>, nicht zu Ende gespielt</translation>
    </message>
    <message>
        <source>Took %1; median answer time %2.</source>
        <translation>Dauer: %1; Median der Antwortzeit: %2.</translation>
    </message>
    <message>
        <source>%1 taken for %2 %3</source>
        <translation>%1 %3 für %2 gehalten</translation>
    </message>
    <message>
        <source>Slowest:</source>
        <translation>Am langsamsten:</translation>
    </message>
    <message>
        <source>No game of this set in the journal yet.</source>
        <translation>Noch kein Spiel mit dieser Silbenschrift im Protokoll.</translation>
    </message>
    <message>
        <source>PNG pictures (*.png)</source>
        <translation>PNG-Bilder (*.png)</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>CSV-Dateien (*.csv)</translation>
    </message>
    <message>
        <source>Kana due for review, next 14 days</source>
        <translation>Zur Wiederholung fällige Kana in den nächsten 14 Tagen</translation>
    </message>
    <message>
        <source>today</source>
        <translation>heute</translation>
    </message>
    <message>
        <source>The answer journal is busy: another program holds it, so the figures here may be behind (answers waiting: %1).</source>
        <translation>Das Antwortprotokoll ist belegt: Ein anderes Programm hält es offen, daher sind die Zahlen hier eventuell nicht aktuell (wartende Antworten: %1).</translation>
    </message>
    <message>
        <source>The answer journal cannot be written now, so the figures here may be behind (answers waiting: %1).</source>
        <translation>Das Antwortprotokoll kann gerade nicht geschrieben werden, daher sind die Zahlen hier eventuell nicht aktuell (wartende Antworten: %1).</translation>
    </message>
    <message>
        <source>Answers per week</source>
        <translation>Antworten pro Woche</translation>
    </message>
    <message>
        <source>Answers per month</source>
        <translation>Antworten pro Monat</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 min %2 s</source>
        <translation>%1 min %2 s</translation>
    </message>
    <message numerus="yes">
        <source>%n times</source>
        <translation>
            <numerusform>%n-mal</numerusform>
            <numerusform>%n-mal</numerusform>
        </translation>
    </message>
    <message>
        <source>%1, %2, %3.</source>
        <translation>%1, %2, %3.</translation>
    </message>
    <message numerus="yes">
        <source>%n tiles</source>
        <translation>
            <numerusform>%n Kana</numerusform>
            <numerusform>%n Kana</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n right at the first try</source>
        <translation>
            <numerusform>%n beim ersten Versuch richtig</numerusform>
            <numerusform>%n beim ersten Versuch richtig</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n wrong answers</source>
        <translation>
            <numerusform>%n falsche Antwort</numerusform>
            <numerusform>%n falsche Antworten</numerusform>
        </translation>
    </message>
    <message>
        <source>Kana in the green band, known from %1</source>
        <translation>Kana im grünen Bereich, bekannt seit %1</translation>
    </message>
    <message>
        <source>None yet: pairs show here
once you have mixed them up.</source>
        <translation>Noch keine: Paare erscheinen hier,
sobald du sie verwechselt hast.</translation>
    </message>
    <message>
        <source>All answers</source>
        <translation>Alle Antworten</translation>
    </message>
    <message>
        <source>Chosen</source>
        <translation>Gewählt</translation>
    </message>
    <message>
        <source>Typed</source>
        <translation>Getippt</translation>
    </message>
    <message>
        <source>Heard</source>
        <translation>Gehört</translation>
    </message>
    <message>
        <source>Drill these</source>
        <translation>Diese üben</translation>
    </message>
    <message>
        <source>A study game that offers each of these kana as the other&apos;s wrong reading</source>
        <translation>Ein Lernspiel, das jedes dieser Kana als falsche Antwort beim anderen anbietet</translation>
    </message>
</context>
<context>
    <name>Record</name>
    <message>
        <source>another window kept it locked</source>
        <translation>ein anderes Fenster hielt sie gesperrt</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>sie ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>it cannot be read</source>
        <translation>sie kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>it could not be copied aside first</source>
        <translation>es konnte vorher keine Sicherungskopie angelegt werden</translation>
    </message>
    <message>
        <source>it could not be written</source>
        <translation>sie konnte nicht geschrieben werden</translation>
    </message>
    <message>
        <source>the disk is full</source>
        <translation>der Datenträger ist voll</translation>
    </message>
    <message>
        <source>the folder or the file is read-only</source>
        <translation>der Ordner oder die Datei ist schreibgeschützt</translation>
    </message>
    <message>
        <source>%1 was not saved: %2</source>
        <translation>%1 wurde nicht gespeichert: %2</translation>
    </message>
    <message>
        <source>; this run&apos;s answers to it are lost</source>
        <translation>; die Antworten dieser Sitzung dafür sind verloren</translation>
    </message>
    <message>
        <source>Saving files on current folder...</source>
        <translation>Dateien werden im aktuellen Ordner gespeichert...</translation>
    </message>
    <message>
        <source>Tirasol: a new record will be kept in this folder</source>
        <translation>Tirasol: In diesem Ordner wird eine neue Statistik angelegt</translation>
    </message>
    <message>
        <source>ATTENTION</source>
        <translation>ACHTUNG</translation>
    </message>
    <message>
        <source>Unable to save stats files for Tirasol.<byte value="xd"/><byte value="xd"/>Maybe you are using Tirasol on a write-protected device (CD-Rom or DVD)</source>
        <translation>Die Statistikdateien von Tirasol konnten nicht gespeichert werden.<byte value="xd"/><byte value="xd"/>Vielleicht benutzt du Tirasol auf einem schreibgeschützten Datenträger (CD-ROM oder DVD)</translation>
    </message>
    <message>
        <source>Tirasol: your record was read with changes</source>
        <translation>Tirasol: Deine Statistik wurde mit Änderungen gelesen</translation>
    </message>
    <message>
        <source>Your record of answers was not read exactly as it was written. The counts below are what the game uses now, and what it will write back after your next answer.

</source>
        <translation>Deine Antwortstatistik wurde nicht genau so gelesen, wie sie geschrieben wurde. Das Spiel verwendet jetzt die Zahlen unten und schreibt sie nach deiner nächsten Antwort zurück.

</translation>
    </message>
    <message>
        <source>line %1 starts from 0</source>
        <translation>Zeile %1 beginnt wieder bei 0</translation>
    </message>
    <message>
        <source>lines %1-%2 start from 0</source>
        <translation>Zeilen %1–%2 beginnen wieder bei 0</translation>
    </message>
    <message>
        <source>lines %1 and after were not read, as there are only %2 kana</source>
        <translation>Zeilen ab %1 wurden nicht gelesen, da es nur %2 Kana gibt</translation>
    </message>
    <message>
        <source>line %1 could not be read</source>
        <translation>Zeile %1 konnte nicht gelesen werden</translation>
    </message>
    <message>
        <source>line %1 could be read only in part, as %2 right, 0 wrong</source>
        <translation>Zeile %1 konnte nur teilweise gelesen werden, als %2 richtig, 0 falsch</translation>
    </message>
    <message>
        <source>the file is too large and reading stopped at line %1</source>
        <translation>die Datei ist zu groß, das Lesen endete bei Zeile %1</translation>
    </message>
    <message>
        <source>line %1 as %2 right, %3 wrong</source>
        <translation>Zeile %1 als %2 richtig, %3 falsch</translation>
    </message>
    <message>
        <source>some lines were read differently: %1</source>
        <translation>einige Zeilen wurden anders gelesen: %1</translation>
    </message>
    <message>
        <source> and %1 more</source>
        <translation> und %1 weitere</translation>
    </message>
    <message>
        <source>No copy of the file could be made, so it is left as it is.</source>
        <translation>Es konnte keine Kopie der Datei angelegt werden, darum bleibt sie, wie sie ist.</translation>
    </message>
    <message>
        <source>The file as it was is kept in %1.</source>
        <translation>Die ursprüngliche Datei liegt in %1.</translation>
    </message>
    <message>
        <source>%1: not found</source>
        <translation>%1: nicht gefunden</translation>
    </message>
    <message>
        <source>%1: cannot be read</source>
        <translation>%1: nicht lesbar</translation>
    </message>
    <message>
        <source>%1: not a regular file</source>
        <translation>%1: keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>%1: too large, reading stopped at line %2</source>
        <translation>%1: zu groß, das Lesen endete bei Zeile %2</translation>
    </message>
    <message>
        <source>%1: line %2 is beyond the last kana</source>
        <translation>%1: Zeile %2 liegt hinter dem letzten Kana</translation>
    </message>
    <message>
        <source>%1: line %2 is blank</source>
        <translation>%1: Zeile %2 ist leer</translation>
    </message>
    <message>
        <source>%1: line %2 has no wrong count</source>
        <translation>%1: Zeile %2 hat keine Zahl falscher Antworten</translation>
    </message>
    <message>
        <source>%1: the right count on line %2 is out of range</source>
        <translation>%1: die Zahl richtiger Antworten in Zeile %2 liegt außerhalb des gültigen Bereichs</translation>
    </message>
    <message>
        <source>%1: the wrong count on line %2 is out of range</source>
        <translation>%1: die Zahl falscher Antworten in Zeile %2 liegt außerhalb des gültigen Bereichs</translation>
    </message>
    <message>
        <source>; this run&apos;s answers to it are kept in %1 and added to it at the next start in this folder</source>
        <translation>; die Antworten dieser Sitzung dazu werden in %1 aufbewahrt und beim nächsten Start in diesem Ordner hinzugefügt</translation>
    </message>
    <message>
        <source>Unable to save stats files for Tirasol.<byte value="xd"/><byte value="xd"/>Another window of Tirasol in this folder holds them locked.</source>
        <translation>Die Statistikdateien von Tirasol konnten nicht gespeichert werden.<byte value="xd"/><byte value="xd"/>Ein anderes Tirasol-Fenster in diesem Ordner hält sie gesperrt.</translation>
    </message>
    <message>
        <source>Unable to save stats files for Tirasol.<byte value="xd"/><byte value="xd"/>The disk is full.</source>
        <translation>Die Statistikdateien von Tirasol konnten nicht gespeichert werden.<byte value="xd"/><byte value="xd"/>Der Datenträger ist voll.</translation>
    </message>
    <message>
        <source><byte value="xd"/><byte value="xd"/>The answers of this game are kept and will be added to the record when Tirasol next starts in this folder.</source>
        <translation><byte value="xd"/><byte value="xd"/>Die Antworten dieses Spiels werden aufbewahrt und der Statistik hinzugefügt, wenn Tirasol das nächste Mal in diesem Ordner startet.</translation>
    </message>
    <message numerus="yes">
        <source>Answers an earlier game could not save, now added to your record: %n.</source>
        <translation>
            <numerusform>Antworten, die ein früheres Spiel nicht speichern konnte, jetzt in deiner Statistik: %n.</numerusform>
            <numerusform>Antworten, die ein früheres Spiel nicht speichern konnte, jetzt in deiner Statistik: %n.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>They are kept, and saved by themselves as soon as that can be done.</source>
        <translation>Sie werden aufbewahrt und von selbst gespeichert, sobald das möglich ist.</translation>
    </message>
    <message>
        <source>They are kept while the game is open, and saved by themselves as soon as that can be done.</source>
        <translation>Sie werden aufbewahrt, solange das Spiel offen ist, und von selbst gespeichert, sobald das möglich ist.</translation>
    </message>
    <message numerus="yes">
        <source>Answers not saved yet: %n (%1).</source>
        <translation>
            <numerusform>Noch nicht gespeicherte Antwort: %n (%1).</numerusform>
            <numerusform>Noch nicht gespeicherte Antworten: %n (%1).</numerusform>
        </translation>
    </message>
    <message>
        <source>Your answers are saved again.</source>
        <translation>Deine Antworten werden wieder gespeichert.</translation>
    </message>
    <message numerus="yes">
        <source>A count reached the largest the record can hold (%1); answers not counted: %n.</source>
        <translation>
            <numerusform>Eine Zahl hat den Höchstwert der Statistik erreicht (%1); nicht gezählte Antwort: %n.</numerusform>
            <numerusform>Eine Zahl hat den Höchstwert der Statistik erreicht (%1); nicht gezählte Antworten: %n.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 ist kein Ordner</translation>
    </message>
    <message>
        <source>the folder %1 could not be made</source>
        <translation>der Ordner %1 konnte nicht angelegt werden</translation>
    </message>
    <message>
        <source>the folder %1 is read-only</source>
        <translation>der Ordner %1 ist schreibgeschützt</translation>
    </message>
</context>
</TS>
