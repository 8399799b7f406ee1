// The board's own geometry, with no state and nothing of the game around it: whether a game
// has cells, where cell (x, y) lies in the board's list, the colour-region walk, and where the
// board lies in the drawing space. Everything that needs one of these asks here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "rules/GameModel.h"

namespace board {

// True when the game has a board of boardWidth x boardHeight cells, at least one.
inline bool hasCells(const GameInfo* game) {
    return game && !game->boardSpec.pieces.empty() &&
           game->boardSpec.pieces.size() ==
               static_cast<size_t>(game->boardSpec.boardWidth) * game->boardSpec.boardHeight;
}

// The board lists its cells column by column.
inline uint32_t cellIndex(const BoardSpec& board, uint32_t x, uint32_t y) {
    return x * static_cast<uint32_t>(board.boardHeight) + y;
}

// Cells still to look around. One per thread, reused, so that a walk allocates nothing once
// the stack has grown to the largest region seen.
std::vector<uint32_t>& walkStack();

// Visits every cell of the region around `start` (a cell index) once: the cells joined to it
// edge to edge through neighbours for which joins(from, neighbour) holds. mark(index) marks a
// cell and says whether it was unmarked; a marked cell is not entered again (the start is
// walked from all the same). visit(index) sees
// each cell of the region, the start first. Returns how many cells it visited. The walk keeps
// its own stack, so a region as large as a 255 x 255 board needs no deep recursion.
template <typename Joins, typename Mark, typename Visit>
uint32_t walkRegion(const BoardSpec& board, uint32_t start, Joins joins, Mark mark, Visit visit) {
    const int32_t width = board.boardWidth;
    const int32_t height = board.boardHeight;
    const BoardPiece* const cells = board.pieces.data();

    std::vector<uint32_t>& stack = walkStack();
    stack.clear();
    mark(start);  // the start is the region's, marked or not
    visit(start);
    uint32_t count = 1;
    stack.push_back(start);

    while (!stack.empty()) {
        const uint32_t at = stack.back();
        stack.pop_back();
        const int32_t x = static_cast<int32_t>(at) / height;
        const int32_t y = static_cast<int32_t>(at) % height;
        auto enter = [&](int32_t nx, int32_t ny) {
            const uint32_t n = static_cast<uint32_t>(nx * height + ny);
            if (!joins(cells[at], cells[n]) || !mark(n)) return;
            visit(n);
            ++count;
            stack.push_back(n);
        };
        if (x > 0) enter(x - 1, y);
        if (x < width - 1) enter(x + 1, y);
        if (y > 0) enter(x, y - 1);
        if (y < height - 1) enter(x, y + 1);
    }
    return count;
}

// A colour region: pieces of one colour, joined edge to edge.
inline bool sameColourPiece(const BoardPiece& from, const BoardPiece& to) {
    return to.pieceID != 0 && to.color == from.color;
}

// The cells (indices, ascending) of the colour region around the piece at `start`; none when
// the cell is empty.
std::vector<uint32_t> colourRegion(const BoardSpec& board, uint32_t start);

// Where the board lies in the drawing space: the piece in column x, row y has its lower-left
// corner at (x * cellWidth + leftEdge, y * cellHeight + margin) and is pieceWidth x pieceHeight.
// Drawing and the cell lookup both lay the board out with this.
struct BoardLayout {
    float margin, cellWidth, cellHeight, pieceWidth, pieceHeight, leftEdge;
};
BoardLayout layoutFor(const GameInfo& game, float spaceWidth, float spaceHeight);

// The cell (column, row) under the point (x, y) of the drawing space, or none off the board.
// A point less than a cell left of or below the board lands in column or row 0.
struct Cell {
    uint32_t x, y;
};
std::optional<Cell> cellAt(const GameInfo& game, float spaceWidth, float spaceHeight, float x,
                           float y);

}  // namespace board
