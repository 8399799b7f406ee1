// The status line under the view: the game, the board number, the selection, the pieces left
// and, once the game is over, its score and where it ranked.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "features/BoardCounts.h"
#include "features/Translate.h"
#include "rules/GameModel.h"

namespace features {

// How the board's game ended, as far as the status line tells it.
struct Outcome {
    bool over = false;            // the game-over event ran
    std::optional<int32_t> rank;  // the best-score check's place (-1: not among the best)
    bool notSaved = false;        // it would have been kept but could not be written
};

// A board thrown away that Undo can still bring back.
struct Abandoned {
    uint32_t board = 0;
};

// The line for the game as it is; "" without a board. With `abandoned` it ends by saying
// that Undo brings that board back. Its words are in the language `translate` gives; the
// game's name stays as the rule set writes it, and every number is a whole one.
std::string composeStatusLine(const GameInfo* game, uint32_t boardNumber, const Outcome& outcome,
                              const std::optional<Abandoned>& abandoned = std::nullopt,
                              const Translate& translate = untranslated);
// The same line from the board's counts as they are (`countPieces` of `game`).
std::string composeStatusLine(const GameInfo* game, const PieceCounts& counts, uint32_t boardNumber,
                              const Outcome& outcome,
                              const std::optional<Abandoned>& abandoned = std::nullopt,
                              const Translate& translate = untranslated);

class StatusLine {
  public:
    // What the best-score check found for this board's score.
    void ranked(int32_t rank, bool notSaved);
    // A new board: nothing ranked yet.
    void forgetOutcome();
    Outcome outcome(bool over) const { return Outcome{over, rank_, notSaved_}; }

    // Keeps `text` as the line shown; true when it differs from what was shown.
    bool show(std::string text);
    const std::string& shown() const { return shown_; }

  private:
    std::optional<int32_t> rank_;
    bool notSaved_ = false;
    std::string shown_;
};

}  // namespace features
