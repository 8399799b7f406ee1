// The game controller: the game's design's state and every game operation. One class; its
// methods are defined in the folder of the subsystem they belong to (shell, rules, engine,
// presentation). What we added beyond the design (undo, the cursor and hover, the status line,
// board numbers, the launch, the frame schedule) is a small class of its own in features/,
// held here as one member each: the controller is the glue that tells each what happened and
// decides what to draw and which menu item to enable.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "3DSpriteLib/3DSpriteLib.h"
#include "features/AbandonedBoard.h"
#include "features/BoardFocus.h"
#include "features/BoardNumbers.h"
#include "features/BoardSize.h"
#include "features/FrameSchedule.h"
#include "features/GameCatalogue.h"
#include "features/LaunchSequence.h"
#include "features/MoveAnimation.h"
#include "features/MoveHistory.h"
#include "features/BoardCounts.h"
#include "features/StatusLine.h"
#include "platform/Plist.h"
#include "platform/Toolkit.h"
#include "rules/GameModel.h"
#include "shell/SavedGameFormat.h"

namespace presentation {
class FrameCache;
struct Rect;
struct ShownCell;
}  // namespace presentation

extern float winWidth;    // 1024.0: width of the game window's content and drawing space
extern float winHeight;   // 768.0
extern int32_t rotValue;  // spin angle of selected 3D pieces, +3 per board frame

// A value in a rule set that cannot serve as written, as a check of the rules file lists it.
struct RuleProblem {
    std::string ruleSet;  // the rule set's name
    std::string keyPath;  // e.g. SupportedEvents[1].ActionList[0].Amount; "" for the rule set
    std::string what;     // e.g. "a string where an integer is expected"
    int line = 0;         // where the value starts in its file; 0 when the reader cannot tell
};

// What a check of a rules file found, in the words of `tarnel --check`.
struct RulesFileCheck {
    std::optional<plist::Value> rules;  // its rule sets; none when it holds none to play
    std::vector<std::string> lines;     // one a problem, in the file's order
    std::string summary;                // the last line
};

class TarnelAppDelegate {
  public:
    explicit TarnelAppDelegate(platform::Toolkit& toolkit);
    ~TarnelAppDelegate();
    TarnelAppDelegate(const TarnelAppDelegate&) = delete;
    TarnelAppDelegate& operator=(const TarnelAppDelegate&) = delete;

    // --- shell: start-up, windows, selection, game start ---
    // Start-up: seeds random(), resets the fields and fills the game list; the OpenGL context
    // and the rest of the launch follow the selection window's first paint.
    void applicationDidFinishLaunching();
    // Creates the game window, its OpenGL view and context and the fixed OpenGL state.
    // False when no OpenGL context can be made.
    bool initWindow();
    platform::SelectionWindow* window() const { return window_; }
    void setWindow(platform::SelectionWindow* w) { window_ = w; }
    // Loads the rule sets (writing the built-in ones when there is no file); fills the list.
    void setupGameSelections();
    // The list's choice becomes currentRules, and its description is shown.
    void selectGame(void* sender = nullptr);
    // Start: the chosen rule set converted, a board dealt and drawn, the selection window closed.
    void startGame(void* sender = nullptr);
    // An "Actions" item chosen with the mouse runs the user event bound to its key.
    void checkMenuAction(platform::MenuItem* sender);
    // Starts the rule set of that name (any in the file, offered or not), as the command line
    // asks. 0 when it started; 2 when the file has no such rule set (the names are listed);
    // 1 when the rules could not be read or made no game.
    int startGameNamed(const std::string& name);
    // Reads a rules file and prints every problem the conversion finds, one a line, then a
    // summary; 0 when there is nothing to report, 1 otherwise. Needs no display.
    static int checkRulesFile(const std::string& path);
    static RulesFileCheck checkRulesFileContents(const std::string& path);
    // Game > Other Games: every rule set of the rules file, of the gallery and of the files
    // opened, listed again; and the one at that index started as Start starts a game.
    void listOtherGames();
    void startOtherGame(size_t index);
    // Plays a rules file of the player's (Game > Open Rules File..., `tarnel FILE`): checked as
    // --check checks it, its problems shown in an alert (and printed), its rule sets added to
    // Other Games, and its rule set `name` (its first when empty) started. 0 when a game
    // started; 1 when the file cannot be played; 2 when it has no rule set of that name.
    int openRulesFile(const std::string& path, const std::string& name = {});
    void chooseRulesFile();
    // The Game menu: New Board, Restart This Board, Undo, Redo, Best Scores, Choose Game,
    // Open Rules File, Colour-Blind Pieces.
    void performGameCommand(platform::GameCommand command);
    // How to Play (for the running game, else the one chosen in the selection window) and
    // About, each in the toolkit's text window.
    void performHelpCommand(platform::HelpCommand command);
    std::string howToPlayText();
    // Input and events that arrived before a command run first, so it acts in their order.
    void settleBeforeCommand();
    // A new board of the running game (as escape does), and the same board dealt again.
    void newBoard();
    // Escape's restart: score 0, multiplier 1, the best-score screen gone, board `number`.
    void restartGame(uint32_t number);
    void restartBoard();
    // The running game's best scores on the best-score screen, without a new entry; escape
    // goes back to the board as it was.
    void showBestScores();
    void leaveBestScoresView();
    void chooseGame();
    // The status line under the view, for the game as it is now.
    std::string statusLine() const;
    // Shows the status line and enables the Game menu's items as the game now is; run after
    // every change of state, before the player looks.
    void updateStatusLine();
    // The settings store: read at start-up; the settings written when one changes ("" when
    // saved, else why not). Without settings in the store, Settings.dict of an earlier version
    // (settingsPath(), beside the best scores) is read once and its settings moved over.
    std::string settingsPath() const;
    void loadSettings();
    void loadEarlierSettings();
    std::string saveSettings();
    // The game chosen in the selection window, kept for the next launch to preselect.
    void rememberGameChosen(const std::string& title);
    // The colour-blind palette and symbols on or off: the board's pieces take their colours
    // again and the frame is drawn whole; the choice is saved.
    void setColourBlindPieces(bool on);
    // Each piece's colour components from its colour code, in the palette now in use.
    void recolourPieces();
    // Saves the settings after a change; an alert says when they could not be saved.
    void settingsChanged();
    // Game > Board: the size at that index of the menu (Custom... asks for one) becomes the
    // choice, is saved, and a board of the running rule set in that size is dealt.
    void chooseBoardSize(size_t index);
    // The menu's items, the choice checked, greyed while a game runs whose board cannot change.
    void updateBoardMenu();
    // The rule set a game start converts: the running rule set in the size chosen (a variant
    // of it, kept in variantRules), or as written.
    const plist::Value* rulesToPlay();
    // Game > Reload Rules: the file the running rule set came from read again (its problems
    // alerted) and its rule set started afresh. 0 when it started, 1 when the file cannot be
    // played, 2 when the rule set is no longer in it.
    int reloadRules();
    // The alert that lists a check's problems (the lines of --check, the first of them).
    void alertRulesProblems(const RulesFileCheck& check, bool print);

    // --- saved games: the game in progress kept at quit, Save Game and Load Game ---
    // SavedGame.dict beside the best scores ("" when there is no folder for the game's files).
    std::string savedGamesPath() const;
    // The application is ending: the game in progress, when it has moves, is kept in
    // SavedGame.dict under its name; a game without moves or whose moves are closed leaves
    // no entry.
    void applicationWillTerminate();
    // The game in play as a saved game.
    savedgame::SavedGame savedGameOfPlay() const;
    // The saved game put in play on the board just dealt for its rule set: the board, the
    // score, the multiplier, the variables, the board number and the moves.
    void restoreSavedGame(const savedgame::SavedGame& saved);
    // At a game's first start in this run: its entry in SavedGame.dict continues it. An entry
    // that does not read back or is of another version of the rule set is set aside (a line
    // and an alert say so) and the board just dealt stays. True when a game was continued.
    bool resumeSavedGame();
    // Game > Save Game... and Load Game...: any file, through the desktop's file dialogs.
    // "" when done, else why not (the player was told).
    std::string saveGameTo(const std::string& path);
    std::string loadGameFrom(const std::string& path);
    void chooseSaveGameFile();
    void chooseLoadGameFile();

    // --- rules: model lookups, conversion, rules file ---
    // Rule lookups: the first event, user event or variable of that type, key or id; null
    // when the rule set has none.
    GameEvent* isEventSupported(int32_t eventType);
    UserEvent* isUserEventSupported(uint32_t userEventType);
    UserEvent* charIsUserAction(int8_t character);
    UserEvent* mouseUpIsUserAction();
    UserEvent* mouseDownIsUserAction();
    GameVariable* getVariable(int32_t variableID);
    // Appends the event (owned by the queue from then on) at the queue's tail.
    void addEventToQueue(GameEvent* event);
    // Queues a copy of the supported event of that type, if the rule set supports it.
    bool queueEventOfType(uint32_t eventType);
    std::unique_ptr<GameInfo> createStructsFromRulesDict(const plist::Value* rules);
    // Every problem the conversion finds in one rule set; nothing is converted for play, no
    // menu is bound and nothing is printed.
    static std::vector<RuleProblem> checkRuleSet(const std::string& name,
                                                 const plist::Value& rules);
    // The rule set converted for reading only (How to Play): nothing printed, no menu bound.
    static std::unique_ptr<GameInfo> convertQuietly(const plist::Value& rules);
    void createTestRulesDict();
    plist::Value createTestGameTwo();
    static plist::Value createZoredeRules();
    std::string rulesPath() const;

    // --- engine: board, events and actions, input, regions, collapse, completion, scores ---
    // Builds the board: every cell its record, filled at random when the rule set says so.
    void setupGame();
    // Deals board `number`: random() is seeded with it, so a number is one board for everyone.
    void dealBoard(uint32_t number);
    uint32_t freshBoardNumber();
    // The piece's colour components from its colour code (and its shape, where colours are
    // shapes).
    void setPieceColor(BoardPiece* piece);
    // The cell at column x, row y; and the cell under a point of the drawing space (null when
    // none is).
    BoardPiece* getBoardPieceAtX(int32_t x, int32_t y);
    BoardPiece* getBoardPieceAtWindowX(float x, float y);
    // The event tick: announces a start, drains the queue (each event's actions in order),
    // then draws the frame when one is due.
    void processEvents(platform::Timer* timer);
    // The event timer runs while the game has work for it (a start to announce, events queued,
    // a frame to draw or an animated one) and rests otherwise; this makes sure it runs.
    void wakeEventTimer();
    bool eventTimerHasWork() const;
    // Queues the game-started event when a start waits to be announced.
    void checkForEvents();
    // Runs the event's actions in list order.
    void processEvent(GameEvent* event);
    // The number of pieces left on the board, into the variable.
    void performActionGetRemainingPieceCount(GameVariable* variable);
    // The input poll: each queued press, release and key once, in order, turned into the rule
    // set's user events.
    void checkUserEvents(platform::Timer* timer);
    // The game window's input listener: an event joined the queue, so the poll runs.
    void inputArrived();
    // Runs a user event: selects or deselects the colour region under upPiece, or removes
    // the selection.
    void processUserEvent(UserEvent* userEvent);
    // Runs the events a user event queued right away (as the event tick would).
    void runQueuedEventsNow();
    // Keyboard play: arrows, Home and End move the cursor, Return acts as a click under it.
    // True when the key was one of them.
    bool handleCursorKey(const platform::InputEvent& event);
    void clickCell(BoardPiece* cell);
    // The pointer moved over the view (or left it): the hover outline follows it.
    void pointerMoved(bool over, float x, float y);

    // --- undo and redo (the steps are kept by `history`) ---
    // A move was taken back or done again: the board on screen follows.
    void movesChangedBoard();
    // Called before a removal empties its cells.
    void recordMove();
    bool canUndo() const;
    bool canRedo() const;
    void undoMove();
    void redoMove();
    // A new board has no moves to take back, and nothing ranked.
    void forgetMoves();
    // The board in play is about to be thrown away for a new one: Undo may bring it back.
    // And the board thrown away put back in play.
    void abandonBoard();
    bool bringBackAbandonedBoard();
    // The Game menu's items enabled as the game now allows: the controller binds what the
    // history and the game say to the menu, the features never touch it.
    void updateGameMenu();
    // The size of piece's colour region; and the region selected or deselected. flags, indexed
    // by pieceID, marks what was walked.
    uint32_t getRegionColorCountForPiece(BoardPiece* piece, int32_t* flags);
    void selectRegionColorPieces(BoardPiece* piece, int32_t* flags);
    void deSelectRegionColorPieces(BoardPiece* piece, int32_t* flags);
    // A collapse moves pieces about on the board, before it moves them: tells the counts.
    void piecesMoved();
    // Gravity (down): pieces settle at the bottom of their columns. Empty rows (down) or
    // columns (left) close up; full rows (down) are removed.
    void performActionCollapseInDirection(int32_t direction);
    void performActionCollapseEmptyRows(int32_t direction);
    void performActionCollapseFullRows(int32_t direction);
    // Queues the game-over event when no colour region is large enough for a move.
    void performActionCheckForGameCompletion();
    // Ranks the score in BestScores.dict and shows the best-score screen.
    void performActionCheckBestScores(GameAction* action);
    std::string bestScoresPath() const;

    // --- presentation: board, background, best-score screen ---
    // Draws the running game's board frame now and presents what changed.
    void drawBoard();
    // One piece at (X, Y), width x height: the 3D model for shape 1, flat shapes otherwise.
    void drawPiece(BoardPiece* piece, float X, float Y, float width, float height);
    // drawPiece with the piece model to use (read into `model` when it is none yet).
    void drawPiece(const BoardPiece& piece, float X, float Y, float width, float height,
                   Sprite*& model);
    // Frees the piece models (forget: drops them without freeing, as at start-up).
    void clearPieceSprites(int32_t forget);
    // The background picture as a rectangle texture.
    void loadBGTexture();
    // The best-score screen of that list, the entry at `highlight` marked (-1: none); and a
    // frame of its flying models.
    void displayScores(const plist::Value& scores, int32_t highlight);
    void scoresTimerFired(platform::Timer* timer);
    // The game window was exposed: what it showed may be gone, so draw it again.
    void windowExposed();
    // True while a selected 3D piece is on the board: it spins and turns after the pointer,
    // so each frame differs from the last.
    bool boardFrameIsAnimated() const;
    // What the board frame shows has changed; the next event tick draws it (the words are
    // those of `frames`, and each wakes the event timer). frameChanged: the frame finds what
    // by comparing the game with what it shows. frameChangedAll: draw all of it again.
    // frameChangedAt: that cell (column, row) shows something new that the board's pieces do
    // not tell.
    void frameChanged();
    void frameChangedAll();
    void frameChangedAt(int32_t x, int32_t y);
    // Draws the frame now when play is not paused and a frame was asked for since `asks`
    // (a count of frames.asks()): the end of a piece of input, so that what it changed is
    // drawn once, after all of it.
    void drawFrameIfAsked(uint64_t asks);
    // The parts of a frame of `game`: the unchanging part (background, board frame), and the
    // pieces (3D ones drawn with `model`, read into it when it is none yet) and texts, all or
    // only those that reach into the clip, then the overlays when asked for.
    void drawStaticLayer(const GameInfo& game);
    void drawPiecesAndTexts(const GameInfo& game, Sprite*& model, const presentation::Rect* clip,
                            float modelReach, bool overlays);
    // Draws the frame of `game` into the window's back buffer, redrawing what changed; the
    // rectangles redrawn (pixels) go to *changed. True when the view can show just those.
    bool drawBoardFrame(const GameInfo& game, Sprite*& model, bool overlays,
                        std::vector<std::array<int, 4>>* changed);
    presentation::Rect nameBounds(float x, float y, const std::string& name);
    void drawGameName(float x, float y, const std::string& name);
    // One frame of a made-up board drawn off screen, so that the renderer has compiled what
    // the first real frame needs before the player asks for it.
    void warmUpRenderer();
    // The launch after the selection window has been painted: the OpenGL context, the
    // background, the warm-up; then a game asked for meanwhile starts.
    void finishLaunching();
    // The hover outline and the keyboard cursor, drawn over the finished board.
    void drawOverlays();
    // Indices into the board of the cells the hover outline covers: the colour region under
    // the pointer that a click would act on, or none (worked out afresh).
    std::vector<uint32_t> hoverRegionCells() const;
    // The focus's outline follows the game as it is now (and asks for a frame when it moved):
    // run after every change, before a frame is drawn; drawing reads what it left.
    void updateHover();
    // Every cell an overlay covers (hover region and cursor): what a redraw must repaint.
    std::vector<uint32_t> overlayCells() const;
    // A removal in motion (kept by `animation`): begun just before the removal empties its
    // cells (when Animate Moves is on); finished at once by input, a command or an alert (true
    // when one was running); advanced to its moment by each frame of the board, before
    // the drawing reads it.
    void beginMoveAnimation();
    bool finishMoveAnimation();
    void advanceMoveAnimation();
    // The frame's cells with the columns in motion marked as such; returned, the cells to
    // compare with what the cache holds.
    std::vector<presentation::ShownCell> showMovingColumns(
        std::vector<presentation::ShownCell>& shown,
        const std::vector<presentation::ShownCell>& cached, uint32_t rows) const;
    // The rectangles to redraw with what moved since the frame in `cache` added; none: draw
    // the whole frame.
    std::optional<std::vector<presentation::Rect>> withMovingColumns(
        std::vector<presentation::Rect> dirty, const GameInfo& game,
        const presentation::FrameCache& cache) const;
    // The pieces of the columns in motion, where they are at this frame's moment.
    void drawMovingPieces(const GameInfo& game, Sprite*& model, const presentation::Rect* clip,
                          float modelReach);
    // Game > Animate Moves: removals shown in motion, or in one frame; the choice is saved.
    void setAnimateMoves(bool on);

    // --- state (public so that tests and the subsystems' files can reach it) ---
    // The game's design's fields first.
    platform::Toolkit& toolkit;
    // The selection window, its pop-up list and its description view: one window of the
    // toolkit's that has all three.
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

    // The input poll's memory from poll to poll: the type of the last event it took, and the
    // key code of the last key.
    uint32_t prevEventType = 0;
    uint16_t prevKeyCode = 0;

    // Best-score screen.
    Sprite* spriteList[20] = {};
    int32_t currHighlight = 0;
    std::optional<plist::Value> scoresOnScreen;  // the list the scores timer redraws
    // The best-score table of a run that has no folder for its files.
    std::optional<plist::Value> scoresInMemory;
    // The best-score screen shown from the Game menu in the middle of a game: the board waits
    // behind it, and escape goes back to it.
    bool scoresFromMenu = false;

    // Background picture: its size in texels, over which its rectangle texture is addressed.
    float bgTextureWidth = 1920.0f;
    float bgTextureHeight = 1200.0f;

    // Set while processEvents drains the queue, so that a drain is never entered twice.
    bool drainingEvents = false;
    // Set by the first game start, from which on the event timer serves every game.
    bool playTimersStarted = false;

    // --- what we added: one member per feature ---
    features::LaunchSequence launch;
    // Hears whether the launch could finish (the application ends the run when not).
    std::function<void(bool ok)> onLaunched;
    features::BoardNumbers boardNumbers;
    features::MoveHistory history;
    // The board New Board threw away, until the next board's first move.
    features::AbandonedBoard abandoned;
    features::BoardFocus focus;
    features::StatusLine status;
    // The board's counts for the status line and the spin test: every change of the pieces or
    // their selection says so here.
    features::BoardCounts pieceCounts;
    features::FrameSchedule frames;
    features::GameCatalogue catalogue;
    // The rule-set files read besides the rules file (the gallery's and those opened), by path;
    // a map, so that currentRules may point into one while others are added.
    std::map<std::string, plist::Value> otherRuleFiles;
    std::vector<std::string> openedFiles;  // in the order they were opened

    // The fingerprint of the rule set in play, taken when it started (the selection window
    // may point currentRules elsewhere meanwhile).
    std::string playFingerprint;
    // The games whose saved entry was looked at in this run: a game is continued once, at its
    // first start.
    std::vector<std::string> resumeLookedAt;
    // A game Load Game read, put in play by the start it asks for.
    std::optional<savedgame::SavedGame> gameToLoad;

    // What the frame on screen shows, for redrawing only what changed.
    std::unique_ptr<presentation::FrameCache> frameCache;
    // The board size chosen in Game > Board (saved), or asked for with --size (this run only).
    features::BoardSize boardSize;
    bool boardSizeFromCommandLine = false;
    // The variant of the running rule set that the game plays; none for the rule set as written.
    std::optional<plist::Value> variantRules;
    // The problems of the game's own rules file found at start-up, shown once it is done.
    std::optional<RulesFileCheck> launchRulesCheck;
    // Pieces in the colour-blind palette, each colour with its symbol (Game menu, saved).
    bool colourBlindPieces = false;
    // Removals shown in motion (Game menu, saved), the one in motion, and the eased moment the
    // frame being drawn shows.
    bool animateMoves = true;
    features::MoveAnimation animation;
    double animationShown = 0;
    std::string lastGameChosen;  // from the settings; "" when none
    // Each frame drawn whole, straight into the window (a reference for tests).
    bool directFrames = false;
    // A game name beyond the bitmap font's Latin-1, as a text texture.
    uint32_t nameTexture = 0;
    std::string nameTextureText;
};
