// Colour regions: like-coloured pieces joined through their four edge neighbours, walked by
// the board's one region walk. flags is indexed by pieceID: a piece marked there is not
// entered again, so walks that share flags measure each region once.
#include <algorithm>
#include <vector>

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

namespace {

// Sets the selection of the region walked from `piece` and tells `counts` what that did: when
// the walk covered the whole colour region and flipped every piece of it, the region is one
// more (or one fewer) selected region; anything else is counted again.
void setRegionSelection(GameInfo& game, BoardPiece* piece, int32_t* flags, uint8_t to,
                        features::BoardCounts& counts) {
    const BoardSpec& board = game.boardSpec;
    // Kept between walks, like the walk's own stack: a click takes no block of its own.
    static thread_local std::vector<uint32_t> walked;
    walked.clear();
    uint64_t flipped = 0, spinning = 0;
    bool allPieces = true;
    BoardPiece* const cells = game.boardSpec.pieces.data();
    walkColourRegion(game, piece, flags, [&](BoardPiece& p) {
        walked.push_back(static_cast<uint32_t>(&p - cells));
        if (p.pieceID == 0) allPieces = false;
        if ((p.selected != 0) != (to != 0)) {
            ++flipped;
            if (p.shape == 1) ++spinning;
        }
        p.selected = to;
    });
    counts.changed(game, [&](features::PieceCounts& n) {
        if (!allPieces || flipped != walked.size()) return false;
        // The whole region: no piece of its colour beside it was left out of the walk.
        std::sort(walked.begin(), walked.end());
        const int32_t width = board.boardWidth, height = board.boardHeight;
        for (const uint32_t at : walked) {
            const int32_t x = static_cast<int32_t>(at) / height;
            const int32_t y = static_cast<int32_t>(at) % height;
            auto apart = [&](int32_t nx, int32_t ny) {
                if (nx < 0 || ny < 0 || nx >= width || ny >= height) return false;
                const uint32_t next = static_cast<uint32_t>(nx * height + ny);
                return board::sameColourPiece(cells[at], cells[next]) &&
                       !std::binary_search(walked.begin(), walked.end(), next);
            };
            if (apart(x - 1, y) || apart(x + 1, y) || apart(x, y - 1) || apart(x, y + 1))
                return false;
        }
        if (to) {
            n.selected += flipped;
            n.spinning += spinning;
            ++n.regions;
        } else {
            if (n.selected < flipped || n.spinning < spinning || n.regions == 0) return false;
            n.selected -= flipped;
            n.spinning -= spinning;
            --n.regions;
        }
        return true;
    });
}

}  // namespace

void TarnelAppDelegate::selectRegionColorPieces(BoardPiece* piece, int32_t* flags) {
    if (!piece || !board::hasCells(gameInfo.get())) return;
    frameChanged();
    setRegionSelection(*gameInfo, piece, flags, 1, pieceCounts);
}

void TarnelAppDelegate::deSelectRegionColorPieces(BoardPiece* piece, int32_t* flags) {
    if (!piece || !board::hasCells(gameInfo.get())) return;
    frameChanged();
    setRegionSelection(*gameInfo, piece, flags, 0, pieceCounts);
}
