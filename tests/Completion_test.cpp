// Is the game over? It goes on while a region is as large as a click may select.
#include <gtest/gtest.h>

#include "EngineFixtures.h"

using namespace enginetest;

namespace {

struct Rules {
    bool criterion = true;        // a CompletionNoMovesLeft criterion
    bool otherCriterion = false;  // a criterion of another type
    bool selectEvent = true;      // a UserSelectColorRegion user event
    bool gameOverEvent = true;    // the rule set reacts to EventGameOver
    uint32_t minimumPieces = 2;
};

struct CompletionTest : EngineFixture {
    // True when the check queued the game-over event.
    bool over(const std::vector<std::string>& board, const Rules& r) {
        game.gameInfo = makeGame(1, 1);
        GameInfo& g = *game.gameInfo;
        if (r.criterion) addCriterion(g, 1, CompletionNoMovesLeft);
        if (r.otherCriterion) addCriterion(g, 2, 3);
        addUserEvent(g, 1, UserRemoveSelection, ' ');
        if (r.selectEvent) addUserEvent(g, 2, UserSelectColorRegion, 0, r.minimumPieces);
        if (r.gameOverEvent) addEvent(g, 3, EventGameOver);
        setBoard(game, board);
        const auto before = g.boardSpec.pieces;
        game.performActionCheckForGameCompletion();
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(before[i].selected, g.boardSpec.pieces[i].selected) << "selection kept";
        const bool queued = g.eventQueue != nullptr;
        if (queued) {
            EXPECT_EQ(g.eventQueue->eventType, EventGameOver);
            EXPECT_EQ(g.eventQueue->next, nullptr) << "queued once";
        }
        return queued;
    }
};

TEST_F(CompletionTest, Verdicts) {
    const std::vector<std::string> empty = {"...", "...", "..."};
    const std::vector<std::string> noTwoTouch = {"AB.", "BAB", "A.A"};  // corners only
    const std::vector<std::string> onePair = {"AB.", "BAB", "AAC"};     // A region of 3
    const std::vector<std::string> pairAtEdge = {"ABA", "BCB", "ACA"};  // C-C at the right
    const std::vector<std::string> oneColour = {"aAA", "AAA", "AAA"};
    Rules min0, min1, min3, min9, min10;
    min0.minimumPieces = 0;
    min1.minimumPieces = 1;
    min3.minimumPieces = 3;
    min9.minimumPieces = 9;
    min10.minimumPieces = 10;
    Rules noCriterion, otherOnly, otherThenMove, noSelect;
    noCriterion.criterion = false;
    otherOnly.criterion = false;
    otherOnly.otherCriterion = true;
    otherThenMove.otherCriterion = true;
    noSelect.selectEvent = false;

    struct Case {
        const char* what;
        std::vector<std::string> board;
        Rules rules;
        bool over;
    };
    const Case cases[] = {
        {"empty board", empty, {}, true},
        {"empty board, minimum 0", empty, min0, true},
        {"pieces touching only at corners", noTwoTouch, {}, true},
        {"a pair in the middle", onePair, {}, false},
        {"a pair along the edge", pairAtEdge, {}, false},
        {"minimum 1: any piece is a move", noTwoTouch, min1, false},
        {"minimum 0: any piece is a move", noTwoTouch, min0, false},
        {"region of 3 with minimum 3", onePair, min3, false},
        {"region of 2 with minimum 3", pairAtEdge, min3, true},
        {"whole board is the region", oneColour, min9, false},
        {"one more than the board", oneColour, min10, true},
        {"no criterion", oneColour, noCriterion, true},
        {"only other criteria", oneColour, otherOnly, true},
        {"another criterion besides", oneColour, otherThenMove, false},
        {"no colour-region user event", oneColour, noSelect, true},
    };
    for (const Case& c : cases) EXPECT_EQ(over(c.board, c.rules), c.over) << c.what;
}

TEST_F(CompletionTest, WithoutAGameOverEventTheGameNeverEnds) {
    Rules r;
    r.gameOverEvent = false;
    EXPECT_FALSE(over({"...", "...", "..."}, r));
}

TEST_F(CompletionTest, LargestBoardWithoutMovesIsOverAndOneLastPairIsFound) {
    // A 255 x 255 board where no two neighbours share a colour, then one pair in the far
    // corner, the last cell a scan reaches.
    std::vector<std::string> board(255, std::string(255, 'A'));
    for (int x = 0; x < 255; ++x)
        for (int y = 0; y < 255; ++y) board[x][y] = static_cast<char>('A' + (x + y) % 2);
    EXPECT_TRUE(over(board, {}));
    board[254][253] = board[254][254];
    EXPECT_FALSE(over(board, {}));
}

}  // namespace
