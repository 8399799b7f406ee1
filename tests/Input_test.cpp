// Player input through the game window's queue: clicks select and deselect regions, the
// space bar removes the selection, escape deals a new board, and the poll runs only while
// input waits.
#include <gtest/gtest.h>

#include "EngineFixtures.h"

using namespace enginetest;

namespace {

struct InputTest : EngineFixture {
    InputTest() {
        game.gameInfo = makeZorede();
        // The shell installs the listener when a game starts.
        window().setInputListener([this] { game.inputArrived(); });
    }
    // The centre of cell (x, y) in window coordinates, for a board with square shapes.
    std::pair<float, float> centre(int x, int y) {
        const auto& b = game.gameInfo->boardSpec;
        const float cell = (768.0f - 20.0f) / b.boardHeight;
        const float left = (1024.0f - b.boardWidth * cell) / 2.0f;
        return {left + (x + 0.5f) * cell, 10.0f + (y + 0.5f) * cell};
    }
    void click(int x, int y) {
        auto [wx, wy] = centre(x, y);
        window().postClick(wx, wy);
    }
    // One poll, as the 1 ms timer runs it.
    void poll() {
        testing::internal::CaptureStdout();
        toolkit.tick(0.001);
        testing::internal::GetCapturedStdout();
    }
    void tickEvents() {
        testing::internal::CaptureStdout();
        game.processEvents(nullptr);
        testing::internal::GetCapturedStdout();
    }
    int queued() {
        int n = 0;
        for (GameEvent* e = game.gameInfo->eventQueue; e; e = e->next) ++n;
        return n;
    }
    std::string board() { return joined(boardText(game)); }
};

TEST_F(InputTest, ClicksSelectDeselectAndReselectARegion) {
    setBoard(game, {"AAB", "BCB", "CCA"});
    uint64_t before = redraws();
    click(0, 0);
    poll();
    EXPECT_EQ(board(), "aaB BCB CCA");
    EXPECT_EQ(redraws() - before, 1u);
    EXPECT_EQ(game.upPiece, game.getBoardPieceAtX(0, 0));
    EXPECT_EQ(game.downPiece, game.getBoardPieceAtX(0, 0));
    EXPECT_EQ(game.prevEventType, platform::InputEvent::LeftMouseUp);

    click(2, 0);  // a second region joins the selection
    poll();
    EXPECT_EQ(board(), "aaB BcB ccA");
    click(0, 1);
    poll();
    EXPECT_EQ(board(), "AAB BcB ccA");
    click(0, 1);
    poll();
    EXPECT_EQ(board(), "aaB BcB ccA");
}

TEST_F(InputTest, ClicksThatSelectNothing) {
    setBoard(game, {"A.B", "BCB", "CAA"});
    const uint64_t before = redraws();
    window().postClick(1000, 5);  // right of the board
    poll();
    EXPECT_EQ(game.upPiece, nullptr);
    EXPECT_EQ(game.downPiece, nullptr);
    click(0, 1);  // an empty cell
    poll();
    EXPECT_EQ(game.upPiece, game.getBoardPieceAtX(0, 1));
    click(1, 1);  // a lone piece: smaller than the two pieces a move needs
    poll();
    EXPECT_EQ(game.upPiece, game.getBoardPieceAtX(1, 1));
    EXPECT_EQ(board(), "A.B BCB CAA");
    EXPECT_EQ(redraws(), before) << "nothing changed, nothing drawn";
}

TEST_F(InputTest, SpaceRemovesOnlySelectedPiecesAndCostsNothingWhenNoneIs) {
    setBoard(game, {"AAB", "BCB", "CCA"});
    window().postKey(' ');
    poll();
    EXPECT_EQ(queued(), 0) << "nothing selected, nothing removed";
    EXPECT_EQ(game.prevKeyCode, platform::kKeyCodeSpace);

    click(2, 0);
    window().postKey(' ');
    poll();
    // The removal's events ran at once, without waiting for the next tick: the pieces fell.
    EXPECT_EQ(board(), "AAB BB. A..");
    EXPECT_EQ(queued(), 0);
    EXPECT_EQ(game.gameInfo->score, 1u);
    for (const BoardPiece& p : game.gameInfo->boardSpec.pieces)
        EXPECT_EQ(p.selected, 0) << "emptied cells forget their selection";

    window().postKey(' ');
    poll();
    tickEvents();
    EXPECT_EQ(game.gameInfo->score, 1u) << "a second press with nothing selected is free";
}

TEST_F(InputTest, EverythingThatArrivesBetweenTwoPollsIsHandledInOrder) {
    setBoard(game, {"AAB", "BCB", "CCA"});
    click(0, 0);
    click(1, 1);  // the three Cs
    click(0, 0);  // deselects the As again
    click(0, 0);  // and selects them once more
    window().postKey(' ');
    EXPECT_EQ(window().queue.size(), 9u);
    poll();
    EXPECT_TRUE(window().queue.empty());
    EXPECT_EQ(board(), "B.. BB. A..") << "As and Cs removed, the rest fallen";
    EXPECT_EQ(queued(), 0);
    EXPECT_EQ(game.gameInfo->score, 1u) << "one removal";
}

TEST_F(InputTest, InputWaitsUntilTheStartIsAnnouncedAndThePollStopsWhenIdle) {
    setBoard(game, {"AAB", "BCB", "CCA"});
    EXPECT_EQ(toolkit.liveTimerCount(0.001), 0) << "no input, no poll";
    game.gameStarted = 1;
    click(0, 0);
    game.inputArrived();
    EXPECT_EQ(toolkit.liveTimerCount(0.001), 1);
    poll();
    EXPECT_EQ(window().queue.size(), 2u) << "waiting, not dropped";
    EXPECT_EQ(toolkit.liveTimerCount(0.001), 0) << "the poll rests until the announcement";

    tickEvents();  // announces the start, which wakes the poll
    EXPECT_EQ(toolkit.liveTimerCount(0.001), 1);
    poll();
    EXPECT_EQ(board(), "aaB BCB CCA");
    EXPECT_EQ(toolkit.liveTimerCount(0.001), 0) << "the queue is empty, the poll stops";
    click(0, 0);
    EXPECT_EQ(toolkit.liveTimerCount(0.001), 1);
    poll();
    EXPECT_EQ(board(), "AAB BCB CCA");
}

TEST_F(InputTest, EscapeOnTheBestScoreScreenDealsANewBoardOfTheSameGame) {
    game.setupGame();
    game.gameInfo->score = 42;
    game.gameInfo->scoreMultiplier = 10;
    game.gamePaused = 1;
    game.scoresTimer = toolkit.scheduleRepeatingTimer(0.033, [](platform::Timer&) {});
    setBoard(game, {"AABBAABB", "CCDDCCDD", "AABBAABB", "CCDDCCDD", "AABBAABB", "CCDDCCDD",
                    "AABBAABB", "CCDDCCDD"});

    // Paused: the click still selects, the space bar is ignored.
    click(0, 0);
    window().postKey(' ');
    poll();
    EXPECT_EQ(game.getBoardPieceAtX(0, 0)->selected, 1);
    EXPECT_EQ(queued(), 0);

    window().postKey(27, platform::kKeyCodeEscape);
    click(3, 3);  // arrives right after the escape: the new board's start runs at once
    poll();
    EXPECT_EQ(game.gameStarted, 0);
    EXPECT_EQ(game.gamePaused, 0);
    EXPECT_EQ(game.gameInfo->score, 0u);
    EXPECT_EQ(game.gameInfo->scoreMultiplier, 1u);
    EXPECT_EQ(game.scoresTimer, nullptr);
    EXPECT_EQ(toolkit.liveTimerCount(0.033), 0) << "the best-score screen's timer is gone";
    EXPECT_EQ(game.prevKeyCode, platform::kKeyCodeEscape);
    EXPECT_EQ(game.prevEventType, platform::InputEvent::LeftMouseUp);
    ASSERT_EQ(game.gameInfo->boardSpec.pieces.size(), 64u);
    for (const BoardPiece& p : game.gameInfo->boardSpec.pieces) EXPECT_NE(p.pieceID, 0u);
    // The click behind the escape was taken in the same poll, on the new board: it selected
    // the region it clicked, nothing else.
    EXPECT_TRUE(window().queue.empty());
    EXPECT_EQ(game.upPiece, game.getBoardPieceAtX(3, 3));
    EXPECT_EQ(game.downPiece, game.getBoardPieceAtX(3, 3));
    std::vector<int32_t> flags((8 + 1) * 8);
    const uint32_t region = game.getRegionColorCountForPiece(game.upPiece, flags.data());
    uint32_t selected = 0;
    for (const BoardPiece& p : game.gameInfo->boardSpec.pieces) selected += p.selected;
    EXPECT_EQ(selected, region >= 2 ? region : 0u);
}

TEST_F(InputTest, ColourRegionWithoutAClickedPieceIsIgnored) {
    UserEvent* select = game.isUserEventSupported(UserSelectColorRegion);
    setBoard(game, {"AAB", "BCB", "CCA"});
    game.processUserEvent(select);  // nothing clicked yet
    EXPECT_EQ(board(), "AAB BCB CCA");

    // Keys without text (arrows, Home, F-keys) are no character of the rule set: they never
    // reach the colour-region event, which is the one without a key.
    click(0, 0);
    poll();
    for (uint16_t keyCode : {uint16_t{123}, uint16_t{115}, uint16_t{122}})
        window().post({platform::InputEvent::KeyDown, keyCode, "", 0, 0});
    poll();
    EXPECT_EQ(board(), "aaB BCB CCA") << "the region stays selected";
    window().postKey(' ');
    poll();
    ASSERT_EQ(board(), "B.. BCB CCA") << "removed, and the B above has fallen";

    // The clicked cell is empty now: the request is ignored.
    game.upPiece = game.getBoardPieceAtX(0, 1);
    game.processUserEvent(select);
    EXPECT_EQ(board(), "B.. BCB CCA");
}

TEST_F(InputTest, MenuItemActsLikeItsKeyAndAKeyEquivalentCountsOnce) {
    // The rule set converted as a game start does it, which binds the "Actions" menu.
    const plist::Value rules = TarnelAppDelegate::createZoredeRules();
    testing::internal::CaptureStdout();
    game.gameInfo = game.createStructsFromRulesDict(&rules);
    testing::internal::GetCapturedStdout();
    ASSERT_NE(game.gameInfo, nullptr);
    setBoard(game, {"AAB", "BCB", "CCA"});

    click(0, 0);
    poll();
    testing::internal::CaptureStdout();
    ASSERT_TRUE(toolkit.chooseMenuItem("Remove Selection"));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(board(), "B.. BCB CCA");
    EXPECT_EQ(game.gameInfo->score, 1u);

    // Chosen with its key: the key press reaches the game through the queue, and only there.
    click(2, 0);
    poll();
    window().keyDownMenuAction = true;
    toolkit.chooseMenuItem("Remove Selection");
    window().postKey(' ');
    window().keyDownMenuAction = false;
    poll();
    EXPECT_EQ(board(), "B.. BB. A..");
    EXPECT_EQ(game.gameInfo->score, 2u) << "two removals, each once";
}

}  // namespace

namespace {

TEST_F(InputTest, ReturnClicksUnderTheCursorUnlessTheRuleSetBindsIt) {
    setBoard(game, {"AAB", "BCB", "CCA"});
    const platform::InputEvent ret{platform::InputEvent::KeyDown, platform::kKeyCodeReturn, "\r", 0,
                                   0};
    window().post(ret);
    poll();
    EXPECT_EQ(board(), "AAB BCB CCA") << "no cursor on screen yet, nothing under it";

    window().postKeyCode(platform::kKeyCodeUp);  // shows the cursor, one row up: (0, 1)
    window().post(ret);
    poll();
    EXPECT_TRUE(game.focus.cursorShown());
    EXPECT_EQ(board(), "aaB BCB CCA") << "as a click on (0, 1)";
    EXPECT_EQ(game.upPiece, game.getBoardPieceAtX(0, 1));

    // A rule set whose own key is Return: Return is that key, the cursor's cell is not clicked.
    addUserEvent(*game.gameInfo, 9, UserRemoveSelection, '\r');
    window().postKeyCode(platform::kKeyCodeRight);
    window().post(ret);
    poll();
    EXPECT_EQ(board(), "B.. BCB CCA") << "removed (and fallen) at once";
    EXPECT_EQ(queued(), 0);
}

TEST_F(InputTest, ArrowsHomeAndEndStayOnTheBoard) {
    setBoard(game, {"AAB", "BCB", "CCA"});
    struct Step {
        uint16_t key;
        int x, y;
    };
    const Step steps[] = {{platform::kKeyCodeLeft, 0, 0},  {platform::kKeyCodeDown, 0, 0},
                          {platform::kKeyCodeEnd, 2, 0},   {platform::kKeyCodeRight, 2, 0},
                          {platform::kKeyCodeUp, 2, 1},    {platform::kKeyCodeUp, 2, 2},
                          {platform::kKeyCodeUp, 2, 2},    {platform::kKeyCodeHome, 0, 2},
                          {platform::kKeyCodeRight, 1, 2}, {platform::kKeyCodeDown, 1, 1}};
    for (const Step& s : steps) {
        window().postKeyCode(s.key);
        poll();
        EXPECT_EQ(game.focus.cursorX(), s.x) << "key " << s.key;
        EXPECT_EQ(game.focus.cursorY(), s.y) << "key " << s.key;
    }
    EXPECT_EQ(board(), "AAB BCB CCA") << "moving the cursor changes nothing on the board";
    EXPECT_EQ(game.overlayCells(), std::vector<uint32_t>{4}) << "column 1, row 1 of 3";
}

TEST_F(InputTest, TheHoverOutlineOffersWhatAClickWouldSelectAndLeavesASelectionToItsFrame) {
    setBoard(game, {"AAB", "BCB", "CCA"});
    const auto [x, y] = centre(0, 0);
    game.pointerMoved(true, x, y);
    EXPECT_EQ(game.focus.hover(), (std::vector<uint32_t>{0, 1})) << "the region under it";
    click(0, 0);
    poll();
    EXPECT_EQ(board(), "aaB BCB CCA");
    EXPECT_TRUE(game.focus.hover().empty()) << "selected: its frame shows, not an outline";
    EXPECT_TRUE(game.overlayCells().empty());
    click(0, 0);  // taken back: the outline offers it again
    poll();
    EXPECT_EQ(game.focus.hover(), (std::vector<uint32_t>{0, 1}));
}

}  // namespace
