// What the status line and the frame schedule count on the board: the pieces left, those
// selected and in how many regions, and how many of the selected ones spin. The board is
// walked once after a change that does not say what it did to them; a change that does (a
// region selected, a removal) keeps them up to date at the cost of what it touched.
#pragma once

#include <cstdint>
#include <cstddef>

#include "rules/GameModel.h"

namespace features {

struct PieceCounts {
    uint64_t left = 0;      // cells holding a piece
    uint64_t selected = 0;  // pieces selected
    uint64_t regions = 0;   // selected regions: selected pieces of one colour, edge to edge
    uint64_t spinning = 0;  // selected pieces of shape 1 (the model that turns)
    bool operator==(const PieceCounts&) const = default;
};

// Walks the board once.
PieceCounts countPieces(const GameInfo& game);

class BoardCounts {
  public:
    // The board's pieces or their selection changed in a way not told: they are counted again
    // when next asked.
    void changed() { ++generation_; }
    // A change whose effect on the counts `apply` knows: it updates the counts known before the
    // change (and returns true), or returns false when it cannot tell; counts not known before
    // are counted again when next asked.
    template <typename Apply>
    void changed(const GameInfo& game, Apply apply) {
        const bool known = knownFor(game);
        ++generation_;
        if (known && apply(counts_)) countedAt_ = generation_;
    }

    // The counts of `game`'s board as it is now.
    const PieceCounts& of(const GameInfo& game) const;

  private:
    bool knownFor(const GameInfo& game) const {
        return countedAt_ == generation_ && game_ == &game &&
               cells_ == game.boardSpec.pieces.data() && size_ == game.boardSpec.pieces.size();
    }

    uint64_t generation_ = 1;
    // The last counts: of which board, with how many cells, as it was at which change.
    mutable PieceCounts counts_;
    mutable uint64_t countedAt_ = 0;
    mutable const GameInfo* game_ = nullptr;
    mutable const BoardPiece* cells_ = nullptr;
    mutable size_t size_ = 0;
};

}  // namespace features
