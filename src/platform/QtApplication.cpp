// The application: Qt's event loop, the toolkit, and the game controller on top.
#include "platform/QtApplication.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

#include "TarnelAppDelegate.h"
#include "platform/QtToolkit.h"

int platform::runApplication(int argc, char** argv) {
    // Without any display Qt would abort before a line of ours ran; say why and stop.
    const char* platformName = std::getenv("QT_QPA_PLATFORM");
    if ((!platformName || !*platformName) && !std::getenv("DISPLAY") &&
        !std::getenv("WAYLAND_DISPLAY")) {
        std::fprintf(stderr,
                     "tarnel: there is no display to show the game on (DISPLAY is not set).\n");
        return 1;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarnel"));
    // The selection window closes when a game starts; that is no reason to stop. Quitting is
    // the Quit item's job, or closing the selection window before any game.
    app.setQuitOnLastWindowClosed(false);

    int status = 0;
    {
        QtToolkit toolkit;
        setSharedToolkit(&toolkit);
        toolkit.onQuit([] { QCoreApplication::quit(); });

        QWidget* selection = toolkit.selectionWidget();
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect r = selection->frameGeometry();
            r.moveCenter(screen->availableGeometry().center());
            selection->move(r.topLeft());
        }
        selection->show();
        selection->raise();
        selection->activateWindow();  // the key window at launch

        TarnelAppDelegate controller(toolkit);
        // Launching completes once the loop runs, as a desktop application's does.
        // Without a context the run ends, after the alert that says so.
        controller.onLaunched = [](bool ok) {
            if (!ok) QCoreApplication::exit(1);
        };
        QTimer::singleShot(0, &app, [&controller] { controller.applicationDidFinishLaunching(); });
        status = app.exec();
        setSharedToolkit(nullptr);
    }
    return status;
}
