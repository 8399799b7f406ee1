// The event timer draws a board frame only when it would differ from the one on screen: an idle
// board costs no drawing, while everything that changes the picture is drawn at the next tick
// at the latest. The headless view counts every frame asked for.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "EngineFixtures.h"

using namespace enginetest;

namespace {

// Leaves the game as it stands just after a first start: board dealt, timers started, not paused,
// its first frame still undrawn. Tests then feed it in two ways, through posted input emptied by
// poll() and through event ticks counted by framesOverTicks(). Frames are measured as differences
// of redraws(), so what was drawn earlier never matters. A test that replaces the board calls
// settle() before it counts, or the frame owed for the new board would be counted too.
struct IdleFrames : EngineFixture {
    IdleFrames() {
        game.gameInfo = makeZorede();
        // Posting input starts the 1 ms poll through this listener; without it nothing would empty
        // the queue and the loop in poll() would not end.
        window().setInputListener([this] { game.inputArrived(); });
        game.playTimersStarted = true;  // as the first start leaves it
        game.wakeEventTimer();
        quietly([&] { game.setupGame(); });
        game.gamePaused = 0;
    }
    template <typename F>
    void quietly(F&& f) {
        // Googletest allows one stdout capture at a time, so f must not call quietly() itself.
        testing::internal::CaptureStdout();
        f();
        testing::internal::GetCapturedStdout();
    }
    // Frames asked for by n event ticks.
    uint64_t framesOverTicks(int n) {
        const uint64_t before = redraws();
        quietly([&] {
            for (int i = 0; i < n; ++i) toolkit.tick(0.033);
        });
        return redraws() - before;
    }
    void poll() {
        quietly([&] {
            while (window().hasPendingInput()) toolkit.tick(0.001);
        });
    }
    // The board drawn and on screen, nothing pending.
    void settle() {
        game.drawBoard();
        // A fatal assertion leaves only this helper, so the calling test still runs on after a
        // failure here.
        ASSERT_EQ(framesOverTicks(3), 0u);
    }
    void clickCell(int x, int y) {
        // The board keeps a margin of 10 above and below in a height of 768, so a cell is 748 / 8
        // = 93.5 wide. Eight columns take 748 of the width of 1024, which puts the left edge at
        // 138. Cell (0, 0) is thus clicked at (184.75, 56.75).
        const float cell = (768.0f - 20.0f) / 8;
        window().postClick(138.0f + (x + 0.5f) * cell, 10.0f + (y + 0.5f) * cell);
        poll();
    }
};

TEST_F(IdleFrames, AnIdleBoardIsDrawnOnceAndThenNotAgain) {
    EXPECT_EQ(framesOverTicks(1), 1u) << "the new board is not on screen yet";
    EXPECT_EQ(framesOverTicks(30), 0u);
    const int32_t rot = rotValue;
    EXPECT_EQ(framesOverTicks(30), 0u);
    EXPECT_EQ(rotValue, rot) << "the spin advances with frames drawn only";
}

TEST_F(IdleFrames, TheEventTimerRestsOnAnIdleBoardAndWakesForWhatNeedsIt) {
    EXPECT_EQ(framesOverTicks(1), 1u);
    EXPECT_EQ(toolkit.liveTimerCount(0.033), 0) << "nothing to do: no timer wakes the game";
    // Each string is a column, bottom cell first. Every column is shifted by one colour, and
    // regions join along sides only, so each region on this board is exactly a vertical pair, such
    // as (0, 0) and (0, 1).
    setBoard(game, {"AABBCCDD", "BBCCDDAA", "CCDDAABB", "DDAABBCC", "AABBCCDD", "BBCCDDAA",
                    "CCDDAABB", "DDAABBCC"});

    clickCell(0, 0);  // a spinning selection
    EXPECT_EQ(toolkit.liveTimerCount(0.033), 1);
    EXPECT_EQ(framesOverTicks(3), 3u);
    EXPECT_EQ(toolkit.liveTimerCount(0.033), 1) << "it spins on";

    window().postKey(' ', platform::kKeyCodeSpace);  // a removal: its events run at once
    poll();
    EXPECT_EQ(game.gameInfo->eventQueue, nullptr);
    // The count is of no interest here: the tick lets the timer find the board idle and stop
    // before the next line looks.
    framesOverTicks(1);
    EXPECT_EQ(toolkit.liveTimerCount(0.033), 0);

    window().postKey('\x1b', platform::kKeyCodeEscape);  // a new board to announce
    poll();
    EXPECT_EQ(toolkit.liveTimerCount(0.033), 1);
    framesOverTicks(1);
    EXPECT_EQ(game.gameStarted, 0);
    EXPECT_EQ(toolkit.liveTimerCount(0.033), 0);

    game.gamePaused = 1;  // the best-score screen: the timer does not draw, so it rests
    game.windowExposed();
    framesOverTicks(1);
    EXPECT_EQ(toolkit.liveTimerCount(0.033), 0);
}

TEST_F(IdleFrames, TheAnnouncedStartDrawsWhatItsActionsChange) {
    // Zorede's start event adds 0 to the score and lets pieces fall, each of which draws;
    // after it the board is idle.
    game.gameStarted = 1;
    // Assigning the flag runs no code, so the wake makes sure a timer is there to announce the
    // start.
    game.wakeEventTimer();
    EXPECT_GE(framesOverTicks(1), 1u);
    EXPECT_EQ(game.gameStarted, 0);
    EXPECT_EQ(framesOverTicks(10), 0u);
}

TEST_F(IdleFrames, ASelected3DPieceSpinsEveryTickUntilDeselected) {
    setBoard(game, {"AABBCCDD", "BBCCDDAA", "CCDDAABB", "DDAABBCC", "AABBCCDD", "BBCCDDAA",
                    "CCDDAABB", "DDAABBCC"});
    settle();
    const uint64_t before = redraws();
    clickCell(0, 0);
    EXPECT_EQ(redraws() - before, 1u) << "the selection is drawn at once";
    EXPECT_EQ(framesOverTicks(10), 10u) << "a selected 3D piece turns every frame";

    // (0, 1) is the upper half of the pair selected through (0, 0), so any cell of a region takes
    // the selection back.
    clickCell(0, 1);  // the same region: deselected
    EXPECT_EQ(framesOverTicks(10), 0u);
}

TEST_F(IdleFrames, ASelectedFlatPieceDoesNotAnimate) {
    setBoard(game, {"AABBCCDD", "BBCCDDAA", "CCDDAABB", "DDAABBCC", "AABBCCDD", "BBCCDDAA",
                    "CCDDAABB", "DDAABBCC"});
    for (BoardPiece& p : game.gameInfo->boardSpec.pieces) p.shape = 3;
    settle();
    clickCell(0, 0);
    // Without this check a click that missed would also give zero frames and the test would pass
    // for the wrong reason.
    ASSERT_TRUE(game.getBoardPieceAtX(0, 0)->selected);
    EXPECT_EQ(framesOverTicks(10), 0u);
}

TEST_F(IdleFrames, ARemovalIsDrawnAndThenTheBoardRests) {
    setBoard(game, {"AABBCCDD", "BBCCDDAA", "CCDDAABB", "DDAABBCC", "AABBCCDD", "BBCCDDAA",
                    "CCDDAABB", "DDAABBCC"});
    settle();
    clickCell(0, 0);
    const uint64_t before = redraws();
    window().postKey(' ', platform::kKeyCodeSpace);
    poll();
    // Drawn at once by the removal's actions, before any tick.
    EXPECT_GE(redraws() - before, 1u) << "the removal's actions draw the board";
    // Column 0 loses its two As and BBCCDD falls, so the bottom cell now holds a B, colour 2.
    EXPECT_EQ(game.getBoardPieceAtX(0, 0)->color, 2);
    // The score counts the removal, not the two pieces in it.
    EXPECT_EQ(game.gameInfo->score, 1u);
    // The tick may still owe one frame after the actions' own drawing; either way the ten that
    // follow must be quiet.
    EXPECT_LE(framesOverTicks(1), 1u);
    EXPECT_EQ(framesOverTicks(10), 0u);
}

TEST_F(IdleFrames, EscapeDealsANewBoardThatIsDrawnAndThenRests) {
    settle();
    const uint64_t before = redraws();
    window().postKey('\x1b', platform::kKeyCodeEscape);
    poll();
    EXPECT_GE(redraws() - before, 1u) << "the new board is drawn at once";
    EXPECT_EQ(framesOverTicks(10), 0u) << "its start ran at once, before that frame";
}

TEST_F(IdleFrames, AnExposeRedrawsAtOnce) {
    settle();
    const uint64_t before = redraws();
    game.windowExposed();
    EXPECT_EQ(redraws() - before, 1u);
    EXPECT_EQ(framesOverTicks(10), 0u);
}

TEST_F(IdleFrames, APausedGameIsNotDrawnByTheTimer) {
    // The new board has not been drawn yet and would cost one frame at the first tick, so zero
    // shows that the pause holds back a frame that is really due.
    game.gamePaused = 1;
    EXPECT_EQ(framesOverTicks(10), 0u);
}

// Changes that draw nothing themselves: the next tick shows them.
struct UndrawnChange {
    std::string name;
    std::function<void(TarnelAppDelegate&)> change;
};
// Googletest finds this by argument type and prints the name in failure messages instead of the
// raw bytes of the struct.
void PrintTo(const UndrawnChange& c, std::ostream* os) {
    *os << c.name;
}

class UndrawnChanges : public IdleFrames, public testing::WithParamInterface<UndrawnChange> {};

TEST_P(UndrawnChanges, AreShownByTheNextTick) {
    setBoard(game, {"AABBCCDD", "BBCCDDAA", "CCDDAABB", "DDAABBCC", "AABBCCDD", "BBCCDDAA",
                    "CCDDAABB", "DDAABBCC"});
    for (BoardPiece& p : game.gameInfo->boardSpec.pieces) p.shape = 3;  // no spin
    settle();
    quietly([&] { GetParam().change(game); });
    EXPECT_EQ(framesOverTicks(1), 1u);
    EXPECT_EQ(framesOverTicks(5), 0u);
}

// The last argument turns each name into part of the test's name, so names must be unique and free
// of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Paths, UndrawnChanges,
    testing::Values(UndrawnChange{"RemovalWithoutRulesForIt",
                                  [](TarnelAppDelegate& g) {
                                      // No event follows a removal: nothing else would draw it.
                                      g.gameInfo->clearEventQueue();
                                      g.getBoardPieceAtX(0, 0)->selected = 1;
                                      UserEvent remove{};
                                      remove.userEventType = UserRemoveSelection;
                                      // With no supported events the removal has nothing to queue.
                                      // The list is put back afterwards so that the rule set is
                                      // whole again.
                                      GameEvent* saved = g.gameInfo->supportedEvents;
                                      g.gameInfo->supportedEvents = nullptr;
                                      g.processUserEvent(&remove);
                                      g.gameInfo->supportedEvents = saved;
                                      // No gravity ran, so the cell stays empty instead of
                                      // receiving the B above.
                                      ASSERT_EQ(g.getBoardPieceAtX(0, 0)->pieceID, 0u);
                                  }},
                    UndrawnChange{"VariableAddedToScore",
                                  [](TarnelAppDelegate& g) {
                                      GameEvent event{};
                                      GameAction add{};
                                      add.actionType = ActionAddVariableToScore;
                                      add.variableID = 1;
                                      g.getVariable(1)->value = 5;
                                      event.actions = &add;
                                      g.processEvent(&event);
                                      // Locals are destroyed in reverse order, add before event,
                                      // so the event must let go of the pointer first.
                                      event.actions = nullptr;
                                      ASSERT_EQ(g.gameInfo->score, 5u);
                                  }},
                    UndrawnChange{"CollapseCalledDirectly",
                                  [](TarnelAppDelegate& g) {
                                      // The emptied bottom cell gives the collapse something to
                                      // do: the A above it can fall.
                                      g.getBoardPieceAtX(0, 0)->pieceID = 0;
                                      g.performActionCollapseInDirection(DirectionDown);
                                  }},
                    UndrawnChange{"RegionSelectedDirectly",
                                  [](TarnelAppDelegate& g) {
                                      // Zeroed scratch space, larger than the (8 + 1) * 8 = 72
                                      // entries the input tests use for a region count on an 8 by
                                      // 8 board.
                                      std::vector<int32_t> flags(100);
                                      g.selectRegionColorPieces(g.getBoardPieceAtX(0, 0),
                                                                flags.data());
                                  }}),
    [](const testing::TestParamInfo<UndrawnChange>& info) { return info.param.name; });

}  // namespace
