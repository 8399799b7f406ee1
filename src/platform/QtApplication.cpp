// The application: Qt's event loop, the toolkit, and the game controller on top.
#include "platform/QtApplication.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include "TarnelAppDelegate.h"
#include "platform/QtToolkit.h"

int platform::runApplication(int argc, char** argv) {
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

        TarnelAppDelegate controller(toolkit);
        // Launching completes once the loop runs, as a desktop application's does.
        QTimer::singleShot(0, &app, [&controller] {
            controller.applicationDidFinishLaunching();
            if (controller.launchFailed) QCoreApplication::exit(1);
        });
        status = app.exec();
        setSharedToolkit(nullptr);
    }
    return status;
}
