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
    // Every key pressed in the window says so, whichever control has the keyboard.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Return or Enter that no control takes is Start; any other key is only said.
    void keyPressEvent(QKeyEvent* event) override;
    // The game list has the keyboard whenever the window opens.
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    std::unique_ptr<Ui::SelectionWindow> ui_;
};

}  // namespace platform
