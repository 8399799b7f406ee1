// A whole game of Zorede, played through the controller and the headless toolkit as a player
// plays it: start from the selection window, click regions at their window points, press the
// space bar, until no move is left; then the best-score table, and escape for a new board.
#include <gtest/gtest.h>

#include <cstdlib>

#include "EngineFixtures.h"

using namespace enginetest;

namespace {

class WholeGame : public ::testing::TestWithParam<unsigned> {
  protected:
    TempFolder folder;
    platform::HeadlessToolkit toolkit{folder.path()};
    TarnelAppDelegate game{toolkit};
    std::string output;

    void quietly(const std::function<void()>& f) {
        testing::internal::CaptureStdout();
        f();
        output += testing::internal::GetCapturedStdout();
    }
    int pieces() {
        int n = 0;
        for (const BoardPiece& p : game.gameInfo->boardSpec.pieces) n += p.pieceID != 0;
        return n;
    }
    // A move a player would see: the first region of two or more, scanning columns.
    BoardPiece* findMove(uint32_t& size) {
        const auto& b = game.gameInfo->boardSpec;
        for (int x = 0; x < b.boardWidth; ++x) {
            for (int y = 0; y < b.boardHeight; ++y) {
                BoardPiece* p = game.getBoardPieceAtX(x, y);
                if (p->pieceID == 0) continue;
                std::vector<int32_t> flags((b.boardHeight + 1) * b.boardWidth);
                size = game.getRegionColorCountForPiece(p, flags.data());
                if (size >= 2) return p;
            }
        }
        return nullptr;
    }
    void clickCell(const BoardPiece& p) {
        // 8 x 8 with square shapes: cells of 93.5 from the left edge at 138, margin 10.
        toolkit.window()->postClick(138.0f + (p.x + 0.5f) * 93.5f, 10.0f + (p.y + 0.5f) * 93.5f);
    }
};

TEST_P(WholeGame, PlaysFromTheFirstClickToTheBestScoresAndAgain) {
    quietly([&] { game.applicationDidFinishLaunching(); });
    ASSERT_TRUE(toolkit.selection.choose("Zorede"));
    srandom(GetParam());
    quietly([&] { toolkit.selection.pressStart(); });
    ASSERT_NE(game.gameInfo, nullptr);
    ASSERT_EQ(pieces(), 64);
    quietly([&] { toolkit.tick(0.033); });  // the start is announced
    EXPECT_EQ(game.gameStarted, 0);

    int removals = 0;
    while (toolkit.alerts.empty()) {
        ASSERT_LT(removals, 64) << "every removal takes at least two pieces";
        uint32_t size = 0;
        BoardPiece* move = findMove(size);
        ASSERT_NE(move, nullptr) << "a move is left, but the game ended without a word";
        const int before = pieces();
        clickCell(*move);
        quietly([&] { toolkit.tick(0.001); });
        int selected = 0;
        for (const BoardPiece& p : game.gameInfo->boardSpec.pieces) selected += p.selected;
        ASSERT_EQ(selected, static_cast<int>(size));
        toolkit.window()->postKey(' ');
        quietly([&] { toolkit.tick(0.001); });
        quietly([&] { toolkit.tick(0.033); });
        ++removals;
        ASSERT_EQ(pieces(), before - static_cast<int>(size));
        EXPECT_TRUE(boardIsConsistent(*game.gameInfo));
        if (toolkit.alerts.empty()) {
            EXPECT_EQ(game.gameInfo->score, uint64_t(removals));
        }
    }
    uint32_t size = 0;
    EXPECT_EQ(findMove(size), nullptr) << "the game ended with a move left";
    EXPECT_EQ(toolkit.liveTimerCount(0.001), 0) << "no input waits, no poll runs";

    const uint64_t finalScore = removals + 10 * pieces();
    EXPECT_EQ(game.gameInfo->score, finalScore);
    ASSERT_EQ(toolkit.alerts.size(), 2u);
    EXPECT_EQ(toolkit.alerts[0].title, " ");
    EXPECT_EQ(toolkit.alerts[0].message,
              "No more moves!  Press the 'esc' key to play again after clicking 'OK'.");
    EXPECT_EQ(toolkit.alerts[0].button, "OK");
    EXPECT_EQ(toolkit.alerts[1].message, "You got one of the best scores!");
    EXPECT_EQ(game.gamePaused, 1);
    EXPECT_EQ(game.currHighlight, 0);

    plist::ReadResult table = plist::readFile(folder.path() + "/BestScores.dict");
    ASSERT_TRUE(table.ok) << table.error;
    const plist::Value* list = table.value.find("Zorede");
    ASSERT_TRUE(list && list->isArray() && list->asArray().size() == 1);
    EXPECT_EQ(list->asArray()[0].find("Score")->asInteger(), static_cast<int64_t>(finalScore));

    // The space bar does nothing on the best-score screen; escape deals a new board.
    toolkit.window()->postKey(' ');
    toolkit.window()->postKey(27, platform::kKeyCodeEscape);
    quietly([&] { toolkit.tick(0.001); });
    EXPECT_EQ(game.gameInfo->score, 0u);
    EXPECT_EQ(game.gamePaused, 0);
    EXPECT_EQ(pieces(), 64);
    quietly([&] { toolkit.tick(0.033); });
    EXPECT_EQ(game.gameInfo->score, 0u);
    EXPECT_EQ(game.gameInfo->scoreMultiplier, 1u);
    EXPECT_EQ(game.gameStarted, 0);
    EXPECT_EQ(toolkit.alerts.size(), 2u);

    // Every removal ran the removal event, and the game-over event ran once.
    size_t removalsRun = 0, gameOvers = 0;
    for (size_t at = 0; (at = output.find("processing event 2\n", at)) != std::string::npos; ++at)
        ++removalsRun;
    for (size_t at = 0; (at = output.find("processing event 3\n", at)) != std::string::npos; ++at)
        ++gameOvers;
    EXPECT_EQ(removalsRun, static_cast<size_t>(removals));
    EXPECT_EQ(gameOvers, 1u);
}

INSTANTIATE_TEST_SUITE_P(Seeds, WholeGame, ::testing::Values(1u, 2024u, 777777u));

}  // namespace
