// Help on Qt: About in the application menu, the Help menu after "Actions" (How to Play, F1),
// and the text window both are shown in: beside the game, not modal, so play goes on.
#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/MyWindow.h"
#include "platform/QtToolkitInternal.h"
#include "platform/X11WindowManager.h"

namespace platform {

void QtToolkit::Impl::addHelpMenu(QMenu* appMenu) {
    QAction* about = new QAction(QCoreApplication::translate("Menus", "About Tarnel"), appMenu);
    about->setMenuRole(QAction::AboutRole);
    appMenu->insertAction(quitAction, about);
    QObject::connect(about, &QAction::triggered, main, [this] {
        if (helpCommand) helpCommand(HelpCommand::About);
    });

    QMenu* help = main->menuBar()->addMenu(QCoreApplication::translate("Menus", "Help"));
    QAction* howTo = help->addAction(QCoreApplication::translate("Menus", "How to Play"));
    howTo->setShortcut(QKeySequence(Qt::Key_F1));
    // From either window, also where no window manager marks one active.
    howTo->setShortcutContext(Qt::ApplicationShortcut);
    QObject::connect(howTo, &QAction::triggered, main, [this] {
        if (helpCommand) helpCommand(HelpCommand::HowToPlay);
    });
    selection->addAction(howTo);  // F1 there too
}

void QtToolkit::onHelpCommand(std::function<void(HelpCommand)> action) {
    d_->helpCommand = std::move(action);
}

void QtToolkit::showTextWindow(const std::string& title, const std::string& text) {
    Impl& d = *d_;
    if (!d.textWindow) {
        // A dialog closes on escape and its close button; without a parent it stands beside
        // whichever window is shown, the game's or the selection window.
        d.textWindow = new QDialog(d.main, Qt::Window);
        d.textWindow->setObjectName(QStringLiteral("textWindow"));
        auto* layout = new QVBoxLayout(d.textWindow);
        auto* view = new QPlainTextEdit(d.textWindow);
        view->setObjectName(QStringLiteral("text"));
        view->setReadOnly(true);
        view->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        // The keys table lines up its columns.
        view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        layout->addWidget(view);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, d.textWindow);
        QObject::connect(buttons, &QDialogButtonBox::rejected, d.textWindow, &QDialog::reject);
        layout->addWidget(buttons);
        d.textWindow->resize(760, 560);
        // The keyboard goes back to the window the player was in.
        QObject::connect(d.textWindow, &QDialog::finished, d.main,
                         [&d] { activate(d.modalParent()); });
    }
    d.textWindow->setWindowTitle(QString::fromStdString(title));
    auto* view = d.textWindow->findChild<QPlainTextEdit*>(QStringLiteral("text"));
    view->setPlainText(QString::fromStdString(text));
    // Opened over the window the player is in (the selection window before a game).
    if (!d.textWindow->isVisible())
        if (QWidget* over = d.modalParent()) {
            const QPoint centre = over->frameGeometry().center();
            d.textWindow->move(std::max(0, centre.x() - d.textWindow->width() / 2),
                               std::max(0, centre.y() - d.textWindow->height() / 2));
        }
    d.textWindow->show();
    d.textWindow->raise();
    activate(d.textWindow);
}

QWidget* QtToolkit::textWindow() const {
    return d_->textWindow;
}

}  // namespace platform
