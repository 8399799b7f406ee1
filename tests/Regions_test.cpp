// Colour regions: measuring, selecting and deselecting like-coloured pieces joined by edges.
#include <gtest/gtest.h>

#include "EngineFixtures.h"

using namespace enginetest;

namespace {

struct RegionsTest : EngineFixture {
    // Returns a fresh array of zeroes for one walk to mark pieces in. It holds one row more than
    // the board, so a 3 by 3 board gets 12 entries.
    std::vector<int32_t> flags() {
        const auto& b = game.gameInfo->boardSpec;
        return std::vector<int32_t>((b.boardHeight + 1) * b.boardWidth);
    }
    // Each count takes its own flags, so earlier walks cannot shrink the result.
    uint32_t count(int x, int y) {
        auto f = flags();
        return game.getRegionColorCountForPiece(game.getBoardPieceAtX(x, y), f.data());
    }
};

TEST_F(RegionsTest, RegionSizes) {
    struct Case {
        const char* what;
        std::vector<std::string> board;
        int x, y;
        uint32_t size;
    };
    // Each string is a column: board[x][y] is the cell, lower case means selected and a dot is a
    // hole. In the winding case the walk gathers 5 + 1 + 5 + 1 + 5 = 17.
    const Case cases[] = {
        {"alone among others", {"ABA", "BAB", "ABA"}, 1, 1, 1},
        {"alone between holes and edges", {".A.", "A..", "..."}, 0, 1, 1},
        {"corners do not join", {"A.A", ".A.", "A.A"}, 1, 1, 1},
        {"joined by edges", {"AAB", "BAB", "AAA"}, 0, 0, 6},
        {"holes and other colours separate", {"AA.A", "BBBA", "AA.A"}, 0, 0, 2},
        {"one colour everywhere", {"CCCC", "CCCC", "CCCC"}, 2, 3, 12},
        {"along the edges only", {"AAAA", "ABBA", "AAAA"}, 2, 3, 10},
        {"shape plays no part, selection neither", {"Aa", "aA"}, 0, 0, 4},
        {"winding", {"AAAAA", "BBBBA", "AAAAA", "ABBBB", "AAAAA"}, 4, 4, 17},
    };
    for (const Case& c : cases) {
        setBoard(game, c.board);
        EXPECT_EQ(count(c.x, c.y), c.size) << c.what << ": " << joined(c.board);
    }
}

TEST_F(RegionsTest, SelectAndDeselectSetTheWholeRegionToOneState) {
    // The region mixes selected and unselected pieces, so a call that toggled them would fail.
    setBoard(game, {"aAB", "AaB", "BBA"});
    auto f = flags();
    game.selectRegionColorPieces(game.getBoardPieceAtX(1, 0), f.data());
    EXPECT_EQ(joined(boardText(game)), "aaB aaB BBA");

    f = flags();
    game.deSelectRegionColorPieces(game.getBoardPieceAtX(0, 0), f.data());
    EXPECT_EQ(joined(boardText(game)), "AAB AAB BBA");

    // A walk leaves its marks: a second one with the same flags enters nothing it marked.
    f = flags();
    EXPECT_EQ(game.getRegionColorCountForPiece(game.getBoardPieceAtX(0, 0), f.data()), 4u);
    // The start piece is counted even though it is marked; its marked neighbours are not, hence 1
    // and not 4.
    EXPECT_EQ(game.getRegionColorCountForPiece(game.getBoardPieceAtX(1, 1), f.data()), 1u);
    game.selectRegionColorPieces(game.getBoardPieceAtX(0, 1), f.data());
    EXPECT_EQ(joined(boardText(game)), "AaB AAB BBA");
}

TEST_F(RegionsTest, WholeLargestBoardIsOneRegionWithoutRecursion) {
    // 255 x 255 of one colour, and a one-cell-wide snake through the same board: a walk as
    // deep as the board is large.
    std::vector<std::string> full(255, std::string(255, 'A'));
    setBoard(game, full);
    EXPECT_EQ(count(200, 17), 255u * 255u);
    auto f = flags();
    game.selectRegionColorPieces(game.getBoardPieceAtX(0, 0), f.data());
    for (const BoardPiece& p : game.gameInfo->boardSpec.pieces) ASSERT_EQ(p.selected, 1);

    std::vector<std::string> snake(255);
    uint32_t snakeCells = 0;
    for (int x = 0; x < 255; ++x) {
        for (int y = 0; y < 255; ++y) {
            // Even columns are full, and each odd one holds a single joining cell, at y 254 when x
            // % 4 is 1 and at y 0 when it is 3. That makes 128 * 255 + 127 = 32767 cells in one
            // path.
            const bool on = x % 2 == 0 || (x % 4 == 1 ? y == 254 : y == 0);
            snake[x] += on ? 'A' : 'B';
            snakeCells += on;
        }
    }
    setBoard(game, snake);
    EXPECT_EQ(count(254, 254), snakeCells);
}

}  // namespace
