// RulesDict.dict and the built-in rule sets: written once when missing, read otherwise, never
// replaced; interchangeable with Python's plistlib.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "TarnelAppDelegate.h"
#include "platform/HeadlessToolkit.h"

namespace {

namespace fs = std::filesystem;
using plist::Value;

// Gives its holder a private folder that is created on construction and removed with everything in
// it on destruction. Tests that loop over cases make one per pass, so nothing a former case left
// behind can answer for the next one.
struct TempDir {
    TempDir() {
        // mkdtemp overwrites the six X characters of its argument in place, so the pattern has to
        // be a writable string and not a literal.
        std::string pattern = (fs::temp_directory_path() / "tarnel-rules-XXXXXX").string();
        // The returned pointer refers to the pattern's own buffer; assigning it to path copies the
        // text before that buffer goes out of scope.
        path = mkdtemp(pattern.data());
    }
    ~TempDir() {
        // The overload with an error code reports a folder it cannot remove instead of throwing.
        // An exception leaving a destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    // Holds no trailing slash, so tests append "/RulesDict.dict" and compare the result letter for
    // letter with rulesPath() and the printed messages.
    std::string path;
};

// Binary mode and the unformatted stream iterators keep spaces, CR LF pairs and zero bytes, which
// the "left untouched" comparisons depend on. A file that cannot be opened comes back as an empty
// string, just like an empty file.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held. The stream closes when the function returns, so the bytes are
// in place before the caller lets a controller or Python open the file.
void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// Runs a Python script; true when it exits with status 0. Its output goes to the test log.
bool runPython(const std::string& folder, const std::string& script) {
    // The script stays in the folder until the TempDir goes, so a test that checks the folder's
    // exact contents should not run Python there first.
    const std::string file = folder + "/check.py";
    writeBytes(file, script);
    // The single quotes keep a temporary path containing spaces together as one shell word.
    const std::string command = "python3 '" + file + "'";
    // The status is 0 only when the shell ran and python3 ended normally. A python3 that is not
    // installed makes the shell return a nonzero status, so it counts as false too.
    return std::system(command.c_str()) == 0;
}

// Everything a converted game holds, as text, so two conversions compare at a glance.
std::string describe(const GameInfo& g) {
    std::ostringstream o;
    // The int casts are needed because the board and piece fields hold 8 bits: streamed as they
    // are, they would print as characters, and a width of 10 would come out as a line feed.
    o << "board " << int(g.boardSpec.boardWidth) << "x" << int(g.boardSpec.boardHeight)
      << " launcher " << int(g.boardSpec.hasLauncher) << " colors " << int(g.pieceSpec.numColors)
      << " shapes " << int(g.pieceSpec.numShapes) << " match " << int(g.pieceSpec.colorsMatchShapes)
      << " square " << int(g.pieceSpec.squareShapes) << " fill " << int(g.setupSpec.setupRandomFill)
      << " holes " << int(g.setupSpec.holesAllowed) << " multiplier " << g.scoreMultiplier
      << " name " << g.gameName << " | " << g.gameDescriptionText << "\n";
    // Each list is walked from its head, so the text shows the order in which the game holds its
    // records. That is the reverse of the order in the rule set's arrays.
    for (const GameEvent* e = g.supportedEvents; e; e = e->next) {
        o << "event " << e->eventID << " type " << e->eventType << ":";
        // An action without a message prints no "msg" part, while one with an empty message still
        // would, so the two cases stay distinguishable in the text.
        for (const GameAction* a = e->actions; a; a = a->next)
            o << " [" << a->actionID << " t" << a->actionType << " amt" << a->amount << " dir"
              << a->direction << " var" << a->variableID << " lib" << a->lowerIsBetter
              << (a->message ? " msg " + *a->message : std::string()) << "]";
        o << "\n";
    }
    // The character is printed as a number, so the space bar reads as 32 and an event without a
    // key as 0.
    for (const UserEvent* u = g.supportedUserEvents; u; u = u->next)
        o << "user " << u->userEventID << " type " << u->userEventType << " char "
          << int(u->character) << " min " << u->minimumPieces << "\n";
    for (const CompletionCriterion* c = g.completionCriteria; c; c = c->next)
        o << "criterion " << c->completionID << " type " << c->completionType << " value "
          << c->completionValue << "\n";
    for (const GameVariable* v = g.variables; v; v = v->next)
        o << "variable " << v->variableID << " = " << v->value << "\n";
    return o.str();
}

// These texts are compared in C++ and also pasted between double quotes into Python source by
// pythonBuiltIns(). They must therefore stay free of double quotes, backslashes and line breaks;
// the single quotes in kMessage do no harm there.
const char* const kZoredeText =
    "Select any number of color regions and press the space bar to delete them.  The board will "
    "collapse down and then empty columns will be removed.  The objective is to end up with a "
    "completely cleared board.  Each deletion costs you one point and remaining pieces cost you "
    "10 points each.  Lower scores are therefore better.";
const char* const kDeVorevaText =
    "Swap any two adjacent colors to make a group of three or more of the same color.  Doing "
    "this 20 times will advance to the next level.";
const char* const kMessage =
    "No more moves!  Press the 'esc' key to play again after clicking 'OK'.";

// The two built-in rule sets as Python sees them.
std::string pythonBuiltIns() {
    // MESSAGE is assigned after rules() is defined but before BUILT_IN calls it, which works
    // because Python looks up a global when the function runs. Putting BUILT_IN first would stop
    // the script with a NameError. Lists here stand in file order, the reverse of what describe()
    // shows.
    return std::string(R"PY(
def rules(name, text, w, h, colors):
    return {
        "GameName": name, "GameDescription": text,
        "BoardWidth": w, "BoardHeight": h, "NumColors": colors, "NumShapes": 1,
        "SetupRandomFill": 1, "SquareShapes": 1, "ColorsMatchShapes": 0,
        "HolesAllowed": 0, "HasLauncher": 0,
        "SupportedEvents": [
            {"EventID": 1, "EventType": 8, "ActionList": [
                {"ActionID": 1, "ActionType": 8, "Direction": 2},
                {"ActionID": 2, "ActionType": 1, "Amount": 0}]},
            {"EventID": 2, "EventType": 12, "ActionList": [
                {"ActionID": 6, "ActionType": 1, "Amount": 1},
                {"ActionID": 4, "ActionType": 21},
                {"ActionID": 7, "ActionType": 19, "Direction": 3},
                {"ActionID": 3, "ActionType": 8, "Direction": 2}]},
            {"EventID": 3, "EventType": 11, "ActionList": [
                {"ActionID": 11, "ActionType": 22, "LowerIsBetter": 1},
                {"ActionID": 5, "ActionType": 23, "Message": MESSAGE},
                {"ActionID": 9, "ActionType": 26, "VariableID": 1},
                {"ActionID": 8, "ActionType": 27, "VariableID": 1},
                {"ActionID": 10, "ActionType": 2, "Amount": 9}]}],
        "SupportedUserEvents": [
            {"UserEventID": 1, "UserEventType": 9, "UserEventCharacter": 32},
            {"UserEventID": 2, "UserEventType": 4, "MinimumPieces": 2}],
        "CompletionCriteria": [{"CompletionID": 1, "CompletionType": 7}],
        "VariableList": [{"VariableID": 1}],
    }
)PY") + "MESSAGE = \"" +
           kMessage + "\"\n" + "BUILT_IN = {\"Zorede\": rules(\"Zorede\", \"" + kZoredeText +
           "\", 8, 8, 4),\n"
           "            \"DeVoreva\": rules(\"DeVoreva\", \"" +
           kDeVorevaText + "\", 10, 20, 10)}\n";
}

// Supplies a controller on an empty folder of its own. Tests that need another folder, a prepared
// file or a second launch build further toolkits and controllers beside it.
class RulesFile : public ::testing::Test {
  protected:
    // Must stay ahead of tk, whose initializer reads dir.path: members are built in declaration
    // order. They are destroyed in reverse, so the folder also outlives the toolkit and the
    // controller.
    TempDir dir;
    platform::HeadlessToolkit tk{dir.path};
    TarnelAppDelegate app{tk};

    // Runs the launch step that reads or writes the rules file and returns what it printed.
    // googletest allows one stdout capture at a time, so a test must not call this while it is
    // capturing by itself.
    std::string load() {
        ::testing::internal::CaptureStdout();
        app.setupGameSelections();
        return ::testing::internal::GetCapturedStdout();
    }
    // Takes the controller as an argument so that results from two launches can be compared. The
    // printed lines are dropped, and the game is freed on return; the text is all that remains of
    // it.
    std::string convertText(TarnelAppDelegate& c, const Value& rules) {
        ::testing::internal::CaptureStdout();
        auto g = c.createStructsFromRulesDict(&rules);
        ::testing::internal::GetCapturedStdout();
        // A refused rule set becomes readable text here, which keeps a null game from being
        // dereferenced.
        return g ? describe(*g) : std::string("no game");
    }
};

// Checks both orders of a conversion: lines are printed in array order, while the finished lists
// run backwards. The second half then ties DeVoreva to Zorede, so its events need no listing of
// their own.
TEST_F(RulesFile, TheBuiltInGamesConvertIntoTheirRunningOrder) {
    const Value zorede = TarnelAppDelegate::createZoredeRules();
    ::testing::internal::CaptureStdout();
    auto g = app.createStructsFromRulesDict(&zorede);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    ASSERT_NE(g, nullptr);
    // The "setting" line comes before the "Adding" line of the same action and depends on the key
    // being present, not on its value. Action 2 has Amount 0 and still gets its line; action 1 has
    // no Amount and gets none.
    EXPECT_EQ(printed,
              "Adding action 1 to event 1\n"
              "setting action to amount.\n"
              "Adding action 2 to event 1\n"
              "setting action to amount.\n"
              "Adding action 6 to event 2\n"
              "Adding action 4 to event 2\n"
              "Adding action 7 to event 2\n"
              "Adding action 3 to event 2\n"
              "setting lower is better.\n"
              "Adding action 11 to event 3\n"
              "Adding action 5 to event 3\n"
              "Adding action 9 to event 3\n"
              "Adding action 8 to event 3\n"
              "setting action to amount.\n"
              "Adding action 10 to event 3\n");
    // Event 3 leads although it is last in the array, and its action 10 leads for the same reason.
    // The multiplier is 1 by default, as the rule set has no such key, and user event 2 shows char
    // 0 because it names no key.
    EXPECT_EQ(describe(*g),
              std::string("board 8x8 launcher 0 colors 4 shapes 1 match 0 square 1 fill 1 holes 0 "
                          "multiplier 1 name Zorede | ") +
                  kZoredeText +
                  "\n"
                  "event 3 type 11: [10 t2 amt9 dir0 var0 lib0] [8 t27 amt0 dir0 var1 lib0] "
                  "[9 t26 amt0 dir0 var1 lib0] [5 t23 amt0 dir0 var0 lib0 msg " +
                  kMessage +
                  "] [11 t22 amt0 dir0 var0 lib1]\n"
                  "event 2 type 12: [3 t8 amt0 dir2 var0 lib0] [7 t19 amt0 dir3 var0 lib0] "
                  "[4 t21 amt0 dir0 var0 lib0] [6 t1 amt1 dir0 var0 lib0]\n"
                  "event 1 type 8: [2 t1 amt0 dir0 var0 lib0] [1 t8 amt0 dir2 var0 lib0]\n"
                  "user 2 type 4 char 0 min 2\n"
                  "user 1 type 9 char 32 min 0\n"
                  "criterion 1 type 7 value 0\n"
                  "variable 1 = 0\n");

    const Value devoreva = app.createTestGameTwo();
    ::testing::internal::CaptureStdout();
    auto d = app.createStructsFromRulesDict(&devoreva);
    ::testing::internal::GetCapturedStdout();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->gameName, "DeVoreva");
    EXPECT_EQ(d->gameDescriptionText, kDeVorevaText);
    EXPECT_EQ(d->boardSpec.boardWidth, 10);
    EXPECT_EQ(d->boardSpec.boardHeight, 20);
    EXPECT_EQ(d->pieceSpec.numColors, 10);
    // Apart from those keys the two sets are the same.
    Value same = devoreva;
    // Overwrites the five differing entries in a copy of DeVoreva with Zorede's values. Each key
    // must exist in Zorede, since the result of find() is dereferenced unchecked.
    for (const char* key :
         {"GameName", "GameDescription", "BoardWidth", "BoardHeight", "NumColors"})
        same.set(key, *zorede.find(key));
    // Whatever still differs after the overwriting, such as an event, an action or a user event,
    // makes this comparison fail.
    EXPECT_EQ(same, zorede);
}

// Covers a first launch, which has to create the file, and then a second one on the same folder,
// which has to take its rules from that file.
TEST_F(RulesFile, AMissingFileIsWrittenOnceAndReadBackEqual) {
    EXPECT_EQ(app.rulesPath(), dir.path + "/RulesDict.dict");
    // Guards the premise of the test: with a file already there, load() would take the reading
    // path and prove nothing about writing.
    ASSERT_FALSE(fs::exists(app.rulesPath()));
    // A first write that succeeds is silent.
    EXPECT_EQ(load(), "");
    ASSERT_TRUE(app.allGameRules.has_value());
    // Built from the same two functions the controller's built-in sets come from, so a difference
    // points to the writing or reading and not to the rules.
    Value expected = Value::dictionary();
    expected.set("Zorede", TarnelAppDelegate::createZoredeRules());
    expected.set("DeVoreva", app.createTestGameTwo());
    EXPECT_EQ(*app.allGameRules, expected);
    // Only the file itself (and its lock) is left in the folder, no temporary one.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives no particular order. After sorting, the lock file comes first
    // because '.' has a lower code than 'R'.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".RulesDict.dict.lock", "RulesDict.dict"}));

    // Reads the file back independently of the controller, whose allGameRules might merely hold
    // the sets it had in memory.
    const plist::ReadResult read = plist::readFile(app.rulesPath());
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.value, expected);

    // The next launch reads the file, leaves it alone, and plays the same Zorede.
    const std::string bytes = readBytes(app.rulesPath());
    // A second toolkit and controller on the same folder stand for the next launch. They share
    // nothing with the first pair but the files.
    platform::HeadlessToolkit tk2(dir.path);
    TarnelAppDelegate next(tk2);
    ::testing::internal::CaptureStdout();
    next.setupGameSelections();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    ASSERT_TRUE(next.allGameRules.has_value());
    EXPECT_EQ(*next.allGameRules, expected);
    EXPECT_EQ(readBytes(app.rulesPath()), bytes);
    // Compares the converted games as well as the values: the left side went through the file, the
    // right side comes straight from the built-in rules.
    EXPECT_EQ(convertText(next, *next.allGameRules->find("Zorede")),
              convertText(app, TarnelAppDelegate::createZoredeRules()));
}

TEST_F(RulesFile, PlistlibReadsOurFileAsExactlyTheTwoBuiltInGames) {
    // Called for its side effect of writing the file; the printed text is of no interest here.
    load();
    ASSERT_TRUE(fs::exists(app.rulesPath()));
    // plistlib.load wants a file opened in binary mode. Python's comparison goes through nested
    // dictionaries and lists, ignoring the order of keys but not of list elements. A mismatch
    // prints what was read and exits with 1, which runPython() turns into false.
    EXPECT_TRUE(runPython(dir.path, "import plistlib, sys\n" + pythonBuiltIns() + "with open('" +
                                        app.rulesPath() +
                                        "', 'rb') as f:\n"
                                        "    got = plistlib.load(f)\n"
                                        "if got != BUILT_IN:\n"
                                        "    print('plistlib read', got)\n"
                                        "    sys.exit(1)\n"));
}

// Runs once for XML and once for binary, because plistlib can write either and the controller has
// to accept both without converting the file to its own form.
TEST_F(RulesFile, AFileWrittenByPlistlibIsReadAndNeverRewritten) {
    for (const char* format : {"FMT_XML", "FMT_BINARY"}) {
        SCOPED_TRACE(format);
        TempDir d;
        // An edited Zorede with a wider board, and a game of the player's own.
        ASSERT_TRUE(
            runPython(d.path, "import plistlib\n" + pythonBuiltIns() +
                                  "BUILT_IN['Zorede']['BoardWidth'] = 12\n"
                                  "BUILT_IN['Mine'] = {'GameName': 'Mine', 'NumColors': 3}\n"
                                  "with open('" +
                                  d.path +
                                  "/RulesDict.dict', 'wb') as f:\n"
                                  "    plistlib.dump(BUILT_IN, f, fmt=plistlib." +
                                  format + ")\n"));
        // Taken before the controller exists, so the comparison at the end covers everything it
        // does during launch, selection and conversion.
        const std::string bytes = readBytes(d.path + "/RulesDict.dict");
        platform::HeadlessToolkit t(d.path);
        TarnelAppDelegate c(t);
        ::testing::internal::CaptureStdout();
        c.setupGameSelections();
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
        ASSERT_TRUE(c.allGameRules.has_value());
        // The player's own game survives in the rules that were read, yet the list of games below
        // offers just "None" and "Zorede".
        EXPECT_NE(c.allGameRules->find("Mine"), nullptr);
        EXPECT_EQ(t.selection.itemTitles(), (std::vector<std::string>{"None", "Zorede"}));
        // Stands for the player's pick. It has to come before the conversion below, which reads
        // the currentRules that this choice sets.
        ASSERT_TRUE(t.selection.choose("Zorede"));
        EXPECT_EQ(t.selection.description(), kZoredeText);
        ::testing::internal::CaptureStdout();
        auto g = c.createStructsFromRulesDict(c.currentRules);
        ::testing::internal::GetCapturedStdout();
        ASSERT_NE(g, nullptr);
        // 12 is the edited width; 8 would mean that the built-in Zorede had been used in place of
        // the one in the file.
        EXPECT_EQ(g->boardSpec.boardWidth, 12);
        EXPECT_EQ(readBytes(d.path + "/RulesDict.dict"), bytes);
    }
}

TEST_F(RulesFile, AFileWithoutZoredeOffersOnlyNone) {
    Value only = Value::dictionary();
    only.set("DeVoreva", app.createTestGameTwo());
    // An empty string means the write succeeded. The file has to be in place before load(), which
    // would otherwise create one holding both built-in games.
    ASSERT_EQ(plist::writeFileAtomically(app.rulesPath(), only), "");
    load();
    ASSERT_TRUE(app.allGameRules.has_value());
    // An existing file is taken as it is: the built-in Zorede does not fill the gap, and DeVoreva
    // is not offered on its own.
    EXPECT_EQ(tk.selection.itemTitles(), std::vector<std::string>{"None"});
}

TEST_F(RulesFile, AnUnreadableFileIsReportedAndLeftUntouched) {
    // A well-formed property list whose root has the wrong type. The reader can parse it, so the
    // complaint is about the top level and its wording can be checked exactly.
    const std::string arrayRoot =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n"
        "<array><dict><key>GameName</key><string>Zorede</string></dict></array>\n</plist>\n";
    // The binary case passes its length, 11, for the eight characters of "bplist00" and the three
    // bytes after them. A reason is spelled out just for the array; for the others any nonempty
    // text will do.
    const struct {
        const char* name;
        std::string bytes;
        std::string why;  // empty: any reason the reader gives
    } cases[] = {
        {"not a property list", "BoardWidth = 8;\nthis is no plist\n", ""},
        {"empty", "", ""},
        {"cut off", "<?xml version=\"1.0\"?>\n<plist version=\"1.0\">\n<dict><key>Zorede</key>",
         ""},
        {"binary garbage", std::string("bplist00\xff\x01\x02", 11), ""},
        {"an array at the top", arrayRoot, "its top level is array, not a dictionary"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir d;
        const std::string path = d.path + "/RulesDict.dict";
        writeBytes(path, c.bytes);
        platform::HeadlessToolkit t(d.path);
        // A recognizable entry placed in the list before launch. If it is still there afterwards,
        // the failed read did not rebuild the list.
        t.selection.items = {"From the form"};
        TarnelAppDelegate ctl(t);
        ::testing::internal::CaptureStdout();
        ctl.setupGameSelections();
        const std::string out = ::testing::internal::GetCapturedStdout();

        EXPECT_FALSE(ctl.allGameRules.has_value());
        const std::string start = "Cannot read the rules file " + path + ": ";
        // rfind with position 0 can match at the very start alone, so this is a prefix test. It is
        // an ASSERT because the checks below take the last character and a substring of the text.
        ASSERT_EQ(out.rfind(start, 0), 0u) << out;
        ASSERT_EQ(out.back(), '\n');
        // Together with the check of the last character this means exactly one line, with its line
        // feed at the end.
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1);
        EXPECT_GT(out.size(), start.size() + 1);  // a reason follows
        if (!c.why.empty()) {
            EXPECT_EQ(out, start + c.why + "\n");
        }
        // The player sees the same sentence in the description as the log does, without the line
        // feed.
        EXPECT_EQ(t.selection.description(), out.substr(0, out.size() - 1));
        // Nothing offered, nothing chosen, nothing started, nothing written.
        EXPECT_EQ(t.selection.itemTitles(), std::vector<std::string>{"From the form"});
        // Selecting and starting are tried in the order a player would use them. With no rules
        // loaded both must leave their pointers null and not reach for a built-in game.
        ctl.selectGame();
        EXPECT_EQ(ctl.currentRules, nullptr);
        ctl.startGame();
        EXPECT_EQ(ctl.gameInfo, nullptr);
        EXPECT_EQ(readBytes(path), c.bytes);
    }
}

TEST_F(RulesFile, AFailedWriteIsReportedAndTheBuiltInGamesStillServe) {
    // The toolkit is given a folder that does not exist, so neither the rules file nor anything
    // beside it can be created.
    const std::string folder = dir.path + "/no-such-folder";
    platform::HeadlessToolkit t(folder);
    TarnelAppDelegate ctl(t);
    ::testing::internal::CaptureStdout();
    ctl.setupGameSelections();
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string start = "Could not write the rules file " + folder + "/RulesDict.dict: ";
    EXPECT_EQ(out.rfind(start, 0), 0u) << out;
    EXPECT_GT(out.size(), start.size() + 1);
    // The failure costs the file, not the game: the sets are held in memory and Zorede can still
    // be chosen.
    ASSERT_TRUE(ctl.allGameRules.has_value());
    EXPECT_EQ(t.selection.itemTitles(), (std::vector<std::string>{"None", "Zorede"}));
    // The controller must not create the folder by itself in order to make the write succeed.
    EXPECT_FALSE(fs::exists(folder));
}

// Something in the file's place that is no file: one line, the path once, the reason in
// plain words; nothing waits on a FIFO, nothing is written over.
TEST_F(RulesFile, AFolderOrAFifoInItsPlaceIsNamedOnceInPlainWords) {
    const struct {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing. They return
        // void, as ASSERT_EQ requires, and a failed assertion inside one leaves the lambda and not
        // the test.
        void (*make)(const std::string& path);
        const char* why;
    } cases[] = {
        {"a folder", [](const std::string& p) { fs::create_directory(p); },
         "it is a folder, not a file"},
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
         "it is a FIFO, not a file"},
        {"a link to a FIFO",
         [](const std::string& p) {
             // The FIFO gets a neighbouring name and the link takes the place of the rules file,
             // so its kind shows only when the link is followed.
             ASSERT_EQ(mkfifo((p + ".fifo").c_str(), 0600), 0);
             fs::create_symlink(p + ".fifo", p);
         },
         "it is a FIFO, not a file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir d;
        const std::string path = d.path + "/RulesDict.dict";
        c.make(path);
        platform::HeadlessToolkit t(d.path);
        TarnelAppDelegate ctl(t);
        ::testing::internal::CaptureStdout();
        // Opening a FIFO for reading normally blocks until something opens it for writing. Nothing
        // here does, so a launch that opened it that way would hang at this call.
        ctl.setupGameSelections();
        const std::string out = ::testing::internal::GetCapturedStdout();
        // Comparing the whole output, not just its beginning, is what rules out a second mention
        // of the path or a raw system message behind the reason.
        EXPECT_EQ(out, "Cannot read the rules file " + path + ": " + c.why + "\n");
        EXPECT_FALSE(ctl.allGameRules.has_value());
        struct stat st {};
        // stat follows links, so in the third case it looks at the FIFO itself. A regular file
        // here would mean that something had been written over it.
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        EXPECT_FALSE(S_ISREG(st.st_mode)) << "left as it was";
    }
}

// What an editor saves: a byte-order mark, a blank line, CR LF line ends.
TEST_F(RulesFile, AFileAnEditorSavedWithAByteOrderMarkOffersItsGames) {
    platform::HeadlessToolkit writer(dir.path);
    TarnelAppDelegate built(writer);
    plist::Value rules = plist::Value::dictionary();
    rules.set("Zorede", TarnelAppDelegate::createZoredeRules());
    // The three bytes are the UTF-8 byte-order mark; the CR LF after them makes the blank line.
    std::string crlf = "\xef\xbb\xbf\r\n";
    // Turns each LF into CR LF and copies the rest unchanged. The texts in the Zorede rules
    // contain no line breaks, so just the layout between elements changes and the values can still
    // compare equal.
    for (char c : plist::toXml(rules)) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const std::string path = dir.path + "/RulesDict.dict";
    writeBytes(path, crlf);
    platform::HeadlessToolkit t(dir.path);
    TarnelAppDelegate ctl(t);
    ::testing::internal::CaptureStdout();
    ctl.setupGameSelections();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(t.selection.itemTitles(), (std::vector<std::string>{"None", "Zorede"}));
    ASSERT_TRUE(ctl.allGameRules.has_value());
    EXPECT_EQ(*ctl.allGameRules, rules);
    // The editor's form is kept: a file that could be read is not written back in the program's
    // own layout.
    EXPECT_EQ(readBytes(path), crlf);
}

// No folder for the game's files: the built-in games serve, nothing is written anywhere, and
// the best scores of the run are kept in memory. A score that ranks there is not saved, and
// the player is told so, with where the folder should have been and why it is not.
TEST_F(RulesFile, WithoutAFolderTheFilesStayInMemory) {
    const fs::path before = fs::current_path();
    // The empty temporary folder becomes the working directory, so a file written by a relative
    // path, such as a bare file name, would land here and be caught by the is_empty check at the
    // end.
    fs::current_path(dir.path);
    platform::HeadlessToolkit t("");
    // Both strings are handed to the toolkit and should come back in the messages. The folder gets
    // "/BestScores.dict" appended, and the problem follows after a colon.
    t.noFolderTried = "/home/player/.local/share/tarnel";
    t.noFolderProblem = "cannot create /home/player/.local: Permission denied";
    TarnelAppDelegate ctl(t);
    ctl.gameWindow = t.createGameWindow(1024, 768);  // for the status line under the board
    ::testing::internal::CaptureStdout();
    ctl.setupGameSelections();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(ctl.rulesPath(), "");
    EXPECT_EQ(ctl.bestScoresPath(), "");
    EXPECT_EQ(t.selection.itemTitles(), (std::vector<std::string>{"None", "Zorede"}));

    GameAction check;
    // Makes the smaller score the better one, so the 4 of the second pass has to rank ahead of the
    // 9 of the first.
    check.lowerIsBetter = 1;
    std::string out;
    // Each pass plays a new finished game on the same controller, so what carries over is the
    // controller's table in memory. The worse score comes first, which makes the second an
    // insertion at the top and not an append.
    for (uint64_t score : {9u, 4u}) {
        ctl.gameInfo = std::make_unique<GameInfo>();
        ctl.gameInfo->gameName = "Zorede";
        ctl.gameInfo->score = score;
        // Width times height has to agree with the number of pieces assigned next: one cell, one
        // piece.
        ctl.gameInfo->boardSpec.boardWidth = ctl.gameInfo->boardSpec.boardHeight = 1;
        ctl.gameInfo->boardSpec.pieces.assign(1, BoardPiece{});  // cleared
        ::testing::internal::CaptureStdout();
        ctl.performActionCheckBestScores(&check);
        out = ::testing::internal::GetCapturedStdout();
    }
    const std::string why =
        "/home/player/.local/share/tarnel/BestScores.dict: cannot create /home/player/.local: "
        "Permission denied; this run keeps its best scores in memory only";
    // out was overwritten in each pass, so this is the text printed for the second score alone.
    EXPECT_EQ(out, "Could not save the best score to " + why + "\n");
    // One alert per score that ranked: the player is told again the second time.
    ASSERT_EQ(t.alerts.size(), 2u);
    EXPECT_EQ(t.alerts.back().message, "Your best score could not be saved to " + why + ".");
    EXPECT_EQ(t.statusText(),
              "Zorede \u00b7 Board 0 \u00b7 0 pieces left \u00b7 Game over: 4, not saved");
    // This run's table holds it all the same, in its place.
    EXPECT_EQ(ctl.currHighlight, 0);
    ASSERT_TRUE(ctl.scoresOnScreen.has_value());
    ASSERT_EQ(ctl.scoresOnScreen->asArray().size(), 2u);
    EXPECT_EQ(ctl.scoresOnScreen->asArray()[1].find("Score")->asInteger(), 9);
    // The best scores asked for from the menu are the ones in memory too.
    ctl.scoresOnScreen.reset();
    // scoresOnScreen was emptied just before, so the two entries found afterwards must come from
    // the table the controller keeps.
    ctl.showBestScores();
    ASSERT_TRUE(ctl.scoresOnScreen.has_value());
    EXPECT_EQ(ctl.scoresOnScreen->asArray().size(), 2u);
    EXPECT_TRUE(fs::is_empty(dir.path)) << "nothing written";
    // Leaves the folder before the fixture deletes it; the working directory belongs to the whole
    // process, so later tests would otherwise start in one that is gone.
    fs::current_path(before);
}

}  // namespace
