// Undo and redo of the board on screen. A move is a removal with everything its events ran;
// an undo step is the game state the move changed, kept from before it. From the board's
// game-over event on its moves are closed: a score that may be ranked is never bettered by
// taking moves back.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "rules/GameModel.h"

namespace features {

// What a move changes: the board, the score, the multiplier and the variables (in list
// order). Selections are not moves: a step keeps nothing selected.
struct UndoStep {
    std::vector<BoardPiece> pieces;
    uint64_t score = 0;
    uint64_t scoreMultiplier = 0;
    std::vector<uint64_t> variables;
};

// The game as a step (nothing selected in it).
UndoStep stepOf(const GameInfo& game);
// Puts a step back into the game; false (and nothing changed) when it is of another board size.
bool restoreStep(GameInfo& game, const UndoStep& step);

class MoveHistory {
  public:
    // Before a removal empties its cells: `before` is what the move started from. A removal
    // that is part of the last move (its events have not run yet) adds no step. False when
    // nothing was recorded.
    bool recordMove(const std::function<UndoStep()>& before, bool partOfLastMove);
    bool canUndo() const { return !closed_ && !undo_.empty(); }
    bool canRedo() const { return !closed_ && !redo_.empty(); }
    // The step to go back to; `now` is kept to be done again.
    UndoStep undo(UndoStep now);
    // The step to do again; `now` is kept to be taken back.
    UndoStep redo(UndoStep now);

    // From the game-over event on, the board's moves stay made.
    void closeMoves() { closed_ = true; }
    bool movesClosed() const { return closed_; }
    // A new board (or the same one dealt again): no moves, and they are open.
    void forget();

    size_t undoSteps() const { return undo_.size(); }
    size_t redoSteps() const { return redo_.size(); }

  private:
    std::vector<UndoStep> undo_;
    std::vector<UndoStep> redo_;
    bool closed_ = false;
};

}  // namespace features
