// Game > Board and Game > Reload Rules: a size makes a variant of the running rule set, with
// its own name and best scores, remembered and dealt alike for a board number; a rules file
// read again without a restart, its problems in an alert.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "EngineFixtures.h"
#include "HeadlessPlayer.h"
#include "features/BoardSize.h"
#include "rules/BoardVariant.h"

namespace {

// Binary mode keeps the bytes as given. The temporary stream closes at the end of the statement,
// so the file is complete when the function returns.
void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The board's colours, cell by cell.
std::vector<int> colours(const GameInfo& g) {
    // An empty cell is reported as 0 whatever colour its piece had, so two boards compare equal
    // only if their holes match too.
    std::vector<int> out;
    for (const BoardPiece& p : g.boardSpec.pieces) out.push_back(p.pieceID ? p.color : 0);
    return out;
}

// The members depend on each other in the order declared: the toolkit needs the folder's path, the
// game the toolkit, and the player both. Launching is left to each test, because some set values
// on the game that have to be there before the launch.
struct Launched : ::testing::Test {
    enginetest::TempFolder folder;
    platform::HeadlessToolkit tk{folder.path()};
    TarnelAppDelegate game{tk};
    player::HeadlessPlayer play{game, tk};

    void launch() {
        player::QuietStdout quiet;
        play.launch();
    }
    // Returns whether the toolkit took the choice, which is false while board sizes are disabled.
    // Taking it does not mean the board changed: a cancelled Custom dialog also gives true.
    bool choose(const std::string& size) {
        player::QuietStdout quiet;
        return tk.chooseBoardSize(size);
    }
    std::string path(const std::string& name) const { return folder.path() + "/" + name; }
};

}  // namespace

TEST(BoardVariant, TheSameRulesWithTheThreeValuesAndANameThatSaysThem) {
    const plist::Value zorede = TarnelAppDelegate::createZoredeRules();
    const std::optional<plist::Value> large = rules::boardVariant(zorede, 12, 10, 5);
    ASSERT_TRUE(large);
    // The expected value is a copy with four keys set, compared as a whole, so a variant that
    // touched or dropped another key would fail as well.
    plist::Value expected = zorede;
    expected.set("BoardWidth", plist::Value::integer(12));
    expected.set("BoardHeight", plist::Value::integer(10));
    expected.set("NumColors", plist::Value::integer(5));
    expected.set("GameName", plist::Value::string("Zorede 12x10 \u00b7 5 colours"));
    EXPECT_EQ(*large, expected) << "nothing else changes, and the keys keep their order";

    EXPECT_FALSE(rules::boardVariant(zorede, 8, 8, 4)) << "as written: the rule set itself";
    plist::Value laidOut = zorede;
    laidOut.set("SetupRandomFill", plist::Value::integer(0));
    EXPECT_FALSE(rules::boardVariant(laidOut, 12, 10, 5)) << "its board is not dealt at random";
    // 256 is 0x100, whose low 8 bits are 0, so this non-zero integer still means no random fill.
    laidOut.set("SetupRandomFill", plist::Value::integer(256));
    EXPECT_FALSE(rules::fillsAtRandom(laidOut)) << "the game reads 8 bits of it";
}

// The refused texts sit just outside the limits, 2 to 255 for width and height and 2 to 10 for
// colours, or break the form with a sign, a missing part or a trailing character. The accepted
// "2X255x10" touches three limits at once and shows that a capital X will do.
TEST(BoardSize, TextsOfSizes) {
    const struct {
        const char* text;
        std::optional<features::BoardSize> size;
    } cases[] = {
        {"12x10x5", features::BoardSize{12, 10, 5}},
        {"2X255x10", features::BoardSize{2, 255, 10}},
        {"Standard", features::BoardSize{}},
        {"1x10x5", std::nullopt},
        {"256x10x5", std::nullopt},
        {"12x10x1", std::nullopt},
        {"12x10x11", std::nullopt},
        {"12x10", std::nullopt},
        {"12x10x5x", std::nullopt},
        {"+12x10x5", std::nullopt},
        {"12x-10x5", std::nullopt},
        {"0x0x0", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(features::parseBoardSize(c.text), c.size);
        // Only a valid size can be written back as text. That text must parse to the same size,
        // though it need not equal the input, as "2X255x10" shows.
        if (c.size) {
            EXPECT_EQ(features::parseBoardSize(features::boardSizeText(*c.size)), c.size);
        }
    }
}

TEST_F(Launched, APresetDealsABoardOfItsVariantThatRanksInATableOfItsName) {
    launch();
    EXPECT_TRUE(tk.boardSizesEnabled) << "chosen before a game, for the next one";
    EXPECT_EQ(tk.boardSizeChecked, 1u) << "Standard";
    ASSERT_TRUE(play.startZorede());
    ASSERT_TRUE(choose("Large"));
    ASSERT_TRUE(game.gameInfo);
    const GameInfo& g = *game.gameInfo;
    EXPECT_EQ(g.boardSpec.boardWidth, 12);
    EXPECT_EQ(g.boardSpec.boardHeight, 10);
    EXPECT_EQ(g.pieceSpec.numColors, 5);
    // One slot for each value from 0 to 10. Slot 0 stands for empty cells, so its staying 0 shows
    // that the board was dealt full, and at() throws on a colour beyond 10.
    std::vector<int> seen(11);
    for (int c : colours(g)) seen.at(c) = 1;
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0})) << "five colours dealt";
    EXPECT_EQ(g.gameName, "Zorede 12x10 \u00b7 5 colours");
    // Finding the text at position 0 makes this a check of how the status begins; the board number
    // that follows is left open.
    EXPECT_EQ(tk.statusText().rfind("Zorede 12x10 \u00b7 5 colours \u00b7 Board ", 0), 0u)
        << tk.statusText();
    // The checked position counts within the list of sizes: 1 is Standard, 2 is Large and 4 is
    // Custom.
    EXPECT_EQ(tk.boardSizeChecked, 2u);

    // The board cleared: its game ends, ranked under the variant's name.
    play.eventTick();
    // The pieces are taken away directly and not by a move, so the completion check is called by
    // hand below. The ticks after it let the end of the game run before the scores are read from
    // disk.
    for (BoardPiece& p : game.gameInfo->boardSpec.pieces) p.pieceID = 0;
    {
        player::QuietStdout quiet;
        game.performActionCheckForGameCompletion();
        for (int i = 0; i < 5; ++i) play.eventTick();
    }
    const plist::ReadResult scores = plist::readFile(path("BestScores.dict"));
    ASSERT_TRUE(scores.ok);
    // The folder is new and no standard game has ended in it, so an entry under the plain name
    // could only come from ranking the variant in the wrong table.
    EXPECT_TRUE(scores.value.find("Zorede 12x10 \u00b7 5 colours"));
    EXPECT_FALSE(scores.value.find("Zorede"));

    // Standard: the rule set's own name and table again.
    ASSERT_TRUE(choose("Standard"));
    EXPECT_EQ(game.gameInfo->gameName, "Zorede");
    EXPECT_EQ(game.gameInfo->boardSpec.boardWidth, 8);
    EXPECT_EQ(game.gameInfo->pieceSpec.numColors, 4);
}

TEST_F(Launched, CustomAsksForTheThreeValuesAndIsRememberedForTheNextRun) {
    launch();
    ASSERT_TRUE(play.startZorede());
    // No answer has been set in the toolkit yet, which makes the dialog count as cancelled: it ran
    // once and the board stays 8 wide.
    ASSERT_TRUE(choose("Custom"));  // cancelled
    EXPECT_EQ(tk.boardDialogRuns, 1);
    EXPECT_EQ(tk.boardDialogStart, (std::array<int, 3>{8, 8, 4})) << "the board in play";
    EXPECT_EQ(tk.boardDialogLeast, (std::array<int, 3>{2, 2, 2}));
    EXPECT_EQ(tk.boardDialogMost, (std::array<int, 3>{255, 255, 10}));
    EXPECT_EQ(game.gameInfo->boardSpec.boardWidth, 8);

    // The order is width, height, colours. Both 255 and 10 are the largest values the dialog
    // allows.
    tk.boardDialogAnswer = std::array<int, 3>{255, 3, 10};
    ASSERT_TRUE(choose("Custom"));
    EXPECT_EQ(game.gameInfo->boardSpec.boardWidth, 255);
    EXPECT_EQ(game.gameInfo->boardSpec.boardHeight, 3);
    EXPECT_EQ(game.gameInfo->gameName, "Zorede 255x3 \u00b7 10 colours");
    EXPECT_EQ(tk.boardSizeChecked, 4u);
    EXPECT_EQ(tk.boardSizes.at(4), "Custom (255 \u00d7 3, 10 colours)\u2026");

    // The next run with those settings plays the same size.
    platform::HeadlessToolkit tk2{folder.path()};
    // The settings live in the toolkit and not in the folder, so they are copied over by hand to
    // stand for a second run.
    tk2.settings = tk.settings;
    TarnelAppDelegate game2{tk2};
    player::HeadlessPlayer play2{game2, tk2};
    {
        player::QuietStdout quiet;
        play2.launch();
    }
    ASSERT_TRUE(play2.startZorede());
    EXPECT_EQ(game2.gameInfo->gameName, "Zorede 255x3 \u00b7 10 colours");
    EXPECT_EQ(tk2.boardSizeChecked, 4u);
}

// Every deal gets its own folder, toolkit and game, but all run in one process. Equal boards must
// therefore come from the number and the variant, not from a fresh start of the program.
TEST(BoardSizes, ABoardNumberDealsTheSameBoardOfTheSameVariant) {
    auto deal = [](uint32_t number, features::BoardSize size) {
        enginetest::TempFolder folder;
        platform::HeadlessToolkit tk{folder.path()};
        TarnelAppDelegate game{tk};
        player::HeadlessPlayer play{game, tk};
        // The number and the size are set before the launch, so that the first board started
        // already uses them.
        game.boardNumbers.askFirst(number);
        game.boardSize = size;  // as --size asks
        game.boardSizeFromCommandLine = true;
        player::QuietStdout quiet;
        play.launch();
        // A failed start gives an empty list, which the check for 120 cells (12 times 10) catches
        // before boards are compared.
        if (!play.startZorede()) return std::vector<int>{};
        return colours(*game.gameInfo);
    };
    const std::vector<int> seven = deal(7, {12, 10, 5});
    ASSERT_EQ(seven.size(), 120u);
    EXPECT_EQ(deal(7, {12, 10, 5}), seven);
    EXPECT_NE(deal(8, {12, 10, 5}), seven);
    // Same number and same dimensions, one colour fewer: the colour count alone must change what
    // is dealt.
    EXPECT_NE(deal(7, {12, 10, 4}), seven);
}

TEST_F(Launched, ASizeFromTheCommandLineIsNotSaved) {
    game.boardSize = {6, 6, 3};
    game.boardSizeFromCommandLine = true;
    launch();
    ASSERT_TRUE(play.startZorede());
    EXPECT_EQ(game.gameInfo->boardSpec.boardWidth, 6);
    {
        player::QuietStdout quiet;
        // Switching another option makes the game save its settings. Its key being present proves
        // that a save took place, so the missing size below means it was left out and not merely
        // unsaved.
        tk.chooseMenuItem("Colour-Blind Pieces");
    }
    EXPECT_EQ(tk.settings.count("BoardSize"), 0u);
    EXPECT_EQ(tk.settings.count("ColourBlindPieces"), 1u);
}

TEST_F(Launched, ReloadRulesPicksUpAnEditAndAlertsItsProblemsWithKeyPathsAndLines) {
    launch();
    ASSERT_TRUE(play.startZorede());
    ASSERT_TRUE(tk.alerts.empty());
    const std::string rulesFile = path("RulesDict.dict");
    plist::ReadResult read = plist::readFile(rulesFile);
    ASSERT_TRUE(read.ok);
    plist::Value edited = read.value;
    // This is a copy of the nested rule set, so changes to it reach the file only once it is set
    // back into the outer value and written.
    plist::Value zorede = *edited.find("Zorede");
    zorede.set("BoardWidth", plist::Value::integer(5));
    edited.set("Zorede", zorede);
    ASSERT_EQ(plist::writeFileAtomically(rulesFile, edited), "");
    {
        player::QuietStdout quiet;
        ASSERT_TRUE(tk.chooseMenuItem("Reload Rules"));
    }
    EXPECT_TRUE(tk.alerts.empty()) << "nothing to report";
    ASSERT_TRUE(game.gameInfo);
    EXPECT_EQ(game.gameInfo->boardSpec.boardWidth, 5) << "a fresh board of the edited rules";
    EXPECT_EQ(game.gameInfo->gameName, "Zorede");

    // A mistake: the alert names the rule set, the key path and the line.
    zorede.set("BoardHeight", plist::Value::string("tall"));
    edited.set("Zorede", zorede);
    ASSERT_EQ(plist::writeFileAtomically(rulesFile, edited), "");
    const std::string text = readText(rulesFile);
    // Lines count from 1, so the line is one more than the newlines before the faulty value.
    // Working it out from the text keeps the test valid if the rule set gains or loses keys.
    const int line =
        1 + static_cast<int>(
                std::count(text.begin(), text.begin() + text.find("<string>tall</string>"), '\n'));
    {
        player::QuietStdout quiet;
        ASSERT_TRUE(tk.chooseMenuItem("Reload Rules"));
    }
    ASSERT_EQ(tk.alerts.size(), 1u);
    EXPECT_EQ(tk.alerts[0].title, "Problems in the rules file");
    // The alert lists the problem first and, after a blank line, a summary with the file's path.
    // The count of 2 is all the rule sets in the file, of which one has a problem.
    EXPECT_EQ(tk.alerts[0].message,
              "Zorede: BoardHeight: a string where an integer is expected (line " +
                  std::to_string(line) + ")\n\n" + rulesFile + ": 1 problem in 1 of 2 rule sets");
    ASSERT_TRUE(game.gameInfo) << "the rule set still plays";

    // The same file at the next launch: the alert once, when the launch is done.
    platform::HeadlessToolkit tk2{folder.path()};
    // A second game over the same folder reads the faulty file at launch. Starting a board
    // afterwards must not raise the alert again, hence the second count of 1.
    TarnelAppDelegate game2{tk2};
    player::HeadlessPlayer play2{game2, tk2};
    {
        player::QuietStdout quiet;
        play2.launch();
    }
    ASSERT_EQ(tk2.alerts.size(), 1u);
    EXPECT_EQ(tk2.alerts[0].message, tk.alerts[0].message);
    ASSERT_TRUE(play2.startZorede());
    EXPECT_EQ(tk2.alerts.size(), 1u);

    // A file that cannot be read any more: said, and the game goes on as it was.
    writeText(rulesFile, "<plist><dict>");
    tk.alerts.clear();
    {
        player::QuietStdout quiet;
        ASSERT_TRUE(tk.chooseMenuItem("Reload Rules"));
    }
    ASSERT_EQ(tk.alerts.size(), 1u);
    EXPECT_EQ(tk.alerts[0].title, "Cannot open the rules file");
    // Still the width from the last good edit: a failed reload leaves the running game in place.
    EXPECT_EQ(game.gameInfo->boardSpec.boardWidth, 5);
}

TEST_F(Launched, ReloadRulesReadsAnOpenedFileAgainAndKeepsItsRuleSetAndSize) {
    launch();
    const std::string file = path("mine.dict");
    // The wanted set stands second in the file, so a reload that simply took the first would show
    // up as "A". Width and random fill are the parts that vary between the two versions.
    auto write = [&](int width, int fill) {
        writeText(file,
                  "<plist><dict><key>A</key><dict><key>GameName</key><string>A</string></dict>"
                  "<key>Mine</key><dict><key>GameName</key><string>Mine</string>"
                  "<key>BoardWidth</key><integer>" +
                      std::to_string(width) + "</integer><key>SetupRandomFill</key><integer>" +
                      std::to_string(fill) + "</integer></dict></dict></plist>");
    };
    write(4, 1);
    {
        player::QuietStdout quiet;
        ASSERT_EQ(game.openRulesFile(file, "Mine"), 0);
    }
    ASSERT_TRUE(choose("Small"));
    // Small is 6 by 6 with 3 colours, and replaces the width of 4 written in the file.
    EXPECT_EQ(game.gameInfo->gameName, "Mine 6x6 \u00b7 3 colours");
    // Random fill is now off, and such rules have no variants. The reload therefore drops the
    // chosen size and plays the set as written, 7 wide under its plain name, with the sizes
    // disabled.
    write(7, 0);
    {
        player::QuietStdout quiet;
        ASSERT_TRUE(tk.chooseMenuItem("Reload Rules"));
    }
    EXPECT_TRUE(tk.alerts.empty());
    EXPECT_EQ(game.gameInfo->gameName, "Mine") << "its board is no longer dealt at random";
    EXPECT_EQ(game.gameInfo->boardSpec.boardWidth, 7);
    EXPECT_FALSE(tk.boardSizesEnabled);
    EXPECT_FALSE(choose("Large"));
}
