// The toolkit on Qt 6: the game window with its OpenGL view and menu bar, the selection
// window, alerts and the open panel behind one modal guard, timers, files and dates.
#pragma once

#include <functional>
#include <memory>

#include "platform/Toolkit.h"

class QAction;
class QMainWindow;
class QMenuBar;
class QWidget;
class QWindow;
class QOpenGLContext;

namespace platform {

class QtToolkit : public Toolkit {
  public:
    struct Options {
        // Without a display there is no OpenGL. Normally the game window then cannot be
        // made; tests of the window's input may ask for it anyway (makeCurrent() is false).
        bool requireOpenGL = true;
    };
    QtToolkit();  // needs a QApplication
    explicit QtToolkit(Options options);
    ~QtToolkit() override;
    QtToolkit(const QtToolkit&) = delete;
    QtToolkit& operator=(const QtToolkit&) = delete;

    std::string applicationFolder() const override;
    FilesFolder applicationFolderDecision() const override;
    // The folder the game keeps its files in (what applicationFolder() gives); needs no
    // display.
    static std::string filesFolderPath();
    std::string resourcePath(const std::string& name, const std::string& type) const override;
    bool fileExists(const std::string& path) const override;
    bool readFile(const std::string& path, std::vector<uint8_t>& out) const override;
    void runAlert(const std::string& title, const std::string& message,
                  const std::string& button) override;
    std::optional<std::string> runOpenPanel(const std::string& title = {}) override;
    std::optional<std::string> runSavePanel(const std::string& name,
                                            const std::string& title = {}) override;
    std::unique_ptr<Timer> scheduleRepeatingTimer(double seconds,
                                                  std::function<void(Timer&)> callback) override;
    Menu& mainMenu() override;
    void onMenuAction(std::function<void(MenuItem*)> action) override;
    void afterFirstPaint(std::function<void()> callback) override;
    Menu& gameMenu() override;
    void onGameCommand(std::function<void(GameCommand)> action) override;
    void onHelpCommand(std::function<void(HelpCommand)> action) override;
    void showTextWindow(const std::string& title, const std::string& text) override;
    void setOtherGames(const std::vector<std::string>& titles) override;
    void onOtherGame(std::function<void(size_t)> action) override;
    std::vector<std::string> galleryFiles() const override;
    void setBoardSizes(const std::vector<std::string>& titles, size_t checked,
                       bool enabled) override;
    void onBoardSize(std::function<void(size_t)> action) override;
    std::optional<std::array<int, 3>> runBoardSizeDialog(std::array<int, 3> start,
                                                         std::array<int, 3> least,
                                                         std::array<int, 3> most) override;
    void setStatusText(const std::string& text) override;
    std::string statusText() const override;
    std::string translate(const char* context, const char* text) const override;
    GameWindow* createGameWindow(int width, int height) override;
    GameWindow* gameWindow() override;
    SelectionWindow& selectionWindow() override;
    plist::Date now() const override;
    std::string formatDate(plist::Date date, const std::string& pattern) const override;
    std::optional<std::string> setting(const std::string& key) const override;
    std::string setSetting(const std::string& key, const std::string& value) override;
    std::string settingsProblem() const override;
    std::string settingsLocation() const override;

    // --- the Qt side, for the application and for tests ---
    QMainWindow* gameMainWindow() const;  // holds the menu bar; exists from the start
    QWindow* glWindow() const;            // the OpenGL view; null before createGameWindow
    QOpenGLContext* glContext() const;    // null without OpenGL
    QWidget* selectionWidget() const;     // the selection window (a MyWindow)
    QAction* actionOf(MenuItem* item) const;
    // Shows the selection window in the middle of the screen, as the active window.
    void showSelectionWindow();
    // Asked to quit: the Quit item, or the selection window closed before a game started.
    void onQuit(std::function<void()> quit);
    // The text window of How to Play and About; null before it is first shown.
    QWidget* textWindow() const;
    // Modal runs in progress (alerts, open panels), and timers it stopped.
    int modalDepth() const;
    // Buffer swaps actually made (flushBuffer while the view was exposed).
    uint64_t swapsMade() const;

    struct Impl;

  private:
    std::unique_ptr<Impl> d_;
};

}  // namespace platform
