// Undo and redo, as the controller runs them: the history keeps the steps; the game is put
// back from them here, and the Game menu follows what the history allows.
#include "TarnelAppDelegate.h"
#include "engine/Engine.h"

features::UndoStep TarnelAppDelegate::currentState() const {
    return gameInfo ? features::stepOf(*gameInfo) : features::UndoStep{};
}

void TarnelAppDelegate::restoreState(const features::UndoStep& step) {
    if (!gameInfo || !features::restoreStep(*gameInfo, step)) return;
    recolourPieces();  // the step may be older than the palette
    // The clicked cells belong to the board as it was.
    downPiece = upPiece = nullptr;
    frameChanged();  // the cells that differ are found and redrawn
}

void TarnelAppDelegate::recordMove() {
    if (!gameInfo) return;
    // A second removal before the first one's events ran is part of the same step.
    if (history.recordMove([this] { return currentState(); }, gameInfo->eventQueue != nullptr))
        updateGameMenu();
}

bool TarnelAppDelegate::canUndo() const {
    return gameInfo && history.canUndo();
}

bool TarnelAppDelegate::canRedo() const {
    return gameInfo && history.canRedo();
}

void TarnelAppDelegate::undoMove() {
    if (!canUndo()) return;
    restoreState(history.undo(currentState()));
    updateGameMenu();
}

void TarnelAppDelegate::redoMove() {
    if (!canRedo()) return;
    restoreState(history.redo(currentState()));
    updateGameMenu();
}

void TarnelAppDelegate::forgetMoves() {
    history.forget();
    status.forgetOutcome();
    updateGameMenu();
}
