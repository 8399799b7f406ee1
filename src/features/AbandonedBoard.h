// The board thrown away by New Board (escape) while its game went on: kept whole, with its
// moves, until the next board's first move, so that Undo can bring it back. A board whose game
// is over is never kept: its score may have been ranked. Restart This Board is asked for on
// purpose, to play the same board from its start: it keeps nothing.
#pragma once

#include <cstdint>
#include <optional>

#include "features/MoveHistory.h"
#include "rules/GameModel.h"

namespace features {

class AbandonedBoard {
  public:
    // `game` (board `number`, its moves in `history`) is about to be thrown away. A board with
    // moves whose game goes on is kept, and `history` is left empty. A board without moves keeps
    // what was kept before (skipping through fresh boards loses no game), one whose game is over
    // drops it.
    void abandon(const GameInfo& game, uint32_t number, MoveHistory& history);
    // The next board's first move: what was thrown away stays thrown away.
    void drop() { kept_.reset(); }

    bool has() const { return kept_.has_value(); }
    // The kept board's number.
    uint32_t number() const { return kept_ ? kept_->number : 0; }

    // Puts the kept board back into `game` (pieces, score, multiplier, variables, nothing
    // selected), its moves into `history` and its number into `number`, and forgets it.
    // False when nothing is kept or `game` is of another size.
    bool bringBack(GameInfo& game, MoveHistory& history, uint32_t& number);

  private:
    struct Kept {
        GameSnapshot state;
        uint32_t number = 0;
        MoveHistory history;
    };
    std::optional<Kept> kept_;
};

}  // namespace features
