// The selection window.
#include "platform/MyWindow.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QShowEvent>
#include <cstdio>

#include "ui_SelectionWindow.h"

namespace platform {

MyWindow::MyWindow(QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::SelectionWindow>()) {
    ui_->setupUi(this);
    // The keyboard moves between the controls (the form's tab order: list, description,
    // Start); the window itself is no stop of its own.
    setFocusPolicy(Qt::NoFocus);
    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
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

bool MyWindow::eventFilter(QObject* watched, QEvent* event) {
    // Said once, where the key arrives: a key that a control leaves travels on to the window.
    QWidget* receiver = focusWidget() ? focusWidget() : this;
    if (event->type() == QEvent::KeyPress && watched == receiver &&
        !isModifierKey(static_cast<QKeyEvent*>(event)->key())) {
        std::printf("key down event occurred.\n");
        std::fflush(stdout);
    }
    return QWidget::eventFilter(watched, event);
}

void MyWindow::keyPressEvent(QKeyEvent* event) {
    if (isModifierKey(event->key())) {
        event->ignore();
        return;
    }
    // Start decides, as for a click: with no game chosen it starts nothing.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) ui_->startButton->click();
    event->accept();
}

void MyWindow::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) ui_->gameList->setFocus(Qt::OtherFocusReason);
    QWidget::showEvent(event);
}

void MyWindow::closeEvent(QCloseEvent* event) {
    // closingToStart has to be set before the window is closed, or a start would be reported as
    // the player closing it.
    if (!closingToStart && onClosedByPlayer) onClosedByPlayer();
    QWidget::closeEvent(event);
}

}  // namespace platform
