#include "features/StatusLine.h"

#include <cinttypes>
#include <cstdio>
#include <vector>

#include "board/Board.h"

namespace features {

namespace {

std::string ordinal(int32_t n) {
    const int32_t lastTwo = n % 100, last = n % 10;
    const char* suffix = "th";
    if (lastTwo < 11 || lastTwo > 13) {
        if (last == 1) suffix = "st";
        if (last == 2) suffix = "nd";
        if (last == 3) suffix = "rd";
    }
    return std::to_string(n) + suffix;
}

std::string counted(uint64_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// A selected region is one colour, joined edge to edge.
bool sameColourSelected(const BoardPiece& from, const BoardPiece& to) {
    return to.pieceID != 0 && to.selected && to.color == from.color;
}

std::string abandonedNote(const std::optional<Abandoned>& abandoned) {
    if (!abandoned) return {};
    return " \u00b7 New board (Undo brings back board " + std::to_string(abandoned->board) + ")";
}

}  // namespace

std::string composeStatusLine(const GameInfo* game, uint32_t boardNumber, const Outcome& outcome,
                              const std::optional<Abandoned>& abandoned) {
    if (!board::hasCells(game)) return {};
    const GameInfo& g = *game;
    const std::vector<BoardPiece>& cells = g.boardSpec.pieces;

    uint64_t left = 0, selected = 0, regions = 0;
    std::vector<uint8_t> seen(cells.size());
    for (size_t i = 0; i < cells.size(); ++i) {
        if (cells[i].pieceID == 0) continue;
        ++left;
        if (!cells[i].selected || seen[i]) continue;
        ++regions;
        selected += board::walkRegion(
            g.boardSpec, static_cast<uint32_t>(i), sameColourSelected,
            [&](uint32_t at) { return seen[at] ? false : (seen[at] = 1, true); }, [](uint32_t) {});
    }

    std::string line = g.gameName + " \u00b7 Board " + std::to_string(boardNumber) + " \u00b7 ";
    const std::string piecesLeft = counted(left, "piece left", "pieces left");
    if (outcome.over) {
        char score[32];
        snprintf(score, sizeof score, "%" PRId64, static_cast<int64_t>(g.score));
        line += piecesLeft + " \u00b7 Game over: " + score;
        if (outcome.notSaved)
            line += ", not saved";
        else if (outcome.rank && *outcome.rank >= 0)
            line += ", " + ordinal(*outcome.rank + 1) + " of " + std::to_string(kRankedPlaces) +
                    " best";
        else if (outcome.rank)
            line += ", not among the " + std::to_string(kRankedPlaces) + " best";
        return line + abandonedNote(abandoned);
    }
    if (selected == 0)
        line += "nothing selected";
    else
        line += counted(selected, "piece", "pieces") + " selected in " +
                counted(regions, "region", "regions");
    return line + " \u00b7 " + piecesLeft + abandonedNote(abandoned);
}

void StatusLine::ranked(int32_t rank, bool notSaved) {
    rank_ = rank;
    notSaved_ = notSaved;
}

void StatusLine::forgetOutcome() {
    rank_.reset();
    notSaved_ = false;
}

bool StatusLine::show(std::string text) {
    if (text == shown_) return false;
    shown_ = std::move(text);
    return true;
}

}  // namespace features
