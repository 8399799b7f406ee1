// Which rectangles a frame draws again, and when it gives up and draws the whole frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "presentation/FrameDiff.h"

namespace {

using presentation::FrameCache;
using presentation::Rect;
using presentation::ShownCell;

constexpr float kWindowWidth = 1024, kWindowHeight = 768;
constexpr uint32_t kSide = 20;  // a 20 x 20 board of 40-unit cells, pieces 37 across
const presentation::BoardLayout kLayout{10, 40, 40, 37, 37, 100};

ShownCell piece(uint8_t shape, bool selected = false) {
    ShownCell c;
    c.pieceID = 1;
    c.red = 1;
    c.shape = shape;
    c.selected = selected ? 1 : 0;
    return c;
}

// The rectangle a cell is redrawn in: its piece and 5 units around (no model).
Rect cellRect(uint32_t x, uint32_t y) {
    const float X = x * 40.0f + 100, Y = y * 40.0f + 10;
    return Rect{X - 5, Y - 5, X + 37 + 5, Y + 37 + 5};
}

struct FrameDiff : ::testing::Test {
    FrameDiff() {
        cache.cells.assign(kSide * kSide, piece(2));
        cache.score = "0000";
        shown = cache.cells;
    }
    std::optional<std::vector<Rect>> diff() const {
        return presentation::changedRects(cache, asked, kLayout, kSide, kSide, shown, overlay,
                                          "0000", 900, 740, kWindowWidth, kWindowHeight);
    }
    static uint32_t at(uint32_t x, uint32_t y) { return x * kSide + y; }
    FrameCache cache;
    std::vector<ShownCell> shown;
    std::vector<uint32_t> overlay;
    std::vector<std::pair<int32_t, int32_t>> asked;  // cells the frame was asked to repaint
};

void expectRects(const std::optional<std::vector<Rect>>& got, const std::vector<Rect>& want) {
    ASSERT_TRUE(got.has_value()) << "drawn whole";
    ASSERT_EQ(got->size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_FLOAT_EQ((*got)[i].x0, want[i].x0) << i;
        EXPECT_FLOAT_EQ((*got)[i].y0, want[i].y0) << i;
        EXPECT_FLOAT_EQ((*got)[i].x1, want[i].x1) << i;
        EXPECT_FLOAT_EQ((*got)[i].y1, want[i].y1) << i;
    }
}

TEST_F(FrameDiff, TheChangedCellsMarkedCellsAndOverlaysAndNothingElse) {
    expectRects(diff(), {});
    // Column 3, row 4 loses its piece; column 7, row 0 changes colour.
    shown[at(3, 4)] = ShownCell{};
    shown[at(7, 0)].green = 1;
    // Marked cells off the board are left out.
    asked = {{1, 2},
             {-1, 0},
             {0, -1},
             {static_cast<int32_t>(kSide), 0},
             {0, static_cast<int32_t>(kSide)}};
    // The overlay moves from (5, 5) to (6, 5): both are drawn again.
    cache.overlay = {at(5, 5)};
    overlay = {at(6, 5)};
    expectRects(diff(),
                {cellRect(3, 4), cellRect(7, 0), cellRect(1, 2), cellRect(5, 5), cellRect(6, 5)});
}

TEST_F(FrameDiff, ASpinningPieceIsDrawnAgainEvenUnchanged) {
    cache.cells[at(2, 9)] = shown[at(2, 9)] = piece(1, true);  // selected model: spins
    cache.cells[at(4, 9)] = shown[at(4, 9)] = piece(1);        // model, not selected
    cache.cells[at(6, 9)] = shown[at(6, 9)] = piece(2, true);  // flat, selected
    expectRects(diff(), {cellRect(2, 9)});
}

TEST_F(FrameDiff, CellsChangedInARunUpAColumnAreOneSpan) {
    // What a removal at the foot of column 4 does: every cell above it moves down.
    for (uint32_t y = 3; y < kSide; ++y) shown[at(4, y)].green = 1;
    shown[at(9, 0)].green = 1;
    shown[at(9, 2)].green = 1;  // not next to (9, 0): a rectangle of its own
    expectRects(diff(),
                {cellRect(4, 3).united(cellRect(4, kSide - 1)), cellRect(9, 0), cellRect(9, 2)});
    // A run ends with its column: the top of column 4 and the foot of column 5 are two.
    shown[at(5, 0)].green = 1;
    ASSERT_TRUE(diff().has_value());
    EXPECT_EQ(diff()->size(), 4u);
}

TEST_F(FrameDiff, ManyShortRunsUpColumnsAreOneSpanPerColumn) {
    // Fallen pieces differ only where their colour does: every other cell of columns 2 to 8,
    // 70 runs in all, from row 1 (column 2 from row 3) to row 19.
    for (uint32_t x = 2; x <= 8; ++x)
        for (uint32_t y = x == 2 ? 3 : 1; y < kSide; y += 2) shown[at(x, y)].green = 1;
    std::vector<Rect> want;
    for (uint32_t x = 2; x <= 8; ++x)
        want.push_back(cellRect(x, x == 2 ? 3 : 1).united(cellRect(x, kSide - 1)));
    expectRects(diff(), want);
    // Marked cells still come after the spans.
    asked = {{0, 0}};
    want.push_back(cellRect(0, 0));
    expectRects(diff(), want);
}

TEST_F(FrameDiff, AModelsReachWidensEveryCellsRectangle) {
    cache.modelReach = 30;  // beyond the 5 units: 30 + 2 from the piece's centre
    shown[at(0, 0)] = ShownCell{};
    const float half = 37.0f / 2;
    expectRects(diff(), {Rect{100 + half - 32, 10 + half - 32, 100 + half + 32, 10 + half + 32}});
}

TEST_F(FrameDiff, TooManyRectanglesOrTooLargeAnAreaDrawTheWholeFrame) {
    // 64 small rectangles are drawn one by one; the 65th makes it the whole frame.
    for (uint32_t i = 0; i < 64; ++i) shown[i * 6].green = 1;
    ASSERT_TRUE(diff().has_value());
    EXPECT_EQ(diff()->size(), 64u);
    shown[3].green = 1;  // next to none of them
    EXPECT_FALSE(diff().has_value());

    // Few rectangles, but over half the window: the whole frame too.
    shown = cache.cells;
    cache.modelReach = 200;
    shown[at(0, 0)].green = 1;
    shown[at(19, 19)].green = 1;
    ASSERT_TRUE(diff().has_value()) << "two of 404 x 404 stay below half the window";
    shown[at(10, 10)].green = 1;
    EXPECT_FALSE(diff().has_value());
}

// Rectangles are joined where the union is no larger than the two (each piece reaching into
// both is then drawn once), and left apart where joining would draw more.
TEST(JoinNeighbours, JoinsOnlyWhereTheUnionCostsNoMoreThanTheTwo) {
    struct Case {
        const char* what;
        std::vector<Rect> rects, want;
    };
    const Rect a = cellRect(3, 3), b = cellRect(4, 3), c = cellRect(5, 3), up = cellRect(3, 4);
    const std::vector<Case> cases = {
        {"neighbours in a row", {a, b}, {a.united(b)}},
        {"one inside another", {a.united(b), b}, {a.united(b)}},
        {"a row joined through its middle, whatever the order", {a, c, b}, {a.united(c)}},
        {"an L of three: the corner would add a cell", {a, b, up}, {a.united(b), up}},
        {"far apart", {cellRect(0, 0), cellRect(9, 9)}, {cellRect(0, 0), cellRect(9, 9)}},
        {"a column span and a row span crossing",
         {cellRect(5, 0).united(cellRect(5, 19)), cellRect(0, 8).united(cellRect(19, 8))},
         {cellRect(5, 0).united(cellRect(5, 19)), cellRect(0, 8).united(cellRect(19, 8))}},
        {"empty ones dropped", {Rect{}, a, Rect{5, 5, 5, 9}}, {a}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        std::vector<Rect> got = k.rects;
        presentation::joinNeighbours(got);
        expectRects(got, k.want);
        // Every changed pixel stays covered.
        for (const Rect& r : k.rects) {
            if (r.empty()) continue;
            EXPECT_TRUE(std::any_of(got.begin(), got.end(), [&](const Rect& g) {
                return g.x0 <= r.x0 && g.y0 <= r.y0 && g.x1 >= r.x1 && g.y1 >= r.y1;
            }));
        }
    }
}

}  // namespace
