// Is the game over? It goes on while some colour region is as large as a click may select.
#include <vector>

#include "TarnelAppDelegate.h"
#include "board/Board.h"
#include "engine/Engine.h"

namespace {

// True when some region of the board holds at least minimumPieces pieces. Each region is
// measured once: the flags stay set between walks, so a cell already counted is skipped.
bool boardHasMove(TarnelAppDelegate& game, uint32_t minimumPieces) {
    if (!board::hasCells(game.gameInfo.get())) return false;
    const BoardSpec& board = game.gameInfo->boardSpec;
    const int32_t width = board.boardWidth;
    const int32_t height = board.boardHeight;
    std::vector<int32_t> flags(static_cast<size_t>(width + 1) * height);
    for (int32_t x = 0; x < width; ++x) {
        for (int32_t y = 0; y < height; ++y) {
            BoardPiece* piece = game.getBoardPieceAtX(x, y);
            if (piece->pieceID == 0 || flags[piece->pieceID] != 0) continue;
            if (game.getRegionColorCountForPiece(piece, flags.data()) >= minimumPieces) return true;
        }
    }
    return false;
}

}  // namespace

void TarnelAppDelegate::performActionCheckForGameCompletion() {
    if (!gameInfo) return;
    bool over = true;
    for (const CompletionCriterion* c = gameInfo->completionCriteria; c && over; c = c->next) {
        if (c->completionType != CompletionNoMovesLeft) continue;
        // A move is what a click may select.
        const UserEvent* select = isUserEventSupported(UserSelectColorRegion);
        if (!select) continue;
        if (boardHasMove(*this, select->minimumPieces)) over = false;
    }
    if (over) queueEventOfType(EventGameOver);
}
