#include "features/MoveHistory.h"

#include <utility>

namespace features {

UndoStep stepOf(const GameInfo& game) {
    UndoStep step;
    step.pieces = game.boardSpec.pieces;
    for (BoardPiece& p : step.pieces) p.selected = 0;
    step.score = game.score;
    step.scoreMultiplier = game.scoreMultiplier;
    for (const GameVariable* v = game.variables; v; v = v->next) step.variables.push_back(v->value);
    return step;
}

bool restoreStep(GameInfo& game, const UndoStep& step) {
    if (step.pieces.size() != game.boardSpec.pieces.size()) return false;
    game.boardSpec.pieces = step.pieces;
    game.score = step.score;
    game.scoreMultiplier = step.scoreMultiplier;
    size_t i = 0;
    for (GameVariable* v = game.variables; v && i < step.variables.size(); v = v->next)
        v->value = step.variables[i++];
    return true;
}

bool MoveHistory::recordMove(const std::function<UndoStep()>& before, bool partOfLastMove) {
    if (closed_) return false;
    // A second removal before the first one's events ran is part of the same step.
    if (partOfLastMove && !undo_.empty()) return false;
    undo_.push_back(before());
    redo_.clear();
    return true;
}

UndoStep MoveHistory::undo(UndoStep now) {
    redo_.push_back(std::move(now));
    UndoStep back = std::move(undo_.back());
    undo_.pop_back();
    return back;
}

UndoStep MoveHistory::redo(UndoStep now) {
    undo_.push_back(std::move(now));
    UndoStep again = std::move(redo_.back());
    redo_.pop_back();
    return again;
}

void MoveHistory::forget() {
    undo_.clear();
    redo_.clear();
    closed_ = false;
}

}  // namespace features
