// Saved games: the format read back exactly and hostile files refused, the game in progress
// kept at quit and continued at the next start, and Save Game / Load Game through the panels.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "HeadlessPlayer.h"
#include "TarnelAppDelegate.h"
#include "platform/HeadlessToolkit.h"
#include "shell/SavedGameFormat.h"

namespace {

using plist::Value;

// Order counts: cell i of one board is held against cell i of the other. Display colours such as
// red are not compared, so a test that cares about them has to check them itself.
bool samePieces(const std::vector<BoardPiece>& a, const std::vector<BoardPiece>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].color != b[i].color || a[i].shape != b[i].shape || a[i].pieceID != b[i].pieceID ||
            a[i].selected != b[i].selected || a[i].x != b[i].x || a[i].y != b[i].y)
            return false;
    return true;
}

// A 3 by 2 game with an open move, one undo step and one redo step, and numbers that use all
// 64 bits.
savedgame::SavedGame sample() {
    // Each part gets values of its own, so a field dropped or swapped on the way through the file
    // shows up as a difference.
    savedgame::SavedGame g;
    g.gameName = "Zorede";
    g.rulesFingerprint = "0123456789abcdef";
    // Above 2147483647, so a board number read as a signed 32-bit integer would not come back.
    g.boardNumber = 4000000000u;
    g.boardWidth = 3;
    g.boardHeight = 2;
    for (uint32_t i = 0; i < 6; ++i) {
        BoardPiece p;
        p.color = static_cast<uint8_t>(i % 3 + 1);
        p.shape = 1;
        // Cell 4 holds piece number 0 and the others i + 1, giving 1, 2, 3, 4, 0, 6. Both zero and
        // the highest number a six-cell board allows are thus covered.
        p.pieceID = i == 4 ? 0 : i + 1;
        p.selected = i == 1;
        // Cells run down each column of two before moving right: i = 3 gives x = 1, y = 1. The
        // reading test relies on this for the undo step's cell.
        p.x = i / 2;
        p.y = i % 2;
        g.pieces.push_back(p);
    }
    // This is 2^64 - 6. A path through a signed integer or a double would alter it, as it would
    // the 2^63 in the variables below.
    g.score = ~0ull - 5;
    g.scoreMultiplier = 3;
    g.variables = {7, 1ull << 63};
    features::GameSnapshot open;
    open.pieces = g.pieces;
    // The open move's board differs from the current one just in this selection, so a reader that
    // mixed the two boards up would be noticed.
    open.pieces[1].selected = 0;
    open.score = 2;
    open.scoreMultiplier = 1;
    open.variables = {0, 0};
    g.history.open = open;
    features::UndoStep step;
    // Before and after start as equal copies of cell 3; the next line empties the after side, so
    // the step takes piece 4 off the board.
    step.cells.push_back({3, open.pieces[3], open.pieces[3]});
    step.cells[0].after.pieceID = 0;
    step.scoreBefore = 0;
    step.scoreAfter = 2;
    step.multiplierBefore = step.multiplierAfter = 1;
    step.variablesBefore = {0, 0};
    step.variablesAfter = {1, 2};
    g.history.undo = {step};
    // Two steps here against one in undo, so swapped lists would fail on their sizes.
    g.history.redo = {step, step};
    return g;
}

// Width, height and number of variables of the sample. The decoder measures a saved game against
// these, so they must change together with sample().
const savedgame::Expected kExpected{3, 2, 2};

TEST(SavedGameFormat, ReadsBackWhatItWrote) {
    const savedgame::SavedGame g = sample();
    // Through the XML text, as the file holds it.
    const plist::ReadResult text = plist::parse(plist::toXml(savedgame::encode(g)));
    ASSERT_TRUE(text.ok) << text.reason;
    // A refused game leaves d.game empty and gives the reason in d.problem, which is why the
    // pointer is tested before it is followed.
    const savedgame::Decoded d = savedgame::decode(text.value, kExpected);
    ASSERT_TRUE(d.game) << d.problem;
    const savedgame::SavedGame& r = *d.game;
    EXPECT_EQ(r.gameName, g.gameName);
    EXPECT_EQ(r.rulesFingerprint, g.rulesFingerprint);
    EXPECT_EQ(r.boardNumber, g.boardNumber);
    EXPECT_TRUE(samePieces(r.pieces, g.pieces));
    EXPECT_EQ(r.score, g.score);
    EXPECT_EQ(r.scoreMultiplier, g.scoreMultiplier);
    EXPECT_EQ(r.variables, g.variables);
    ASSERT_TRUE(r.history.open);
    EXPECT_TRUE(samePieces(r.history.open->pieces, g.history.open->pieces));
    EXPECT_EQ(r.history.open->score, 2u);
    // The sizes are asserted, not merely expected, because redo[1] and cells[0] are indexed just
    // below.
    ASSERT_EQ(r.history.undo.size(), 1u);
    ASSERT_EQ(r.history.redo.size(), 2u);
    const features::UndoStep& s = r.history.redo[1];
    ASSERT_EQ(s.cells.size(), 1u);
    EXPECT_EQ(s.cells[0].index, 3u);
    EXPECT_EQ(s.cells[0].before.pieceID, 4u);
    EXPECT_EQ(s.cells[0].after.pieceID, 0u);
    EXPECT_EQ(s.cells[0].before.x, 1u);
    EXPECT_EQ(s.cells[0].before.y, 1u);
    EXPECT_EQ(s.scoreAfter, 2u);
    EXPECT_EQ(s.variablesAfter, (std::vector<uint64_t>{1, 2}));
    EXPECT_FALSE(r.history.closed);

    // No open move, closed moves.
    savedgame::SavedGame closed = g;
    // The undo and redo steps stay in place, so this covers a closed history that still has moves.
    // It goes straight from encode to decode, without the XML text.
    closed.history.open.reset();
    closed.history.closed = true;
    const savedgame::Decoded c = savedgame::decode(savedgame::encode(closed), kExpected);
    ASSERT_TRUE(c.game) << c.problem;
    EXPECT_FALSE(c.game->history.open);
    EXPECT_TRUE(c.game->history.closed);
}

// Even a changed description gives another fingerprint, so editing any text of a rule set cuts its
// earlier saved games off from it. Two calls on the same rules must agree, or no saved game would
// ever match.
TEST(SavedGameFormat, FingerprintFollowsEveryValueOfTheRuleSet) {
    const Value zorede = TarnelAppDelegate::createZoredeRules();
    Value changed = zorede;
    changed.set("GameDescription", Value::string("another text"));
    EXPECT_EQ(savedgame::rulesFingerprint(zorede), savedgame::rulesFingerprint(zorede));
    EXPECT_NE(savedgame::rulesFingerprint(zorede), savedgame::rulesFingerprint(changed));
}

// One change to a good saved game, and the words the refusal must contain.
struct BadCase {
    const char* name;
    // Changes the encoded sample in place.
    std::function<void(Value&)> spoil;
    // Matched as a part of the decoder's message, so rewording a refusal there means changing the
    // words here.
    const char* problem;
};

// Returns a reference into the tree, so a change made through it lands in the saved game itself.
// The key must exist, since the result of find is followed unchecked.
Value& at(Value& v, const char* key) {
    return *v.find(key);
}

TEST(SavedGameFormat, RefusesWhatDoesNotReadBack) {
    // Several cases sit one step outside a limit: colour 256 is the first that no byte holds, and
    // piece number 7 the first above the six cells. The truncated case relies on History being the
    // last key that encode writes.
    const std::vector<BadCase> cases = {
        {"not a dictionary", [](Value& v) { v = Value::array(); }, "where a dictionary"},
        {"another version", [](Value& v) { v.set("Version", Value::integer(2)); }, "Version"},
        {"name of the wrong type", [](Value& v) { v.set("Game", Value::integer(1)); },
         "Game is an integer where a string"},
        {"board of another width", [](Value& v) { v.set("BoardWidth", Value::integer(4)); },
         "BoardWidth"},
        {"truncated: no history", [](Value& v) { v.asDictionary().pop_back(); },
         "History is missing"},
        {"too few cells", [](Value& v) { at(v, "Cells").asArray().pop_back(); }, "holds 5 cells"},
        {"huge array of cells",
         [](Value& v) { at(v, "Cells").asArray().resize(1000000, Value::array()); },
         "holds 1000000 cells"},
        {"a cell of text", [](Value& v) { at(v, "Cells").asArray()[2] = Value::string("x"); },
         "Cells[2] is a string"},
        {"a cell too short", [](Value& v) { at(v, "Cells").asArray()[0].asArray().pop_back(); },
         "Cells[0] holds 3 values"},
        {"a colour beyond a byte",
         [](Value& v) { at(v, "Cells").asArray()[0].asArray()[0] = Value::integer(256); },
         "Cells[0][0] is 256"},
        {"a piece number beyond the board",
         [](Value& v) { at(v, "Cells").asArray()[0].asArray()[2] = Value::integer(7); },
         "Cells[0][2] is 7"},
        {"a real score", [](Value& v) { v.set("Score", Value::real(1.5)); }, "Score is a real"},
        {"a variable too many",
         [](Value& v) { at(v, "Variables").asArray().push_back(Value::integer(0)); },
         "holds 3 values"},
        {"a step cell beyond the board",
         [](Value& v) {
             // The first value of a step's cell is its board index. Six cells have the indices 0
             // to 5, so 6 is the first one outside.
             at(at(v, "History"), "Undo").asArray()[0].find("Cells")->asArray()[0].asArray()[0] =
                 Value::integer(6);
         },
         "History.Undo[0].Cells[0][0] is 6"},
        {"too many steps",
         [](Value& v) {
             // The added steps are empty dictionaries, which are no valid steps themselves. The
             // words expected are about the number, so the count has to be checked before the
             // steps are read.
             at(at(v, "History"), "Redo")
                 .asArray()
                 .resize(savedgame::kMaxSteps + 1, Value::dictionary());
         },
         "more steps"},
        {"open move of the wrong size",
         [](Value& v) { at(at(at(v, "History"), "Open"), "Cells").asArray().pop_back(); },
         "History.Open.Cells holds 5 cells"},
        {"closed of the wrong type",
         [](Value& v) { at(v, "History").set("Closed", Value::integer(1)); },
         "History.Closed is an integer"},
    };
    for (const BadCase& c : cases) {
        // Encoded afresh for each case, so one spoiling never carries over into the next.
        Value v = savedgame::encode(sample());
        c.spoil(v);
        const savedgame::Decoded d = savedgame::decode(v, kExpected);
        EXPECT_FALSE(d.game) << c.name;
        // Checking the words as well as the refusal shows that the intended check fired and not
        // some other one.
        EXPECT_NE(d.problem.find(c.problem), std::string::npos) << c.name << ": " << d.problem;
    }
}

TEST(SavedGameFormat, DeepNestingIsRefusedByTheReader) {
    std::string xml = "<plist version=\"1.0\">";
    // As many closing tags follow, so the text is well formed and its depth is what the reader has
    // to object to.
    for (int i = 0; i < 1000; ++i) xml += "<array>";
    for (int i = 0; i < 1000; ++i) xml += "</array>";
    xml += "</plist>";
    EXPECT_FALSE(plist::parse(xml).ok);
    // A value nested deep where a cell should be is refused by its type.
    Value v = savedgame::encode(sample());
    Value deep = Value::array();
    // Each turn wraps the value so far in one more array, moving it instead of copying the growing
    // tree. After 50 turns it is 51 arrays deep.
    for (int i = 0; i < 50; ++i) {
        Value outer = Value::array();
        outer.asArray().push_back(std::move(deep));
        deep = std::move(outer);
    }
    // Takes the place of cell 3's colour, where an integer belongs.
    at(v, "Cells").asArray()[3].asArray()[0] = deep;
    EXPECT_FALSE(savedgame::decode(v, kExpected).game);
}

// Two runs of the game in one folder, as a player launches it twice.
struct Launch {
    explicit Launch(const std::string& folder)
        : toolkit(folder), game(toolkit), play(game, toolkit) {
        // Runs in the constructor body, when the toolkit, the game and the player all exist.
        play.launch();
    }
    // Members are built in the order declared here, whatever the initializer list says. The game
    // takes the toolkit and the player takes both, so this order must stay; destruction runs in
    // reverse.
    platform::HeadlessToolkit toolkit;
    TarnelAppDelegate game;
    player::HeadlessPlayer play;
};

// Every test gets a new temporary folder, so no saved game passes from one test to another.
struct SavedGameRuns : ::testing::Test {
    std::string folder;
    SavedGameRuns() {
        // mkdtemp writes the final name over the X's, so the string must be modifiable and must
        // end in them.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tarnel-saves-XXXXXX").string();
        folder = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~SavedGameRuns() override {
        // With an error code, remove_all reports a failed removal without throwing, which would
        // end the program if it happened in a destructor.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    std::string savedPath() const { return folder + "/SavedGame.dict"; }
    // Plays `moves` moves of Zorede and quits; the board and score it left.
    savedgame::SavedGame playAndQuit(int moves) {
        Launch run(folder);
        EXPECT_TRUE(run.play.startZorede());
        player::QuietStdout quiet;
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and so
        // can't stand in a function that returns one.
        EXPECT_EQ(run.play.playToEnd(moves), moves);
        // Taken before the quit, so the caller compares the next start with the game as it stood
        // in play. The run is destroyed on return, before the caller launches another.
        savedgame::SavedGame left = run.game.savedGameOfPlay();
        run.game.applicationWillTerminate();
        return left;
    }
};

TEST_F(SavedGameRuns, TheNextStartContinuesTheGameAndUndoTakesItsMovesBack) {
    const savedgame::SavedGame left = playAndQuit(3);
    ASSERT_TRUE(std::filesystem::exists(savedPath()));

    Launch run(folder);
    // Starting the rule set is what brings the kept game back; the checks below need no further
    // step.
    ASSERT_TRUE(run.play.startZorede());
    GameInfo& g = *run.game.gameInfo;
    EXPECT_TRUE(samePieces(g.boardSpec.pieces, left.pieces));
    EXPECT_EQ(g.score, left.score);
    EXPECT_EQ(run.game.boardNumbers.shown(), left.boardNumber);
    EXPECT_TRUE(run.toolkit.alerts.empty());
    // The colours follow the colour codes, as a deal gives them.
    for (BoardPiece& p : g.boardSpec.pieces) {
        // A copy is recoloured and compared, so the piece on the board keeps the colour it was
        // given on loading.
        BoardPiece fresh = p;
        run.game.setPieceColor(&fresh);
        EXPECT_EQ(fresh.red, p.red);
    }
    // These three moves were made in the earlier run, so the undo steps must have come through the
    // file.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(run.toolkit.chooseMenuItem("Undo")) << i;
    EXPECT_FALSE(run.game.canUndo());
    EXPECT_EQ(g.score, 0u);

    // New Board starts fresh; quitting with no moves leaves no entry.
    ASSERT_TRUE(run.toolkit.chooseMenuItem("New Board"));
    run.game.applicationWillTerminate();
    // The file itself stays and must still read as a list; just the entry under the game's name is
    // gone.
    const plist::ReadResult read = plist::readFile(savedPath());
    ASSERT_TRUE(read.ok);
    EXPECT_FALSE(read.value.find("Zorede"));
}

TEST_F(SavedGameRuns, AGameWithoutMovesWritesNothing) {
    {
        Launch run(folder);
        ASSERT_TRUE(run.play.startZorede());
        run.game.applicationWillTerminate();
    }
    EXPECT_FALSE(std::filesystem::exists(savedPath()));
    // Nor may a lock file be left beside the place of the saved game.
    EXPECT_FALSE(std::filesystem::exists(folder + "/.SavedGame.dict.lock"));
}

TEST_F(SavedGameRuns, AFinishedGameLeavesNoSavedGame) {
    // Puts an entry in the file first, so the check at the end shows it being removed and not
    // merely never written.
    playAndQuit(2);
    {
        Launch run(folder);
        ASSERT_TRUE(run.play.startZorede());
        player::QuietStdout quiet;
        run.play.playToEnd();
        // Makes sure the game really ended; otherwise the quit below would be that of a game in
        // progress.
        ASSERT_TRUE(run.game.history.movesClosed());
        run.game.applicationWillTerminate();
    }
    const plist::ReadResult read = plist::readFile(savedPath());
    ASSERT_TRUE(read.ok);
    EXPECT_FALSE(read.value.find("Zorede"));
}

TEST_F(SavedGameRuns, AnEntryThatCannotBeTrustedIsSetAsideAndAFreshBoardDealt) {
    // Each pair holds the words the player must be told and the change that causes them. The first
    // entry is well formed but belongs to other rules; the second has a value of the wrong type.
    const std::vector<std::pair<const char*, std::function<void(Value&)>>> spoils = {
        {"another version of its rule set",
         [](Value& e) { e.set("RulesFingerprint", Value::string("0")); }},
        {"Score is a string", [](Value& e) { e.set("Score", Value::string("many")); }},
    };
    for (const auto& [why, spoil] : spoils) {
        playAndQuit(2);
        plist::ReadResult read = plist::readFile(savedPath());
        ASSERT_TRUE(read.ok);
        spoil(*read.value.find("Zorede"));
        // An empty string means the write succeeded; anything else is the reason it failed.
        ASSERT_EQ(plist::writeFileAtomically(savedPath(), read.value), "");

        Launch run(folder);
        // The capture has to surround the start, since that is when the entry is read and the
        // notice printed.
        testing::internal::CaptureStdout();
        ASSERT_TRUE(run.play.startZorede());
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find(why), std::string::npos) << out;
        EXPECT_NE(out.find(".unreadable"), std::string::npos) << out;
        ASSERT_EQ(run.toolkit.alerts.size(), 1u) << why;
        EXPECT_NE(run.toolkit.alerts[0].message.find(why), std::string::npos);
        EXPECT_EQ(run.game.gameInfo->score, 0u);
        EXPECT_FALSE(run.game.canUndo());
        // The bad entry is also out of the saved file, so a later start won't meet it again.
        EXPECT_FALSE(plist::readFile(savedPath()).value.find("Zorede"));
    }
    // Each spoilt file was kept aside.
    EXPECT_TRUE(std::filesystem::exists(savedPath() + ".unreadable"));
    // The second spoilt file gets a number, so it does not overwrite the first.
    EXPECT_TRUE(std::filesystem::exists(savedPath() + ".unreadable.1"));
}

TEST_F(SavedGameRuns, AFileThatIsNoListGoesAsideWhole) {
    { std::ofstream(savedPath()) << "<plist><dict><key>Zorede</key>"; }
    Launch run(folder);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(run.play.startZorede());
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("could not be read"), std::string::npos) << out;
    // No entry can be picked out of a file cut off like this, so the entire file is moved.
    EXPECT_TRUE(std::filesystem::exists(savedPath() + ".unreadable"));
    EXPECT_FALSE(run.game.canUndo());
}

TEST_F(SavedGameRuns, SaveGameAndLoadGamePlayOnExactlyAsSaved) {
    Launch run(folder);
    ASSERT_TRUE(run.play.startZorede());
    {
        player::QuietStdout quiet;
        ASSERT_EQ(run.play.playToEnd(2), 2);
    }
    const std::string file = folder + "/mine.dict";
    // The panel's answer must be set before the menu item is chosen, as the item runs the panel at
    // once.
    run.toolkit.savePanelAnswer = file;
    ASSERT_TRUE(run.toolkit.chooseMenuItem("Save Game…"));
    EXPECT_EQ(run.toolkit.savePanelOffered, "Zorede.dict");
    // Recorded after saving and before the next move, so it matches what the file holds.
    const savedgame::SavedGame saved = run.game.savedGameOfPlay();
    {
        player::QuietStdout quiet;
        // One further move takes the board away from the saved one, so loading has something to
        // change back.
        ASSERT_EQ(run.play.playToEnd(1), 1);
    }
    run.toolkit.openPanelAnswer = file;
    ASSERT_TRUE(run.toolkit.chooseMenuItem("Load Game…"));
    EXPECT_TRUE(run.toolkit.alerts.empty());
    EXPECT_TRUE(samePieces(run.game.gameInfo->boardSpec.pieces, saved.pieces));
    EXPECT_EQ(run.game.gameInfo->score, saved.score);
    // Its moves come with it, and play goes on from it.
    ASSERT_TRUE(run.toolkit.chooseMenuItem("Undo"));
    // Undo and Redo together must end on the saved board again, which shows that the loaded steps
    // fit the loaded pieces.
    ASSERT_TRUE(run.toolkit.chooseMenuItem("Redo"));
    EXPECT_TRUE(samePieces(run.game.gameInfo->boardSpec.pieces, saved.pieces));
    player::QuietStdout quiet;
    EXPECT_EQ(run.play.playToEnd(1), 1);
}

TEST_F(SavedGameRuns, LoadGameRefusesAGameOfNoRuleSetAtHand) {
    Launch run(folder);
    ASSERT_TRUE(run.play.startZorede());
    // The name stays Zorede, so the refusal has to come from the fingerprint and not from an
    // unknown name.
    savedgame::SavedGame other = run.game.savedGameOfPlay();
    // Of a Zorede changed since: no rule set at hand has its fingerprint.
    Value changed = TarnelAppDelegate::createZoredeRules();
    changed.set("GameDescription", Value::string("another text"));
    other.rulesFingerprint = savedgame::rulesFingerprint(changed);
    const std::string file = folder + "/other.dict";
    ASSERT_EQ(plist::writeFileAtomically(file, savedgame::encode(other)), "");
    { std::ofstream(folder + "/cut.dict") << "<plist><dict><key>Game</key><str"; }
    // The first file is well formed but matches no rules; the second breaks off inside a tag. Both
    // must end in the same kind of alert.
    for (const std::string& f : {file, folder + "/cut.dict"}) {
        // Cleared for each file, so the count of one below belongs to this load alone.
        run.toolkit.alerts.clear();
        run.toolkit.openPanelAnswer = f;
        testing::internal::CaptureStdout();
        // True here says that the menu item was carried out, not that a game was loaded.
        ASSERT_TRUE(run.toolkit.chooseMenuItem("Load Game…"));
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(run.toolkit.alerts.size(), 1u) << f;
        EXPECT_NE(run.toolkit.alerts[0].message.find("could not be loaded"), std::string::npos);
        EXPECT_EQ(run.game.gameInfo->gameName, "Zorede");
    }
}

}  // namespace
