// Filling the board from the seeded random sequence, piece colours, and finding cells.
#include <gtest/gtest.h>

#include <cstdlib>

#include "EngineFixtures.h"

using namespace enginetest;

namespace {

struct BoardTest : EngineFixture {
    // The board is built in a fixed order: a fresh game, its shape count, then the seed, then the
    // setup, so the first number drawn belongs to the first cell. The pieces come back by value,
    // which lets a test keep one board while the next call replaces gameInfo.
    std::vector<BoardPiece> fill(unsigned seed, uint8_t w, uint8_t h, uint8_t colors,
                                 uint8_t shapes = 1) {
        game.gameInfo = makeGame(w, h, colors);
        game.gameInfo->pieceSpec.numShapes = shapes;
        srandom(seed);
        game.setupGame();
        return game.gameInfo->boardSpec.pieces;
    }
};

TEST_F(BoardTest, DrawsColourShapeAndHoleInThatOrderPerCell) {
    game.gameInfo = makeGame(3, 2, 5);
    game.gameInfo->pieceSpec.numShapes = 3;
    game.gameInfo->setupSpec.holesAllowed = 1;
    srandom(77);
    game.setupGame();

    // Seeding again with the same number replays the sequence the setup consumed, so the loop
    // below must draw exactly as the setup did. One draw too many or too few would shift each
    // later cell.
    srandom(77);
    const auto& pieces = game.gameInfo->boardSpec.pieces;
    ASSERT_EQ(pieces.size(), 6u);
    int holes = 0;
    for (uint32_t i = 0; i < 6; ++i) {
        // The two declarators are evaluated left to right, so colour takes the first number and
        // shape the second.
        const long color = random() % 5 + 1, shape = random() % 3 + 1;
        // The divisor is the colour count, not a fixed chance: with 5 colours about one cell in
        // five becomes a hole.
        const bool hole = random() % 5 == 0;
        holes += hole;
        SCOPED_TRACE(i);
        EXPECT_EQ(pieces[i].color, color);
        EXPECT_EQ(pieces[i].shape, shape);
        // IDs follow the cell index and are not closed up over holes. If cell 2 is a hole, cell 3
        // still gets ID 4.
        EXPECT_EQ(pieces[i].pieceID, hole ? 0u : i + 1);
        // Cells are stored column by column, bottom row first. With height 2, index 3 is x = 3 / 2
        // = 1 and y = 3 % 2 = 1.
        EXPECT_EQ(pieces[i].x, i / 2);
        EXPECT_EQ(pieces[i].y, i % 2);
        EXPECT_EQ(pieces[i].selected, 0);
    }
    EXPECT_TRUE(boardIsConsistent(*game.gameInfo));
}

TEST_F(BoardTest, SameSeedSameBoardAndEveryCellOccupiedWithoutHoles) {
    const auto a = fill(1234, 8, 8, 4);
    const auto b = fill(1234, 8, 8, 4);
    const auto c = fill(4321, 8, 8, 4);
    ASSERT_EQ(a.size(), 64u);
    bool differs = false;
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].color, b[i].color);
        EXPECT_EQ(a[i].pieceID, i + 1) << "without holes cell " << i << " is occupied";
        EXPECT_GE(a[i].color, 1);
        EXPECT_LE(a[i].color, 4);
        differs |= a[i].color != c[i].color;
    }
    EXPECT_TRUE(differs) << "another seed gives another board";
}

// With one colour the hole test is random() % 1 == 0, which holds for any number drawn. No seed is
// needed because the outcome doesn't depend on the sequence.
TEST_F(BoardTest, HolesWithOneColourEmptyTheWholeBoard) {
    game.gameInfo = makeGame(5, 4, 1);
    game.gameInfo->setupSpec.holesAllowed = 1;
    game.setupGame();
    ASSERT_EQ(game.gameInfo->boardSpec.pieces.size(), 20u);
    for (const BoardPiece& p : game.gameInfo->boardSpec.pieces) EXPECT_EQ(p.pieceID, 0u);
    EXPECT_TRUE(boardIsConsistent(*game.gameInfo));
}

TEST_F(BoardTest, ColorsMatchShapesOverwritesTheShapeButStillDrawsIt) {
    game.gameInfo = makeGame(4, 4, 10);
    game.gameInfo->pieceSpec.numShapes = 7;
    game.gameInfo->pieceSpec.colorsMatchShapes = 1;
    srandom(5);
    game.setupGame();
    srandom(5);
    for (const BoardPiece& p : game.gameInfo->boardSpec.pieces) {
        // Holes are off here, so a cell takes two draws instead of three. The shape follows the
        // colour even beyond numShapes: colour 9 gives shape 9 although only 7 shapes are set.
        const long color = random() % 10 + 1;
        random();  // the shape draw still happens
        EXPECT_EQ(p.color, color);
        EXPECT_EQ(p.shape, p.color);
    }
}

TEST_F(BoardTest, ColourTable) {
    struct Case {
        uint8_t color;
        float r, g, b;
    };
    const Case cases[] = {
        {1, 1, 0, 0},    {2, 0, 0.75f, 0}, {3, 0, 0, 0.75f},    {4, 0.5f, 0, 0.5f},
        {5, 0, 0.5f, 1}, {6, 1, 1, 0},     {7, 1, 0.5f, 0.25f}, {8, 0.65f, 0.65f, 0.65f},
        {9, 1, 1, 1},    {10, 0, 0, 0},    {11, 0, 0, 0},       {12, 0, 0, 0}};
    for (const Case& c : cases) {
        // A new piece for each row keeps one colour from leaking into the next. Rows 11 and 12
        // read back the zeros a new BoardPiece starts with.
        BoardPiece p;
        p.color = c.color;
        game.setPieceColor(&p);
        EXPECT_EQ(p.red, c.r) << int(c.color);
        EXPECT_EQ(p.green, c.g) << int(c.color);
        EXPECT_EQ(p.blue, c.b) << int(c.color);
    }
    // Colours past 10 leave what was there.
    BoardPiece p;
    p.color = 11;
    p.red = 0.25f;
    game.setPieceColor(&p);
    EXPECT_EQ(p.red, 0.25f);

    // Twelve colours on a real board: 11 and 12 stay black.
    const auto pieces = fill(9, 16, 16, 12);
    // Counts the pieces that reached the check, so the loop can't pass merely because colours 11
    // and 12 were never drawn.
    int high = 0;
    for (const BoardPiece& q : pieces) {
        if (q.color < 11) continue;
        ++high;
        EXPECT_EQ(q.red + q.green + q.blue, 0.0f);
    }
    EXPECT_GT(high, 0);
}

TEST_F(BoardTest, NoRandomFillGivesAnEmptyBoardWithItsCoordinates) {
    game.gameInfo = makeGame(3, 4);
    game.gameInfo->setupSpec.setupRandomFill = 0;
    srandom(3);
    // Remembers the first number after the seed. If the setup drew even once, the next call to
    // random() would return a later number of the sequence.
    const long before = random();
    srandom(3);
    game.setupGame();
    ASSERT_EQ(game.gameInfo->boardSpec.pieces.size(), 12u);
    for (const BoardPiece& p : game.gameInfo->boardSpec.pieces) EXPECT_EQ(p.pieceID, 0u);
    EXPECT_TRUE(boardIsConsistent(*game.gameInfo));
    EXPECT_EQ(random(), before) << "an unfilled board draws nothing";
    // The middle of the 1024 x 768 window lies on this board, and a cell is found there although
    // it holds no piece.
    EXPECT_NE(game.getBoardPieceAtWindowX(512, 384), nullptr);
}

// A count of zero can't be used as a divisor for the draws, so colour and shape are expected to
// come out as 1, as if one of each existed.
TEST_F(BoardTest, ZeroColoursOrShapesOrSizeDoNotCrash) {
    game.gameInfo = makeGame(4, 4, 0);
    game.gameInfo->pieceSpec.numShapes = 0;
    game.setupGame();
    for (const BoardPiece& p : game.gameInfo->boardSpec.pieces) {
        EXPECT_EQ(p.color, 1);
        EXPECT_EQ(p.shape, 1);
    }
    for (auto [w, h] : {std::pair{0, 8}, std::pair{8, 0}, std::pair{0, 0}}) {
        game.gameInfo = makeGame(w, h);
        game.setupGame();
        EXPECT_TRUE(game.gameInfo->boardSpec.pieces.empty());
        for (auto [x, y] : {std::pair{512.f, 384.f}, std::pair{0.f, 0.f}, std::pair{140.f, 12.f}})
            EXPECT_EQ(game.getBoardPieceAtWindowX(x, y), nullptr) << w << "x" << h;
    }
}

TEST_F(BoardTest, MismatchedRecordsAreReportedAndStillReturned) {
    game.gameInfo = makeGame(4, 4);
    game.setupGame();
    // Column 1, row 2 on a board 4 high is index 6. The reference stays valid because nothing
    // resizes the vector before the last comparison.
    BoardPiece& p = game.gameInfo->boardSpec.pieces[1 * 4 + 2];
    p.x = 3;
    p.y = 0;
    testing::internal::CaptureStdout();
    // The lookup goes by index, so it still reaches the altered record. It prints the requested
    // coordinate first and the stored one second.
    BoardPiece* got = game.getBoardPieceAtX(1, 2);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Mismatch on X.  1 != 3\nMismatch on Y.  2 != 0\n");
    EXPECT_EQ(got, &p);

    testing::internal::CaptureStdout();
    game.getBoardPieceAtX(2, 2);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(BoardTest, WindowPointsMapToTheCellsDrawnThere) {
    struct Case {
        const char* what;
        uint8_t w, h, launcher, square;
        float x, y;
        int cx, cy;  // -1: off the board
    };
    // 8 x 8 square: margin 10, cells 93.5, left edge 138. With a launcher: margin 50, cells
    // 83.5, left edge 178. 5 x 10 without square shapes: cells 149.6 x 74.8, left edge 138.
    const Case cases[] = {
        {"first cell", 8, 8, 0, 1, 140, 12, 0, 0},
        {"last cell", 8, 8, 0, 1, 885.9f, 757.9f, 7, 7},
        {"middle", 8, 8, 0, 1, 138 + 3 * 93.5f + 1, 10 + 5 * 93.5f + 1, 3, 5},
        {"under a cell left of the board", 8, 8, 0, 1, 138 - 93, 12, 0, 0},
        {"under a cell below the board", 8, 8, 0, 1, 140, 10 - 93, 0, 0},
        {"a cell and more to the left", 8, 8, 0, 1, 138 - 94, 12, -1, -1},
        {"right edge", 8, 8, 0, 1, 886, 12, -1, -1},
        {"top edge", 8, 8, 0, 1, 140, 758, -1, -1},
        {"far away", 8, 8, 0, 1, 1e30f, -1e30f, -1, -1},
        {"launcher first cell", 8, 8, 1, 1, 179, 51, 0, 0},
        {"launcher, a cell and more to the left", 8, 8, 1, 1, 178 - 84, 60, -1, -1},
        {"launcher last cell", 8, 8, 1, 1, 178 + 8 * 83.5f - 1, 50 + 8 * 83.5f - 1, 7, 7},
        {"5 x 10 not square", 5, 10, 0, 0, 138 + 2 * 149.6f + 1, 10 + 3 * 74.8f + 1, 2, 3},
        {"10 x 20 square", 10, 20, 0, 1, 325 + 9 * 37.4f + 1, 10 + 19 * 37.4f + 1, 9, 19},
    };
    // The sizes follow from the window. For 10 x 20 square cells the height left is 768 - 2 * 10 =
    // 748, a cell is 748 / 20 = 37.4, and the left edge is (1024 - 374) / 2 = 325. Right and top
    // edges are exclusive. A point 93 left of the edge gives -93 / 93.5, which truncates to column
    // 0, while 94 gives -1 and misses.
    for (const Case& c : cases) {
        game.gameInfo = makeGame(c.w, c.h);
        game.gameInfo->boardSpec.hasLauncher = c.launcher;
        game.gameInfo->pieceSpec.squareShapes = c.square;
        game.setupGame();
        BoardPiece* p = game.getBoardPieceAtWindowX(c.x, c.y);
        if (c.cx < 0) {
            EXPECT_EQ(p, nullptr) << c.what;
        } else {
            // Compares addresses, so the point must lead to the very record stored for that cell,
            // not to one with equal contents.
            EXPECT_EQ(p, game.getBoardPieceAtX(c.cx, c.cy)) << c.what;
        }
    }
}

}  // namespace
