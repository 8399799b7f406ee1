/*
 * Builds the status text from the game, its piece counts and the outcome, and remembers the text
 * last shown. The shorter `composeStatusLine` counts the pieces and hands over to the longer one,
 * which writes either the game-over part or the selection part. `StatusLine` keeps the rank and
 * the not-saved mark until `forgetOutcome`; `outcome` packs them for the composer, and `show`
 * tells whether the composed text is new.
 */
#include "features/StatusLine.h"

#include <cinttypes>
#include <cstdio>

#include "board/Board.h"

namespace features {

namespace {

// The place in English is an ordinal ("2nd of 20 best"); each ending has its own text, so that
// a language without them words the place its own way.
const char* placeText(int32_t n) {
    // 11, 12 and 13 take "th" in spite of their last digit, in every hundred: 112 gives "112th",
    // while 22 gives "22nd".
    const int32_t lastTwo = n % 100, last = n % 10;
    if (lastTwo < 11 || lastTwo > 13) {
        if (last == 1) return TARNEL_TRANSLATE_NOOP("StatusLine", "%1st of %2 best");
        if (last == 2) return TARNEL_TRANSLATE_NOOP("StatusLine", "%1nd of %2 best");
        if (last == 3) return TARNEL_TRANSLATE_NOOP("StatusLine", "%1rd of %2 best");
    }
    return TARNEL_TRANSLATE_NOOP("StatusLine", "%1th of %2 best");
}

}  // namespace

std::string composeStatusLine(const GameInfo* game, uint32_t boardNumber, const Outcome& outcome,
                              const std::optional<Abandoned>& abandoned,
                              const Translate& translate) {
    // Tested before the game is dereferenced for counting.
    if (!board::hasCells(game)) return {};
    return composeStatusLine(game, countPieces(*game), boardNumber, outcome, abandoned, translate);
}

std::string composeStatusLine(const GameInfo* game, const PieceCounts& counts, uint32_t boardNumber,
                              const Outcome& outcome, const std::optional<Abandoned>& abandoned,
                              const Translate& translate) {
    if (!board::hasCells(game)) return {};
    const GameInfo& g = *game;
    const uint64_t left = counts.left, selected = counts.selected, regions = counts.regions;

    // Composed ahead because both endings below append it; it is empty when no board was
    // abandoned.
    const std::string note =
        abandoned
            ? " \u00b7 " + fillIn(translate("StatusLine", "New board (Undo brings back board %1)"),
                                  {std::to_string(abandoned->board)})
            : std::string();
    std::string line = g.gameName + " \u00b7 " +
                       fillIn(translate("StatusLine", "Board %1"), {std::to_string(boardNumber)}) +
                       " \u00b7 ";
    const std::string piecesLeft = fillIn(left == 1 ? translate("StatusLine", "%1 piece left")
                                                    : translate("StatusLine", "%1 pieces left"),
                                          {std::to_string(left)});
    if (outcome.over) {
        char score[32];
        // The score is stored unsigned but shown as signed, so a value that wrapped below zero
        // reads as negative: 2^64 - 5 shows as -5.
        snprintf(score, sizeof score, "%" PRId64, static_cast<int64_t>(g.score));
        line += piecesLeft + " \u00b7 " + fillIn(translate("StatusLine", "Game over: %1"), {score});
        const std::string places = std::to_string(kRankedPlaces);
        // A failed save is told in place of any rank. Ranks count from 0, so 0 reads "1st" and -1
        // "not among"; with no rank yet, nothing follows the score.
        if (outcome.notSaved)
            line += translate("StatusLine", ", not saved");
        else if (outcome.rank && *outcome.rank >= 0)
            line += ", " + fillIn(translate("StatusLine", placeText(*outcome.rank + 1)),
                                  {std::to_string(*outcome.rank + 1), places});
        else if (outcome.rank)
            line += fillIn(translate("StatusLine", ", not among the %1 best"), {places});
        return line + note;
    }
    if (selected == 0) {
        line += translate("StatusLine", "nothing selected");
    } else {
        // The regions are worded first and inserted whole, so each number picks its own singular
        // or plural: "3 pieces selected in 1 region".
        const std::string inRegions = fillIn(regions == 1 ? translate("StatusLine", "%1 region")
                                                          : translate("StatusLine", "%1 regions"),
                                             {std::to_string(regions)});
        line += fillIn(selected == 1 ? translate("StatusLine", "%1 piece selected in %2")
                                     : translate("StatusLine", "%1 pieces selected in %2"),
                       {std::to_string(selected), inRegions});
    }
    return line + " \u00b7 " + piecesLeft + note;
}

void StatusLine::ranked(int32_t rank, bool notSaved) {
    rank_ = rank;
    notSaved_ = notSaved;
}

// Without this, the last board's rank would appear when the next board's game is over.
void StatusLine::forgetOutcome() {
    rank_.reset();
    notSaved_ = false;
}

// The return value lets a caller skip updating a line that has not changed.
bool StatusLine::show(std::string text) {
    if (text == shown_) return false;
    shown_ = std::move(text);
    return true;
}

}  // namespace features
