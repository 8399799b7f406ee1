// What a removal did, shown over a few frames: the removed pieces shrink away where they were,
// the pieces that fell or slid move from their old cells to their new ones, and pieces the
// rule set added grow in. The game's state has already changed; this keeps only the board as
// it was before (pieces keep their pieceID through gravity and column closing, so the two
// boards tell where each piece went), the start time and the easing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "rules/GameModel.h"

namespace features {

// Ease-out cubic over t in [0, 1] (clamped): quick at first, settling gently.
double easeOutCubic(double t);

// One piece's way through a removal, in cells (column, row).
struct PieceMotion {
    enum class Kind : uint8_t { Moves, Goes, Comes };
    Kind kind = Kind::Moves;
    BoardPiece piece;  // as it is drawn: for one that goes, as it was before the removal
    int32_t fromX = 0, fromY = 0, toX = 0, toY = 0;
};

// Where a piece in motion is drawn at eased progress e (0 to 1): its place in cells (fractional)
// and its size (1: a whole piece). One that goes has shrunk away by two thirds of the way; one
// that comes grows over all of it.
struct PiecePlace {
    float x = 0, y = 0, scale = 1;
    bool operator==(const PiecePlace&) const = default;
};
PiecePlace placeAt(const PieceMotion& motion, double e);

// The motions from `before` to `after`, two boards of columns x rows stored column by column:
// a piece on both (by pieceID) that changed cell moves; one only before goes; one only after
// comes. Pieces that kept their cell are not listed.
std::vector<PieceMotion> motionsBetween(const std::vector<BoardPiece>& before,
                                        const std::vector<BoardPiece>& after, uint32_t columns,
                                        uint32_t rows);

class MoveAnimation {
  public:
    // How long the motion lasts, in seconds.
    static constexpr double kDuration = 0.22;
    // More pieces in motion than this are not animated (on huge boards a frame of them costs
    // too much to keep the motion smooth): the board changes in one frame.
    static constexpr size_t kMostMoving = 4096;

    // A removal is about to change the board: the board as it is now, at `now` (seconds).
    void begin(std::vector<BoardPiece> before, uint32_t columns, uint32_t rows, double now);
    // The board after the removal: the motions are worked out from the two. False, and the
    // animation is over, when nothing moved, the board is another size, or too many pieces move.
    bool settle(const std::vector<BoardPiece>& after, uint32_t columns, uint32_t rows);
    // Shown at once as it ends: input, a command or an alert does not wait for it.
    void finish();
    // Its first frame is drawn at `now`: the motion's time runs from there, so that the first
    // frame shows every piece where it was.
    void firstShownAt(double now) { start_ = now; }

    // Each removal's motion has a number of its own, from 1.
    uint64_t serial() const { return serial_; }
    // Begun and not finished (settled or not).
    bool running() const { return running_; }
    bool settled() const { return running_ && settled_; }
    // Eased progress at `now`, 0 to 1; over once the duration has passed.
    double progress(double now) const;
    bool over(double now) const { return now - start_ >= kDuration; }

    // The pieces a frame draws (only once settled): every piece in motion and every piece
    // that stays in a column that something crosses, since a frame draws those columns from
    // the motion, not from the board.
    const std::vector<PieceMotion>& motions() const { return motions_; }
    bool crosses(uint32_t column) const { return column < crossed_.size() && crossed_[column]; }
    // The runs of crossed columns, first and last column of each.
    const std::vector<std::pair<uint32_t, uint32_t>>& crossedRuns() const { return runs_; }

  private:
    bool running_ = false, settled_ = false;
    uint64_t serial_ = 0;
    double start_ = 0;
    uint32_t columns_ = 0, rows_ = 0;
    std::vector<BoardPiece> before_;
    std::vector<PieceMotion> motions_;
    std::vector<uint8_t> crossed_;
    std::vector<std::pair<uint32_t, uint32_t>> runs_;
};

}  // namespace features
