// The board: filling it with random pieces, piece colours, and the two ways to reach a cell.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "TarnelAppDelegate.h"
#include "board/Board.h"
#include "features/PiecePalette.h"

void TarnelAppDelegate::setupGame() {
    clearPieceSprites(0);
    frameChangedAll();
    if (!gameInfo) return;

    GameInfo& g = *gameInfo;
    const uint32_t width = g.boardSpec.boardWidth;
    const uint32_t height = g.boardSpec.boardHeight;
    // The cells downPiece and upPiece named go with the old board.
    downPiece = nullptr;
    upPiece = nullptr;
    g.boardSpec.pieces.assign(static_cast<size_t>(width) * height, BoardPiece{});

    // Every cell holds a record with its own coordinates, even when nothing fills the board.
    size_t index = 0;
    for (uint32_t x = 0; x < width; ++x) {
        for (uint32_t y = 0; y < height; ++y, ++index) {
            g.boardSpec.pieces[index].x = x;
            g.boardSpec.pieces[index].y = y;
        }
    }
    if (g.setupSpec.setupRandomFill == 0) return;

    // The rules conversion never hands out 0 colours or shapes; a board is built all the same.
    const long numColors = std::max<long>(1, g.pieceSpec.numColors);
    const long numShapes = std::max<long>(1, g.pieceSpec.numShapes);
    // The draws per cell come in a fixed order (colour, shape, hole), so a seed gives one board.
    index = 0;
    for (uint32_t x = 0; x < width; ++x) {
        for (uint32_t y = 0; y < height; ++y, ++index) {
            BoardPiece& piece = g.boardSpec.pieces[index];
            piece.color = static_cast<uint8_t>(random() % numColors + 1);
            piece.shape = static_cast<uint8_t>(random() % numShapes + 1);
            setPieceColor(&piece);
            piece.pieceID = static_cast<uint32_t>(index + 1);
            if (g.setupSpec.holesAllowed && random() % numColors == 0) piece.pieceID = 0;
        }
    }
}

void TarnelAppDelegate::setPieceColor(BoardPiece* piece) {
    if (const auto c = features::colourFor(piece->color, colourBlindPieces))
        piece->red = c->red, piece->green = c->green, piece->blue = c->blue;
    if (gameInfo && gameInfo->pieceSpec.colorsMatchShapes) piece->shape = piece->color;
}

BoardPiece* TarnelAppDelegate::getBoardPieceAtX(int32_t x, int32_t y) {
    BoardSpec& board = gameInfo->boardSpec;
    const size_t index = static_cast<size_t>(x) * board.boardHeight + static_cast<size_t>(y);
    BoardPiece* piece = &board.pieces[index];
    if (piece->x != static_cast<uint32_t>(x))
        printf("Mismatch on X.  %d != %d\n", x, static_cast<int32_t>(piece->x));
    if (piece->y != static_cast<uint32_t>(y))
        printf("Mismatch on Y.  %d != %d\n", y, static_cast<int32_t>(piece->y));
    return piece;
}

BoardPiece* TarnelAppDelegate::getBoardPieceAtWindowX(float x, float y) {
    if (!gameInfo) return nullptr;
    // The same layout drawBoard lays the board out with.
    const std::optional<board::Cell> cell = board::cellAt(*gameInfo, winWidth, winHeight, x, y);
    if (!cell) return nullptr;
    return getBoardPieceAtX(static_cast<int32_t>(cell->x), static_cast<int32_t>(cell->y));
}
