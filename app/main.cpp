// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"
#include "app/main_window.h"
#include "app/quit_key.h"
#include "app/quit_signals.h"
#include "app/translations.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <cstdio>
#include <vector>
#if QT_CONFIG(sessionmanager)
#include <QSessionManager>
#endif

int main(int argc, char *argv[])
{
    {
        // Read before the window system is reached, so that --help and
        // --version work where there is no display. Help names the program
        // as it is installed, not by the path it was started with.
        std::vector<char *> arguments(argv, argv + argc);
        char name[] = "tirasol";
        arguments[0] = name;
        int count = argc;
        QCoreApplication commandLine(count, arguments.data());
        installTranslations(commandLine, QLocale());
        const CommandLineVerdict verdict = readCommandLine(QCoreApplication::arguments());
        if (!verdict.play)
            return verdict.exitCode;
        // Every file of the game is named from the current folder.
        if (!verdict.recordFolder.isEmpty() && !QDir::setCurrent(verdict.recordFolder)) {
            std::fprintf(stderr, "tirasol: cannot change to the folder %s\n", qPrintable(verdict.recordFolder));
            return RecordErrorStatus;
        }
    }
    QApplication app(argc, argv);
    installTranslations(app, QLocale());
    // The file of the one setting is named after these, and so is the window's
    // class, which the menu entry's StartupWMClass names; the statistics files
    // stay in the current folder.
    QCoreApplication::setOrganizationName(QStringLiteral("tirasol"));
    QCoreApplication::setApplicationName(QStringLiteral("tirasol"));
    // Lets the desktop match the window with its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(TIRASOL_APP_ID));

    // A request to stop leaves the event loop like a closed window does, so
    // the record is saved below instead of being lost with the process. A
    // second request also closes the warning, should the save fail.
    QuitSignals quitSignals;
    QObject::connect(&quitSignals, &QuitSignals::stopRequested, &app, [] { QCoreApplication::exit(0); });

    Form1 window;
    addQuitKey(window);
    quitSignals.watchWindow(&window);

#if QT_CONFIG(sessionmanager)
    // A desktop session that is ending asks for the program's data first and
    // may then end the process without another word.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window, [&window](QSessionManager &manager) {
        bool interacting = false;
        window.saveForSession([&] { return interacting = manager.allowsInteraction(); });
        // Our turn to speak to the user is over once the warning has closed.
        if (interacting)
            manager.release();
    });
#endif

    window.show();
    const int status = app.exec();
    // The window has gone, however the loop ended: the record is written.
    // Asked to end by a signal, there may be nobody to answer a box, so a
    // failure is told on the error stream and in the exit status instead.
    if (quitSignals.signalled()) {
        const QString failure = stats::saveFailureText(window.saveAtEnd(), window.unsavedPath());
        if (!failure.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(failure));
            return 1;
        }
        return status;
    }
    window.Form_Terminate();
    return status;
}
