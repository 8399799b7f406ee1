// The Game menu's other commands through the controller (Restart This Board, New Board, Best
// Scores, Choose Game), numbered boards, and the words of the status line.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "EngineFixtures.h"
#include "HeadlessPlayer.h"

using namespace enginetest;

namespace {

// The game launched in a folder of its own, "Zorede" started from the selection window.
class Commands : public ::testing::Test {
  protected:
    void start(std::optional<uint32_t> first = std::nullopt) {
        player::QuietStdout quiet;
        play.launch();
        game.boardNumbers.askFirst(first);
        ASSERT_TRUE(play.startZorede());
    }
    std::string board() { return joined(boardText(game)); }
    void choose(const char* title) {
        player::QuietStdout quiet;
        ASSERT_TRUE(tk.chooseMenuItem(title)) << title;
    }

    TempFolder folder;
    platform::HeadlessToolkit tk{folder.path()};
    TarnelAppDelegate game{tk};
    player::HeadlessPlayer play{game, tk};
};

TEST_F(Commands, TheSameNumberDealsTheSameBoard) {
    start(4242);
    EXPECT_EQ(game.boardNumbers.shown(), 4242u);
    const std::string first = board();

    // Another controller, another launch, other draws of random() before the deal.
    TempFolder otherFolder;
    platform::HeadlessToolkit otherTk(otherFolder.path());
    TarnelAppDelegate other(otherTk);
    player::HeadlessPlayer otherPlay(other, otherTk);
    {
        player::QuietStdout quiet;
        otherPlay.launch();
        for (int i = 0; i < 17; ++i) random();
        other.boardNumbers.askFirst(4242);
        ASSERT_TRUE(otherPlay.startZorede());
    }
    EXPECT_EQ(joined(boardText(other)), first);

    // A number is one board for this build everywhere: the deal of board 1 never changes.
    {
        player::QuietStdout quiet;
        other.restartGame(1);
    }
    EXPECT_EQ(joined(boardText(other)),
              "DBBCBCCD AADDCCDB CBBDBBAC DBDACABA ACBACCCD DAADCAAD CCDCDBBA BCBAADBB");
    {
        player::QuietStdout quiet;
        other.restartGame(2);
    }
    EXPECT_NE(joined(boardText(other)),
              "DBBCBCCD AADDCCDB CBBDBBAC DBDACABA ACBACCCD DAADCAAD CCDCDBBA BCBAADBB");
}

TEST_F(Commands, RestartDealsTheSameBoardAgainAndNewBoardAFreshOne) {
    start(777);
    const std::string dealt = board();
    // A move, so that there is a score and something to take back.
    BoardPiece* target = nullptr;
    for (BoardPiece& p : game.gameInfo->boardSpec.pieces) {
        std::vector<int32_t> flags(65);
        if (game.getRegionColorCountForPiece(&p, flags.data()) >= 2) {
            target = &p;
            break;
        }
    }
    ASSERT_NE(target, nullptr);
    float wx = 0, wy = 0;
    ASSERT_TRUE(play.cellPoint(target->x, target->y, wx, wy));
    {
        player::QuietStdout quiet;
        play.click(wx, wy);
        play.key(' ');
        play.eventTick();
    }
    ASSERT_NE(board(), dealt);
    ASSERT_EQ(game.gameInfo->score, 1u);
    ASSERT_TRUE(tk.gameMenuItem(platform::GameCommand::Undo)->isEnabled());

    choose("Restart This Board");
    EXPECT_EQ(board(), dealt);
    EXPECT_EQ(game.boardNumbers.shown(), 777u);
    EXPECT_EQ(game.gameInfo->score, 0u);
    EXPECT_EQ(game.gameInfo->scoreMultiplier, 1u);
    EXPECT_FALSE(tk.gameMenuItem(platform::GameCommand::Undo)->isEnabled());
    EXPECT_EQ(game.gameStarted, 0) << "the start is announced again, at once";
    EXPECT_TRUE(game.frames.due()) << "the next tick draws the board dealt again";

    choose("New Board");
    EXPECT_NE(game.boardNumbers.shown(), 777u);
    EXPECT_NE(board(), dealt);
    const uint32_t fresh = game.boardNumbers.shown();
    {
        player::QuietStdout quiet;
        game.restartGame(fresh);
    }
    const std::string again = board();
    {
        player::QuietStdout quiet;
        game.restartGame(777);
    }
    EXPECT_EQ(board(), dealt);
    {
        player::QuietStdout quiet;
        game.restartGame(fresh);
    }
    EXPECT_EQ(board(), again);
}

TEST_F(Commands, BestScoresInTheMiddleOfAGameAndBackWithEscape) {
    // A table with two Zorede scores, written as the game writes it.
    plist::Value entry = plist::Value::dictionary();
    entry.set("Score", plist::Value::integer(40));
    entry.set("Date", plist::Value::date(tk.clock));
    plist::Value list = plist::Value::array();
    list.asArray().push_back(entry);
    list.asArray().push_back(entry);
    plist::Value table = plist::Value::dictionary();
    table.set("Zorede", list);
    ASSERT_EQ(plist::writeFileAtomically(game.bestScoresPath(), table), "");

    start(99);
    const std::string dealt = board();
    choose("Best Scores");
    EXPECT_EQ(game.gamePaused, 1);
    EXPECT_NE(game.scoresTimer, nullptr);
    EXPECT_EQ(game.currHighlight, -1) << "no new entry";
    ASSERT_TRUE(game.scoresOnScreen.has_value());
    EXPECT_EQ(game.scoresOnScreen->asArray().size(), 2u);
    EXPECT_TRUE(tk.alerts.empty());
    plist::ReadResult unchanged = plist::readFile(game.bestScoresPath());
    ASSERT_TRUE(unchanged.ok);
    EXPECT_EQ(unchanged.value.find("Zorede")->asArray().size(), 2u) << "nothing written";

    // Clicks and keys wait for the board; escape goes back to it as it was.
    {
        player::QuietStdout quiet;
        play.key(' ');
        tk.window()->postKey(27, platform::kKeyCodeEscape);
        tk.tick(0.001);
    }
    EXPECT_EQ(game.gamePaused, 0);
    EXPECT_EQ(game.scoresTimer, nullptr);
    EXPECT_EQ(game.gameStarted, 0) << "no new board was dealt";
    EXPECT_EQ(board(), dealt);
    EXPECT_EQ(game.boardNumbers.shown(), 99u);
}

TEST_F(Commands, ChooseGameBringsTheSelectionWindowBackAndStartStartsTheChosenGame) {
    start(5);
    ASSERT_FALSE(tk.selection.visible);
    choose("Choose Game\u2026");
    EXPECT_TRUE(tk.selection.visible);
    EXPECT_TRUE(tk.window()->visible) << "the game goes on behind it";
    {
        player::QuietStdout quiet;
        ASSERT_TRUE(tk.selection.choose("Zorede"));
        tk.selection.pressStart();
    }
    EXPECT_FALSE(tk.selection.visible);
    EXPECT_NE(game.boardNumbers.shown(), 5u) << "a new game, a fresh board";
    EXPECT_EQ(game.gameInfo->score, 0u);
}

struct StatusCase {
    const char* name;
    std::vector<std::string> board;
    const char* expected;
};

class StatusLine : public EngineFixture, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(StatusLine, SaysWhatIsSelectedAndWhatIsLeft) {
    game.gameInfo = makeZorede();
    game.boardNumbers.dealt(31337);
    setBoard(game, GetParam().board);
    game.updateStatusLine();
    EXPECT_EQ(toolkit.statusText(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StatusLine,
    ::testing::Values(
        StatusCase{"NothingSelected",
                   {"AAB", "BCB", "CCA"},
                   "Zorede \u00b7 Board 31337 \u00b7 nothing selected \u00b7 9 pieces left"},
        StatusCase{"OneRegion",
                   {"aaB", "BCB", "CCA"},
                   "Zorede \u00b7 Board 31337 \u00b7 2 pieces selected in 1 region \u00b7 9 "
                   "pieces left"},
        // Two regions of one colour that touch only at a corner are two.
        StatusCase{"TwoRegions",
                   {"aa.", "B.a", ".aa"},
                   "Zorede \u00b7 Board 31337 \u00b7 5 pieces selected in 2 regions \u00b7 6 "
                   "pieces left"},
        StatusCase{"OnePieceLeft",
                   {"A..", "...", "..."},
                   "Zorede \u00b7 Board 31337 \u00b7 nothing selected \u00b7 1 piece left"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineFixture, StatusLineAfterTheGameEndsGivesTheScoreAndItsRank) {
    game.gameInfo = makeZorede();
    window().setInputListener([this] { game.inputArrived(); });
    auto playLastMove = [&](uint64_t startScore) {
        setBoard(game, {"AAC", "BDE", "FGH"});
        game.gameInfo->score = startScore;
        game.gameInfo->scoreMultiplier = 1;
        game.history.forget();
        game.gamePaused = 0;
        testing::internal::CaptureStdout();
        window().postClick(138.0f + 124.67f, 10.0f + 124.67f);
        window().postKey(' ');
        toolkit.tick(0.001);
        game.processEvents(nullptr);
        testing::internal::GetCapturedStdout();
    };
    // An empty table: first of twenty. 1 point for the move, 7 pieces left at 10 each.
    playLastMove(0);
    EXPECT_EQ(toolkit.statusText(),
              "Zorede \u00b7 Board 0 \u00b7 7 pieces left \u00b7 Game over: 71, 1st of 20 best");
    playLastMove(0);
    EXPECT_EQ(toolkit.statusText(),
              "Zorede \u00b7 Board 0 \u00b7 7 pieces left \u00b7 Game over: 71, 2nd of 20 best");
    for (int i = 0; i < 18; ++i) playLastMove(0);
    // Twenty scores of 71 in the table; lower is better, so 171 ranks nowhere.
    playLastMove(100);
    EXPECT_EQ(toolkit.statusText(),
              "Zorede \u00b7 Board 0 \u00b7 7 pieces left \u00b7 Game over: "
              "171, not among the 20 best");
    // A table the game may not write: the score that would rank is not saved, and the line
    // does not pretend it ranked nowhere.
    {
        std::ofstream table(game.bestScoresPath(), std::ios::trunc);
        table << "<plist version=\"1.0\"><dict/></plist>\n";
    }
    ASSERT_EQ(chmod(game.bestScoresPath().c_str(), 0444), 0);
    playLastMove(0);
    EXPECT_EQ(toolkit.statusText(),
              "Zorede \u00b7 Board 0 \u00b7 7 pieces left \u00b7 Game over: 71, not saved");
}

}  // namespace
