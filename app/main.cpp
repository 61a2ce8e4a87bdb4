#include "app/main_window.h"
#include "app/quit_signals.h"
#include "stats/stats_store.h"

#include <QApplication>
#include <QMessageBox>
#if QT_CONFIG(sessionmanager)
#include <QSessionManager>
#endif

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The file of the one setting is named after these; the statistics files stay
    // in the current folder.
    QCoreApplication::setOrganizationName(QStringLiteral("tirasol"));
    QCoreApplication::setApplicationName(QStringLiteral("tirasol"));
    // Lets the desktop match the window with its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.tirasol.Tirasol"));

    // A request to stop leaves the event loop like a closed window does, so
    // the record is saved below instead of being lost with the process.
    QuitSignals quitSignals;
    QObject::connect(&quitSignals, &QuitSignals::stopRequested, &app, [] { QCoreApplication::exit(0); });

    stats::RecordSaver saver([](const QString &title, const QString &text) {
        stats::saveWarningBox(nullptr, title, text)->exec();
    });
    Form1Options options;
    options.warn = [&saver](const QString &title, const QString &text) { saver.warn(title, text); };
    Form1 window(options);

#if QT_CONFIG(sessionmanager)
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window, [&](QSessionManager &manager) {
        bool interacting = false;
        saver.saveForSession(window, [&] { return interacting = manager.allowsInteraction(); });
        // Our turn to speak to the user is over once the warning has closed.
        if (interacting)
            manager.release();
    });
#endif

    window.show();
    const int status = app.exec();
    // The record is written once the window has gone, however the loop ended.
    saver.saveAtEnd(window);
    return status;
}
