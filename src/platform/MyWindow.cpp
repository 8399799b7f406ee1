// The selection window.
#include "platform/MyWindow.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <cstdio>

#include "ui_SelectionWindow.h"

namespace platform {

MyWindow::MyWindow(QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::SelectionWindow>()) {
    // Creates the controls as children of this window, so the getters' pointers belong to it and
    // die with it.
    ui_->setupUi(this);
    // The controls do not take the keyboard, so keys come to the window itself.
    setFocusPolicy(Qt::StrongFocus);
}

// Defined here, where the form's class is complete; the header only declares it, and unique_ptr
// cannot delete an incomplete type.
MyWindow::~MyWindow() = default;

QComboBox* MyWindow::gameList() const {
    return ui_->gameList;
}
QPlainTextEdit* MyWindow::descriptionView() const {
    return ui_->descriptionView;
}
QPushButton* MyWindow::startButton() const {
    return ui_->startButton;
}

bool isModifierKey(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Meta:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
        case Qt::Key_Hyper_L:
        case Qt::Key_Hyper_R:
            return true;
        default:
            return false;
    }
}

void MyWindow::keyPressEvent(QKeyEvent* event) {
    if (isModifierKey(event->key())) {
        // Ignoring the event lets Qt offer it to a parent widget.
        event->ignore();
        return;
    }
    std::printf("key down event occurred.\n");
    std::fflush(stdout);
    event->accept();
}

void MyWindow::closeEvent(QCloseEvent* event) {
    // closingToStart has to be set before the window is closed, or a start would be reported as
    // the player closing it.
    if (!closingToStart && onClosedByPlayer) onClosedByPlayer();
    QWidget::closeEvent(event);
}

}  // namespace platform
