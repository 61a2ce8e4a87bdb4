<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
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
        <translation>nuevo: aún sin responder</translation>
    </message>
    <message>
        <source>0–40 % right</source>
        <translation>0–40 % de aciertos</translation>
    </message>
    <message>
        <source>%1 of %2 answered · %3 green</source>
        <translation>%1 de %2 respondidos · %3 en verde</translation>
    </message>
    <message>
        <source> · weakest: </source>
        <translation> · los más flojos: </translation>
    </message>
    <message>
        <source>new</source>
        <translation>nuevo</translation>
    </message>
    <message>
        <source>%1: not answered yet</source>
        <translation>%1: aún sin responder</translation>
    </message>
    <message>
        <source>%1: %2 right, %3 wrong (%4)</source>
        <translation>%1: %2 aciertos, %3 fallos (%4)</translation>
    </message>
    <message>
        <source>Basic sounds</source>
        <translation>Sonidos básicos</translation>
    </message>
    <message>
        <source>Voiced sounds</source>
        <translation>Sonidos sonoros</translation>
    </message>
    <message>
        <source>Combinations</source>
        <translation>Combinaciones</translation>
    </message>
    <message>
        <source>Extended sounds</source>
        <translation>Sonidos ampliados</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Otros</translation>
    </message>
    <message>
        <source>Save picture</source>
        <translation>Guardar imagen</translation>
    </message>
    <message>
        <source>PNG pictures (*.png)</source>
        <translation>Imágenes PNG (*.png)</translation>
    </message>
    <message>
        <source>Kana chart</source>
        <translation>Tabla de kana</translation>
    </message>
    <message>
        <source>Save picture...</source>
        <translation>Guardar imagen...</translation>
    </message>
    <message>
        <source>The picture could not be saved as %1.</source>
        <translation>No se pudo guardar la imagen como %1.</translation>
    </message>
    <message>
        <source>Learn</source>
        <translation>Aprender</translation>
    </message>
    <message>
        <source>Speak readings</source>
        <translation>Pronunciar lecturas</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>A drill for reading the Japanese kana. The record of your answers is kept in the folder the game is started in.</source>
        <translation>Ejercicios para leer los kana japoneses. El registro de tus respuestas se guarda en la carpeta desde la que se inicia el juego.</translation>
    </message>
    <message>
        <source>Run &apos;%1 --help&apos; to see the options.</source>
        <translation>Ejecuta «%1 --help» para ver las opciones.</translation>
    </message>
    <message>
        <source>Unexpected argument &apos;%1&apos;.</source>
        <translation>Argumento inesperado «%1».</translation>
    </message>
</context>
<context>
    <name>Form1</name>
    <message>
        <source> Tirasol, by the Tirasol developers</source>
        <translation> Tirasol, de los desarrolladores de Tirasol</translation>
    </message>
    <message>
        <source> Edition : 4th November 2006</source>
        <translation> Edición : 4 de noviembre de 2006</translation>
    </message>
    <message>
        <source> Support : see the README file</source>
        <translation> Ayuda : consulta el archivo README</translation>
    </message>
    <message>
        <source> Home : named in the README file</source>
        <translation> Sitio web : indicado en el archivo README</translation>
    </message>
    <message>
        <source> (C) 2006-2026 the Tirasol developers</source>
        <translation> (C) 2006-2026 los desarrolladores de Tirasol</translation>
    </message>
    <message>
        <source> Licence : GNU GPL, version 3 or later</source>
        <translation> Licencia : GNU GPL, versión 3 o posterior</translation>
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
        <translation>Orden : Al azar</translation>
    </message>
    <message>
        <source>Random</source>
        <translation>Al azar</translation>
    </message>
    <message>
        <source>Least used</source>
        <translation>Menos practicados</translation>
    </message>
    <message>
        <source>Least known</source>
        <translation>Menos sabidos</translation>
    </message>
    <message>
        <source>Fixed list</source>
        <translation>Lista fija</translation>
    </message>
    <message>
        <source>Kana Stats</source>
        <translation>Estadísticas</translation>
    </message>
    <message>
        <source>Hide stats</source>
        <translation>Ocultar estadísticas</translation>
    </message>
    <message>
        <source>Percentage</source>
        <translation>Porcentaje</translation>
    </message>
    <message>
        <source>Fractions</source>
        <translation>Fracciones</translation>
    </message>
    <message>
        <source>Live Stats OFF</source>
        <translation>Marcador oculto</translation>
    </message>
    <message>
        <source>Credits</source>
        <translation>Créditos</translation>
    </message>
</context>
<context>
    <name>Game</name>
    <message>
        <source>Selection : Least  used</source>
        <translation>Orden : Menos practicados</translation>
    </message>
    <message>
        <source>Selection : Least known</source>
        <translation>Orden : Menos sabidos</translation>
    </message>
    <message>
        <source>Selection : Fixed</source>
        <translation>Orden : Fijo</translation>
    </message>
    <message>
        <source>Selection : Random</source>
        <translation>Orden : Al azar</translation>
    </message>
    <message>
        <source> All clear !  Game complete !</source>
        <translation> ¡ Todo despejado !  ¡ Partida completada !</translation>
    </message>
    <message>
        <source> Items left : %1   [ On screen : %2 ]</source>
        <translation> Quedan : %1   [ En pantalla : %2 ]</translation>
    </message>
    <message>
        <source>Live Stats ON</source>
        <translation>Marcador visible</translation>
    </message>
    <message>
        <source>Live Stats OFF</source>
        <translation>Marcador oculto</translation>
    </message>
</context>
<context>
    <name>Record</name>
    <message>
        <source>another window kept it locked</source>
        <translation>otra ventana lo mantenía bloqueado</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>no es un archivo normal</translation>
    </message>
    <message>
        <source>it cannot be read</source>
        <translation>no se puede leer</translation>
    </message>
    <message>
        <source>it could not be copied aside first</source>
        <translation>no se pudo hacer antes una copia aparte</translation>
    </message>
    <message>
        <source>it could not be written</source>
        <translation>no se pudo escribir</translation>
    </message>
    <message>
        <source>%1 was not saved: %2</source>
        <translation>%1 no se guardó: %2</translation>
    </message>
    <message>
        <source>; this run&apos;s answers to it are lost</source>
        <translation>; las respuestas de esta sesión a ese archivo se han perdido</translation>
    </message>
    <message>
        <source>Saving files on current folder...</source>
        <translation>Guardando los archivos en la carpeta actual...</translation>
    </message>
    <message>
        <source>Tirasol: a new record will be kept in this folder</source>
        <translation>Tirasol: se llevará un registro nuevo en esta carpeta</translation>
    </message>
    <message>
        <source>ATTENTION</source>
        <translation>ATENCIÓN</translation>
    </message>
    <message>
        <source>Unable to save stats files for Tirasol.<byte value="xd"/><byte value="xd"/>Maybe you are using Tirasol on a write-protected device (CD-Rom or DVD)</source>
        <translation>No se pudieron guardar los archivos de estadísticas de Tirasol.<byte value="xd"/><byte value="xd"/>Quizá estés usando Tirasol en un soporte protegido contra escritura (CD-ROM o DVD)</translation>
    </message>
    <message>
        <source>Tirasol: your record was read with changes</source>
        <translation>Tirasol: tu registro se leyó con cambios</translation>
    </message>
    <message>
        <source>Your record of answers was not read exactly as it was written. The counts below are what the game uses now, and what it will write back after your next answer.

</source>
        <translation>Tu registro de respuestas no se leyó exactamente como se escribió. Las cuentas de abajo son las que el juego usa ahora y las que volverá a escribir tras tu próxima respuesta.

</translation>
    </message>
</context>
</TS>
