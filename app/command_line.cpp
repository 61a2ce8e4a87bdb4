// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"

#include "record/data_folder.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace {

void print(std::FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

// The options QApplication reads itself: a desktop session restarts the game
// with -session, and -platform, -style and the like are every Qt program's.
// They pass through unlisted; the rest of the line is ours.
void addQtOptions(QCommandLineParser &parser)
{
    for (const char *name : {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
                             "qwindowicon", "qwindowtitle", "session", "display", "geometry", "style", "stylesheet"}) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char *name : {"reverse", "widgetcount"}) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

} // namespace

CommandLineVerdict readCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    // Qt's own options come with one dash (-platform offscreen).
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QCoreApplication::translate(
        "CommandLine", "A drill for reading the Japanese kana. The record of your answers is kept in the folder "
                       "the game is started in."));
    // Qt's own help option has no Spanish text, and its --help-all would
    // have started the game, as only parse() is used here.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QCoreApplication::translate("CommandLine", "Displays this help."));
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();
    // The menu entry passes it: a game started there has no folder of the
    // learner's choosing, and the home folder is no place for loose files.
    const QCommandLineOption dataFolder(
        QStringLiteral("use-data-folder"),
        QCoreApplication::translate("CommandLine", "Keep the record and the answer journal in %1 instead of the "
                                                   "current folder, making it if needed. The menu entry does so.")
            .arg(QStringLiteral("$XDG_DATA_HOME/tirasol")));
    parser.addOption(dataFolder);
    addQtOptions(parser);

    const QString program = QStringLiteral("tirasol");
    const QString tryHelp =
        QCoreApplication::translate("CommandLine", "Run '%1 --help' to see the options.").arg(program);
    if (!parser.parse(arguments)) {
        print(stderr, QStringLiteral("%1: %2\n%3\n").arg(program, parser.errorText(), tryHelp));
        return {false, UsageErrorStatus, {}};
    }
    if (parser.isSet(help)) {
        print(stdout, parser.helpText());
        return {false, 0, {}};
    }
    if (parser.isSet(version)) {
        print(stdout, QStringLiteral("%1 %2\n").arg(program, QStringLiteral(TIRASOL_VERSION)));
        return {false, 0, {}};
    }
    if (!parser.positionalArguments().isEmpty()) {
        const QString unexpected = QCoreApplication::translate("CommandLine", "Unexpected argument '%1'.")
                                       .arg(parser.positionalArguments().constFirst());
        print(stderr, QStringLiteral("%1: %2\n%3\n").arg(program, unexpected, tryHelp));
        return {false, UsageErrorStatus, {}};
    }
    if (parser.isSet(dataFolder)) {
        const QString folder = stats::userDataFolder();
        const QString problem = stats::prepareFolder(folder);
        if (!problem.isEmpty()) {
            const QString text =
                QCoreApplication::translate("CommandLine", "The record cannot be kept in the data folder: %1.")
                    .arg(problem);
            print(stderr, QStringLiteral("%1: %2\n").arg(program, text));
            return {false, RecordErrorStatus, {}};
        }
        return {true, 0, folder};
    }
    return {};
}
