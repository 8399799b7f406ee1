// Undo and redo. A step is the whole game state a move changes (the board, the score, the
// multiplier and the variables), kept from before the move; selections are not moves.
#include "TarnelAppDelegate.h"
#include "engine/Engine.h"

TarnelAppDelegate::BoardState TarnelAppDelegate::currentState() const {
    BoardState state;
    if (!gameInfo) return state;
    state.pieces = gameInfo->boardSpec.pieces;
    state.score = gameInfo->score;
    state.scoreMultiplier = gameInfo->scoreMultiplier;
    for (const GameVariable* v = gameInfo->variables; v; v = v->next)
        state.variables.push_back(v->value);
    return state;
}

void TarnelAppDelegate::restoreState(const BoardState& state) {
    if (!gameInfo || state.pieces.size() != gameInfo->boardSpec.pieces.size()) return;
    gameInfo->boardSpec.pieces = state.pieces;
    gameInfo->score = state.score;
    gameInfo->scoreMultiplier = state.scoreMultiplier;
    size_t i = 0;
    for (GameVariable* v = gameInfo->variables; v && i < state.variables.size(); v = v->next)
        v->value = state.variables[i++];
    // The clicked cells belong to the board as it was.
    downPiece = upPiece = nullptr;
    requestFrame();  // the cells that differ are found and redrawn
}

void TarnelAppDelegate::recordMove() {
    if (!gameInfo || gameOverRan) return;
    // A second removal before the first one's events ran is part of the same step.
    if (gameInfo->eventQueue && !undoSteps.empty()) return;
    BoardState before = currentState();
    // Taken back, a move leaves nothing selected.
    for (BoardPiece& p : before.pieces) p.selected = 0;
    undoSteps.push_back(std::move(before));
    redoSteps.clear();
    updateGameMenu();
}

bool TarnelAppDelegate::canUndo() const {
    return gameInfo && !gameOverRan && !undoSteps.empty();
}

bool TarnelAppDelegate::canRedo() const {
    return gameInfo && !gameOverRan && !redoSteps.empty();
}

void TarnelAppDelegate::undoMove() {
    if (!canUndo()) return;
    redoSteps.push_back(currentState());
    // What is selected now is not part of the step done again.
    for (BoardPiece& p : redoSteps.back().pieces) p.selected = 0;
    restoreState(undoSteps.back());
    undoSteps.pop_back();
    updateGameMenu();
}

void TarnelAppDelegate::redoMove() {
    if (!canRedo()) return;
    BoardState now = currentState();
    for (BoardPiece& p : now.pieces) p.selected = 0;
    undoSteps.push_back(std::move(now));
    restoreState(redoSteps.back());
    redoSteps.pop_back();
    updateGameMenu();
}

void TarnelAppDelegate::forgetMoves() {
    undoSteps.clear();
    redoSteps.clear();
    gameOverRan = false;
    finalRank.reset();
    finalScoreNotSaved = false;
    updateGameMenu();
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
}
