// The presentation without a display: what it records and releases when nothing can be drawn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "TarnelAppDelegate.h"
#include "platform/HeadlessToolkit.h"

namespace {

// Drives a TarnelAppDelegate against a headless toolkit whose view counts redraw requests and
// frames but has nothing to draw on. The fixture gives each test a fresh controller and a 1024 x
// 768 window; the tests then set controller fields directly, call one of its drawing or clean-up
// methods, and compare sprites, timers, view counters and captured standard output.
Sprite* newSprite() {
    // Allocated with calloc so that free() is the matching release, as the forget test does by
    // hand.
    return static_cast<Sprite*>(calloc(1, sizeof(Sprite)));
}

struct Headless : ::testing::Test {
    Headless() : controller(toolkit) {
        controller.gameWindow = toolkit.createGameWindow(1024, 768);
    }
    platform::HeadlessGLView& view() { return toolkit.window()->view; }
    // Declared before the controller, which is constructed from it: members are built in this
    // order and destroyed in reverse.
    platform::HeadlessToolkit toolkit;
    TarnelAppDelegate controller;
};

TEST_F(Headless, ClearPieceSpritesReleasesAndReportsEachModel) {
    controller.pieceSprites[1] = newSprite();
    controller.pieceSprites[7] = newSprite();
    testing::internal::CaptureStdout();
    // Passing 0 releases and reports each filled slot in index order, while empty slots stay
    // silent; passing 1 only clears the pointers.
    controller.clearPieceSprites(0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Deleting sprite 1\nDeleting sprite 7\n");
    for (Sprite* s : controller.pieceSprites) EXPECT_EQ(s, nullptr);

    // Again: nothing left, nothing said.
    testing::internal::CaptureStdout();
    controller.clearPieceSprites(0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(Headless, ClearPieceSpritesWithForgetReleasesNothing) {
    Sprite* kept = newSprite();
    controller.pieceSprites[1] = kept;
    testing::internal::CaptureStdout();
    controller.clearPieceSprites(1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(controller.pieceSprites[1], nullptr);
    free(kept);  // forgotten, not released: still ours
}

TEST_F(Headless, NothingIsDrawnWithoutAContext) {
    auto game = std::make_unique<GameInfo>();
    game->boardSpec.boardWidth = game->boardSpec.boardHeight = 2;
    // One piece per cell, 2 x 2 = 4.
    game->boardSpec.pieces.resize(4);
    for (BoardPiece& p : game->boardSpec.pieces) p.pieceID = 1, p.shape = 1;
    controller.gameInfo = std::move(game);
    // A global that outlives each test, so it is compared with its value here, not with a
    // constant.
    const int32_t rot = rotValue;

    controller.drawBoard();
    controller.loadBGTexture();
    EXPECT_EQ(view().redrawRequests, 2u);
    EXPECT_EQ(view().frames, 0u);
    EXPECT_EQ(rotValue, rot);
    EXPECT_EQ(controller.pieceSprites[1], nullptr) << "no model is loaded for a frame not drawn";
    EXPECT_EQ(controller.bgTexture, 0u);

    // The calls below pass by returning without a crash.
    controller.gameWindow = nullptr;
    controller.drawBoard();  // no window at all
    controller.scoresTimerFired(nullptr);
}

TEST_F(Headless, BestScoreScreenStartsItsTimerOnce) {
    plist::Value list = plist::Value::array();
    plist::Value entry = plist::Value::dictionary();
    entry.set("Score", plist::Value::integer(42));
    list.asArray().push_back(entry);

    controller.displayScores(list, 0);
    EXPECT_EQ(controller.currHighlight, 0);
    ASSERT_TRUE(controller.scoresTimer);
    EXPECT_DOUBLE_EQ(controller.scoresTimer->interval(), 0.033);
    ASSERT_TRUE(controller.scoresOnScreen);
    EXPECT_EQ(*controller.scoresOnScreen, list);

    // With the timer already running, a second call changes the highlight but adds no timer.
    controller.displayScores(list, -1);
    EXPECT_EQ(controller.currHighlight, -1);
    EXPECT_EQ(toolkit.liveTimerCount(0.033), 1);

    // Counted from here because displayScores may have asked for frames itself.
    const uint64_t before = view().redrawRequests;
    EXPECT_EQ(toolkit.tick(0.033), 1);
    EXPECT_EQ(view().redrawRequests, before + 1) << "each tick asks for a frame";
    EXPECT_EQ(view().frames, 0u);
    EXPECT_EQ(controller.spriteList[0], nullptr);
}

}  // namespace
