// The selection window: the game list, the chosen game's description and the Start button,
// laid out by the form SelectionWindow.ui.
#pragma once

#include <QWidget>
#include <functional>

#include "ui_SelectionWindow.h"

namespace platform {

class MyWindow : public QWidget {
  public:
    explicit MyWindow(QWidget* parent = nullptr);

    Ui::SelectionWindow ui;
    // Called when the player closes the window (not when the game closes it to start).
    std::function<void()> onClosedByPlayer;
    bool closingToStart = false;

  protected:
    // A key that no control takes only says so; the window does nothing else with it.
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

}  // namespace platform
