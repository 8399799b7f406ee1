// The board's own geometry: the layout that drawing uses and the cell lookup agree on every
// cell of every board size, and the region walk covers what it must and nothing more.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/Board.h"

namespace {

// The view is 256 wider than tall, so a square of side 768 centred in it leaves 128 on each side,
// the room the texts beside the board stand in.
constexpr float kWidth = 1024.0f, kHeight = 768.0f;

// Builds a full board of one colour, so a walk by colour joins all its cells. Tests that need
// holes or other colours rewrite the result afterwards.
std::unique_ptr<GameInfo> boardOf(uint8_t width, uint8_t height, bool square, bool launcher) {
    auto game = std::make_unique<GameInfo>();
    GameInfo& g = *game;
    g.boardSpec.boardWidth = width;
    g.boardSpec.boardHeight = height;
    g.boardSpec.hasLauncher = launcher ? 1 : 0;
    g.pieceSpec.squareShapes = square ? 1 : 0;
    g.boardSpec.pieces.resize(static_cast<size_t>(width) * height);
    for (uint32_t x = 0; x < width; ++x)
        for (uint32_t y = 0; y < height; ++y) {
            BoardPiece& p = g.boardSpec.pieces[board::cellIndex(g.boardSpec, x, y)];
            // An ID of 0 marks an empty cell, so the index is raised by one; otherwise the piece
            // at index 0 would count as missing.
            p.x = x, p.y = y, p.pieceID = board::cellIndex(g.boardSpec, x, y) + 1, p.color = 1;
        }
    return game;
}

struct LayoutCase {
    const char* name;
    uint8_t width, height;
    bool square, launcher;
};

class LayoutAndLookup : public ::testing::TestWithParam<LayoutCase> {};

// A round trip: the centre of each cell is worked out from the layout's own numbers and handed to
// the lookup, which must name the same cell. A change to the layout that the lookup does not
// follow fails here.
TEST_P(LayoutAndLookup, EveryCellIsFoundUnderItsCentreAndNothingFarOff) {
    const LayoutCase& c = GetParam();
    const auto game = boardOf(c.width, c.height, c.square, c.launcher);
    const GameInfo& g = *game;
    const board::BoardLayout l = board::layoutFor(g, kWidth, kHeight);
    for (uint32_t x = 0; x < c.width; ++x) {
        for (uint32_t y = 0; y < c.height; ++y) {
            // On the 8 by 8 square board cells are 93.5 across from (138, 10), so the centre of
            // cell (0, 0) is (184.75, 56.75).
            const float cx = x * l.cellWidth + l.leftEdge + l.cellWidth / 2;
            const float cy = y * l.cellHeight + l.margin + l.cellHeight / 2;
            const auto cell = board::cellAt(g, kWidth, kHeight, cx, cy);
            // Must stop the test when nothing is found, since the next lines dereference the
            // result.
            ASSERT_TRUE(cell) << "cell " << x << "," << y;
            ASSERT_EQ(cell->x, x);
            ASSERT_EQ(cell->y, y);
        }
    }
    // More than a cell beyond any edge is off the board.
    const float right = c.width * l.cellWidth + l.leftEdge,
                top = c.height * l.cellHeight + l.margin;
    EXPECT_FALSE(board::cellAt(g, kWidth, kHeight, l.leftEdge - 1.5f * l.cellWidth, 400));
    // Each of these two probes stays within the first row or the first column on the other axis,
    // so only the coordinate under test can put it off the board.
    EXPECT_FALSE(board::cellAt(g, kWidth, kHeight, right + 1, l.margin + 1));
    EXPECT_FALSE(board::cellAt(g, kWidth, kHeight, l.leftEdge + 1, top + 1));
    EXPECT_FALSE(board::cellAt(g, kWidth, kHeight, l.leftEdge + 1, l.margin - 1.5f * l.cellHeight));
}

// The cases cover the ends of the 8-bit sizes, a single cell, pieces that are not square and the
// launcher's layout. The names become part of the test names, so they may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Sizes, LayoutAndLookup,
                         ::testing::Values(LayoutCase{"Zorede", 8, 8, true, false},
                                           LayoutCase{"OneCell", 1, 1, true, false},
                                           LayoutCase{"WideNotSquare", 20, 15, false, false},
                                           LayoutCase{"WideSquare", 20, 15, true, false},
                                           LayoutCase{"WidestSquare", 255, 2, true, false},
                                           LayoutCase{"TallNotSquare", 2, 255, false, false},
                                           LayoutCase{"Launcher", 12, 10, true, true},
                                           LayoutCase{"Largest", 255, 255, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BoardLayer, ABoardWithoutCellsHasNoCellAnywhere) {
    auto game = boardOf(8, 8, true, false);
    GameInfo& g = *game;
    // Width and height stay 8 by 8 while the cells go, so the answer has to come from the cells
    // and not from the stated size.
    g.boardSpec.pieces.clear();
    EXPECT_FALSE(board::hasCells(&g));
    EXPECT_FALSE(board::cellAt(g, kWidth, kHeight, 512, 384));
    EXPECT_FALSE(board::hasCells(nullptr));
}

TEST(BoardLayer, ColourRegionFollowsEdgesOnlyAndSkipsEmptyCells) {
    // Columns from the left, rows from the bottom: '.' is empty, letters are colours.
    const std::vector<std::string> columns = {"AAB", "B.A", "AAA"};
    auto game = boardOf(3, 3, true, false);
    GameInfo& g = *game;
    for (uint32_t x = 0; x < 3; ++x)
        for (uint32_t y = 0; y < 3; ++y) {
            // A '.' clears only the ID. The middle cell keeps colour 1 from boardOf, the same as
            // 'A', so the ID alone must keep the walk from crossing it and joining (0,1) to (1,2).
            BoardPiece& p = g.boardSpec.pieces[board::cellIndex(g.boardSpec, x, y)];
            if (columns[x][y] == '.')
                p.pieceID = 0;
            else
                p.color = static_cast<uint8_t>(columns[x][y] - 'A' + 1);
        }
    // (0,0),(0,1) are joined; (1,2) touches (0,1)'s colour only at a corner through (1,1).
    EXPECT_EQ(board::colourRegion(g.boardSpec, board::cellIndex(g.boardSpec, 0, 0)),
              (std::vector<uint32_t>{0, 1}));
    // Cells are numbered column by column, x * 3 + y. The walk starts at 6, climbs to 7 and 8 and
    // turns left to 5, yet the expected list is in ascending order.
    EXPECT_EQ(board::colourRegion(g.boardSpec, board::cellIndex(g.boardSpec, 2, 0)),
              (std::vector<uint32_t>{5, 6, 7, 8}));
    EXPECT_TRUE(board::colourRegion(g.boardSpec, board::cellIndex(g.boardSpec, 1, 1)).empty());
}

TEST(BoardLayer, AWalkOverTheLargestBoardVisitsEveryCellOnce) {
    const auto game = boardOf(255, 255, true, false);
    const GameInfo& g = *game;
    std::vector<uint8_t> seen(g.boardSpec.pieces.size());
    uint32_t visits = 0;
    const uint32_t count = board::walkRegion(
        g.boardSpec, 12345, board::sameColourPiece,
        [&](uint32_t at) { return seen[at] ? false : (seen[at] = 1, true); },
        [&](uint32_t) { ++visits; });
    EXPECT_EQ(count, 255u * 255u);
    EXPECT_EQ(visits, count);
}

}  // namespace

namespace {

// The name and the score stand beside the square the board is laid into: no board, however
// wide or tall, reaches over them.
TEST(BoardLayer, EveryBoardStaysInsideTheSquareBesideTheTexts) {
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{
             {8, 8}, {12, 10}, {20, 15}, {255, 2}, {2, 255}, {6, 6}, {255, 255}}) {
        for (bool square : {true, false}) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + (square ? " square" : ""));
            const auto game =
                boardOf(static_cast<uint8_t>(w), static_cast<uint8_t>(h), square, false);
            const board::BoardLayout l = board::layoutFor(*game, kWidth, kHeight);
            // With a margin of 10 this is 128 + 10 = 138, and the right limit is 1024 - 138 = 886.
            // An 8 by 8 board meets both exactly, 138 + 8 * 93.5 = 886, so the 0.01 is there for
            // float rounding.
            const float squareLeft = (kWidth - kHeight) / 2 + l.margin;
            EXPECT_GE(l.leftEdge, squareLeft - 0.01f);
            EXPECT_LE(l.leftEdge + w * l.cellWidth, kWidth - squareLeft + 0.01f);
            EXPECT_LE(l.margin + h * l.cellHeight, kHeight - l.margin + 0.01f);
        }
    }
}

}  // namespace
