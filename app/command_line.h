// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

// What the command line asks for: the game, or an end at once with this exit
// status once the asked-for text (help, version, or what was wrong) is printed.
struct CommandLineVerdict
{
    bool play = true;
    int exitCode = 0;
};

// Exit status for a command line the program does not understand, as the
// shell's own built-ins use.
inline constexpr int UsageErrorStatus = 2;

// Reads the arguments (the program's name first), printing help and the
// version to standard output and complaints to standard error. Needs a
// QCoreApplication for Qt's help texts, but no window system.
CommandLineVerdict readCommandLine(const QStringList &arguments);
