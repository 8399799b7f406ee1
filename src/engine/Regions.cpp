// Colour regions: like-coloured pieces joined through their four edge neighbours, walked by
// the board's one region walk. flags is indexed by pieceID: a piece marked there is not
// entered again, so walks that share flags measure each region once.
#include "TarnelAppDelegate.h"
#include "board/Board.h"

namespace {

template <typename Visit>
uint32_t walkColourRegion(GameInfo& game, BoardPiece* start, int32_t* flags, Visit visit) {
    BoardSpec& board = game.boardSpec;
    BoardPiece* const cells = board.pieces.data();
    auto mark = [&](uint32_t at) {
        int32_t& flag = flags[cells[at].pieceID];
        if (flag != 0) return false;
        flag = 1;
        return true;
    };
    return board::walkRegion(board, static_cast<uint32_t>(start - cells), board::sameColourPiece,
                             mark, [&](uint32_t at) { visit(cells[at]); });
}

}  // namespace

uint32_t TarnelAppDelegate::getRegionColorCountForPiece(BoardPiece* piece, int32_t* flags) {
    if (!piece || !board::hasCells(gameInfo.get())) return 0;
    return walkColourRegion(*gameInfo, piece, flags, [](BoardPiece&) {});
}

void TarnelAppDelegate::selectRegionColorPieces(BoardPiece* piece, int32_t* flags) {
    if (!piece || !board::hasCells(gameInfo.get())) return;
    frameChanged();
    walkColourRegion(*gameInfo, piece, flags, [](BoardPiece& p) { p.selected = 1; });
}

void TarnelAppDelegate::deSelectRegionColorPieces(BoardPiece* piece, int32_t* flags) {
    if (!piece || !board::hasCells(gameInfo.get())) return;
    frameChanged();
    walkColourRegion(*gameInfo, piece, flags, [](BoardPiece& p) { p.selected = 0; });
}
