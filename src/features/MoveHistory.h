// Undo and redo of the board on screen. A move is a removal with everything its events ran;
// an undo step keeps what the move changed (the cells that differ, before and after, and the
// score, the multiplier and the variables), so a step costs in proportion to the move, not to
// the board. From the board's game-over event on its moves are closed: a score that may be
// ranked is never bettered by taking moves back.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "rules/GameModel.h"

namespace features {

// The game state a move may change: the board, the score, the multiplier and the variables
// (in list order), with nothing selected (selections are not moves).
struct GameSnapshot {
    std::vector<BoardPiece> pieces;
    uint64_t score = 0;
    uint64_t scoreMultiplier = 0;
    std::vector<uint64_t> variables;
};
GameSnapshot snapshotOf(const GameInfo& game);

// What one move changed.
struct UndoStep {
    struct Cell {
        uint32_t index;  // in the board's list
        BoardPiece before, after;
    };
    std::vector<Cell> cells;
    uint64_t scoreBefore = 0, scoreAfter = 0;
    uint64_t multiplierBefore = 0, multiplierAfter = 0;
    std::vector<uint64_t> variablesBefore, variablesAfter;
};
// The step from `before` to the game as it is now.
UndoStep stepBetween(const GameSnapshot& before, const GameInfo& now);

class MoveHistory {
  public:
    // Before a removal empties its cells. A removal that is part of the last move (its events
    // have not run yet) adds no step. False when nothing was recorded.
    bool recordMove(const GameInfo& game, bool partOfLastMove);
    bool canUndo() const { return !closed_ && (open_ || !undo_.empty()); }
    bool canRedo() const { return !closed_ && !redo_.empty(); }
    // Takes the last move back, or does the last one taken back again, on `game`; nothing is
    // left selected. False when there is none (or the game is of another size).
    bool undo(GameInfo& game);
    bool redo(GameInfo& game);

    // From the game-over event on, the board's moves stay made.
    void closeMoves() { closed_ = true; }
    bool movesClosed() const { return closed_; }
    // A new board (or the same one dealt again): no moves, and they are open.
    void forget();

    size_t undoSteps() const { return undo_.size() + (open_ ? 1 : 0); }
    size_t redoSteps() const { return redo_.size(); }
    // The cells the steps keep, for measuring what the history costs.
    size_t cellsKept() const;

    // Every step as it is kept, for a saved game: the open move (the game before it), the
    // steps that undo takes back (oldest first) and those that redo does again (the next one
    // last), and whether the moves are closed. Importing replaces what was kept.
    struct Steps {
        std::optional<GameSnapshot> open;
        std::vector<UndoStep> undo;
        std::vector<UndoStep> redo;
        bool closed = false;
    };
    Steps exportSteps() const { return {open_, undo_, redo_, closed_}; }
    void importSteps(Steps steps);

  private:
    // The last move is still open (its events may still be running): it is the game as it was
    // before it, until the next move or an undo closes it into a step.
    void closeOpenMove(const GameInfo& game);

    std::optional<GameSnapshot> open_;
    std::vector<UndoStep> undo_;
    std::vector<UndoStep> redo_;
    bool closed_ = false;
};

}  // namespace features
