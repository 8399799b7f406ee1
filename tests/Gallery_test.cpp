// The gallery and Game > Other Games: every shipped game passes the check of the real
// executable and plays to its end through the engine, scoring as its description says; the
// menu lists the rules file's rule sets and the gallery's; Open Rules File plays any file,
// its problems shown in an alert.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "EngineFixtures.h"
#include "HeadlessPlayer.h"
#include "features/GameCatalogue.h"
#include "platform/Files.h"

namespace {

// Runs the shipped rule sets through the real executable and through a headless controller, and
// checks menus, scores, final boards and error alerts. Launching lists the games of the rules file
// and of the folder in tk.gallery, so that folder has to be set before the launch. From then on a
// test chooses a menu entry, which replaces game.gameInfo, and reads the outcome from the
// controller and from what the toolkit recorded. Alerts pile up in tk.alerts, so tests clear them
// before a step whose alerts they count. Rule files and best scores are written to temporary
// folders, not to the source tree.
const std::string kGallery = std::string(TARNEL_SOURCE_DIR) + "/data/gallery";

// Replaces whatever the file held. The stream is a temporary, so the file is flushed and closed
// when the statement ends and can be read on the next line.
void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Cells holding a piece.
int piecesLeft(const GameInfo& g) {
    // A cell with pieceID 0 is empty, so the comparison adds 1 for an occupied cell and 0 for an
    // empty one.
    int n = 0;
    for (const BoardPiece& p : g.boardSpec.pieces) n += p.pieceID != 0;
    return n;
}

// A controller launched in a folder of its own, with the source tree's gallery.
struct GalleryFixture : ::testing::Test {
    // The order of these members matters: the toolkit takes the folder's path, the controller
    // takes the toolkit, and the player takes both. They are destroyed in reverse, so the folder
    // outlasts everything that writes into it.
    enginetest::TempFolder folder;
    platform::HeadlessToolkit tk{folder.path()};
    TarnelAppDelegate game{tk};
    player::HeadlessPlayer play{game, tk};

    void SetUp() override {
        // Must come before launch(), which is when the gallery's games enter the menu.
        tk.gallery = kGallery;
        player::QuietStdout quiet;
        play.launch();
    }
    std::string path(const std::string& name) const { return folder.path() + "/" + name; }
};

}  // namespace

TEST(Gallery, EveryShippedFilePassesTheExecutablesCheck) {
    const std::vector<std::string> files = platform::ruleSetFilesIn(kGallery);
    // A wrong path would give an empty list and the loops below would pass without checking
    // anything.
    ASSERT_GE(files.size(), 5u);
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        // Standard error is merged into the output and the shell prints the exit status as a last
        // line, so one string comparison covers the report, stray error text and the status. The
        // quotes keep a path with spaces in one piece.
        const std::string command = std::string(TARNEL_BINARY_DIR) + "/tarnel --check '" + file +
                                    "' 2>&1; echo \"status $?\"";
        std::string out;
        // If the command cannot be started, out stays empty and the comparison below fails.
        if (FILE* p = popen(command.c_str(), "r")) {
            // A longer line simply arrives in several pieces, which are joined again in out.
            char buf[512];
            while (fgets(buf, sizeof buf, p)) out += buf;
            pclose(p);
        }
        EXPECT_EQ(out, file + ": no problems in 1 rule set\nstatus 0\n");
    }
    // The build keeps the same files beside the executable, where the game looks for them.
    for (const std::string& file : files) {
        const std::string copy = std::string(TARNEL_BINARY_DIR) + "/gallery/" +
                                 std::filesystem::path(file).filename().string();
        std::ifstream a(file, std::ios::binary), b(copy, std::ios::binary);
        // Checked on its own so that a copy that is not there is reported as such, not just as a
        // difference in content.
        EXPECT_TRUE(b.good()) << copy;
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(a), {}),
                  std::string(std::istreambuf_iterator<char>(b), {}))
            << copy;
    }
}

TEST_F(GalleryFixture, OtherGamesListsTheRulesFileThenTheGalleryAndTheSelectionWindowStaysAsItWas) {
    // The rules file's two games keep their order in that file; the gallery's follow by file name.
    EXPECT_EQ(tk.otherGames,
              (std::vector<std::string>{"Zorede", "DeVoreva", "Crescendo", "Drift", "Leftovers",
                                        "Silhouettes", "Strata", "Triads"}));
    EXPECT_EQ(tk.selection.itemTitles(), (std::vector<std::string>{"None", "Zorede"}));
    // The rules file written at the launch holds its two rule sets, none of the gallery's.
    const plist::ReadResult rules = plist::readFile(path("RulesDict.dict"));
    // The lines below index into the dictionary, so the test has to stop here if the file could
    // not be read or has another size.
    ASSERT_TRUE(rules.ok);
    ASSERT_EQ(rules.value.asDictionary().size(), 2u);
    EXPECT_EQ(rules.value.asDictionary()[0].first, "Zorede");
    EXPECT_EQ(rules.value.asDictionary()[1].first, "DeVoreva");

    // DeVoreva, which the selection window never offers, starts from the menu like Start.
    ASSERT_TRUE(tk.chooseOtherGame("DeVoreva"));
    ASSERT_TRUE(game.gameInfo);
    EXPECT_EQ(game.gameInfo->gameName, "DeVoreva");
    EXPECT_EQ(game.gameInfo->boardSpec.boardWidth, 10);
    EXPECT_FALSE(tk.selection.isVisible());
    EXPECT_NE(tk.statusText().find("DeVoreva"), std::string::npos) << tk.statusText();
}

TEST(Gallery, ANameTakenTwiceIsListedWithItsFileAndEachStartsItsOwn) {
    // Set up by hand, not with GalleryFixture, whose SetUp would already have launched with the
    // shipped gallery.
    enginetest::TempFolder folder, gallery;
    // A gallery file that holds a "Zorede" of its own, 3 x 3, beside one that cannot be read.
    writeText(gallery.path() + "/Zorede.dict",
              "<plist><dict><key>Zorede</key><dict><key>BoardWidth</key><integer>3</integer>"
              "<key>BoardHeight</key><integer>3</integer></dict></dict></plist>");
    // Cut off in the middle of the dictionary, so it does not parse. The launch must carry on and
    // list nothing for it.
    writeText(gallery.path() + "/Broken.dict", "<plist><dict><key>x</key>");
    // Opening a FIFO for reading waits for a writer, and there is none: the launch would hang here
    // if it tried to read everything that ends in .dict.
    mkfifo((gallery.path() + "/Fifo.dict").c_str(), 0600);
    platform::HeadlessToolkit tk(folder.path());
    tk.gallery = gallery.path();
    TarnelAppDelegate game(tk);
    player::HeadlessPlayer play(game, tk);
    {
        player::QuietStdout quiet;
        play.launch();
    }
    // The rules file's Zorede comes first and keeps the plain title; the gallery's gets its file
    // name added.
    EXPECT_EQ(tk.otherGames,
              (std::vector<std::string>{"Zorede", "DeVoreva", "Zorede (Zorede.dict)"}));
    ASSERT_TRUE(tk.chooseOtherGame("Zorede (Zorede.dict)"));
    ASSERT_TRUE(game.gameInfo);
    // The board width tells the two apart, since both rule sets have the same name: 3 in the
    // gallery's file, 8 in the rules file.
    EXPECT_EQ(game.gameInfo->boardSpec.boardWidth, 3);
    ASSERT_TRUE(tk.chooseOtherGame("Zorede"));
    EXPECT_EQ(game.gameInfo->boardSpec.boardWidth, 8);
}

namespace {

struct PlayCase {
    // Used both as the menu title and as the key of the game's table in the best-score file, so it
    // must match the rule set's name exactly.
    const char* name;
    // Passed to both playToEnd and findMove, so that "no move left" means the same while playing
    // and when checked afterwards.
    uint32_t minimum;
    // Only used to check the order of the saved table; the score itself comes from the formula
    // below.
    bool lowerIsBetter;
    // The final score from the moves made and the pieces left.
    std::function<int64_t(int moves, int left)> score;
    // Whatever else the game promises about its board at the end ("" when it holds).
    std::function<std::string(TarnelAppDelegate&)> board;
};

// Occupied columns first, the empty ones after them: empty columns closed up to the left.
std::string columnsClosedLeft(TarnelAppDelegate& game) {
    // Goes from left to right and remembers whether an empty column has been passed. With columns
    // 0, 1 and 3 occupied, column 2 sets emptySeen and column 3 is reported.
    const GameInfo& g = *game.gameInfo;
    bool emptySeen = false;
    for (uint32_t x = 0; x < g.boardSpec.boardWidth; ++x) {
        bool occupied = false;
        for (uint32_t y = 0; y < g.boardSpec.boardHeight; ++y)
            occupied = occupied || game.getBoardPieceAtX(x, y)->pieceID != 0;
        if (occupied && emptySeen) return "column " + std::to_string(x) + " after an empty one";
        emptySeen = emptySeen || !occupied;
    }
    return "";
}

// No piece over an empty cell: gravity ran.
std::string nothingFloats(TarnelAppDelegate& game) {
    // Row 0 is the bottom, so the scan starts at row 1. Looking one cell down is enough: wherever
    // a gap lies under some pieces, the lowest of them sits directly on an empty cell.
    const GameInfo& g = *game.gameInfo;
    for (uint32_t x = 0; x < g.boardSpec.boardWidth; ++x)
        for (uint32_t y = 1; y < g.boardSpec.boardHeight; ++y)
            if (game.getBoardPieceAtX(x, y)->pieceID != 0 &&
                game.getBoardPieceAtX(x, y - 1)->pieceID == 0)
                return "a piece floats at " + std::to_string(x) + "," + std::to_string(y);
    return "";
}

// Gravity is checked first, and the columns only if nothing floats, so the text returned names one
// problem at a time.
std::string settledDown(TarnelAppDelegate& game) {
    const std::string floats = nothingFloats(game);
    return floats.empty() ? columnsClosedLeft(game) : floats;
}

// Each formula can be worked by hand. Crescendo after 3 moves: 20 + 30 + 40 = 90, and 10 * (3 * 4
// / 2 + 3) = 90. Triads with 12 moves and 4 pieces left: 12 + 5 * 4 = 32. The board checks differ
// on purpose: Drift is held only to closed columns, while Strata is not held to them at all.
const std::vector<PlayCase> kPlayCases = {
    {"Leftovers", 2, true, [](int, int left) { return left; }, settledDown},
    // Each removal raises the multiplier, then scores 10 times it: 20, 30, 40, ...
    {"Crescendo", 2, false, [](int m, int) { return 10 * (m * (m + 1) / 2 + m); }, settledDown},
    {"Triads", 3, true, [](int m, int left) { return m + 5 * left; }, settledDown},
    {"Drift", 2, true, [](int m, int left) { return m + 10 * left; }, columnsClosedLeft},
    {"Strata", 2, true, [](int, int left) { return left; },
     [](TarnelAppDelegate& game) -> std::string {
         // Rows that the fall left full are gone: none is full at the end.
         const GameInfo& g = *game.gameInfo;
         for (uint32_t y = 0; y < g.boardSpec.boardHeight; ++y) {
             // One empty cell is enough to clear this for the row, and it is set anew for each
             // row.
             bool full = true;
             for (uint32_t x = 0; x < g.boardSpec.boardWidth; ++x)
                 full = full && game.getBoardPieceAtX(x, y)->pieceID != 0;
             if (full) return "row " + std::to_string(y) + " is full";
         }
         return nothingFloats(game);
     }},
    {"Silhouettes", 2, true, [](int m, int left) { return m + 10 * left; },
     [](TarnelAppDelegate& game) -> std::string {
         // Empty cells are skipped: the rule is about pieces, and whatever shape and colour an
         // empty cell holds does not count.
         for (const BoardPiece& p : game.gameInfo->boardSpec.pieces)
             if (p.pieceID != 0 && p.shape != p.color) return "a piece's shape is not its colour";
         return settledDown(game);
     }},
};

}  // namespace

TEST_F(GalleryFixture, EveryGalleryGamePlaysToItsEndAndScoresAsItsDescriptionSays) {
    for (const PlayCase& c : kPlayCases) {
        for (unsigned seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
            // The checks below read alerts[0], which would otherwise still be a message from the
            // previous seed's game.
            tk.alerts.clear();
            int moves = 0;
            {
                player::QuietStdout quiet;
                // Seeded before the game is chosen, so that whatever the setup draws from random()
                // is the same on every run and a failure can be repeated from the seed in the
                // trace.
                srandom(seed);
                ASSERT_TRUE(tk.chooseOtherGame(c.name));
                ASSERT_TRUE(game.gameInfo);
                // One tick before the board is looked at, so that events waiting from the start of
                // the game have run by then.
                play.eventTick();
                if (std::string(c.name) == "Strata") {
                    const GameInfo& g = *game.gameInfo;
                    EXPECT_GT(static_cast<int>(g.boardSpec.boardWidth * g.boardSpec.boardHeight),
                              piecesLeft(g))
                        << "the board starts with holes";
                }
                // The number of moves made goes into the score formula, so it is kept beyond the
                // quiet block.
                moves = play.playToEnd(10000, c.minimum);
            }
            // A board with no move at the start would reach its end at once and test nothing about
            // scoring.
            ASSERT_GT(moves, 0);
            EXPECT_EQ(game.gamePaused, 1) << "the game reached its end: its best-score screen";
            EXPECT_EQ(play.findMove(c.minimum), nullptr);
            // The game's own message first; the best-score table's may follow it.
            ASSERT_FALSE(tk.alerts.empty());
            // rfind with position 0 only matches at the very start, so this is a test for the
            // prefix "No ".
            EXPECT_EQ(tk.alerts[0].message.rfind("No ", 0), 0u) << tk.alerts[0].message;
            const int left = piecesLeft(*game.gameInfo);
            // The formulas return signed numbers and the game's score is unsigned, hence the cast.
            EXPECT_EQ(static_cast<int64_t>(game.gameInfo->score), c.score(moves, left))
                << moves << " moves, " << left << " left";
            EXPECT_EQ(c.board(game), "");
        }
        // The table is the game's own, under its name, in its order.
        const plist::ReadResult table = plist::readFile(game.bestScoresPath());
        ASSERT_TRUE(table.ok) << c.name;
        const plist::Value* list = table.value.find(c.name);
        ASSERT_TRUE(list && list->isArray() && list->asArray().size() == 3) << c.name;
        const int64_t first = list->asArray()[0].find("Score")->asInteger();
        const int64_t last = list->asArray()[2].find("Score")->asInteger();
        // Equal scores pass in either direction, as different seeds may well end with the same
        // result.
        EXPECT_TRUE(c.lowerIsBetter ? first <= last : first >= last) << c.name;
    }
}

namespace {

// Three faults in two of its three rule sets, at known lines; "Tiles" still makes a game.
const char* const kThreeFaults = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
	<key>Tiles</key>
	<dict>
		<key>GameName</key><string>Tiles</string>
		<key>BoardWidth</key>
		<string>8</string>
		<key>SupportedEvents</key>
		<array>
			<dict><key>EventID</key><integer>1</integer></dict>
			<dict>
				<key>ActionList</key>
				<array>
					<dict>
						<key>Amount</key>
						<string>1</string>
					</dict>
				</array>
			</dict>
		</array>
	</dict>
	<key>Good</key>
	<dict><key>GameName</key><string>Good</string><key>BoardWidth</key><integer>4</integer></dict>
	<key>Broken</key>
	<string>not a rule set</string>
</dict>
</plist>
)";

}  // namespace

TEST_F(GalleryFixture, OpenRulesFileShowsItsProblemsWithKeyPathsAndLinesThenPlaysIt) {
    writeText(path("faults.dict"), kThreeFaults);
    // The path the open panel will hand back, so it has to be set before the menu item is chosen.
    tk.openPanelAnswer = path("faults.dict");
    {
        player::QuietStdout quiet;
        ASSERT_TRUE(tk.chooseMenuItem("Open Rules File\u2026"));
    }
    EXPECT_EQ(tk.openPanelRuns, 1);
    ASSERT_EQ(tk.alerts.size(), 1u);
    EXPECT_EQ(tk.alerts[0].title, "Problems in the rules file");
    // Lines are counted from the one with the XML declaration, and list positions from 0:
    // SupportedEvents[1] is the second event. The two faults in Tiles and the one in Broken make 3
    // problems in 2 of 3 rule sets; Good adds none.
    EXPECT_EQ(tk.alerts[0].message,
              "Tiles: BoardWidth: a string where an integer is expected (line 8)\n"
              "Tiles: SupportedEvents[1].ActionList[0].Amount: a string where an integer is "
              "expected (line 17)\n"
              "Broken: a string where a dictionary is expected (line 26)\n\n" +
                  path("faults.dict") + ": 3 problems in 2 of 3 rule sets");
    // Its first rule set runs; all three join the menu, after the gallery.
    ASSERT_TRUE(game.gameInfo);
    EXPECT_EQ(game.gameInfo->gameName, "Tiles");
    EXPECT_EQ(tk.statusText().rfind("Tiles \u00b7 Board ", 0), 0u) << tk.statusText();
    // Taken from the end of the list, so the check does not depend on how many games the gallery
    // ships.
    const std::vector<std::string> tail(tk.otherGames.end() - 3, tk.otherGames.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"Tiles", "Good", "Broken"}));
    ASSERT_TRUE(tk.chooseOtherGame("Good"));
    EXPECT_EQ(game.gameInfo->gameName, "Good");
    EXPECT_EQ(game.gameInfo->boardSpec.boardWidth, 4);

    // Opened again after an edit: the file is read anew, and listed once.
    writeText(path("faults.dict"),
              "<plist><dict><key>Good</key><dict><key>GameName</key><string>Good</string>"
              "<key>BoardWidth</key><integer>6</integer></dict></dict></plist>");
    // Removes the alert from the first opening, so that an empty list below means that this
    // opening raised none.
    tk.alerts.clear();
    {
        player::QuietStdout quiet;
        ASSERT_TRUE(tk.chooseMenuItem("Open Rules File\u2026"));
    }
    EXPECT_TRUE(tk.alerts.empty()) << "nothing to report";
    EXPECT_EQ(game.gameInfo->boardSpec.boardWidth, 6);
    // Opening a path again replaces the entries it had. Appending would give two of Good, and
    // keeping the old ones would leave Tiles in the menu although the file no longer holds it.
    EXPECT_EQ(std::count(tk.otherGames.begin(), tk.otherGames.end(), "Good"), 1);
    EXPECT_EQ(std::count(tk.otherGames.begin(), tk.otherGames.end(), "Tiles"), 0);
}

TEST_F(GalleryFixture, AFileThatCannotBePlayedIsSaidAndTheGameGoesOn) {
    // Gives the cases a running game to protect: each failed opening must leave this one in place.
    ASSERT_TRUE(tk.chooseOtherGame("Drift"));
    struct Case {
        const char* name;
        // Puts something at the given path, or nothing at all for the "missing" case.
        std::function<void(const std::string&)> make;
        // Left empty where the reason is not pinned down; then only the leading file path is
        // checked.
        std::string told;  // how the alert's first line ends
    };
    const std::vector<Case> cases = {
        {"a list", [](const std::string& p) { writeText(p, "<plist><array/></plist>"); },
         ": its top level is array, not a dictionary of rule sets"},
        {"no rule sets", [](const std::string& p) { writeText(p, "<plist><dict/></plist>"); },
         ": it holds no rule sets, so no game can be chosen"},
        {"a FIFO", [](const std::string& p) { mkfifo(p.c_str(), 0600); }, ""},
        {"missing", [](const std::string&) {}, ""},
        {"huge",
         [](const std::string& p) {
             std::ofstream out(p, std::ios::binary);
             out << "<plist><dict><key>a</key><string>";
             // The text alone is as long as the limit, so together with the tags around it the
             // file is over it.
             out << std::string(plist::kMaxFileBytes, 'x') << "</string></dict></plist>";
         },
         ""},
        {"deep",
         [](const std::string& p) {
             // As many arrays are closed as are opened, so nesting 10 levels beyond the limit is
             // what is wrong here, not a missing tag.
             std::string deep = "<plist><dict><key>a</key>";
             for (int i = 0; i < plist::kMaxDepth + 10; ++i) deep += "<array>";
             for (int i = 0; i < plist::kMaxDepth + 10; ++i) deep += "</array>";
             writeText(p, deep + "</dict></plist>");
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = path(std::string("bad-") + c.name);
        c.make(file);
        tk.alerts.clear();
        tk.openPanelAnswer = file;
        {
            player::QuietStdout quiet;
            ASSERT_TRUE(tk.chooseMenuItem("Open Rules File\u2026"));
        }
        ASSERT_EQ(tk.alerts.size(), 1u);
        EXPECT_EQ(tk.alerts[0].title, "Cannot open the rules file");
        // Where the message has no line break, find returns npos and substr keeps the whole text.
        const std::string first = tk.alerts[0].message.substr(0, tk.alerts[0].message.find('\n'));
        EXPECT_EQ(first.rfind(file + ": ", 0), 0u) << first;
        if (!c.told.empty()) {
            EXPECT_EQ(first, file + c.told);
        }
        EXPECT_EQ(game.gameInfo->gameName, "Drift") << "the game goes on";
        // Triads is the last game of the gallery, and an opened file's games are listed after it,
        // so an entry added by mistake would show up here.
        EXPECT_EQ(tk.otherGames.back(), "Triads") << "nothing joins the menu";
    }
    // Cancelled: nothing happens.
    tk.alerts.clear();
    // No answer stands for a cancelled panel, which differs from a path that cannot be read: no
    // alert is raised.
    tk.openPanelAnswer.reset();
    ASSERT_TRUE(tk.chooseMenuItem("Open Rules File\u2026"));
    EXPECT_TRUE(tk.alerts.empty());
    EXPECT_EQ(game.gameInfo->gameName, "Drift");
}

TEST(GameCatalogue, TitlesAreUniqueAndSayWhichFile) {
    features::GameCatalogue c;
    // Titles are settled in the order of adding. The first Zorede is free and stays plain, the
    // second gets its file name, and for the third that title is taken too, so it gets the whole
    // path. Other is free and needs no file name, although it comes from the same file.
    c.add("", "Zorede");
    c.add("/a/Zorede.dict", "Zorede");
    c.add("/b/Zorede.dict", "Zorede");
    c.add("/b/Zorede.dict", "Other");
    EXPECT_EQ(c.titles(), (std::vector<std::string>{"Zorede", "Zorede (Zorede.dict)",
                                                    "Zorede (/b/Zorede.dict)", "Other"}));
    ASSERT_TRUE(c.find("/b/Zorede.dict"));
    // With a path alone, find returns the first entry added for that file; a rule set's name picks
    // out a later one.
    EXPECT_EQ(c.find("/b/Zorede.dict")->ruleSet, "Zorede");
    EXPECT_EQ(c.find("/b/Zorede.dict", "Other")->title, "Other");
    // Four entries have the indexes 0 to 3, so 4 is the first one past the end and gives null.
    EXPECT_EQ(c.at(4), nullptr);
}
