// Colour regions: like-coloured pieces joined through their four edge neighbours. The walks
// keep their own stack, so a region as large as a 255 x 255 board needs no deep recursion.
#include <vector>

#include "TarnelAppDelegate.h"
#include "engine/Engine.h"

namespace {

// Cells still to look around. One per thread, reused, so that a walk allocates nothing once
// the stack has grown to the largest region seen.
std::vector<BoardPiece*>& walkStack() {
    thread_local std::vector<BoardPiece*> stack;
    return stack;
}

// Visits every piece of start's region once, marking it in flags (indexed by pieceID), and
// returns how many pieces it visited. A piece already marked is not entered again.
template <typename Visit>
uint32_t walkRegion(TarnelAppDelegate& game, BoardPiece* start, int32_t* flags, Visit visit) {
    BoardSpec& board = game.gameInfo->boardSpec;
    const int32_t width = board.boardWidth;
    const int32_t height = board.boardHeight;
    BoardPiece* const cells = board.pieces.data();
    const uint8_t color = start->color;

    std::vector<BoardPiece*>& stack = walkStack();
    stack.clear();
    flags[start->pieceID] = 1;
    visit(start);
    uint32_t count = 1;
    stack.push_back(start);

    auto enter = [&](int32_t x, int32_t y) {
        BoardPiece* n = game.getBoardPieceAtX(x, y);
        if (n->pieceID != 0 && flags[n->pieceID] == 0 && n->color == color) {
            flags[n->pieceID] = 1;
            visit(n);
            ++count;
            stack.push_back(n);
        }
    };
    while (!stack.empty()) {
        BoardPiece* p = stack.back();
        stack.pop_back();
        // The cell's place on the board, from where its record lies.
        const int32_t index = static_cast<int32_t>(p - cells);
        const int32_t x = index / height;
        const int32_t y = index % height;
        if (x > 0) enter(x - 1, y);
        if (x < width - 1) enter(x + 1, y);
        if (y > 0) enter(x, y - 1);
        if (y < height - 1) enter(x, y + 1);
    }
    return count;
}

}  // namespace

uint32_t TarnelAppDelegate::getRegionColorCountForPiece(BoardPiece* piece, int32_t* flags) {
    if (!piece || !engine::hasCells(gameInfo.get())) return 0;
    return walkRegion(*this, piece, flags, [](BoardPiece*) {});
}

void TarnelAppDelegate::selectRegionColorPieces(BoardPiece* piece, int32_t* flags) {
    if (!piece || !engine::hasCells(gameInfo.get())) return;
    requestFrame();
    walkRegion(*this, piece, flags, [](BoardPiece* p) { p->selected = 1; });
}

void TarnelAppDelegate::deSelectRegionColorPieces(BoardPiece* piece, int32_t* flags) {
    if (!piece || !engine::hasCells(gameInfo.get())) return;
    requestFrame();
    walkRegion(*this, piece, flags, [](BoardPiece* p) { p->selected = 0; });
}
