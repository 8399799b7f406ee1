/*
 * Counts the pieces and the selection in one pass over the cells, and caches the result for one
 * board until its generation, its address or its cell storage differs.
 */
#include "features/BoardCounts.h"

#include <vector>

#include "board/Board.h"

namespace features {

namespace {

// A selected region is one colour, joined edge to edge.
bool sameColourSelected(const BoardPiece& from, const BoardPiece& to) {
    return to.pieceID != 0 && to.selected && to.color == from.color;
}

}  // namespace

PieceCounts countPieces(const GameInfo& game) {
    PieceCounts n;
    if (!board::hasCells(&game)) return n;
    const std::vector<BoardPiece>& cells = game.boardSpec.pieces;
    std::vector<uint8_t> seen(cells.size());
    for (size_t i = 0; i < cells.size(); ++i) {
        if (cells[i].pieceID == 0) continue;
        ++n.left;
        if (cells[i].selected && cells[i].shape == 1) ++n.spinning;
        // Only the first cell met of a region passes: the walk marks the others as seen, so four
        // joined selected cells of one colour add 1 to regions and 4 to selected.
        if (!cells[i].selected || seen[i]) continue;
        ++n.regions;
        n.selected += board::walkRegion(
            game.boardSpec, static_cast<uint32_t>(i), sameColourSelected,
            [&](uint32_t at) { return seen[at] ? false : (seen[at] = 1, true); }, [](uint32_t) {});
    }
    return n;
}

const PieceCounts& BoardCounts::of(const GameInfo& game) const {
    if (!knownFor(game)) {
        counts_ = countPieces(game);
        countedAt_ = generation_;
        game_ = &game;
        // The pointer is only compared, to notice that the cells were replaced.
        cells_ = game.boardSpec.pieces.data();
        size_ = game.boardSpec.pieces.size();
    }
    return counts_;
}

}  // namespace features
