// Start-up: the controller's wiring, the launch sequence and the game window.
#include <malloc.h>
#include <sys/time.h>

#include <cstdio>
#include <cstdlib>

#include "TarnelAppDelegate.h"
#include "features/Translate.h"
#include "presentation/FrameCache.h"
#include "shell/GLState.h"

float winWidth = 1024.0f;
float winHeight = 768.0f;

TarnelAppDelegate::TarnelAppDelegate(platform::Toolkit& tk)
    : toolkit(tk), frameCache(std::make_unique<presentation::FrameCache>()) {
    platform::SelectionWindow& selection = toolkit.selectionWindow();
    window_ = &selection;
    gameSelection = &selection;
    gameDescription = &selection;
    selection.onSelect([this] { selectGame(); });
    selection.onStart([this] { startGame(); });
    toolkit.onMenuAction([this](platform::MenuItem* item) { checkMenuAction(item); });
    toolkit.onGameCommand([this](platform::GameCommand command) { performGameCommand(command); });
    toolkit.onHelpCommand([this](platform::HelpCommand command) { performHelpCommand(command); });
    toolkit.onOtherGame([this](size_t index) { startOtherGame(index); });
    toolkit.onBoardSize([this](size_t index) { chooseBoardSize(index); });
    updateGameMenu();
}

TarnelAppDelegate::~TarnelAppDelegate() {
    // The toolkit may outlive us: nothing it holds may call back into a dead controller.
    toolkit.selectionWindow().onSelect({});
    toolkit.selectionWindow().onStart({});
    toolkit.onMenuAction({});
    toolkit.onGameCommand({});
    toolkit.onHelpCommand({});
    toolkit.onOtherGame({});
    toolkit.onBoardSize({});
    if (gameWindow) gameWindow->setInputListener({});
    if (gameWindow) gameWindow->setPointerListener({});
    if (gameWindow) gameWindow->glView().setExposeListener({});
    eventTimer.reset();
    userEventTimer.reset();
    scoresTimer.reset();
    // Freed quietly: the "Deleting sprite" lines belong to a new board, not to the end.
    for (Sprite*& model : pieceSprites) {
        if (model) deleteSprite(model, 1);
        model = nullptr;
    }
    // The best-score screen's models are chained for drawing; each is freed on its own.
    for (Sprite*& model : spriteList) {
        if (model) deleteSprite(model, 1);
        model = nullptr;
    }
    downPiece = upPiece = nullptr;
    gameInfo.reset();
}

void TarnelAppDelegate::applicationDidFinishLaunching() {
    // Only the microseconds seed the boards: two launches in the same microsecond of a
    // second deal the same boards.
    timeval now{};
    gettimeofday(&now, nullptr);
    srandom(static_cast<unsigned>(now.tv_usec));

    eventTimer.reset();
    userEventTimer.reset();
    scoresTimer.reset();
    gameInfo.reset();
    bgTexture = 0;
    gamePaused = 1;
    gameStarted = 0;
    gameBoardChanged = 0;
    currentRules = nullptr;
    downPiece = upPiece = nullptr;

    clearPieceSprites(1);
    loadSettings();
    updateBoardMenu();
    launch.begin();
    // The list is filled before the window's first paint; the slow part of the launch (the
    // OpenGL context, which loads the renderer, and the background) comes right after it.
    setupGameSelections();
    toolkit.afterFirstPaint([this] { finishLaunching(); });
}

void TarnelAppDelegate::finishLaunching() {
    const bool startAsked = launch.contextMade();
    if (!initWindow()) {
        if (onLaunched) onLaunched(false);
        return;
    }
    loadBGTexture();
    if (gameWindow) gameWindow->orderOut();
    warmUpRenderer();
    // Loading freed a good deal (the picture at full size, the renderer's warm-up); the C
    // library keeps such memory for later unless asked to hand it back.
    malloc_trim(0);
    launch.finished();
    // The rules file's problems, once, now that the player sees the game (they were printed
    // as it was read).
    if (launchRulesCheck) {
        const RulesFileCheck check = std::move(*launchRulesCheck);
        launchRulesCheck.reset();
        alertRulesProblems(check, false);
    }
    if (onLaunched) onLaunched(true);
    // Start was pressed while the launch finished: the game starts now.
    if (startAsked) startGame();
}

bool TarnelAppDelegate::initWindow() {
    gameWindow = toolkit.createGameWindow(static_cast<int>(winWidth), static_cast<int>(winHeight));
    if (!gameWindow) {
        // Without a context (or the bitmap font) nothing can be drawn; the run ends here.
        std::fprintf(stderr, "tarnel: no OpenGL context could be made; quitting.\n");
        toolkit.runAlert(
            toolkit.translate("Alerts", "Tarnel cannot start"),
            toolkit.translate("Alerts",
                              "No OpenGL context could be made, so the game cannot be drawn."),
            "OK");
        launch.failed();
        return false;
    }
    // The game window stays hidden until a game starts.
    gameWindow->glView().setExposeListener([this] { windowExposed(); });
    if (gameWindow->glView().makeCurrent()) setupGameGLState(winWidth, winHeight);
    return true;
}
