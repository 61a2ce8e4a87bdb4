// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

// What the command line asks for: the game, or an end at once with this exit
// status once the asked-for text (help, version, or what was wrong) is printed.
struct CommandLineVerdict
{
    bool play = true;
    int exitCode = 0;
    // The folder to keep the record in, made already; empty for the current one.
    QString recordFolder;
};

// Exit status for a command line the program does not understand, as the
// shell's own built-ins use.
inline constexpr int UsageErrorStatus = 2;
// Exit status when the record has nowhere to go, as when it cannot be saved.
inline constexpr int RecordErrorStatus = 1;

// Reads the arguments (the program's name first), printing help and the
// version to standard output and complaints to standard error, and makes the
// data folder when asked for it. Needs a QCoreApplication for Qt's help texts,
// but no window system.
CommandLineVerdict readCommandLine(const QStringList &arguments);
