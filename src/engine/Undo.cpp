// Undo and redo, as the controller runs them: the history keeps what each move changed and
// puts it back into the game; the controller redraws and lets the Game menu follow.
#include "TarnelAppDelegate.h"
#include "engine/Engine.h"

void TarnelAppDelegate::movesChangedBoard() {
    recolourPieces();  // the step may be older than the palette
    // The clicked cells belong to the board as it was.
    downPiece = upPiece = nullptr;
    frameChanged();  // the cells that differ are found and redrawn
    updateGameMenu();
}

void TarnelAppDelegate::recordMove() {
    if (!gameInfo) return;
    // A second removal before the first one's events ran is part of the same step.
    if (history.recordMove(*gameInfo, gameInfo->eventQueue != nullptr)) updateGameMenu();
}

bool TarnelAppDelegate::canUndo() const {
    return gameInfo && history.canUndo();
}

bool TarnelAppDelegate::canRedo() const {
    return gameInfo && history.canRedo();
}

void TarnelAppDelegate::undoMove() {
    if (gameInfo && history.undo(*gameInfo)) movesChangedBoard();
}

void TarnelAppDelegate::redoMove() {
    if (gameInfo && history.redo(*gameInfo)) movesChangedBoard();
}

void TarnelAppDelegate::forgetMoves() {
    history.forget();
    status.forgetOutcome();
    updateGameMenu();
}
