/*
 * Records a move as a snapshot of the game before it, and later as the difference that it made.
 * `recordMove` keeps the snapshot open; the next recorded move or an undo compares it with the
 * game as it is by then, so what the move's events changed falls into the same step. `undo` and
 * `redo` pass steps between two stacks, writing one end of the step into the game. `recordMove`
 * has to run before the board changes, and it empties the redo stack.
 */
#include "features/MoveHistory.h"

#include <utility>

namespace features {

namespace {

BoardPiece unselected(BoardPiece p) {
    p.selected = 0;
    return p;
}

bool samePiece(const BoardPiece& a, const BoardPiece& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.color == b.color &&
           a.shape == b.shape && a.x == b.x && a.y == b.y && a.pieceID == b.pieceID &&
           a.selected == b.selected;
}

std::vector<uint64_t> variablesOf(const GameInfo& game) {
    std::vector<uint64_t> values;
    for (const GameVariable* v = game.variables; v; v = v->next) values.push_back(v->value);
    return values;
}

// Stops at the shorter of the two lists, so variables beyond the kept values stay as they are.
void setVariables(GameInfo& game, const std::vector<uint64_t>& values) {
    size_t i = 0;
    for (GameVariable* v = game.variables; v && i < values.size(); v = v->next)
        v->value = values[i++];
}

// Taken back or done again, a move leaves nothing selected.
void clearSelection(GameInfo& game) {
    for (BoardPiece& p : game.boardSpec.pieces) p.selected = 0;
}

}  // namespace

GameSnapshot snapshotOf(const GameInfo& game) {
    GameSnapshot s;
    s.pieces = game.boardSpec.pieces;
    for (BoardPiece& p : s.pieces) p.selected = 0;
    s.score = game.score;
    s.scoreMultiplier = game.scoreMultiplier;
    s.variables = variablesOf(game);
    return s;
}

// The snapshot has nothing selected, so the current cells are compared unselected too; otherwise a
// mere selection would be kept as a changed cell.
UndoStep stepBetween(const GameSnapshot& before, const GameInfo& now) {
    UndoStep step;
    const std::vector<BoardPiece>& cells = now.boardSpec.pieces;
    for (size_t i = 0; i < cells.size() && i < before.pieces.size(); ++i) {
        const BoardPiece after = unselected(cells[i]);
        if (!samePiece(before.pieces[i], after))
            step.cells.push_back({static_cast<uint32_t>(i), before.pieces[i], after});
    }
    step.cells.shrink_to_fit();
    step.scoreBefore = before.score;
    step.scoreAfter = now.score;
    step.multiplierBefore = before.scoreMultiplier;
    step.multiplierAfter = now.scoreMultiplier;
    step.variablesBefore = before.variables;
    step.variablesAfter = variablesOf(now);
    return step;
}

// A snapshot of a board of another size is dropped without a step, since its cells cannot be
// matched by index.
void MoveHistory::closeOpenMove(const GameInfo& game) {
    if (!open_) return;
    if (open_->pieces.size() == game.boardSpec.pieces.size())
        undo_.push_back(stepBetween(*open_, game));
    open_.reset();
}

bool MoveHistory::recordMove(const GameInfo& game, bool partOfLastMove) {
    // A removal said to be part of the last move is still recorded when no move is kept, as there
    // is no step for it to join.
    if (closed_) return false;
    // A second removal before the first one's events ran is part of the same step.
    if (partOfLastMove && (open_ || !undo_.empty())) return false;
    // The game at this moment is both the end of the last move and the start of the new one, so
    // the old snapshot is closed before it is replaced.
    closeOpenMove(game);
    open_ = snapshotOf(game);
    redo_.clear();
    return true;
}

namespace {

// Puts the game as it was before the step (back) or after it (forward).
void applyStep(GameInfo& game, const UndoStep& step, bool forward) {
    for (const UndoStep::Cell& c : step.cells)
        if (c.index < game.boardSpec.pieces.size())
            game.boardSpec.pieces[c.index] = forward ? c.after : c.before;
    clearSelection(game);
    game.score = forward ? step.scoreAfter : step.scoreBefore;
    game.scoreMultiplier = forward ? step.multiplierAfter : step.multiplierBefore;
    setVariables(game, forward ? step.variablesAfter : step.variablesBefore);
}

// Moves the last step of `from` to `to`, putting the game at its one end.
void moveStep(GameInfo& game, std::vector<UndoStep>& from, std::vector<UndoStep>& to,
              bool forward) {
    UndoStep step = std::move(from.back());
    from.pop_back();
    applyStep(game, step, forward);
    to.push_back(std::move(step));
}

}  // namespace

bool MoveHistory::undo(GameInfo& game) {
    if (!canUndo()) return false;
    closeOpenMove(game);
    // Tested again because the open move may have been the only one and closing it may have added
    // no step; `moveStep` needs a step to take.
    if (undo_.empty()) return false;
    moveStep(game, undo_, redo_, false);
    return true;
}

bool MoveHistory::redo(GameInfo& game) {
    if (!canRedo()) return false;
    moveStep(game, redo_, undo_, true);
    return true;
}

void MoveHistory::forget() {
    open_.reset();
    undo_.clear();
    redo_.clear();
    closed_ = false;
}

void MoveHistory::importSteps(Steps steps) {
    open_ = std::move(steps.open);
    undo_ = std::move(steps.undo);
    redo_ = std::move(steps.redo);
    closed_ = steps.closed;
}

// An open move counts its whole board, a closed one only its changes: on 100 cells, a move that
// changed 6 counts 100 while open and 6 afterwards.
size_t MoveHistory::cellsKept() const {
    size_t n = open_ ? open_->pieces.size() : 0;
    for (const auto* list : {&undo_, &redo_})
        for (const UndoStep& s : *list) n += s.cells.size();
    return n;
}

}  // namespace features
