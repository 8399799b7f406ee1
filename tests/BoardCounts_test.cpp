// The board's counts kept from what changed agree with the board walked afresh, through
// clicks, removals with their collapses, undo and redo; and a change not known to start from
// known counts is counted again.
#include <gtest/gtest.h>

#include <random>

#include "EngineFixtures.h"
#include "features/BoardCounts.h"
#include "features/StatusLine.h"

using namespace enginetest;

namespace {

UserEvent* userEventOfType(GameInfo& g, uint32_t type) {
    for (UserEvent* u = g.supportedUserEvents; u; u = u->next)
        if (u->userEventType == type) return u;
    return nullptr;
}

struct CountsCase {
    const char* name;
    std::vector<std::string> board;
    unsigned seed;
};

std::ostream& operator<<(std::ostream& o, const CountsCase& c) {
    return o << c.name;
}

class KeptCounts : public EngineFixture, public ::testing::WithParamInterface<CountsCase> {};

TEST_P(KeptCounts, AgreeWithTheBoardWalkedAfresh) {
    const CountsCase& c = GetParam();
    game.gameInfo = makeZorede();
    GameInfo& g = *game.gameInfo;
    g.boardSpec.boardWidth = static_cast<uint8_t>(c.board.size());
    g.boardSpec.boardHeight = static_cast<uint8_t>(c.board[0].size());
    setBoard(game, c.board);
    UserEvent* select = userEventOfType(g, UserSelectColorRegion);
    UserEvent* remove = userEventOfType(g, UserRemoveSelection);
    ASSERT_TRUE(select && remove);

    std::mt19937 pick(c.seed);
    const int width = g.boardSpec.boardWidth, height = g.boardSpec.boardHeight;
    for (int step = 0; step < 400; ++step) {
        testing::internal::CaptureStdout();  // what the game prints at its end
        const unsigned what = pick() % 10;
        std::string did;
        if (what < 6) {
            const int x = static_cast<int>(pick() % width), y = static_cast<int>(pick() % height);
            game.upPiece = game.getBoardPieceAtX(x, y);
            game.processUserEvent(select);
            did = "click " + std::to_string(x) + "," + std::to_string(y);
        } else if (what < 8) {
            game.processUserEvent(remove);
            game.processEvents(nullptr);
            did = "removal";
        } else if (what == 8) {
            game.undoMove();
            did = "undo";
        } else {
            game.redoMove();
            did = "redo";
        }
        testing::internal::GetCapturedStdout();
        const features::PieceCounts walked = features::countPieces(g);
        const features::PieceCounts& kept = game.pieceCounts.of(g);
        ASSERT_EQ(kept, walked) << "step " << step << " (" << did << "): kept " << kept.left << "/"
                                << kept.selected << "/" << kept.regions << "/" << kept.spinning
                                << ", walked " << walked.left << "/" << walked.selected << "/"
                                << walked.regions << "/" << walked.spinning << "\n"
                                << joined(boardText(game));
        ASSERT_EQ(game.statusLine(),
                  features::composeStatusLine(&g, game.boardNumbers.shown(),
                                              game.status.outcome(game.history.movesClosed())))
            << "step " << step << " (" << did << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Boards, KeptCounts,
    ::testing::Values(
        // Regions of every size, one colour wrapping round another.
        CountsCase{"Mixed", {"AABBCCD", "ABBCDDA", "CCBADAB", "DCBAAAB", "DDDCBBB", "ABCDABC"}, 1},
        // Part of a region selected to begin with: the first walk over it flips only some.
        CountsCase{"PartlySelected", {"aaAAB", "BBbAA", "CCCcA", "aDDDA", "AAbBB"}, 2},
        // Holes, and columns that empty.
        CountsCase{"Holes", {"A.BBA", "A.B.A", "CCAAA", ".CCB.", "DDDDD"}, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineFixture, CountsNotKnownBeforeAChangeAreCountedAgain) {
    setBoard(game, {"AAB", "BBA", "aAC"});
    GameInfo& g = *game.gameInfo;
    features::BoardCounts counts;
    // Never counted: a change that says "one more piece" is no reason to trust it.
    g.boardSpec.pieces[8].pieceID = 0;
    counts.changed(g, [](features::PieceCounts& n) {
        ++n.left;
        return true;
    });
    EXPECT_EQ(counts.of(g), features::countPieces(g));
    // Counted, then a change that cannot tell what it did.
    g.boardSpec.pieces[0].selected = 1;
    counts.changed(g, [](features::PieceCounts&) { return false; });
    EXPECT_EQ(counts.of(g), features::countPieces(g));
    EXPECT_EQ(counts.of(g).regions, 2u);
    // Another board of the same game is counted afresh.
    auto other = makeGame(3, 3);
    other->boardSpec.pieces = g.boardSpec.pieces;
    other->boardSpec.pieces[3].pieceID = 0;
    EXPECT_EQ(counts.of(*other), features::countPieces(*other));
}

}  // namespace
