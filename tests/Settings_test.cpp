// The colour-blind pieces through the controller: the Game menu's item recolours the board on
// screen (codes kept), checks the item, and is remembered in the settings for the next run; the
// game last chosen is chosen again, and Settings.dict of an earlier version is read once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "EngineFixtures.h"
#include "HeadlessPlayer.h"
#include "features/PiecePalette.h"

using namespace enginetest;

namespace {

// Title as the menu shows it. `choose()` finds the item by this text while `item()` finds it by
// command, so the title check in the first test ties the two lookups together.
constexpr const char* kItem = "Colour-Blind Pieces";

// How many pieces on the board do not wear their code's colour of that palette.
int piecesOffPalette(const TarnelAppDelegate& game, bool colourBlind) {
    int off = 0;
    for (const BoardPiece& p : game.gameInfo->boardSpec.pieces) {
        // An ID of 0 marks an emptied cell, which shows no piece, so whatever colour is left in it
        // does not count.
        if (p.pieceID == 0) continue;
        // A code with no colour in the palette counts as off too, so a result of 0 means each
        // remaining piece has a known code and exactly that palette's red, green and blue.
        const auto c = features::colourFor(p.color, colourBlind);
        if (!c || !(features::PieceColour{p.red, p.green, p.blue} == *c)) ++off;
    }
    return off;
}

// Runs the controller on a headless toolkit in a temporary folder. The tests that need a board
// call `start()` themselves; the others call `loadSettings()` directly and can set up the settings
// first.
class ColourBlindPieces : public ::testing::Test {
  protected:
    // Takes the game and player as arguments so that a second run, built inside a test, starts the
    // same way as the fixture's own. A failed assertion here leaves only this helper, not the test
    // that called it.
    void start(TarnelAppDelegate& g, player::HeadlessPlayer& p) {
        player::QuietStdout quiet;
        p.launch();
        // Fixing the board number before the game starts makes two runs deal the same board, which
        // the comparison of their board texts relies on.
        g.boardNumbers.askFirst(31337);
        ASSERT_TRUE(p.startZorede());
    }
    // Toggles: the first call turns the palette on, the next one turns it off again.
    void choose() {
        player::QuietStdout quiet;
        ASSERT_TRUE(tk.chooseMenuItem(kItem));
    }
    platform::MenuItem& item() {
        return *tk.gameMenuItem(platform::GameCommand::ColourBlindPieces);
    }
    std::string settingsFile() const { return folder.path() + "/Settings.dict"; }

    // The order of these members matters: the toolkit needs the folder's path, the controller
    // needs the toolkit and the player needs both. They are destroyed in reverse, so the folder
    // outlasts its users.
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

    // Starting the game may already have asked for frames, so only a rise above this count shows
    // that the choice itself asked for one.
    const uint64_t asked = game.frames.asks();
    choose();
    EXPECT_TRUE(item().isChecked());
    EXPECT_EQ(piecesOffPalette(game, true), 0) << "every piece takes its new colour at once";
    EXPECT_EQ(joined(boardText(game)), dealt) << "the codes stay as they are";
    EXPECT_GT(game.frames.asks(), asked);
    EXPECT_TRUE(game.frames.wholeAsked());
    EXPECT_EQ(tk.settings["ColourBlindPieces"], "true");
    EXPECT_FALSE(std::filesystem::exists(settingsFile())) << "Settings.dict is no longer written";

    // The next run with the same settings starts with it, and deals in its colours.
    {
        platform::HeadlessToolkit nextTk(folder.path());
        // The settings are carried over by hand, and before `start()`, because the launch is what
        // reads them. The copy also keeps this run apart from the later toggle in `tk`.
        nextTk.settings = tk.settings;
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
    EXPECT_EQ(tk.settings["ColourBlindPieces"], "false");
}

TEST_F(ColourBlindPieces, AMoveTakenBackAfterTheChangeComesBackInTheNewColours) {
    start(game, play);
    BoardPiece* target = nullptr;
    for (BoardPiece& p : game.gameInfo->boardSpec.pieces) {
        // Fresh zeroed flags for each piece, so that nothing noted for one piece reaches the count
        // of the next.
        std::vector<int32_t> flags(65);
        // Takes the first piece whose count reaches two, one that the click and space bar below
        // can turn into a move.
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
        // The click selects, the space bar removes the selection, and the tick lets queued events
        // run, so the move is complete before the palette changes.
        play.click(wx, wy);
        play.key(' ');
        play.eventTick();
    }
    // Without a recorded move, Undo would bring nothing back and the colour check after it would
    // prove nothing.
    ASSERT_TRUE(game.canUndo());
    choose();
    {
        player::QuietStdout quiet;
        ASSERT_TRUE(tk.chooseMenuItem("Undo"));
    }
    // The pieces left the board in the ordinary colours. If even one came back wearing them, the
    // count would be 1 or more.
    EXPECT_EQ(piecesOffPalette(game, true), 0);
    // The palette is now off, so Redo is checked in the opposite direction: a move made and undone
    // under other colours must leave only ordinary ones.
    choose();
    {
        player::QuietStdout quiet;
        ASSERT_TRUE(tk.chooseMenuItem("Redo"));
    }
    EXPECT_EQ(piecesOffPalette(game, false), 0);
}

TEST_F(ColourBlindPieces, ASettingsFileThatCannotServeIsNamedAndTheSettingStillHolds) {
    // Values of the wrong kind: each named with the file, the defaults kept.
    tk.settings = {{"ColourBlindPieces", "yes"}, {"BoardSize", "huge"}};
    testing::internal::CaptureStdout();
    game.loadSettings();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(game.colourBlindPieces);
    // Comparing the whole output also rules out any further line. BoardSize is named first
    // although the settings above list it second.
    EXPECT_EQ(out,
              "Settings in tarnel.conf: BoardSize: \"huge\" is not a board size such as 12x10x5 "
              "or Standard\n"
              "Settings in tarnel.conf: ColourBlindPieces: \"yes\" where true or false is "
              "expected\n");

    // A file that cannot be read at all: one line, and nothing of it is used.
    tk.settings = {{"ColourBlindPieces", "true"}, {"LastGame", "Zorede"}};
    // Both stored values are valid by themselves, so the defaults checked below show that the read
    // problem alone keeps them from being used.
    tk.settingsProblemText = "it is not a settings file";
    testing::internal::CaptureStdout();
    game.loadSettings();
    out = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(game.colourBlindPieces);
    EXPECT_EQ(game.lastGameChosen, "");
    EXPECT_EQ(out,
              "Settings in tarnel.conf could not be read (it is not a settings file); the "
              "defaults are used\n");
    // Cleared because the launch inside `start()` reads the settings again and would meet the same
    // problem.
    tk.settingsProblemText.clear();

    // A store that cannot be written: the choice holds for this run, and the player is told.
    tk.settings.clear();
    tk.settingsWriteProblem = "it cannot be written";
    start(game, play);
    choose();
    EXPECT_TRUE(game.colourBlindPieces);
    EXPECT_EQ(piecesOffPalette(game, true), 0);
    // Exactly one alert in all, so neither the launch nor the start raised one. The assertion is
    // fatal because the next check indexes the first alert.
    ASSERT_EQ(tk.alerts.size(), 1u);
    EXPECT_NE(tk.alerts[0].message.find("could not be saved to tarnel.conf: it cannot be written"),
              std::string::npos)
        << tk.alerts[0].message;
}

TEST_F(ColourBlindPieces, SettingsDictOfAnEarlierVersionIsReadOnceAndMovedToTheSettings) {
    {
        // The temporary stream closes at the end of the statement, so the file is complete on disk
        // before `loadSettings()` reads it. Opening it the same way further down replaces the
        // earlier content.
        std::ofstream(settingsFile()) << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                                         "<key>ColourBlindPieces</key><true/>"
                                         "<key>BoardSize</key><string>12x10x5</string>"
                                         "</dict></plist>";
    }
    {
        player::QuietStdout quiet;
        game.loadSettings();
    }
    EXPECT_TRUE(game.colourBlindPieces);
    EXPECT_EQ(features::boardSizeText(game.boardSize), "12x10x5");
    // The property list's boolean arrives in the settings as the text "true", the same form the
    // menu item writes.
    EXPECT_EQ(tk.settings["ColourBlindPieces"], "true");
    EXPECT_EQ(tk.settings["BoardSize"], "12x10x5");

    // Once the settings hold their own keys, the old file no longer counts.
    {
        // The old file now says false while the settings say true, so the value loaded tells which
        // of the two was used.
        std::ofstream(settingsFile()) << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                                         "<key>ColourBlindPieces</key><false/>"
                                         "</dict></plist>";
    }
    platform::HeadlessToolkit nextTk(folder.path());
    nextTk.settings = tk.settings;
    TarnelAppDelegate next(nextTk);
    {
        player::QuietStdout quiet;
        next.loadSettings();
    }
    EXPECT_TRUE(next.colourBlindPieces);

    // A broken old file is named as before, and the defaults are kept.
    {
        std::ofstream(settingsFile()) << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                                         "<key>ColourBlindPieces</key><string>yes</string>"
                                         "</dict></plist>";
    }
    // This toolkit starts with empty settings, so the old file is consulted again.
    platform::HeadlessToolkit freshTk(folder.path());
    TarnelAppDelegate fresh(freshTk);
    testing::internal::CaptureStdout();
    fresh.loadSettings();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(fresh.colourBlindPieces);
    // Nothing of the broken file is moved across, not even as a default value.
    EXPECT_TRUE(freshTk.settings.empty());
    EXPECT_NE(out.find("Settings in " + settingsFile() +
                       ": ColourBlindPieces: a string where a boolean is expected (line 1)"),
              std::string::npos)
        << out;
}

TEST(LastGameChosen, TheSelectionWindowChoosesAgainTheGameChosenLastTime) {
    TempFolder folder;
    platform::HeadlessToolkit tk{folder.path()};
    TarnelAppDelegate game{tk};
    player::HeadlessPlayer play{game, tk};
    {
        player::QuietStdout quiet;
        play.launch();
    }
    EXPECT_EQ(tk.selection.titleOfSelectedItem(), "None") << "nothing chosen yet";
    // Uses `count` because indexing a map would itself add the key.
    EXPECT_EQ(tk.settings.count("LastGame"), 0u);
    ASSERT_TRUE(tk.selection.choose("Zorede"));
    // The choice is stored as soon as it is made; Start has not been pressed.
    EXPECT_EQ(tk.settings["LastGame"], "Zorede");

    platform::HeadlessToolkit nextTk{folder.path()};
    nextTk.settings = tk.settings;
    TarnelAppDelegate next{nextTk};
    player::HeadlessPlayer nextPlay{next, nextTk};
    {
        player::QuietStdout quiet;
        nextPlay.launch();
    }
    EXPECT_EQ(nextTk.selection.titleOfSelectedItem(), "Zorede");
    EXPECT_EQ(nextTk.selection.description(), tk.selection.description())
        << "its description shown, as when the player chooses it";
    // Two empty descriptions would also compare equal, so this gives the check above its meaning.
    EXPECT_FALSE(nextTk.selection.description().empty());

    // A game no longer offered: nothing is chosen.
    platform::HeadlessToolkit goneTk{folder.path()};
    goneTk.settings = {{"LastGame", "Gone"}};
    TarnelAppDelegate gone{goneTk};
    player::HeadlessPlayer gonePlay{gone, goneTk};
    {
        player::QuietStdout quiet;
        gonePlay.launch();
    }
    EXPECT_EQ(goneTk.selection.titleOfSelectedItem(), "None");
    // The stored name must not leave rules behind either: the controller ends up as if "None" had
    // been chosen.
    EXPECT_EQ(gone.currentRules, nullptr);
}
