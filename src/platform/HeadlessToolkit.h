// A toolkit without a display, for tests: it records every request (alerts, menu changes,
// redraws, timers) and answers alerts at once. Timers fire only when the test ticks them.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/Toolkit.h"

namespace platform {

class HeadlessMenu;

class HeadlessMenuItem : public MenuItem {
  public:
    explicit HeadlessMenuItem(std::string title) : title_(std::move(title)) {}
    std::string title() const override { return title_; }
    void setTitle(const std::string& t) override { title_ = t; }
    bool isEnabled() const override { return enabled_; }
    void setEnabled(bool e) override { enabled_ = e; }
    std::string keyEquivalent() const override { return key_; }
    unsigned keyEquivalentModifierMask() const override { return mask_; }
    void setKeyEquivalent(const std::string& k, unsigned m) override { key_ = k, mask_ = m; }
    Menu* submenu() override;
    bool isChecked() const override { return checked_; }
    void setChecked(bool c) override { checked_ = c; }
    HeadlessMenu& makeSubmenu();

  private:
    std::string title_, key_;
    unsigned mask_ = 0;
    bool enabled_ = true;
    bool checked_ = false;
    std::unique_ptr<HeadlessMenu> submenu_;
};

class HeadlessMenu : public Menu {
  public:
    int itemCount() const override { return static_cast<int>(items_.size()); }
    MenuItem* itemAt(int i) override { return items_.at(i).get(); }
    HeadlessMenuItem& add(std::string title);

  private:
    std::vector<std::unique_ptr<HeadlessMenuItem>> items_;
};

class HeadlessGLView : public GLView {
  public:
    bool makeCurrent() override {
        ++redrawRequests;
        return false;
    }
    void flushBuffer() override { ++frames; }
    uint64_t framesPresented() const override { return frames; }
    void setExposeListener(std::function<void()> l) override { exposeListener = std::move(l); }
    // Test side: the window was exposed.
    void expose() {
        if (exposeListener) exposeListener();
    }
    std::function<void()> exposeListener;
    uint64_t redrawRequests = 0;  // every drawing entry point asks for the context once
    uint64_t frames = 0;
};

class HeadlessGameWindow : public GameWindow {
  public:
    void makeKeyAndOrderFront() override { visible = true; }
    void orderOut() override { visible = false; }
    bool isVisible() const override { return visible; }
    GLView& glView() override { return view; }
    bool hasPendingInput() const override { return !queue.empty(); }
    std::optional<InputEvent> takeNextInput() override;
    void setInputListener(std::function<void()> l) override { listener = std::move(l); }
    void setPointerListener(std::function<void(bool, float, float)> l) override {
        pointerListener = std::move(l);
    }
    bool currentEventIsKeyDown() const override { return keyDownMenuAction; }
    void mouseLocationOnScreen(float& x, float& y) const override { x = mouseX, y = mouseY; }

    // Test side: queue an event as the window would, telling the listener.
    void post(const InputEvent& e);
    void postClick(float x, float y);  // press and release at one window point
    void postKey(char c, uint16_t keyCode = 0);
    // A key without text (an arrow, Home, End) as the window queues it.
    void postKeyCode(uint16_t keyCode);
    // The pointer moves to a window point over the view, or leaves it.
    void movePointer(float x, float y);
    void pointerLeaves();

    bool visible = false;
    bool keyDownMenuAction = false;
    float mouseX = 0, mouseY = 0;
    HeadlessGLView view;
    std::vector<InputEvent> queue;
    std::function<void()> listener;
    std::function<void(bool, float, float)> pointerListener;
};

class HeadlessSelectionWindow : public SelectionWindow {
  public:
    void removeAllItems() override { items.clear(), selected = 0; }
    void addItem(const std::string& t) override { items.push_back(t); }
    std::vector<std::string> itemTitles() const override { return items; }
    std::string titleOfSelectedItem() const override;
    bool selectItem(const std::string& title) override {
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i] == title) return selected = i, true;
        return false;
    }
    void setDescription(const std::string& t) override { text = t; }
    std::string description() const override { return text; }
    void close() override { visible = false; }
    void show() override { visible = true; }
    bool isVisible() const override { return visible; }
    void onSelect(std::function<void()> a) override { selectAction = std::move(a); }
    void onStart(std::function<void()> a) override { startAction = std::move(a); }

    // Test side: pick an entry by title (runs the list's action) and press Start.
    bool choose(const std::string& title);
    void pressStart() {
        if (startAction) startAction();
    }

    std::vector<std::string> items;
    size_t selected = 0;
    std::string text;
    bool visible = true;
    std::function<void()> selectAction, startAction;
};

struct RecordedAlert {
    std::string title, message, button;
};

struct RecordedTextWindow {
    std::string title, text;
};

class HeadlessToolkit : public Toolkit {
  public:
    // Application folder defaults to the current directory.
    explicit HeadlessToolkit(std::string folder = ".");
    ~HeadlessToolkit() override;

    std::string applicationFolder() const override { return folder_; }
    FilesFolder applicationFolderDecision() const override {
        if (!folder_.empty()) return {folder_, {}, {}};
        return {{}, noFolderProblem, noFolderTried};
    }
    std::string resourcePath(const std::string& name, const std::string& type) const override;
    bool fileExists(const std::string& path) const override;
    bool readFile(const std::string& path, std::vector<uint8_t>& out) const override;
    void runAlert(const std::string& title, const std::string& message,
                  const std::string& button) override;
    std::optional<std::string> runOpenPanel(const std::string& title = {}) override;
    std::optional<std::string> runSavePanel(const std::string& name,
                                            const std::string& title = {}) override;
    std::unique_ptr<Timer> scheduleRepeatingTimer(double seconds,
                                                  std::function<void(Timer&)> cb) override;
    Menu& mainMenu() override { return menu; }
    void onMenuAction(std::function<void(MenuItem*)> a) override { menuAction = std::move(a); }
    void afterFirstPaint(std::function<void()> callback) override;
    Menu& gameMenu() override { return gameMenu_; }
    void onGameCommand(std::function<void(GameCommand)> a) override { gameCommand = std::move(a); }
    void onHelpCommand(std::function<void(HelpCommand)> a) override { helpCommand = std::move(a); }
    void showTextWindow(const std::string& title, const std::string& text) override {
        textWindows.push_back({title, text});
    }
    void setOtherGames(const std::vector<std::string>& titles) override { otherGames = titles; }
    void onOtherGame(std::function<void(size_t)> a) override { otherGame = std::move(a); }
    std::vector<std::string> galleryFiles() const override;
    void setBoardSizes(const std::vector<std::string>& titles, size_t checked,
                       bool enabled) override {
        boardSizes = titles, boardSizeChecked = checked, boardSizesEnabled = enabled;
    }
    void onBoardSize(std::function<void(size_t)> a) override { boardSize = std::move(a); }
    std::optional<std::array<int, 3>> runBoardSizeDialog(std::array<int, 3> start,
                                                         std::array<int, 3> least,
                                                         std::array<int, 3> most) override;
    void setStatusText(const std::string& text) override { status = text; }
    std::string statusText() const override { return status; }
    GameWindow* createGameWindow(int, int) override;
    GameWindow* gameWindow() override { return window_.get(); }
    SelectionWindow& selectionWindow() override { return selection; }
    plist::Date now() const override { return clock; }
    std::string formatDate(plist::Date date, const std::string& pattern) const override;
    std::optional<std::string> setting(const std::string& key) const override {
        if (!settingsProblemText.empty()) return {};
        const auto found = settings.find(key);
        if (found == settings.end()) return {};
        return found->second;
    }
    std::string setSetting(const std::string& key, const std::string& value) override {
        if (!settingsWriteProblem.empty()) return settingsWriteProblem;
        settings[key] = value;
        return {};
    }
    std::string settingsProblem() const override { return settingsProblemText; }
    std::string settingsLocation() const override { return settingsFile; }

    // --- test side ---
    // Fires every live timer once whose interval is `seconds` (0 = every timer), in creation
    // order. Timers do not fire while an alert is up. Returns how many fired.
    int tick(double seconds = 0);
    int liveTimerCount(double seconds = 0) const;
    // Choose a menu item by its title, as with the mouse (a Game menu item runs only when
    // it is enabled, as a greyed item cannot be chosen).
    bool chooseMenuItem(const std::string& title);
    // Chooses the Game > Other Games item of that title; false when there is none.
    bool chooseOtherGame(const std::string& title);
    // Chooses the Game > Board item whose title starts with `title` ("Large", "Custom"); false
    // when there is none or the submenu is greyed.
    bool chooseBoardSize(const std::string& title);
    // The Game menu item of a command.
    MenuItem* gameMenuItem(GameCommand command);
    HeadlessGameWindow* window() { return window_.get(); }

    // The settings store, in memory: tests preset it (or copy it to the next run's toolkit),
    // mark it as broken (settingsProblemText: it reads as nothing) or as not writable.
    std::map<std::string, std::string> settings;
    std::string settingsProblemText;
    std::string settingsWriteProblem;
    std::string settingsFile = "tarnel.conf";
    std::vector<RecordedAlert> alerts;
    // Without a folder: why there is none, and the folder that was tried (as the real game's
    // decision says them).
    std::string noFolderProblem = "there is no folder for the game's files";
    std::string noFolderTried;
    // Every text window shown, in order; chooseHelp runs a Help item as the menu does.
    std::vector<RecordedTextWindow> textWindows;
    std::function<void(HelpCommand)> helpCommand;
    void chooseHelp(HelpCommand command) {
        if (helpCommand) helpCommand(command);
    }
    // Runs while an alert is up (after it is recorded), e.g. to check that timers are paused.
    std::function<void(const RecordedAlert&)> onAlert;
    std::optional<std::string> openPanelAnswer;
    int openPanelRuns = 0;
    std::optional<std::string> savePanelAnswer;
    std::string savePanelOffered;  // the name the last save panel offered
    bool modalUp = false;
    bool canCreateGameWindow = true;
    // With holdFirstPaint the selection window is painted only when the test says so
    // (paintSelectionWindow); otherwise at once.
    bool holdFirstPaint = false;
    std::function<void()> afterPaint;
    void paintSelectionWindow() {
        auto callback = std::move(afterPaint);
        afterPaint = nullptr;
        if (callback) callback();
    }
    plist::Date clock{1766000000.0};
    // Resources by "name.type" -> path on disk (tests may add their own).
    std::map<std::string, std::string> resources;
    HeadlessMenu menu;
    HeadlessSelectionWindow selection;
    std::function<void(MenuItem*)> menuAction;
    HeadlessMenu gameMenu_;
    std::function<void(GameCommand)> gameCommand;
    std::vector<std::string> otherGames;
    std::function<void(size_t)> otherGame;
    std::vector<std::string> boardSizes;
    size_t boardSizeChecked = 0;
    bool boardSizesEnabled = false;
    std::function<void(size_t)> boardSize;
    // The board-size dialog's answer (nothing: cancelled), and what it was last asked with.
    std::optional<std::array<int, 3>> boardDialogAnswer;
    int boardDialogRuns = 0;
    std::array<int, 3> boardDialogStart{}, boardDialogLeast{}, boardDialogMost{};
    // The gallery's folder ("" for none): its *.dict files are the gallery's.
    std::string gallery;
    std::string status;

    struct TimerRecord;

  private:
    std::string folder_;
    std::unique_ptr<HeadlessGameWindow> window_;
    std::vector<std::shared_ptr<TimerRecord>> timers_;
};

}  // namespace platform
