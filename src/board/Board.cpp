#include "board/Board.h"

#include <algorithm>

namespace board {

std::vector<uint32_t>& walkStack() {
    thread_local std::vector<uint32_t> stack;
    return stack;
}

std::vector<uint32_t> colourRegion(const BoardSpec& board, uint32_t start) {
    if (start >= board.pieces.size() || board.pieces[start].pieceID == 0) return {};
    std::vector<uint8_t> seen(board.pieces.size());
    std::vector<uint32_t> region;
    walkRegion(
        board, start, sameColourPiece,
        [&](uint32_t at) { return seen[at] ? false : (seen[at] = 1, true); },
        [&](uint32_t at) { region.push_back(at); });
    std::sort(region.begin(), region.end());
    return region;
}

BoardLayout layoutFor(const GameInfo& game, float spaceWidth, float spaceHeight) {
    BoardLayout l{};
    const uint32_t columns = game.boardSpec.boardWidth, rows = game.boardSpec.boardHeight;
    l.margin = game.boardSpec.hasLauncher ? 50.0f : 10.0f;
    // A board without cells is laid out as one of no width or no height: its frame and texts
    // still find their places.
    l.cellHeight = rows ? (spaceHeight - 2 * l.margin) / rows : 0.0f;
    l.cellWidth = columns ? (spaceHeight - 2 * l.margin) / columns : 0.0f;
    // Square cells of a board wider than tall, sized by its rows, would reach over the name
    // and the score beside the square (the score of a 20 x 15 board lay off the window): they
    // take the square's width by its columns instead, and the board stands on its foot.
    if (game.pieceSpec.squareShapes && columns > rows) l.cellHeight = l.cellWidth;
    l.pieceHeight = l.cellHeight - 3;
    if (game.pieceSpec.squareShapes) {
        l.pieceWidth = l.pieceHeight;
        l.cellWidth = l.cellHeight;
        l.leftEdge =
            static_cast<float>((static_cast<double>(spaceWidth) - columns * l.cellWidth) / 2.0);
    } else {
        l.pieceWidth = l.cellWidth - 3;
        l.leftEdge = (spaceWidth - spaceHeight) / 2 + l.margin;
    }
    return l;
}

std::optional<Cell> cellAt(const GameInfo& game, float spaceWidth, float spaceHeight, float x,
                           float y) {
    // A board without cells has no point on it (and nothing to divide by).
    if (!hasCells(&game)) return std::nullopt;
    const int32_t width = game.boardSpec.boardWidth;
    const int32_t height = game.boardSpec.boardHeight;
    const BoardLayout l = layoutFor(game, spaceWidth, spaceHeight);
    // Truncation toward zero: a point less than a cell left of or below the board still lands
    // in column or row 0. Compare before converting so that far-off points never overflow.
    const float column = (x - l.leftEdge) / l.cellWidth;
    const float row = (y - l.margin) / l.cellHeight;
    if (!(column > -1.0f && column < static_cast<float>(width))) return std::nullopt;
    if (!(row > -1.0f && row < static_cast<float>(height))) return std::nullopt;
    const int32_t cx = static_cast<int32_t>(column);
    const int32_t cy = static_cast<int32_t>(row);
    if (cx < 0 || cx >= width || cy < 0 || cy >= height) return std::nullopt;
    return Cell{static_cast<uint32_t>(cx), static_cast<uint32_t>(cy)};
}

}  // namespace board
