// The selection window: the game list, the chosen game's description and the Start button,
// laid out by the form SelectionWindow.ui.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>

class QComboBox;
class QPlainTextEdit;
class QPushButton;
namespace Ui {
class SelectionWindow;
}

namespace platform {

// A modifier key pressed alone (Shift, Control, ...) is not a key press of its own.
bool isModifierKey(int qtKey);

class MyWindow : public QWidget {
  public:
    explicit MyWindow(QWidget* parent = nullptr);
    ~MyWindow() override;

    QComboBox* gameList() const;
    QPlainTextEdit* descriptionView() const;
    QPushButton* startButton() const;

    // Called when the player closes the window (not when the game closes it to start).
    std::function<void()> onClosedByPlayer;
    bool closingToStart = false;

  protected:
    // A key that no control takes only says so; the window does nothing else with it.
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    std::unique_ptr<Ui::SelectionWindow> ui_;
};

}  // namespace platform
