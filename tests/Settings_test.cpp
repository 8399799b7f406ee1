// The colour-blind pieces through the controller: the Game menu's item recolours the board on
// screen (codes kept), checks the item, and is remembered in Settings.dict for the next run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "EngineFixtures.h"
#include "HeadlessPlayer.h"
#include "features/PiecePalette.h"

using namespace enginetest;

namespace {

constexpr const char* kItem = "Colour-Blind Pieces";

// How many pieces on the board do not wear their code's colour of that palette.
int piecesOffPalette(const TarnelAppDelegate& game, bool colourBlind) {
    int off = 0;
    for (const BoardPiece& p : game.gameInfo->boardSpec.pieces) {
        if (p.pieceID == 0) continue;
        const auto c = features::colourFor(p.color, colourBlind);
        if (!c || !(features::PieceColour{p.red, p.green, p.blue} == *c)) ++off;
    }
    return off;
}

class ColourBlindPieces : public ::testing::Test {
  protected:
    void start(TarnelAppDelegate& g, player::HeadlessPlayer& p) {
        player::QuietStdout quiet;
        p.launch();
        g.boardNumbers.askFirst(31337);
        ASSERT_TRUE(p.startZorede());
    }
    void choose() {
        player::QuietStdout quiet;
        ASSERT_TRUE(tk.chooseMenuItem(kItem));
    }
    platform::MenuItem& item() {
        return *tk.gameMenuItem(platform::GameCommand::ColourBlindPieces);
    }
    std::string settingsFile() const { return folder.path() + "/Settings.dict"; }

    TempFolder folder;
    platform::HeadlessToolkit tk{folder.path()};
    TarnelAppDelegate game{tk};
    player::HeadlessPlayer play{game, tk};
};

}  // namespace

TEST_F(ColourBlindPieces, TheItemRecoloursTheBoardOnScreenAndTheNextRunRemembersIt) {
    start(game, play);
    const std::string dealt = joined(boardText(game));
    EXPECT_EQ(item().title(), kItem);
    EXPECT_FALSE(item().isChecked());
    EXPECT_EQ(piecesOffPalette(game, false), 0);

    const uint64_t asked = game.frames.asks();
    choose();
    EXPECT_TRUE(item().isChecked());
    EXPECT_EQ(piecesOffPalette(game, true), 0) << "every piece takes its new colour at once";
    EXPECT_EQ(joined(boardText(game)), dealt) << "the codes stay as they are";
    EXPECT_GT(game.frames.asks(), asked);
    EXPECT_TRUE(game.frames.wholeAsked());
    const plist::ReadResult saved = plist::readFile(settingsFile());
    ASSERT_TRUE(saved.ok) << saved.error;
    ASSERT_NE(saved.value.find("ColourBlindPieces"), nullptr);
    EXPECT_EQ(*saved.value.find("ColourBlindPieces"), plist::Value::boolean(true));

    // The next run in the same folder starts with it, and deals in its colours.
    {
        platform::HeadlessToolkit nextTk(folder.path());
        TarnelAppDelegate next(nextTk);
        player::HeadlessPlayer nextPlay(next, nextTk);
        start(next, nextPlay);
        EXPECT_TRUE(next.colourBlindPieces);
        EXPECT_TRUE(nextTk.gameMenuItem(platform::GameCommand::ColourBlindPieces)->isChecked());
        EXPECT_EQ(piecesOffPalette(next, true), 0);
        EXPECT_EQ(joined(boardText(next)), dealt) << "the same number, the same board";
    }

    // Off again: the game's own colours, exactly.
    choose();
    EXPECT_FALSE(item().isChecked());
    EXPECT_EQ(piecesOffPalette(game, false), 0);
    EXPECT_EQ(*plist::readFile(settingsFile()).value.find("ColourBlindPieces"),
              plist::Value::boolean(false));
}

TEST_F(ColourBlindPieces, AMoveTakenBackAfterTheChangeComesBackInTheNewColours) {
    start(game, play);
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
    ASSERT_TRUE(game.canUndo());
    choose();
    {
        player::QuietStdout quiet;
        ASSERT_TRUE(tk.chooseMenuItem("Undo"));
    }
    EXPECT_EQ(piecesOffPalette(game, true), 0);
    choose();
    {
        player::QuietStdout quiet;
        ASSERT_TRUE(tk.chooseMenuItem("Redo"));
    }
    EXPECT_EQ(piecesOffPalette(game, false), 0);
}

TEST_F(ColourBlindPieces, ASettingsFileThatCannotServeIsNamedAndTheSettingStillHolds) {
    {
        std::ofstream(settingsFile()) << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                                         "<key>ColourBlindPieces</key><string>yes</string>"
                                         "</dict></plist>";
    }
    testing::internal::CaptureStdout();
    game.loadSettings();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(game.colourBlindPieces);
    EXPECT_NE(out.find("Settings in " + settingsFile() +
                       ": ColourBlindPieces: a string where a boolean is expected (line 1)"),
              std::string::npos)
        << out;

    // A folder in the file's place: the choice holds for this run, and the player is told.
    std::filesystem::remove(settingsFile());
    std::filesystem::create_directory(settingsFile());
    start(game, play);
    choose();
    EXPECT_TRUE(game.colourBlindPieces);
    EXPECT_EQ(piecesOffPalette(game, true), 0);
    ASSERT_EQ(tk.alerts.size(), 1u);
    EXPECT_NE(tk.alerts[0].message.find("could not be saved to " + settingsFile()),
              std::string::npos)
        << tk.alerts[0].message;
    EXPECT_TRUE(std::filesystem::is_directory(settingsFile()));
}
