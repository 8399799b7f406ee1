// What the pieces of the Qt toolkit share: its state.
#pragma once

#include <QCoreApplication>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/QtTimers.h"
#include "platform/QtToolkit.h"

class QDialog;
class QKeyEvent;
class QMenu;
class QLabel;
class QMenu;

class QSettings;

namespace platform {

// The settings store (QtSettings.cpp), also for what only the window keeps: whether it was full
// screen ("FullScreen", true or false), restored when the game window first shows.
QSettings& settingsStore();
constexpr const char* kFullScreenKey = "FullScreen";

class MyWindow;
class GameGLWindow;
class QtGameWindow;
class QtMenu;
class QtMenuItem;

struct QtToolkit::Impl {
    explicit Impl(Options o);
    ~Impl();

    Options options;
    QMainWindow* main = nullptr;
    QAction* quitAction = nullptr;
    std::unique_ptr<QtMenu> menu;
    MyWindow* selection = nullptr;
    std::unique_ptr<SelectionWindow> selectionApi;
    std::unique_ptr<QtGameWindow> game;
    QObject timerOwner;
    std::vector<std::shared_ptr<TimerRecord>> timers;
    std::vector<std::pair<QAction*, MenuItem*>> items;
    std::function<void(MenuItem*)> menuAction;
    std::unique_ptr<QtMenu> gameMenu;
    std::function<void(GameCommand)> gameCommand;
    std::function<void(HelpCommand)> helpCommand;
    QDialog* textWindow = nullptr;  // How to Play and About; made when first shown
    void addHelpMenu(QMenu* appMenu);
    QMenu* otherGames = nullptr;  // Game > Other Games
    std::function<void(size_t)> otherGame;
    QMenu* boardSizes = nullptr;  // Game > Board
    std::function<void(size_t)> boardSize;
    // The Game items' own shortcuts; an "Actions" item given the same key keeps it.
    std::vector<std::pair<QAction*, QList<QKeySequence>>> gameShortcuts;
    std::vector<QAction*> actionItems;
    // Game > Full Screen (F11): the toolkit's own item, beside the game's commands.
    QAction* fullScreenAction = nullptr;
    void refreshGameShortcuts();
    QLabel* status = nullptr;
    std::function<void()> quit;
    int modalDepth = 0;
    bool keyDownMenuAction = false;
    bool selectionPainted = false;
    std::vector<std::function<void()>> afterPaint;
    void runAfterPaint() {
        auto callbacks = std::move(afterPaint);
        afterPaint.clear();
        for (auto& c : callbacks) c();
    }
    uint64_t swaps = 0;

    void requestQuit() {
        if (quit)
            quit();
        else
            QCoreApplication::quit();
    }

    void pruneTimers() {
        std::erase_if(timers, [](const auto& r) { return !r->valid; });
    }
    // Qt timers keep firing inside a modal loop; the game's must not.
    void pauseTimers() {
        pruneTimers();
        for (auto& r : timers)
            if (r->timer) r->timer->stop();
    }
    void resumeTimers() {
        pruneTimers();
        for (auto& r : timers)
            if (r->timer) r->timer->start();
    }
    QWidget* modalParent() const;
    void recordKey(QKeyEvent* event);
};

}  // namespace platform
