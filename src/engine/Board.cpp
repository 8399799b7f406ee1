// The board: filling it with random pieces, piece colours, and the two ways to reach a cell.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "TarnelAppDelegate.h"

namespace {
struct ColorRGB {
    float red, green, blue;
};

// Colour codes 1 to 10; any other code keeps whatever components the piece has.
constexpr ColorRGB kPieceColors[10] = {
    {1.0f, 0.0f, 0.0f},     // red
    {0.0f, 0.75f, 0.0f},    // green
    {0.0f, 0.0f, 0.75f},    // blue
    {0.5f, 0.0f, 0.5f},     // purple
    {0.0f, 0.5f, 1.0f},     // sky blue
    {1.0f, 1.0f, 0.0f},     // yellow
    {1.0f, 0.5f, 0.25f},    // orange
    {0.65f, 0.65f, 0.65f},  // grey
    {1.0f, 1.0f, 1.0f},     // white
    {0.0f, 0.0f, 0.0f},     // black
};
}  // namespace

void TarnelAppDelegate::setupGame() {
    clearPieceSprites(0);
    markFrameDirty();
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
    if (piece->color >= 1 && piece->color <= 10) {
        const ColorRGB& c = kPieceColors[piece->color - 1];
        piece->red = c.red;
        piece->green = c.green;
        piece->blue = c.blue;
    }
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
    const GameInfo& g = *gameInfo;
    const int32_t width = g.boardSpec.boardWidth;
    const int32_t height = g.boardSpec.boardHeight;
    // A board without cells has no point on it (and nothing to divide by).
    if (width == 0 || height == 0 || g.boardSpec.pieces.empty()) return nullptr;

    // The same layout drawBoard lays the board out with.
    const float margin = g.boardSpec.hasLauncher ? 50.0f : 10.0f;
    const float cellHeight = (winHeight - 2.0f * margin) / static_cast<float>(height);
    float cellWidth = (winHeight - 2.0f * margin) / static_cast<float>(width);
    float leftEdge;
    if (g.pieceSpec.squareShapes) {
        cellWidth = cellHeight;
        const float spare = winWidth - static_cast<float>(width) * cellWidth;
        leftEdge = static_cast<float>(static_cast<double>(spare) / 2.0);
    } else {
        leftEdge = (winWidth - winHeight) / 2.0f + margin;
    }

    // Truncation toward zero: a point less than a cell left of or below the board still lands
    // in column or row 0. Compare before converting so that far-off points never overflow.
    const float column = (x - leftEdge) / cellWidth;
    const float row = (y - margin) / cellHeight;
    if (!(column > -1.0f && column < static_cast<float>(width))) return nullptr;
    if (!(row > -1.0f && row < static_cast<float>(height))) return nullptr;
    const int32_t cx = static_cast<int32_t>(column);
    const int32_t cy = static_cast<int32_t>(row);
    if (cx < 0 || cx >= width || cy < 0 || cy >= height) return nullptr;
    return getBoardPieceAtX(cx, cy);
}
