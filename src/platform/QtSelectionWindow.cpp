// The selection window on Qt.
#include "platform/QtSelectionWindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include "platform/X11WindowManager.h"

namespace platform {

bool FirstPaintFilter::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Paint && !d_.selectionPainted) {
        d_.selectionPainted = true;
        // Zero delay: after this paint has reached the screen.
        QTimer::singleShot(0, &d_.timerOwner, [&d = d_] { d.runAfterPaint(); });
    }
    return false;
}

void QtToolkit::afterFirstPaint(std::function<void()> callback) {
    Impl& d = *d_;
    d.afterPaint.push_back(std::move(callback));
    if (d.selectionPainted || !d.selection->isVisible()) {
        // Painted already, or never going to be.
        QTimer::singleShot(0, &d.timerOwner, [&d] { d.runAfterPaint(); });
        return;
    }
    // A paint that never comes (a window manager that does not map the window) must not
    // hold the launch up for ever.
    QTimer::singleShot(1000, &d.timerOwner, [&d] { d.runAfterPaint(); });
}

void QtToolkit::showSelectionWindow() {
    QWidget* selection = d_->selection;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect r = selection->frameGeometry();
        r.moveCenter(screen->availableGeometry().center());
        selection->move(r.topLeft());
    }
    selection->show();
    activate(selection);  // the key window at launch
}

}  // namespace platform
