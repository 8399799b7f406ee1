/*
 * Moves one unfinished board and its moves into a single slot and out again; a successful return
 * empties the slot, so each kept board comes back at most once.
 */
#include "features/AbandonedBoard.h"

#include <utility>

namespace features {

void AbandonedBoard::abandon(const GameInfo& game, uint32_t number, MoveHistory& history) {
    if (history.movesClosed()) {
        kept_.reset();
        return;
    }
    if (history.undoSteps() == 0) return;
    kept_ = Kept{snapshotOf(game), number, std::move(history)};
    // The move above leaves the history's content unspecified, so it is emptied explicitly.
    history.forget();
}

bool AbandonedBoard::bringBack(GameInfo& game, MoveHistory& history, uint32_t& number) {
    if (!kept_ || kept_->state.pieces.size() != game.boardSpec.pieces.size()) return false;
    Kept& kept = *kept_;
    game.boardSpec.pieces = std::move(kept.state.pieces);
    game.score = kept.state.score;
    game.scoreMultiplier = kept.state.scoreMultiplier;
    size_t i = 0;
    // Values return by position, not by name; the shorter of list and snapshot ends the loop.
    for (GameVariable* v = game.variables; v && i < kept.state.variables.size(); v = v->next)
        v->value = kept.state.variables[i++];
    history = std::move(kept.history);
    number = kept.number;
    kept_.reset();
    return true;
}

}  // namespace features
