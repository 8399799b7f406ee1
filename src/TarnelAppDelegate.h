// The game controller: its state and every game operation. One class; its methods are defined
// in the folder of the subsystem they belong to (shell, rules, engine, presentation).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "3DSpriteLib/3DSpriteLib.h"
#include "platform/Plist.h"
#include "platform/Toolkit.h"
#include "rules/GameModel.h"

namespace presentation {
class FrameCache;
struct Rect;
}  // namespace presentation

extern float winWidth;    // 1024.0: width of the game window's content and drawing space
extern float winHeight;   // 768.0
extern int32_t rotValue;  // spin angle of selected 3D pieces, +3 per board frame

class TarnelAppDelegate {
  public:
    explicit TarnelAppDelegate(platform::Toolkit& toolkit);
    ~TarnelAppDelegate();
    TarnelAppDelegate(const TarnelAppDelegate&) = delete;
    TarnelAppDelegate& operator=(const TarnelAppDelegate&) = delete;

    // --- shell: start-up, windows, selection, game start ---
    void applicationDidFinishLaunching();
    // Creates the game window, its OpenGL view and context and the fixed OpenGL state.
    // False when no OpenGL context can be made.
    bool initWindow();
    platform::SelectionWindow* window() const { return window_; }
    void setWindow(platform::SelectionWindow* w) { window_ = w; }
    void setupGameSelections();
    void selectGame(void* sender = nullptr);
    void startGame(void* sender = nullptr);
    void checkMenuAction(platform::MenuItem* sender);

    // --- rules: model lookups, conversion, rules file ---
    GameEvent* isEventSupported(int32_t eventType);
    UserEvent* isUserEventSupported(uint32_t userEventType);
    UserEvent* charIsUserAction(int8_t character);
    UserEvent* mouseUpIsUserAction();
    UserEvent* mouseDownIsUserAction();
    GameVariable* getVariable(int32_t variableID);
    void addEventToQueue(GameEvent* event);
    // Queues a copy of the supported event of that type, if the rule set supports it.
    bool queueEventOfType(uint32_t eventType);
    std::unique_ptr<GameInfo> createStructsFromRulesDict(const plist::Value* rules);
    void createTestRulesDict();
    plist::Value createTestGameTwo();
    static plist::Value createZoredeRules();
    std::string rulesPath() const;

    // --- engine: board, events and actions, input, regions, collapse, completion, scores ---
    void setupGame();
    void setPieceColor(BoardPiece* piece);
    BoardPiece* getBoardPieceAtX(int32_t x, int32_t y);
    BoardPiece* getBoardPieceAtWindowX(float x, float y);
    void processEvents(platform::Timer* timer);
    // The event timer runs while the game has work for it (a start to announce, events queued,
    // a frame to draw or an animated one) and rests otherwise; this makes sure it runs.
    void wakeEventTimer();
    bool eventTimerHasWork() const;
    void checkForEvents();
    void processEvent(GameEvent* event);
    void performActionGetRemainingPieceCount(GameVariable* variable);
    void checkUserEvents(platform::Timer* timer);
    // The game window's input listener: an event joined the queue, so the poll runs.
    void inputArrived();
    void processUserEvent(UserEvent* userEvent);
    // Runs the events a user event queued right away (as the event tick would).
    void runQueuedEventsNow();
    uint32_t getRegionColorCountForPiece(BoardPiece* piece, int32_t* flags);
    void selectRegionColorPieces(BoardPiece* piece, int32_t* flags);
    void deSelectRegionColorPieces(BoardPiece* piece, int32_t* flags);
    void performActionCollapseInDirection(int32_t direction);
    void performActionCollapseEmptyRows(int32_t direction);
    void performActionCollapseFullRows(int32_t direction);
    void performActionCheckForGameCompletion();
    void performActionCheckBestScores(GameAction* action);
    std::string bestScoresPath() const;

    // --- presentation: board, background, best-score screen ---
    void drawBoard();
    void drawPiece(BoardPiece* piece, float X, float Y, float width, float height);
    void clearPieceSprites(int32_t forget);
    void loadBGTexture();
    void displayScores(const plist::Value& scores, int32_t highlight);
    void scoresTimerFired(platform::Timer* timer);
    // The game window was exposed: what it showed may be gone, so draw it again.
    void windowExposed();
    // True while a selected 3D piece is on the board: it spins and turns after the pointer,
    // so each frame differs from the last.
    bool boardFrameIsAnimated() const;
    // What the board frame shows has changed; the next event tick draws it. markFrameDirty:
    // draw all of it again. markCellDirty: that cell (column, row) shows something new that
    // the board's pieces do not tell (an outline over it). requestFrame: something changed;
    // the frame finds what by comparing the game with what it shows.
    void markFrameDirty();
    void markCellDirty(int32_t x, int32_t y);
    void requestFrame();
    // The parts of a board frame: the unchanging part (background, board frame), and the
    // pieces and texts, all or only those that reach into the clip.
    void drawStaticLayer();
    void drawPiecesAndTexts(const presentation::Rect* clip, float modelReach);
    // Draws the frame into the window's back buffer, redrawing what changed; the rectangles
    // redrawn (pixels) go to *changed. True when the view can show just those.
    bool drawBoardFrame(std::vector<std::array<int, 4>>* changed);
    presentation::Rect nameBounds(float x, float y, const std::string& name);
    void drawGameName(float x, float y, const std::string& name);
    // One frame of a made-up board drawn off screen, so that the renderer has compiled what
    // the first real frame needs before the player asks for it.
    void warmUpRenderer();
    // The launch after the selection window has been painted: the OpenGL context, the
    // background, the warm-up; then a game asked for meanwhile starts.
    void finishLaunching();

    // --- state (public so that tests and the subsystems' files can reach it) ---
    platform::Toolkit& toolkit;
    platform::SelectionWindow* window_ = nullptr;
    const plist::Value* currentRules = nullptr;  // a value of allGameRules
    std::optional<plist::Value> allGameRules;    // none: not loaded or unreadable
    platform::GameWindow* gameWindow = nullptr;
    platform::SelectionWindow* gameSelection = nullptr;    // the pop-up list lives in it
    platform::SelectionWindow* gameDescription = nullptr;  // and the description view
    Sprite* pieceSprites[11] = {};
    std::unique_ptr<GameInfo> gameInfo;
    int32_t gameStarted = 0;
    int32_t gamePaused = 0;
    int32_t gameBoardChanged = 0;
    std::unique_ptr<platform::Timer> eventTimer;
    std::unique_ptr<platform::Timer> userEventTimer;
    std::unique_ptr<platform::Timer> scoresTimer;
    uint32_t bgTexture = 0;
    BoardPiece* downPiece = nullptr;
    BoardPiece* upPiece = nullptr;

    // Input poll state, kept from poll to poll.
    uint32_t prevEventType = 0;
    uint16_t prevKeyCode = 0;

    // Best-score screen.
    Sprite* spriteList[20] = {};
    int32_t currHighlight = 0;
    std::optional<plist::Value> scoresOnScreen;  // the list the scores timer redraws

    // Background picture: its size in texels, over which its rectangle texture is addressed.
    float bgTextureWidth = 1920.0f;
    float bgTextureHeight = 1200.0f;

    // Set by the launch sequence when no OpenGL context could be made (the run ends, status 1).
    bool launchFailed = false;

    // Set while processEvents drains the queue, so that a drain is never entered twice.
    bool drainingEvents = false;

    // The board frame on screen no longer shows the game: set by whatever changes what a frame
    // shows (a new board, a selection, a removal, a collapse, the score, an expose), cleared by
    // drawBoard. The event timer draws only while it is set or the frame is animated.
    bool frameDirty = true;
    // Set by the first game start, from which on the event timer serves every game.
    bool playTimersStarted = false;

    // What the frame on screen shows, for redrawing only what changed.
    std::unique_ptr<presentation::FrameCache> frameCache;
    // Each frame drawn whole, straight into the window (a reference for tests).
    bool directFrames = false;
    // A game name beyond the bitmap font's Latin-1, as a text texture.
    uint32_t nameTexture = 0;
    std::string nameTextureText;

    // Launching: done once the context and the background exist; Start pressed before that
    // starts the game then. onLaunched hears whether the launch could finish.
    bool launchComplete = false;
    bool startPending = false;
    std::function<void(bool ok)> onLaunched;
};
