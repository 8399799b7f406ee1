// Undo and redo, as the controller runs them: the history keeps what each move changed and
// puts it back into the game; the controller redraws and lets the Game menu follow.
#include "TarnelAppDelegate.h"
#include "engine/Engine.h"

void TarnelAppDelegate::movesChangedBoard() {
    recolourPieces();  // the step may be older than the palette
    // The clicked cells belong to the board as it was.
    downPiece = upPiece = nullptr;
    pieceCounts.changed();
    frameChanged();  // the cells that differ are found and redrawn
    updateGameMenu();
}

void TarnelAppDelegate::recordMove() {
    if (!gameInfo) return;
    // A second removal before the first one's events ran is part of the same step.
    if (history.recordMove(*gameInfo, gameInfo->eventQueue != nullptr)) {
        abandoned.drop();  // the new board is played: the old one stays thrown away
        updateGameMenu();
    }
}

bool TarnelAppDelegate::canUndo() const {
    return gameInfo && (history.canUndo() || abandoned.has());
}

bool TarnelAppDelegate::canRedo() const {
    return gameInfo && history.canRedo();
}

void TarnelAppDelegate::undoMove() {
    if (!gameInfo) return;
    if (history.undo(*gameInfo) || bringBackAbandonedBoard()) movesChangedBoard();
}

void TarnelAppDelegate::abandonBoard() {
    if (gameInfo) abandoned.abandon(*gameInfo, boardNumbers.shown(), history);
}

bool TarnelAppDelegate::bringBackAbandonedBoard() {
    // Only in place of the board dealt since: its own moves come first.
    if (!gameInfo || history.canUndo()) return false;
    uint32_t number = 0;
    if (!abandoned.bringBack(*gameInfo, history, number)) return false;
    boardNumbers.dealt(number);
    status.forgetOutcome();
    frameChangedAll();
    return true;
}

void TarnelAppDelegate::redoMove() {
    if (gameInfo && history.redo(*gameInfo)) movesChangedBoard();
}

void TarnelAppDelegate::forgetMoves() {
    history.forget();
    status.forgetOutcome();
    updateGameMenu();
}
