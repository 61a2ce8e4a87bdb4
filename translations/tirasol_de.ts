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
        <translation>Lesungen vorsprechen</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>A drill for reading the Japanese kana. The record of your answers is kept in the folder the game is started in.</source>
        <translation>Eine Übung zum Lesen der japanischen Kana. Die Bilanz deiner Antworten wird in dem Ordner gespeichert, in dem das Spiel gestartet wird.</translation>
    </message>
    <message>
        <source>Run &apos;%1 --help&apos; to see the options.</source>
        <translation>„%1 --help“ zeigt die Optionen.</translation>
    </message>
    <message>
        <source>Unexpected argument &apos;%1&apos;.</source>
        <translation>Unerwartetes Argument „%1“.</translation>
    </message>
</context>
<context>
    <name>Form1</name>
    <message>
        <source> Tirasol, by the Tirasol developers</source>
        <translation> Tirasol, von den Tirasol-Entwicklern</translation>
    </message>
    <message>
        <source> Edition : 4th November 2006</source>
        <translation> Ausgabe : 4. November 2006</translation>
    </message>
    <message>
        <source> Support : see the README file</source>
        <translation> Hilfe : siehe die Datei README</translation>
    </message>
    <message>
        <source> Home : named in the README file</source>
        <translation> Webseite : in der Datei README genannt</translation>
    </message>
    <message>
        <source> (C) 2006-2026 the Tirasol developers</source>
        <translation> (C) 2006-2026 die Tirasol-Entwickler</translation>
    </message>
    <message>
        <source> Licence : GNU GPL, version 3 or later</source>
        <translation> Lizenz : GNU GPL, Version 3 oder später</translation>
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
        <translation>Auswahl : Zufällig</translation>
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
        <translation>Am wenigsten gekonnt</translation>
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
        <translation>Spielstand AUS</translation>
    </message>
    <message>
        <source>Credits</source>
        <translation>Mitwirkende</translation>
    </message>
</context>
<context>
    <name>Game</name>
    <message>
        <source>Selection : Least  used</source>
        <translation>Auswahl : Am wenigsten geübt</translation>
    </message>
    <message>
        <source>Selection : Least known</source>
        <translation>Auswahl : Am wenigsten gekonnt</translation>
    </message>
    <message>
        <source>Selection : Fixed</source>
        <translation>Auswahl : Fest</translation>
    </message>
    <message>
        <source>Selection : Random</source>
        <translation>Auswahl : Zufällig</translation>
    </message>
    <message>
        <source> All clear !  Game complete !</source>
        <translation> Alles geschafft !  Spiel beendet !</translation>
    </message>
    <message>
        <source> Items left : %1   [ On screen : %2 ]</source>
        <translation> Übrig : %1   [ Auf dem Brett : %2 ]</translation>
    </message>
    <message>
        <source>Live Stats ON</source>
        <translation>Spielstand AN</translation>
    </message>
    <message>
        <source>Live Stats OFF</source>
        <translation>Spielstand AUS</translation>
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
        <translation>von ihr konnte vorher keine Sicherungskopie angelegt werden</translation>
    </message>
    <message>
        <source>it could not be written</source>
        <translation>sie konnte nicht geschrieben werden</translation>
    </message>
    <message>
        <source>%1 was not saved: %2</source>
        <translation>%1 wurde nicht gespeichert: %2</translation>
    </message>
    <message>
        <source>; this run&apos;s answers to it are lost</source>
        <translation>; die Antworten dieser Sitzung darin sind verloren</translation>
    </message>
    <message>
        <source>Saving files on current folder...</source>
        <translation>Dateien werden im aktuellen Ordner gespeichert...</translation>
    </message>
    <message>
        <source>Tirasol: a new record will be kept in this folder</source>
        <translation>Tirasol: In diesem Ordner wird eine neue Bilanz geführt</translation>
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
        <translation>Tirasol: Deine Bilanz wurde mit Änderungen gelesen</translation>
    </message>
    <message>
        <source>Your record of answers was not read exactly as it was written. The counts below are what the game uses now, and what it will write back after your next answer.

</source>
        <translation>Deine Bilanz der Antworten wurde nicht genau so gelesen, wie sie geschrieben wurde. Die Zahlen unten verwendet das Spiel jetzt, und es schreibt sie nach deiner nächsten Antwort zurück.

</translation>
    </message>
</context>
</TS>
