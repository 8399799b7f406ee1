// Alerts and the open panel: modal runs, each inside the one guard that stops the game's timers.
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>

#include "platform/MyWindow.h"
#include "platform/QtApplication.h"
#include "platform/QtToolkitInternal.h"
#include "platform/X11WindowManager.h"

namespace platform {

namespace {

// Every alert and open panel runs inside one of these.
class ModalGuard {
  public:
    // The depth counts nested runs: the first guard takes it from 0 to 1 and pauses the timers,
    // while a second one inside it goes from 1 to 2 and leaves them alone.
    explicit ModalGuard(QtToolkit::Impl& d) : d_(d) {
        if (d_.modalDepth++ == 0) d_.pauseTimers();
    }
    // Only the outermost guard resumes the timers: with two nested, the inner one brings the depth
    // from 2 to 1 and does nothing more.
    ~ModalGuard() {
        if (--d_.modalDepth == 0) {
            d_.resumeTimers();
            // The keyboard goes back to the window under the alert or panel.
            activate(d_.modalParent());
        }
    }
    // A copy would lower the depth a second time without having raised it.
    ModalGuard(const ModalGuard&) = delete;
    ModalGuard& operator=(const ModalGuard&) = delete;

  private:
    QtToolkit::Impl& d_;
};

}  // namespace

// The main window wins when both are visible. With neither visible the result is null, and a
// dialog then opens without a parent. The guard asks again when the run ends, so the window it
// activates can differ from the dialog's parent.
QWidget* QtToolkit::Impl::modalParent() const {
    if (main && main->isVisible()) return main;
    if (selection && selection->isVisible()) return selection;
    return nullptr;
}

void QtToolkit::runAlert(const std::string& title, const std::string& message,
                         const std::string& button) {
    // The run is ending: nobody is there to answer.
    if (applicationEnding()) return;
    // Declared before the box, so it is destroyed after it: the box is already gone when the
    // timers resume and the window below is activated.
    ModalGuard guard(*d_);
    QMessageBox box(d_->modalParent());
    box.setWindowTitle(QString::fromStdString(title));
    // The text is shown as written: a message is never markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(QString::fromStdString(message));
    // Qt reads a single & in a button's label as a shortcut mark, so "Save & Quit" becomes "Save
    // && Quit" to show as written.
    QString label = QString::fromStdString(button).replace(QLatin1Char('&'), "&&");
    QPushButton* b = box.addButton(label, QMessageBox::AcceptRole);
    box.setDefaultButton(b);
    // Escape and closing the box count as this button too, so the result of exec() needs no look.
    box.setEscapeButton(b);
    box.exec();
}

std::optional<std::string> QtToolkit::runOpenPanel(const std::string& title) {
    ModalGuard guard(*d_);
    QFileDialog dialog(d_->modalParent());
    if (!title.empty()) dialog.setWindowTitle(QString::fromStdString(title));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) return std::nullopt;
    // File-system bytes, as every other path in the game.
    return QFile::encodeName(files.front()).toStdString();
}

// All three arrays are in the order width, height, colours, as is the result. Cancelling gives
// nullopt.
std::optional<std::array<int, 3>> QtToolkit::runBoardSizeDialog(std::array<int, 3> start,
                                                                std::array<int, 3> least,
                                                                std::array<int, 3> most) {
    if (applicationEnding()) return std::nullopt;
    ModalGuard guard(*d_);
    QDialog dialog(d_->modalParent());
    dialog.setWindowTitle(QCoreApplication::translate("Dialogs", "Custom Board"));
    auto* form = new QFormLayout(&dialog);
    // The macro only marks the texts for translation; the lookup happens in the loop, under the
    // same "Dialogs" context.
    const char* labels[3] = {QT_TRANSLATE_NOOP("Dialogs", "&Width:"),
                             QT_TRANSLATE_NOOP("Dialogs", "&Height:"),
                             QT_TRANSLATE_NOOP("Dialogs", "&Colours:")};
    QSpinBox* boxes[3] = {};
    for (int i = 0; i < 3; ++i) {
        boxes[i] = new QSpinBox(&dialog);
        // The range comes first because setValue clamps to the range in force: a start of 120
        // would be cut to 99 by a new spin box's default range of 0 to 99.
        boxes[i]->setRange(least[i], most[i]);
        boxes[i]->setValue(start[i]);
        form->addRow(QCoreApplication::translate("Dialogs", labels[i]), boxes[i]);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    boxes[0]->setFocus();
    // Typing a number at once replaces the old width.
    boxes[0]->selectAll();
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return std::array<int, 3>{boxes[0]->value(), boxes[1]->value(), boxes[2]->value()};
}

std::optional<std::string> QtToolkit::runSavePanel(const std::string& name,
                                                   const std::string& title) {
    ModalGuard guard(*d_);
    QFileDialog dialog(d_->modalParent());
    if (!title.empty()) dialog.setWindowTitle(QString::fromStdString(title));
    // Unlike the open panel's mode, this accepts a name that does not exist yet.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.selectFile(QString::fromStdString(name));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) return std::nullopt;
    return QFile::encodeName(files.front()).toStdString();
}

}  // namespace platform
