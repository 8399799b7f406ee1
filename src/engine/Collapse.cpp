// Closing the gaps after a removal: gravity, and removing empty or full lines. Each runs in
// one pass over the board: the lines (or pieces) that stay are moved down or left in order,
// whole records at a time, and the cells left over at the far end are emptied.
#include "TarnelAppDelegate.h"
#include "board/Board.h"
#include "engine/Engine.h"

namespace {

enum class Keep { Occupied, NotEmpty, NotFull };

// Copies the record of cell (fromX, fromY) over cell (toX, toY) and gives it its new place.
void moveCell(TarnelAppDelegate& game, int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
    BoardPiece* to = game.getBoardPieceAtX(toX, toY);
    *to = *game.getBoardPieceAtX(fromX, fromY);
    to->x = static_cast<uint32_t>(toX);
    to->y = static_cast<uint32_t>(toY);
}

// The far-end cell keeps its stale contents, only it holds no piece.
void vacate(TarnelAppDelegate& game, int32_t x, int32_t y) {
    BoardPiece* cell = game.getBoardPieceAtX(x, y);
    cell->pieceID = 0;
    cell->x = static_cast<uint32_t>(x);
    cell->y = static_cast<uint32_t>(y);
}

int32_t occupiedInRow(TarnelAppDelegate& game, int32_t row, int32_t width) {
    int32_t n = 0;
    for (int32_t x = 0; x < width; ++x)
        if (game.getBoardPieceAtX(x, row)->pieceID != 0) ++n;
    return n;
}

// Moves the rows that stay down over the ones that go, keeping their order; empty rows
// collect at the top.
void compactRows(TarnelAppDelegate& game, Keep keep) {
    const int32_t width = game.gameInfo->boardSpec.boardWidth;
    const int32_t height = game.gameInfo->boardSpec.boardHeight;
    int32_t to = 0;
    for (int32_t row = 0; row < height; ++row) {
        const int32_t n = occupiedInRow(game, row, width);
        const bool stays = keep == Keep::NotEmpty ? n > 0 : n < width;
        if (!stays) continue;
        if (row != to)
            for (int32_t x = 0; x < width; ++x) moveCell(game, x, row, x, to);
        ++to;
    }
    for (int32_t row = to; row < height; ++row)
        for (int32_t x = 0; x < width; ++x) vacate(game, x, row);
}

}  // namespace

void TarnelAppDelegate::piecesMoved() {
    // No piece goes and none is added; with none selected, no selected region can join or part.
    pieceCounts.changed(*gameInfo, [](const features::PieceCounts& n) { return n.selected == 0; });
}

void TarnelAppDelegate::performActionCollapseInDirection(int32_t direction) {
    if (direction != DirectionDown || !board::hasCells(gameInfo.get())) return;
    frameChanged();
    piecesMoved();
    const int32_t width = gameInfo->boardSpec.boardWidth;
    const int32_t height = gameInfo->boardSpec.boardHeight;
    // In each column the pieces settle at the bottom in the order they had.
    for (int32_t x = 0; x < width; ++x) {
        int32_t to = 0;
        for (int32_t y = 0; y < height; ++y) {
            if (getBoardPieceAtX(x, y)->pieceID == 0) continue;
            if (y != to) moveCell(*this, x, y, x, to);
            ++to;
        }
        for (int32_t y = to; y < height; ++y) vacate(*this, x, y);
    }
}

void TarnelAppDelegate::performActionCollapseEmptyRows(int32_t direction) {
    if (!board::hasCells(gameInfo.get())) return;
    frameChanged();
    piecesMoved();
    if (direction == DirectionDown) {
        compactRows(*this, Keep::NotEmpty);
    } else if (direction == DirectionLeft) {
        // Columns with a piece move left in order; the empty ones collect at the right.
        const int32_t width = gameInfo->boardSpec.boardWidth;
        const int32_t height = gameInfo->boardSpec.boardHeight;
        int32_t to = 0;
        for (int32_t column = 0; column < width; ++column) {
            bool occupied = false;
            for (int32_t y = 0; y < height && !occupied; ++y)
                occupied = getBoardPieceAtX(column, y)->pieceID != 0;
            if (!occupied) continue;
            if (column != to)
                for (int32_t y = 0; y < height; ++y) moveCell(*this, column, y, to, y);
            ++to;
        }
        for (int32_t column = to; column < width; ++column)
            for (int32_t y = 0; y < height; ++y) vacate(*this, column, y);
    }
}

void TarnelAppDelegate::performActionCollapseFullRows(int32_t direction) {
    if (direction != DirectionDown || !board::hasCells(gameInfo.get())) return;
    frameChanged();
    pieceCounts.changed();  // full rows go
    compactRows(*this, Keep::NotFull);
}
