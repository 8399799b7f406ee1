// The Game menu's commands, the items it enables, and the status line under the game
// window's view.
#include <cstdlib>

#include "TarnelAppDelegate.h"
#include "board/Board.h"
#include "engine/Engine.h"

void TarnelAppDelegate::performGameCommand(platform::GameCommand command) {
    using platform::GameCommand;
    // A setting touches no move: it holds at once, also while an action's alert is up (and
    // the item's check mark follows it whatever happens).
    if (command == GameCommand::ColourBlindPieces) {
        setColourBlindPieces(!colourBlindPieces);
        updateGameMenu();
        return;
    }
    if (command == GameCommand::AnimateMoves) {
        setAnimateMoves(!animateMoves);
        return;
    }
    // Never from inside an action's alert: the drain that showed it is still running.
    if (drainingEvents) return;
    settleBeforeCommand();
    // A removal in motion is shown as it ends before the command acts (a dialog may lie over
    // the board for a while).
    if (finishMoveAnimation() && !gamePaused) drawBoard();
    if (command != GameCommand::BestScores && command != GameCommand::ChooseGame &&
        command != GameCommand::OpenRulesFile && command != GameCommand::SaveGame &&
        command != GameCommand::LoadGame)
        leaveBestScoresView();
    switch (command) {
        case GameCommand::NewBoard:
            newBoard();
            break;
        case GameCommand::RestartBoard:
            restartBoard();
            break;
        case GameCommand::Undo:
            undoMove();
            break;
        case GameCommand::Redo:
            redoMove();
            break;
        case GameCommand::BestScores:
            showBestScores();
            break;
        case GameCommand::ChooseGame:
            chooseGame();
            break;
        case GameCommand::ColourBlindPieces:
        case GameCommand::AnimateMoves:
            break;  // above
        case GameCommand::OpenRulesFile:
            chooseRulesFile();
            break;
        case GameCommand::ReloadRules:
            reloadRules();
            break;
        case GameCommand::SaveGame:
            chooseSaveGameFile();
            break;
        case GameCommand::LoadGame:
            chooseLoadGameFile();
            break;
    }
    updateStatusLine();
    updateHover();
    updateGameMenu();
}

void TarnelAppDelegate::settleBeforeCommand() {
    // A shortcut runs at once, while the clicks and keys before it may still wait for the
    // poll and their events for the next tick: let them go first.
    for (int round = 0; round < 4 && gameInfo && !drainingEvents; ++round) {
        if (gameStarted || gameInfo->eventQueue) processEvents(nullptr);
        // gameInfo is tested again because processEvents has run since the loop's own test. While
        // gameStarted is still set the input stays unread; otherwise checkUserEvents takes it in
        // and the next round processes the events it queued.
        if (!gameInfo || gameStarted || !gameWindow || !gameWindow->hasPendingInput()) break;
        checkUserEvents(nullptr);
    }
    // The fourth round may end with checkUserEvents, whose events no later round would process.
    if (gameInfo && gameInfo->eventQueue && !drainingEvents) processEvents(nullptr);
}

void TarnelAppDelegate::restartGame(uint32_t number) {
    if (!gameInfo) return;
    gameInfo->boardSpec.pieces.clear();
    gameInfo->boardSpec.pieces.shrink_to_fit();
    downPiece = nullptr;
    upPiece = nullptr;
    gameInfo->score = 0;
    gameInfo->scoreMultiplier = 1;
    scoresFromMenu = false;
    if (scoresTimer) {
        scoresTimer->invalidate();
        scoresTimer.reset();
    }
    if (gameWindow && gameWindow->glView().makeCurrent())
        engine::loadRestartProjection(winWidth, winHeight);
    forgetMoves();
    dealBoard(number);
    gameStarted = 1;
    gamePaused = 0;
    wakeEventTimer();
    // The start is announced at once, not at the next tick: input behind it need not wait,
    // and the new board is drawn with what its start event did (by the input that asked for
    // it, or by the next tick).
    if (!drainingEvents) processEvents(nullptr);
}

void TarnelAppDelegate::newBoard() {
    const uint32_t number = freshBoardNumber();
    abandonBoard();
    restartGame(number);
}

void TarnelAppDelegate::restartBoard() {
    restartGame(boardNumbers.shown());
}

void TarnelAppDelegate::showBestScores() {
    if (!gameInfo) return;
    plist::Value list = plist::Value::array();
    const std::string path = bestScoresPath();
    // A run without a folder for its files keeps its table in memory.
    plist::ReadResult read;
    if (path.empty() && scoresInMemory) {
        read.ok = true;
        read.value = *scoresInMemory;
    } else if (!path.empty()) {
        read = plist::readFile(path);
    }
    if (read.ok && read.value.isDictionary()) {
        // A failed read, a table without this game or an entry that is not an array leaves list
        // empty, and the screen then shows no scores.
        if (const plist::Value* scores = read.value.find(gameInfo->gameName);
            scores && scores->isArray())
            list = *scores;
    }
    // From the middle of a game the board waits behind the screen; at a game's end the screen
    // is the one the end showed, and escape deals a new board as always.
    if (!gamePaused) scoresFromMenu = true;
    // Set after the test above, which needs the old value. Set earlier, scoresFromMenu would stay
    // false, and leaveBestScoresView would return at once with the board still paused.
    gamePaused = 1;
    displayScores(list, -1);
}

void TarnelAppDelegate::leaveBestScoresView() {
    if (!scoresFromMenu) return;
    scoresFromMenu = false;
    if (scoresTimer) {
        scoresTimer->invalidate();
        scoresTimer.reset();
    }
    gamePaused = 0;
    frameChangedAll();
    updateHover();
    drawBoard();
}

void TarnelAppDelegate::chooseGame() {
    // The game goes on behind until Start replaces it.
    if (window_) window_->show();
}

std::string TarnelAppDelegate::statusLine() const {
    const GameInfo* game = gameInfo.get();
    if (!board::hasCells(game)) return {};
    std::optional<features::Abandoned> thrownAway;
    if (abandoned.has()) thrownAway = features::Abandoned{abandoned.number()};
    // The counts are walked again only when the board changed since they were.
    return features::composeStatusLine(
        game, pieceCounts.of(*game), boardNumbers.shown(), status.outcome(history.movesClosed()),
        thrownAway,
        [this](const char* context, const char* text) { return toolkit.translate(context, text); });
}

void TarnelAppDelegate::updateStatusLine() {
    if (status.show(statusLine())) toolkit.setStatusText(status.shown());
}

void TarnelAppDelegate::updateGameMenu() {
    platform::Menu& menu = toolkit.gameMenu();
    auto set = [&](platform::GameCommand command, bool enabled) {
        platform::MenuItem* item = menu.itemAt(static_cast<int>(command));
        if (item && item->isEnabled() != enabled) item->setEnabled(enabled);
    };
    set(platform::GameCommand::Undo, canUndo());
    set(platform::GameCommand::Redo, canRedo());
    const bool playing = gameInfo != nullptr;
    set(platform::GameCommand::NewBoard, playing);
    set(platform::GameCommand::RestartBoard, playing);
    set(platform::GameCommand::BestScores, playing);
    set(platform::GameCommand::SaveGame, playing);
    if (platform::MenuItem* item =
            menu.itemAt(static_cast<int>(platform::GameCommand::ColourBlindPieces));
        item && item->isChecked() != colourBlindPieces)
        item->setChecked(colourBlindPieces);
    if (platform::MenuItem* item =
            menu.itemAt(static_cast<int>(platform::GameCommand::AnimateMoves));
        item && item->isChecked() != animateMoves)
        item->setChecked(animateMoves);
}
