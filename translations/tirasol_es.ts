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
        <translation> · puntos débiles: </translation>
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
        <translation>Consonantes sonoras</translation>
    </message>
    <message>
        <source>Combinations</source>
        <translation>Combinaciones</translation>
    </message>
    <message>
        <source>Extended sounds</source>
        <translation>Sonidos adicionales</translation>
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
        <translation>Leer en voz alta</translation>
    </message>
    <message>
        <source>new: no answer timed yet</source>
        <translation>nuevo: aún sin respuestas cronometradas</translation>
    </message>
    <message>
        <source>median of the last 10: 4 s or more</source>
        <translation>mediana de las 10 últimas: 4 s o más</translation>
    </message>
    <message>
        <source>under 2 s</source>
        <translation>menos de 2 s</translation>
    </message>
    <message>
        <source>Answer speed</source>
        <translation>Velocidad de respuesta</translation>
    </message>
    <message>
        <source>Each kana&apos;s median answer time over its last 10 answers</source>
        <translation>Mediana del tiempo de respuesta de cada kana en sus 10 últimas respuestas</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Progreso</translation>
    </message>
    <message>
        <source>recalled today: 60 % or less</source>
        <translation>recuerdo hoy: 60 % o menos</translation>
    </message>
    <message>
        <source>90 %</source>
        <translation>90 %</translation>
    </message>
    <message>
        <source>due for review</source>
        <translation>pendiente de repaso</translation>
    </message>
    <message numerus="yes">
        <source>%n more within a week</source>
        <translation>
            <numerusform>%n más en los próximos 7 días</numerusform>
            <numerusform>%n más en los próximos 7 días</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 of %2 answered</source>
        <translation>%1 de %2 respondidos</translation>
    </message>
    <message>
        <source>due</source>
        <translation>pendiente</translation>
    </message>
    <message>
        <source>due tomorrow</source>
        <translation>pendiente para mañana</translation>
    </message>
    <message>
        <source>due in %1 days</source>
        <translation>pendiente dentro de %1 días</translation>
    </message>
    <message>
        <source>%1: recalled today at %2, %3</source>
        <translation>%1: recuerdo hoy del %2, %3</translation>
    </message>
    <message>
        <source>Memory</source>
        <translation>Memoria</translation>
    </message>
    <message>
        <source>How likely each kana is recalled today, from your answers; the kana due for review are marked</source>
        <translation>Probabilidad de recordar hoy cada kana, según tus respuestas; se marcan los kana pendientes de repaso</translation>
    </message>
    <message>
        <source>Study Hiragana</source>
        <translation>Estudiar hiragana</translation>
    </message>
    <message>
        <source>Study Katakana</source>
        <translation>Estudiar katakana</translation>
    </message>
    <message>
        <source>Show my mistakes</source>
        <translation>Mostrar mis errores</translation>
    </message>
    <message>
        <source>%1 of %2 timed · %3 fast · %4 steady · %5 slow</source>
        <translation>%1 de %2 con tiempo · %3 rápidos · %4 regulares · %5 lentos</translation>
    </message>
    <message>
        <source> · slowest: </source>
        <translation> · los más lentos: </translation>
    </message>
    <message>
        <source>All answers</source>
        <translation>Todas las respuestas</translation>
    </message>
    <message>
        <source>Chosen</source>
        <translation>Elegidas</translation>
    </message>
    <message>
        <source>Typed</source>
        <translation>Escritas</translation>
    </message>
    <message>
        <source>Heard</source>
        <translation>Oídas</translation>
    </message>
    <message>
        <source>Type the readings</source>
        <translation>Escribir en romaji</translation>
    </message>
    <message>
        <source>Listen: Hiragana</source>
        <translation>Escuchar hiragana</translation>
    </message>
    <message>
        <source>Listen: Katakana</source>
        <translation>Escuchar katakana</translation>
    </message>
    <message>
        <source>Count heard answers in the record</source>
        <translation>Contar las respuestas oídas en el historial</translation>
    </message>
    <message>
        <source>Study these</source>
        <translation>Estudiar estos</translation>
    </message>
    <message>
        <source>A study game of every kana in the rows and columns chosen: click their heads, Ctrl+click for more</source>
        <translation>Una partida de estudio con todos los kana de las filas y columnas elegidas: haz clic en sus cabeceras, Ctrl+clic para añadir más</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>A drill for reading the Japanese kana. The record of your answers is kept in the folder the game is started in.</source>
        <translation>Ejercicios para leer los kana japoneses. El historial de tus respuestas se guarda en la carpeta desde la que se inicia el juego.</translation>
    </message>
    <message>
        <source>Run &apos;%1 --help&apos; to see the options.</source>
        <translation>Ejecuta «%1 --help» para ver las opciones.</translation>
    </message>
    <message>
        <source>Unexpected argument &apos;%1&apos;.</source>
        <translation>Argumento inesperado: «%1».</translation>
    </message>
    <message>
        <source>Keep the record and the answer journal in %1 instead of the current folder, making it if needed. The menu entry does so.</source>
        <translation>Guarda el historial y el diario de respuestas en %1 (que se crea si hace falta) en lugar de en la carpeta actual. Así lo inicia el menú del escritorio.</translation>
    </message>
    <message>
        <source>The record cannot be kept in the data folder: %1.</source>
        <translation>No se puede guardar el historial en la carpeta de datos: %1.</translation>
    </message>
    <message>
        <source>Displays this help.</source>
        <translation>Muestra esta ayuda.</translation>
    </message>
</context>
<context>
    <name>Form1</name>
    <message>
        <source> Tirasol, by the Tirasol developers</source>
        <translation> Tirasol, por el equipo de Tirasol</translation>
    </message>
    <message>
        <source> Edition : 4th November 2006</source>
        <translation> Edición: 4 de noviembre de 2006</translation>
    </message>
    <message>
        <source> Support : see the README file</source>
        <translation> Ayuda: consulta el archivo README</translation>
    </message>
    <message>
        <source> Home : named in the README file</source>
        <translation> Web: indicada en el archivo README</translation>
    </message>
    <message>
        <source> (C) 2006-2026 the Tirasol developers</source>
        <translation> (C) 2006-2026 el equipo de Tirasol</translation>
    </message>
    <message>
        <source> Licence : GNU GPL, version 3 or later</source>
        <translation> Licencia: GNU GPL, versión 3 o posterior</translation>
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
        <translation>Orden: al azar</translation>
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
        <translation>Menos dominados</translation>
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
    <message>
        <source> Nothing to study now. Next kana due: %1</source>
        <translation> Nada que estudiar por ahora. Próximo repaso: %1</translation>
    </message>
    <message>
        <source> Nothing to study now.</source>
        <translation> Nada que estudiar por ahora.</translation>
    </message>
    <message>
        <source>Hear it again (R)</source>
        <translation>Volver a oír (R)</translation>
    </message>
    <message>
        <source> No look-alikes to drill: none confused yet.</source>
        <translation> No hay parecidos que practicar: aún no has confundido ninguno.</translation>
    </message>
    <message>
        <source> No kana in the rows chosen.</source>
        <translation> Las filas elegidas no tienen kana.</translation>
    </message>
</context>
<context>
    <name>Game</name>
    <message>
        <source>Selection : Least  used</source>
        <translation>Orden: menos practicados</translation>
    </message>
    <message>
        <source>Selection : Least known</source>
        <translation>Orden: menos dominados</translation>
    </message>
    <message>
        <source>Selection : Fixed</source>
        <translation>Orden: fijo</translation>
    </message>
    <message>
        <source>Selection : Random</source>
        <translation>Orden: al azar</translation>
    </message>
    <message>
        <source> All clear !  Game complete !</source>
        <translation> ¡Tablero despejado! ¡Partida completada!</translation>
    </message>
    <message>
        <source> Items left : %1   [ On screen : %2 ]</source>
        <translation> Quedan:%1   [En pantalla:%2]</translation>
    </message>
    <message>
        <source>Live Stats ON</source>
        <translation>Marcador visible</translation>
    </message>
    <message>
        <source>Live Stats OFF</source>
        <translation>Marcador oculto</translation>
    </message>
    <message>
        <source> Study :  due %1   new %2</source>
        <translation> Estudio: pendientes%1, nuevos%2</translation>
    </message>
    <message>
        <source> Pick the kana you hear.   R : hear it again</source>
        <translation> Elige el kana que oyes.   R : volver a oír</translation>
    </message>
</context>
<context>
    <name>Journal</name>
    <message>
        <source>it is a link to a file that is not there, and is left as it is</source>
        <translation>es un enlace a un archivo que no existe, y se deja tal como está</translation>
    </message>
    <message>
        <source>it is a link to an empty file elsewhere, and is left as it is</source>
        <translation>es un enlace a un archivo vacío en otro lugar, y se deja tal como está</translation>
    </message>
    <message>
        <source>cannot open: it cannot be read here</source>
        <translation>no se puede abrir: aquí no se puede leer</translation>
    </message>
    <message>
        <source>it is not a Tirasol journal but some other file, and is left as it is</source>
        <translation>no es un diario de Tirasol sino otro archivo, y se deja tal como está</translation>
    </message>
    <message>
        <source>it is another program&apos;s database, and is left as it is</source>
        <translation>es la base de datos de otro programa, y se deja tal como está</translation>
    </message>
</context>
<context>
    <name>Progress</name>
    <message>
        <source>Answers per day</source>
        <translation>Respuestas por día</translation>
    </message>
    <message>
        <source>Share answered right (%)</source>
        <translation>Porcentaje de aciertos</translation>
    </message>
    <message>
        <source>Median answer time (s)</source>
        <translation>Mediana del tiempo de respuesta (s)</translation>
    </message>
    <message>
        <source>Kana in the green band</source>
        <translation>Kana en la franja verde</translation>
    </message>
    <message>
        <source>once</source>
        <translation>una vez</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Progreso</translation>
    </message>
    <message>
        <source>7 days</source>
        <translation>7 días</translation>
    </message>
    <message>
        <source>30 days</source>
        <translation>30 días</translation>
    </message>
    <message>
        <source>All time</source>
        <translation>Todo el historial</translation>
    </message>
    <message>
        <source>Save picture...</source>
        <translation>Guardar imagen...</translation>
    </message>
    <message>
        <source>Export journal as CSV...</source>
        <translation>Exportar el diario como CSV...</translation>
    </message>
    <message>
        <source>Last game</source>
        <translation>Última partida</translation>
    </message>
    <message>
        <source>Look-alikes you confuse</source>
        <translation>Kana parecidos que confundes</translation>
    </message>
    <message>
        <source>The journal could not be exported as %1: %2</source>
        <translation>No se pudo exportar el diario como %1: %2</translation>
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
        <translation>El diario de respuestas no está disponible: %1. Esto no afecta al juego ni a sus archivos de estadísticas.</translation>
    </message>
    <message>
        <source>Started %1%2.</source>
        <translation>Empezada el %1%2.</translation>
    </message>
    <message>
        <source>, not finished</source>
        <translation>, sin terminar</translation>
    </message>
    <message>
        <source>Took %1; median answer time %2.</source>
        <translation>Duración: %1; mediana del tiempo de respuesta: %2.</translation>
    </message>
    <message>
        <source>%1 taken for %2 %3</source>
        <translation>%1 confundido con %2 %3</translation>
    </message>
    <message>
        <source>Slowest:</source>
        <translation>Los más lentos:</translation>
    </message>
    <message>
        <source>No game of this set in the journal yet.</source>
        <translation>Aún no hay ninguna partida de este silabario en el diario.</translation>
    </message>
    <message>
        <source>PNG pictures (*.png)</source>
        <translation>Imágenes PNG (*.png)</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>Archivos CSV (*.csv)</translation>
    </message>
    <message>
        <source>Kana due for review, next 14 days</source>
        <translation>Kana pendientes de repaso en los próximos 14 días</translation>
    </message>
    <message>
        <source>today</source>
        <translation>hoy</translation>
    </message>
    <message>
        <source>The answer journal is busy: another program holds it, so the figures here may be behind (answers waiting: %1).</source>
        <translation>El diario de respuestas está ocupado: otro programa lo tiene abierto, así que estas cifras pueden no estar al día (respuestas en espera: %1).</translation>
    </message>
    <message>
        <source>The answer journal cannot be written now, so the figures here may be behind (answers waiting: %1).</source>
        <translation>Ahora no se puede escribir en el diario de respuestas, así que estas cifras pueden no estar al día (respuestas en espera: %1).</translation>
    </message>
    <message>
        <source>Answers per week</source>
        <translation>Respuestas por semana</translation>
    </message>
    <message>
        <source>Answers per month</source>
        <translation>Respuestas por mes</translation>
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
            <numerusform>%n vez</numerusform>
            <numerusform>%n veces</numerusform>
        </translation>
    </message>
    <message>
        <source>%1, %2, %3.</source>
        <translation>%1, %2, %3.</translation>
    </message>
    <message numerus="yes">
        <source>%n tiles</source>
        <translation>
            <numerusform>%n kana</numerusform>
            <numerusform>%n kana</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n right at the first try</source>
        <translation>
            <numerusform>%n acertado a la primera</numerusform>
            <numerusform>%n acertados a la primera</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n wrong answers</source>
        <translation>
            <numerusform>%n respuesta incorrecta</numerusform>
            <numerusform>%n respuestas incorrectas</numerusform>
        </translation>
    </message>
    <message>
        <source>Kana in the green band, known from %1</source>
        <translation>Kana en la franja verde, conocido desde %1</translation>
    </message>
    <message>
        <source>None yet: pairs show here
once you have mixed them up.</source>
        <translation>Ninguna todavía: las parejas aparecerán aquí
cuando las hayas confundido.</translation>
    </message>
    <message>
        <source>All answers</source>
        <translation>Todas las respuestas</translation>
    </message>
    <message>
        <source>Chosen</source>
        <translation>Elegidas</translation>
    </message>
    <message>
        <source>Typed</source>
        <translation>Escritas</translation>
    </message>
    <message>
        <source>Heard</source>
        <translation>Oídas</translation>
    </message>
    <message>
        <source>Drill these</source>
        <translation>Practicar estos</translation>
    </message>
    <message>
        <source>A study game that offers each of these kana as the other&apos;s wrong reading</source>
        <translation>Una partida de estudio que ofrece cada uno de estos kana como respuesta incorrecta del otro</translation>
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
        <translation>no se pudo hacer antes una copia de seguridad</translation>
    </message>
    <message>
        <source>it could not be written</source>
        <translation>no se pudo escribir</translation>
    </message>
    <message>
        <source>the disk is full</source>
        <translation>el disco está lleno</translation>
    </message>
    <message>
        <source>the folder or the file is read-only</source>
        <translation>la carpeta o el archivo es de solo lectura</translation>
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
        <translation>Tirasol: se empezará un historial nuevo en esta carpeta</translation>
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
        <translation>Tirasol: tu historial se leyó con cambios</translation>
    </message>
    <message>
        <source>Your record of answers was not read exactly as it was written. The counts below are what the game uses now, and what it will write back after your next answer.

</source>
        <translation>Tu historial de respuestas no se leyó exactamente como se escribió. Las cuentas de abajo son las que el juego usa ahora y las que volverá a escribir tras tu próxima respuesta.

</translation>
    </message>
    <message>
        <source>line %1 starts from 0</source>
        <translation>la línea %1 empieza de cero</translation>
    </message>
    <message>
        <source>lines %1-%2 start from 0</source>
        <translation>las líneas %1 a %2 empiezan de cero</translation>
    </message>
    <message>
        <source>lines %1 and after were not read, as there are only %2 kana</source>
        <translation>las líneas desde la %1 no se leyeron, porque solo hay %2 kana</translation>
    </message>
    <message>
        <source>line %1 could not be read</source>
        <translation>la línea %1 no se pudo leer</translation>
    </message>
    <message>
        <source>line %1 could be read only in part, as %2 right, 0 wrong</source>
        <translation>la línea %1 solo se pudo leer en parte: %2 aciertos, 0 fallos</translation>
    </message>
    <message>
        <source>the file is too large and reading stopped at line %1</source>
        <translation>el archivo es demasiado grande y la lectura se detuvo en la línea %1</translation>
    </message>
    <message>
        <source>line %1 as %2 right, %3 wrong</source>
        <translation>la línea %1 como %2 aciertos, %3 fallos</translation>
    </message>
    <message>
        <source>some lines were read differently: %1</source>
        <translation>algunas líneas se leyeron de otra forma: %1</translation>
    </message>
    <message>
        <source> and %1 more</source>
        <translation> y %1 más</translation>
    </message>
    <message>
        <source>No copy of the file could be made, so it is left as it is.</source>
        <translation>No se pudo hacer una copia del archivo, así que se deja tal como está.</translation>
    </message>
    <message>
        <source>The file as it was is kept in %1.</source>
        <translation>El archivo original se conserva en %1.</translation>
    </message>
    <message>
        <source>%1: not found</source>
        <translation>%1: no se encuentra</translation>
    </message>
    <message>
        <source>%1: cannot be read</source>
        <translation>%1: no se puede leer</translation>
    </message>
    <message>
        <source>%1: not a regular file</source>
        <translation>%1: no es un archivo normal</translation>
    </message>
    <message>
        <source>%1: too large, reading stopped at line %2</source>
        <translation>%1: demasiado grande, la lectura se detuvo en la línea %2</translation>
    </message>
    <message>
        <source>%1: line %2 is beyond the last kana</source>
        <translation>%1: la línea %2 está más allá del último kana</translation>
    </message>
    <message>
        <source>%1: line %2 is blank</source>
        <translation>%1: la línea %2 está vacía</translation>
    </message>
    <message>
        <source>%1: line %2 has no wrong count</source>
        <translation>%1: la línea %2 no tiene cuenta de fallos</translation>
    </message>
    <message>
        <source>%1: the right count on line %2 is out of range</source>
        <translation>%1: la cuenta de aciertos de la línea %2 está fuera de rango</translation>
    </message>
    <message>
        <source>%1: the wrong count on line %2 is out of range</source>
        <translation>%1: la cuenta de fallos de la línea %2 está fuera de rango</translation>
    </message>
    <message>
        <source>; this run&apos;s answers to it are kept in %1 and added to it at the next start in this folder</source>
        <translation>; las respuestas de esta sesión se guardan en %1 y se añadirán en el próximo inicio en esta carpeta</translation>
    </message>
    <message>
        <source>Unable to save stats files for Tirasol.<byte value="xd"/><byte value="xd"/>Another window of Tirasol in this folder holds them locked.</source>
        <translation>No se pudieron guardar los archivos de estadísticas de Tirasol.<byte value="xd"/><byte value="xd"/>Otra ventana de Tirasol en esta carpeta los tiene bloqueados.</translation>
    </message>
    <message>
        <source>Unable to save stats files for Tirasol.<byte value="xd"/><byte value="xd"/>The disk is full.</source>
        <translation>No se pudieron guardar los archivos de estadísticas de Tirasol.<byte value="xd"/><byte value="xd"/>El disco está lleno.</translation>
    </message>
    <message>
        <source><byte value="xd"/><byte value="xd"/>The answers of this game are kept and will be added to the record when Tirasol next starts in this folder.</source>
        <translation><byte value="xd"/><byte value="xd"/>Las respuestas de esta partida se guardan y se añadirán al historial la próxima vez que Tirasol se inicie en esta carpeta.</translation>
    </message>
    <message numerus="yes">
        <source>Answers an earlier game could not save, now added to your record: %n.</source>
        <translation>
            <numerusform>Respuestas que una partida anterior no pudo guardar, ya añadidas a tu historial: %n.</numerusform>
            <numerusform>Respuestas que una partida anterior no pudo guardar, ya añadidas a tu historial: %n.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>They are kept, and saved by themselves as soon as that can be done.</source>
        <translation>Se conservan y se guardarán solas en cuanto sea posible.</translation>
    </message>
    <message>
        <source>They are kept while the game is open, and saved by themselves as soon as that can be done.</source>
        <translation>Se conservan mientras el juego esté abierto y se guardarán solas en cuanto sea posible.</translation>
    </message>
    <message numerus="yes">
        <source>Answers not saved yet: %n (%1).</source>
        <translation>
            <numerusform>Respuesta aún sin guardar: %n (%1).</numerusform>
            <numerusform>Respuestas aún sin guardar: %n (%1).</numerusform>
        </translation>
    </message>
    <message>
        <source>Your answers are saved again.</source>
        <translation>Tus respuestas vuelven a guardarse.</translation>
    </message>
    <message numerus="yes">
        <source>A count reached the largest the record can hold (%1); answers not counted: %n.</source>
        <translation>
            <numerusform>Un contador llegó al máximo que admite el historial (%1); respuesta no contada: %n.</numerusform>
            <numerusform>Un contador llegó al máximo que admite el historial (%1); respuestas no contadas: %n.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 no es una carpeta</translation>
    </message>
    <message>
        <source>the folder %1 could not be made</source>
        <translation>no se pudo crear la carpeta %1</translation>
    </message>
    <message>
        <source>the folder %1 is read-only</source>
        <translation>la carpeta %1 es de solo lectura</translation>
    </message>
</context>
</TS>
