// A removal shown in motion: the easing, where each piece comes from and goes to (through the
// engine's own gravity and column closing), the motion's span in time and columns, and the
// controller finishing it at once when the player acts. The option is a remembered setting.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "EngineFixtures.h"
#include "features/MoveAnimation.h"

using features::MoveAnimation;
using features::PieceMotion;
using Kind = features::PieceMotion::Kind;
using namespace enginetest;

namespace {

// A motion as (kind, pieceID, from x, from y, to x, to y), for comparing lists in any order.
using Move = std::tuple<Kind, uint32_t, int, int, int, int>;
std::vector<Move> movesOf(const std::vector<PieceMotion>& motions) {
    std::vector<Move> out;
    for (const PieceMotion& m : motions)
        out.emplace_back(m.kind, m.piece.pieceID, m.fromX, m.fromY, m.toX, m.toY);
    std::sort(out.begin(), out.end());
    return out;
}
std::vector<Move> sorted(std::vector<Move> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// A board of one column per vector, bottom up; 0 is an empty cell.
std::vector<BoardPiece> column(const std::vector<uint32_t>& ids) {
    std::vector<BoardPiece> cells(ids.size());
    for (size_t i = 0; i < ids.size(); ++i) cells[i].pieceID = ids[i];
    return cells;
}

template <typename F>
void quietly(F&& f) {
    testing::internal::CaptureStdout();
    f();
    testing::internal::GetCapturedStdout();
}

}  // namespace

TEST(MoveEasing, EaseOutCubicStartsQuickAndSettlesAtItsEnd) {
    const struct { double t, eased; } cases[] = {{-1, 0}, {0, 0}, {0.5, 0.875}, {1, 1}, {3, 1}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(features::easeOutCubic(c.t), c.eased) << c.t;
    double last = 0;
    for (int i = 1; i <= 100; ++i) {
        const double e = features::easeOutCubic(i / 100.0);
        EXPECT_GT(e, last) << "it never stands still or goes back, at " << i;
        EXPECT_GE(e, i / 100.0) << "ahead of a linear motion";
        last = e;
    }
}

TEST(MoveEasing, APieceMovesAlongItsWayWhileOneThatGoesShrinksAndOneThatComesGrows) {
    const PieceMotion falls{Kind::Moves, {}, 2, 3, 1, 0};
    const PieceMotion goes{Kind::Goes, {}, 4, 4, 4, 4};
    const PieceMotion comes{Kind::Comes, {}, 0, 5, 0, 5};
    const struct {
        const PieceMotion& motion;
        double e;
        features::PiecePlace at;
    } cases[] = {
        {falls, 0, {2, 3, 1}}, {falls, 0.5, {1.5f, 1.5f, 1}}, {falls, 1, {1, 0, 1}},
        {goes, 0, {4, 4, 1}},  {goes, 0.5, {4, 4, 0.25f}},    {goes, 0.7, {4, 4, 0}},
        {comes, 0, {0, 5, 0}}, {comes, 0.5, {0, 5, 0.5f}},    {comes, 1, {0, 5, 1}},
        {falls, 2, {1, 0, 1}},  // never beyond its cell
    };
    for (const auto& c : cases)
        EXPECT_EQ(features::placeAt(c.motion, c.e), c.at)
            << static_cast<int>(c.motion.kind) << " at " << c.e;
}

using EngineRemoval = EngineFixture;

TEST_F(EngineRemoval, TellsWhereEachPieceWent) {
    // Column 1 goes whole: column 0's pieces fall one cell, column 2 slides left into it.
    EngineFixture& f = *this;
    f.game.gameInfo = makeZorede();
    f.game.gameInfo->boardSpec.boardWidth = 3;
    f.game.gameInfo->boardSpec.boardHeight = 3;
    setBoard(f.game, {"aBB", "aaa", "CDC"});
    const std::vector<BoardPiece> before = f.game.gameInfo->boardSpec.pieces;
    UserEvent remove{};
    remove.userEventType = UserRemoveSelection;
    quietly([&] {
        f.game.processUserEvent(&remove);
        f.game.runQueuedEventsNow();
    });
    ASSERT_EQ(joined(boardText(f.game)), "BB. CDC ...");
    // Pieces are numbered in fill order, column by column from the bottom.
    EXPECT_EQ(movesOf(features::motionsBetween(before, f.game.gameInfo->boardSpec.pieces, 3, 3)),
              sorted({{Kind::Moves, 2, 0, 1, 0, 0},
                      {Kind::Moves, 3, 0, 2, 0, 1},
                      {Kind::Moves, 7, 2, 0, 1, 0},
                      {Kind::Moves, 8, 2, 1, 1, 1},
                      {Kind::Moves, 9, 2, 2, 1, 2},
                      {Kind::Goes, 1, 0, 0, 0, 0},
                      {Kind::Goes, 4, 1, 0, 1, 0},
                      {Kind::Goes, 5, 1, 1, 1, 1},
                      {Kind::Goes, 6, 1, 2, 1, 2}}));
}

TEST(PieceMotions, PiecesARuleSetAddsComeInWhateverTheirIds) {
    // Piece 3 falls to the bottom and a new piece appears above it; ids far beyond the board
    // (a board of its own making) are matched as well as the fill's.
    for (const uint32_t base : {0u, 4000000000u}) {
        const auto id = [base](uint32_t n) { return n ? base + n : 0; };
        const auto before = column({id(1), 0, id(3)}), after = column({id(3), id(9), 0});
        EXPECT_EQ(movesOf(features::motionsBetween(before, after, 1, 3)),
                  sorted({{Kind::Moves, id(3), 0, 2, 0, 0},
                          {Kind::Comes, id(9), 0, 1, 0, 1},
                          {Kind::Goes, id(1), 0, 0, 0, 0}}))
            << "ids from " << base;
    }
    EXPECT_TRUE(features::motionsBetween(column({1, 2}), column({1, 2, 0}), 1, 2).empty())
        << "boards of another size tell nothing";
}

TEST(MoveAnimationSpan, ItRunsForItsDurationOverTheColumnsItCrosses) {
    // Five columns of two: column 0 loses its bottom piece, column 4 slides into column 3
    // (emptied); columns 1 and 2 stay as they were.
    std::vector<BoardPiece> before(10), after(10);
    const uint32_t b[10] = {1, 2, 3, 4, 5, 6, 7, 0, 9, 10}, a[10] = {2, 0, 3, 4, 5, 6, 9, 10, 0, 0};
    for (int i = 0; i < 10; ++i) before[i].pieceID = b[i], after[i].pieceID = a[i];
    MoveAnimation m;
    m.begin(before, 5, 2, 100.0);
    EXPECT_TRUE(m.running());
    EXPECT_FALSE(m.settled()) << "the board after is known at the first frame";
    ASSERT_TRUE(m.settle(after, 5, 2));
    EXPECT_EQ(m.crossedRuns(), (std::vector<std::pair<uint32_t, uint32_t>>{{0, 0}, {3, 4}}));
    EXPECT_FALSE(m.crosses(1));
    // The columns in motion are drawn whole from the motions: what stays there is listed too.
    const std::vector<Move> moves = movesOf(m.motions());
    EXPECT_EQ(moves, sorted({{Kind::Moves, 2, 0, 1, 0, 0},
                             {Kind::Goes, 1, 0, 0, 0, 0},
                             {Kind::Moves, 9, 4, 0, 3, 0},
                             {Kind::Moves, 10, 4, 1, 3, 1},
                             {Kind::Goes, 7, 3, 0, 3, 0}}));

    EXPECT_DOUBLE_EQ(m.progress(100.0), 0);
    EXPECT_NEAR(m.progress(100.0 + MoveAnimation::kDuration / 2), 0.875, 1e-9);
    EXPECT_FALSE(m.over(100.0 + MoveAnimation::kDuration * 0.99));
    EXPECT_TRUE(m.over(100.0 + MoveAnimation::kDuration + 1e-9));
    EXPECT_DOUBLE_EQ(m.progress(101.0), 1);
    m.finish();
    EXPECT_FALSE(m.running());
    EXPECT_TRUE(m.motions().empty());
}

TEST(MoveAnimationSpan, ARemovalWithNothingToShowOrTooMuchIsNotAnimated) {
    const uint32_t many = MoveAnimation::kMostMoving + 1;
    std::vector<uint32_t> full(many);
    for (uint32_t i = 0; i < many; ++i) full[i] = i + 1;
    const struct {
        const char* what;
        std::vector<BoardPiece> before, after;
        uint32_t rowsAfter;
    } cases[] = {
        {"nothing moved", column({1, 2}), column({1, 2}), 2},
        {"another board", column({1, 2}), column({1, 0, 0}), 3},
        {"too many pieces in motion", column(full), column(std::vector<uint32_t>(many)), many},
    };
    for (const auto& c : cases) {
        MoveAnimation m;
        m.begin(c.before, 1, static_cast<uint32_t>(c.before.size()), 5.0);
        EXPECT_FALSE(m.settle(c.after, 1, c.rowsAfter)) << c.what;
        EXPECT_FALSE(m.running()) << c.what;
    }
}

// The controller: a motion in progress ends before the player's input or command acts.
struct MotionOnTheBoard : EngineFixture {
    MotionOnTheBoard() {
        game.gameInfo = makeZorede();
        window().setInputListener([this] { game.inputArrived(); });
        setBoard(game, {"AABBCCDD", "BBCCDDAA", "CCDDAABB", "DDAABBCC", "AABBCCDD", "BBCCDDAA",
                        "CCDDAABB", "DDAABBCC"});
    }
    void poll() {
        quietly([&] {
            while (window().hasPendingInput()) toolkit.tick(0.001);
        });
    }
    void clickCell(int x, int y) {
        const float cell = (768.0f - 20.0f) / 8;
        window().postClick(138.0f + (x + 0.5f) * cell, 10.0f + (y + 0.5f) * cell);
        poll();
    }
};

TEST_F(MotionOnTheBoard, AClickFinishesTheMotionAndThenSelects) {
    game.beginMoveAnimation();
    ASSERT_TRUE(game.animation.running());
    clickCell(0, 0);
    EXPECT_FALSE(game.animation.running());
    EXPECT_TRUE(game.getBoardPieceAtX(0, 0)->selected);
}

TEST_F(MotionOnTheBoard, AGameCommandFinishesTheMotionAndThenActs) {
    clickCell(0, 0);
    window().postKey(' ', platform::kKeyCodeSpace);
    poll();
    ASSERT_EQ(game.getBoardPieceAtX(0, 0)->color, 2) << "removed";
    game.beginMoveAnimation();
    quietly([&] { ASSERT_TRUE(toolkit.chooseMenuItem("Undo")); });
    EXPECT_FALSE(game.animation.running());
    EXPECT_EQ(game.getBoardPieceAtX(0, 0)->color, 1) << "taken back";
}

TEST_F(MotionOnTheBoard, AnimateMovesOffIsRememberedAndNoMotionBegins) {
    platform::MenuItem& item = *toolkit.gameMenuItem(platform::GameCommand::AnimateMoves);
    EXPECT_EQ(item.title(), "Animate Moves");
    EXPECT_TRUE(item.isChecked());
    quietly([&] { ASSERT_TRUE(toolkit.chooseMenuItem("Animate Moves")); });
    EXPECT_FALSE(game.animateMoves);
    EXPECT_FALSE(item.isChecked());
    EXPECT_EQ(toolkit.settings["AnimateMoves"], "false");
    game.beginMoveAnimation();
    EXPECT_FALSE(game.animation.running());

    platform::HeadlessToolkit nextTk{folder.path()};
    nextTk.settings = toolkit.settings;
    TarnelAppDelegate next{nextTk};
    quietly([&] { next.loadSettings(); });
    EXPECT_FALSE(next.animateMoves) << "the next run remembers it";

    quietly([&] { ASSERT_TRUE(toolkit.chooseMenuItem("Animate Moves")); });
    EXPECT_TRUE(game.animateMoves);
    EXPECT_EQ(toolkit.settings["AnimateMoves"], "true");
}
