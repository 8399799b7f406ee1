// The toolkit layer as the game sees it: windows, menus, alerts, timers, input and files.
// The game controller reaches the desktop only through these interfaces. QtToolkit is the
// real one; HeadlessToolkit (tests) records every request and answers alerts at once.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/Plist.h"

namespace platform {

// One input event as the game window received it. Positions are in window coordinates with
// the origin at the bottom-left corner of the content area, y growing upwards.
struct InputEvent {
    enum Type : uint32_t { None = 0, LeftMouseDown = 1, LeftMouseUp = 2, KeyDown = 10 };
    uint32_t type = None;
    uint16_t keyCode = 0;    // desktop virtual key code (escape = 53, space = 49)
    std::string characters;  // UTF-8 text of a key press; may be empty
    float x = 0, y = 0;
};

inline constexpr uint16_t kKeyCodeEscape = 53;
inline constexpr uint16_t kKeyCodeSpace = 49;
inline constexpr uint16_t kKeyCodeReturn = 36;
inline constexpr uint16_t kKeyCodeEnter = 76;  // on the keypad
inline constexpr uint16_t kKeyCodeHome = 115;
inline constexpr uint16_t kKeyCodeEnd = 119;
inline constexpr uint16_t kKeyCodeLeft = 123;
inline constexpr uint16_t kKeyCodeRight = 124;
inline constexpr uint16_t kKeyCodeDown = 125;
inline constexpr uint16_t kKeyCodeUp = 126;

// A repeating timer on the main thread. Destroying the handle invalidates the timer.
class Timer {
  public:
    virtual ~Timer() = default;
    virtual void invalidate() = 0;
    virtual bool isValid() const = 0;
    virtual double interval() const = 0;
};

class Menu;

// The Game menu's commands, in the menu's order. ColourBlindPieces and AnimateMoves are
// settings: their items carry a check mark.
enum class GameCommand {
    NewBoard,
    RestartBoard,
    Undo,
    Redo,
    BestScores,
    ChooseGame,
    OpenRulesFile,
    ReloadRules,
    ColourBlindPieces,
    SaveGame,  // shown after Reload Rules
    LoadGame,
    AnimateMoves,  // a setting, shown after Colour-Blind Pieces
};

// The Help menu's items (after "Actions"), and About in the application menu.
enum class HelpCommand { HowToPlay, About };

// Modifier bits of a key equivalent (0 = the bare key).
inline constexpr unsigned kModifierShift = 1u << 17;
inline constexpr unsigned kModifierControl = 1u << 18;
inline constexpr unsigned kModifierOption = 1u << 19;
inline constexpr unsigned kModifierCommand = 1u << 20;

class MenuItem {
  public:
    virtual ~MenuItem() = default;
    virtual std::string title() const = 0;
    virtual void setTitle(const std::string& title) = 0;
    virtual bool isEnabled() const = 0;
    virtual void setEnabled(bool enabled) = 0;
    // A one-character string ("" for none) and a modifier mask (0 = the bare key).
    virtual std::string keyEquivalent() const = 0;
    virtual unsigned keyEquivalentModifierMask() const = 0;
    virtual void setKeyEquivalent(const std::string& key, unsigned modifierMask) = 0;
    virtual Menu* submenu() = 0;  // null when the item has none
    // The check mark of an item that stands for a setting.
    virtual bool isChecked() const = 0;
    virtual void setChecked(bool checked) = 0;
};

class Menu {
  public:
    virtual ~Menu() = default;
    virtual int itemCount() const = 0;
    virtual MenuItem* itemAt(int index) = 0;
};

// The OpenGL view of the game window, with its own context.
class GLView {
  public:
    virtual ~GLView() = default;
    // Makes the view's context current. False when there is no context (headless runs):
    // drawing code then draws nothing.
    virtual bool makeCurrent() = 0;
    // Shows the frame drawn since the last flush.
    virtual void flushBuffer() = 0;
    // Number of flushBuffer calls so far (frames presented).
    virtual uint64_t framesPresented() const = 0;
    // True when a frame may be shown in part: flushBufferRects shows only some rectangles of
    // the back buffer (x0, y0, x1, y1 each, in pixels from the bottom left) as one frame, and
    // the back buffer keeps what was drawn into it from frame to frame, as long as nothing
    // calls flushBuffer. Views that swap buffers to present cannot.
    virtual bool presentsInParts() const { return false; }
    virtual void flushBufferRects(const int* /*rects*/, size_t /*count*/) { flushBuffer(); }
    // Called whenever the view is exposed (shown, uncovered): what it showed may be gone, so
    // the listener draws the frame again. Drawing from inside the listener is fine. Views
    // that are never exposed (test views) may ignore it.
    virtual void setExposeListener(std::function<void()> /*listener*/) {}
    // False while the view is not on screen (not yet shown, or hidden): a frame drawn then is
    // never seen, and the expose that shows the view draws one.
    virtual bool isExposed() const { return true; }
    // The drawable's size in pixels, for views whose viewport (the drawing space, scaled with
    // its aspect kept and centred) may leave a margin around it; false for views whose
    // viewport is their whole drawable.
    virtual bool drawableSize(int& /*width*/, int& /*height*/) const { return false; }
};

class GameWindow {
  public:
    virtual ~GameWindow() = default;
    virtual void makeKeyAndOrderFront() = 0;
    virtual void orderOut() = 0;
    virtual bool isVisible() const = 0;
    virtual GLView& glView() = 0;

    // Input queue: every press, release and key press in arrival order, each handed out once.
    virtual bool hasPendingInput() const = 0;
    virtual std::optional<InputEvent> takeNextInput() = 0;
    // Called (on the main thread) whenever an event joins an empty or non-empty queue.
    virtual void setInputListener(std::function<void()> listener) = 0;
    // True while a menu action runs that was triggered from the keyboard.
    virtual bool currentEventIsKeyDown() const = 0;
    // The pointer in screen coordinates, origin at the bottom-left of the main screen.
    virtual void mouseLocationOnScreen(float& x, float& y) const = 0;
    // Told (on the main thread) whenever the pointer moves over the view, in window
    // coordinates like the input events, and once with `over` false when it leaves the view.
    virtual void setPointerListener(std::function<void(bool over, float x, float y)> /*l*/) {}
};

class SelectionWindow {
  public:
    virtual ~SelectionWindow() = default;
    // The pop-up list of games.
    virtual void removeAllItems() = 0;
    virtual void addItem(const std::string& title) = 0;
    virtual std::vector<std::string> itemTitles() const = 0;
    virtual std::string titleOfSelectedItem() const = 0;
    // Selects the item of that title as the player would, without running the select action;
    // false when there is none.
    virtual bool selectItem(const std::string& /*title*/) { return false; }
    // The description text view: replaces its whole text.
    virtual void setDescription(const std::string& text) = 0;
    virtual std::string description() const = 0;
    virtual void close() = 0;
    // Brings it back (in front, the key window), as it was when it closed.
    virtual void show() {}
    virtual bool isVisible() const = 0;
    // Wiring of the controls: the pop-up list's action and the Start button's action.
    virtual void onSelect(std::function<void()> action) = 0;
    virtual void onStart(std::function<void()> action) = 0;
};

class Toolkit {
  public:
    virtual ~Toolkit() = default;

    // The folder of the game's files (RulesDict.dict, BestScores.dict): platform::filesFolder()
    // decides it for the real game. Empty when there is none (the files stay in memory).
    virtual std::string applicationFolder() const = 0;
    // The decision behind it: with no folder, why there is none and which folder was tried.
    virtual FilesFolder applicationFolderDecision() const { return {applicationFolder(), {}, {}}; }
    // Path of a compiled-in resource "name.type", or "" when there is none. Paths may be
    // resource paths (":/..."): open them with readFile.
    virtual std::string resourcePath(const std::string& name, const std::string& type) const = 0;
    // Any other path is file-system bytes, read without blocking (only regular files).
    virtual bool fileExists(const std::string& path) const = 0;
    // Whole contents of a file or resource; false when it cannot be read.
    virtual bool readFile(const std::string& path, std::vector<uint8_t>& out) const = 0;

    // Modal alert with one button, its text shown literally. Game timers do not fire while it
    // is up (the modal guard stops and restarts them).
    virtual void runAlert(const std::string& title, const std::string& message,
                          const std::string& button) = 0;
    // Modal open panel, titled `title` (the toolkit's own title when empty); the chosen path,
    // or nothing when cancelled.
    virtual std::optional<std::string> runOpenPanel(const std::string& title = {}) = 0;
    // Modal save panel offering `name` in the folder last used; the chosen path, or nothing
    // when cancelled.
    virtual std::optional<std::string> runSavePanel(const std::string& name,
                                                    const std::string& title = {}) = 0;

    // A repeating timer on the main thread. It stops while a modal alert or panel is up. One
    // of a millisecond or less runs each time the event loop is free.
    virtual std::unique_ptr<Timer> scheduleRepeatingTimer(double seconds,
                                                          std::function<void(Timer&)> callback) = 0;

    // The application's menu bar; holds an "Actions" menu with items "Action 1".."Action 4".
    virtual Menu& mainMenu() = 0;
    // Called with the chosen item when an "Actions" item is chosen.
    virtual void onMenuAction(std::function<void(MenuItem*)> action) = 0;

    // Runs the callback once, soon after the selection window has first been painted (right
    // away when nothing is going to be painted). The launch does its slow part there, so that
    // the player sees the window first.
    virtual void afterFirstPaint(std::function<void()> callback) = 0;

    // The Game menu, between the application menu and "Actions": one item per GameCommand,
    // in its order. The game enables and disables them; the toolkit gives them their keys.
    virtual Menu& gameMenu() = 0;
    // Called when a Game menu item is chosen, by the mouse or by its shortcut.
    virtual void onGameCommand(std::function<void(GameCommand)> action) = 0;
    // Game > Other Games: its items, in order (replacing those it had); choosing one calls
    // back with its index.
    virtual void setOtherGames(const std::vector<std::string>& titles) = 0;
    virtual void onOtherGame(std::function<void(size_t index)> action) = 0;
    // The rule-set files shipped with the game (the gallery), as paths in name order.
    virtual std::vector<std::string> galleryFiles() const = 0;
    // Game > Board: its items (the sizes, then Custom...), the one in use checked, the submenu
    // greyed when the game's board cannot change size; choosing one calls back with its index.
    virtual void setBoardSizes(const std::vector<std::string>& titles, size_t checked,
                               bool enabled) = 0;
    virtual void onBoardSize(std::function<void(size_t index)> action) = 0;
    // Custom...: a modal dialog asking for a width, a height and a number of colours, each
    // from least to most, starting from `start`; nothing when cancelled.
    virtual std::optional<std::array<int, 3>> runBoardSizeDialog(std::array<int, 3> start,
                                                                 std::array<int, 3> least,
                                                                 std::array<int, 3> most) = 0;

    // Called when How to Play (the Help menu, F1) or About (the application menu) is chosen.
    virtual void onHelpCommand(std::function<void(HelpCommand)> action) = 0;
    // A window of text beside the game (not modal: play goes on); shown again, it takes the
    // new title and text. Escape or its close button closes it.
    virtual void showTextWindow(const std::string& title, const std::string& text) = 0;

    // The status line under the game window's view (not drawn into it).
    virtual void setStatusText(const std::string& text) = 0;
    virtual std::string statusText() const = 0;

    // The game window (1024 x 768 content, titled, not resizable). Created on first call;
    // null when no OpenGL context can be made, or when the bitmap font's X display cannot be
    // reached (without it no text could be drawn).
    virtual GameWindow* createGameWindow(int width, int height) = 0;
    virtual GameWindow* gameWindow() = 0;
    virtual SelectionWindow& selectionWindow() = 0;

    // The player's settings, kept in the desktop's configuration folder: a key's text (nothing
    // when unset or when the store could not be read), and a key written ("" when saved, else
    // why not). settingsProblem() is "" when the store could be read, else what was wrong;
    // settingsLocation() names the file. A toolkit without a store keeps nothing.
    virtual std::optional<std::string> setting(const std::string& /*key*/) const { return {}; }
    virtual std::string setSetting(const std::string& /*key*/, const std::string& /*value*/) {
        return {};
    }
    virtual std::string settingsProblem() const { return {}; }
    virtual std::string settingsLocation() const { return {}; }

    // An interface text of our own in the player's language: `text` (UTF-8, English) as the
    // translation loaded at start-up gives it for `context`, or `text` itself when there is
    // none. Texts of the game's design and of rule sets never pass through here.
    virtual std::string translate(const char* /*context*/, const char* text) const { return text; }

    // Current time, and a date formatted with a pattern such as "MMM dd, yyyy HH:mm".
    virtual plist::Date now() const = 0;
    virtual std::string formatDate(plist::Date date, const std::string& pattern) const = 0;
};

}  // namespace platform

namespace platform {
// True for the paths resourcePath hands out for compiled-in resources (":/...").
inline bool isResourcePath(const std::string& path) {
    return path.size() > 2 && path[0] == ':' && path[1] == '/';
}

// The toolkit of this run, for the asset loaders (plain functions that have no controller to
// ask). Set by the application at start and by tests.
Toolkit* sharedToolkit();
void setSharedToolkit(Toolkit* toolkit);
}  // namespace platform
