// Files a player or a rule-set author broke by hand: RulesDict.dict and BestScores.dict in every
// malformed shape worth trying. Each gives its diagnostic line, the game goes on running, and
// nothing that was in a file is lost. Then every input the fuzzers found, read again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "EngineFixtures.h"
#include "HeadlessPlayer.h"

namespace {

namespace fs = std::filesystem;
using plist::Value;

// Bytes come back unchanged, line endings and NULs included, so callers can compare files byte for
// byte. A path that cannot be opened gives an empty string, the same as an empty file.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces whatever the file held. The stream is a temporary that closes at the end of the
// statement, so the bytes are on disk when the function returns and the game can read them at
// once.
void spit(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text, so a replacement that itself contains the
    // searched text is not replaced again. The searched text must not be empty: an empty one is
    // found at each position and the loop would not end.
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

// Counts occurrences that do not overlap: "aa" in "aaa" counts once, because the search resumes
// behind the whole match. The needle must not be empty, or the position would stand still.
size_t count(const std::string& haystack, const std::string& needle) {
    size_t n = 0;
    for (size_t at = 0; (at = haystack.find(needle, at)) != std::string::npos; at += needle.size())
        ++n;
    return n;
}

// The bytes of an XML property list as a binary one, by Python's plistlib (Debian's Python
// when there is one).
std::string asBinary(const std::string& xml, const std::string& folder) {
    // The two working files lie in the test's own folder, next to the file the game will read, and
    // are removed again once the conversion has worked. Both paths stand between single quotes in
    // the command, so the folder's name must not contain one.
    const std::string in = folder + "/as-binary.xml", out = folder + "/as-binary.bin";
    spit(in, xml);
    const std::string python =
        fs::exists("/usr/bin/python3") ? std::string("/usr/bin/python3") : std::string("python3");
    const std::string cmd = python +
                            " -c 'import plistlib,sys; d=plistlib.load(open(sys.argv[1],\"rb\")); "
                            "plistlib.dump(d, open(sys.argv[2],\"wb\"), fmt=plistlib.FMT_BINARY, "
                            "sort_keys=False)' '" +
                            in + "' '" + out + "'";
    // An empty result means the conversion failed, for instance because there is no Python to run
    // it. BadRulesFile stops on that with "no fixture" and does not take it for a rules file.
    if (std::system(cmd.c_str()) != 0) return {};
    std::string bin = slurp(out);
    fs::remove(in);
    fs::remove(out);
    return bin;
}

// Dictionaries and arrays of a rule set, reached by path; the built-in Zorede is the start.
Value& event(Value& rules, size_t i) {
    // The reference points into the rule set itself, so a change made through it ends up in the
    // file. SupportedEvents must be there, since find's result is used unchecked, and at() throws
    // when the index is too large.
    return rules.find("SupportedEvents")->asArray().at(i);
}
Value& action(Value& rules, size_t e, size_t a) {
    return event(rules, e).find("ActionList")->asArray().at(a);
}

// Each call builds the Zorede rules afresh, lets the edit spoil them and writes them out beside an
// unchanged DeVoreva. An edit in one case therefore cannot reach another, and a diagnostic that
// appears comes from the edited rule set.
std::string rulesFileWith(const std::function<void(Value&)>& edit) {
    Value zorede = TarnelAppDelegate::createZoredeRules();
    edit(zorede);
    Value all = Value::dictionary();
    all.set("Zorede", std::move(zorede));
    platform::HeadlessToolkit tk;
    all.set("DeVoreva", TarnelAppDelegate(tk).createTestGameTwo());
    return plist::toXml(all);
}

std::string builtInRulesFile() {
    return rulesFileWith([](Value&) {});
}

// What a player sees of the game after a malformed rules file.
enum class Outcome {
    NotOffered,  // nothing to choose but "None"; the description view says why
    NoGame,      // offered, but Start makes no game of it
    Idle,        // a board that takes no move
    Plays,       // a game played to its best-score screen, then a new board
};

struct RulesCase {
    // It also becomes part of the gtest name, so it may hold only letters, digits and underscores
    // and must be unique within its table.
    const char* name;
    // A function rather than finished text: the bytes are made when the test runs, because
    // asBinary needs that test's folder and some files are megabytes long.
    std::function<std::string(const std::string& folder)> file;
    std::vector<std::string> lines;  // each printed once; {path} is the rules file's path
    Outcome outcome;
};

// The shared ending of the wrong-type lines. It states the rule the cases rely on: a value of the
// wrong type counts as if its key were missing, and the rest of the rule set is still used.
const std::string kBadTypeSuffix = "; treated as absent.";

// 300,000 levels whose closing tags hide in processing instructions and the DOCTYPE, where a
// scan of the raw text would count them as closing; the levels are real. All on one line.
std::string deepFileWithHiddenClosingTags() {
    // The two closing tags are the quoted value of an entity, so to a parser they close nothing. A
    // scan of the raw text would set them against the plist and dict tags opened next and start
    // from a depth of zero.
    std::string s = "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY x \"</dict></dict>\">]>";
    s += "<plist version=\"1.0\"><dict><key>Zorede</key>";
    // Each round opens one real level and shows one closing tag inside a processing instruction.
    // Counted as raw text the round adds nothing; parsed, it adds one level, so 300,000 rounds go
    // far past the limit of 256.
    for (int i = 0; i < 300000; ++i) s += "<array><?x </array> ?>";
    // The real closing tags balance the openings, so the depth is the only thing left to refuse
    // the file for, not a missing end.
    for (int i = 0; i < 300000; ++i) s += "</array>";
    return s + "</dict></plist>\n";
}

std::vector<RulesCase> rulesCases() {
    return {
        {"truncated_xml",
         [](const std::string&) {
             const std::string xml = builtInRulesFile();
             // Half the text ends with elements still open. The 172 in the expected line is where
             // that half stops, so it has to be adjusted when either built-in rule set, or the way
             // toXml breaks lines, changes.
             return xml.substr(0, xml.size() / 2);
         },
         {"Cannot read the rules file {path}: not a readable property list: Premature end of "
          "document (line 172)"},
         Outcome::NotOffered},
        {"empty_file",
         [](const std::string&) { return std::string(); },
         {"Cannot read the rules file {path}: empty file, not a property list"},
         Outcome::NotOffered},
        {"deep_with_hidden_closing_tags",
         [](const std::string&) { return deepFileWithHiddenClosingTags(); },
         {"Cannot read the rules file {path}: not a readable property list: nested more than "
          "256 levels deep (line 1)"},
         Outcome::NotOffered},
        {"top_level_array",
         [](const std::string&) { return plist::toXml(Value::array()); },
         {"Cannot read the rules file {path}: its top level is array, not a dictionary"},
         Outcome::NotOffered},
        {"binary_plist_with_a_string_for_a_number",
         [](const std::string& folder) {
             // The same kind of mistake as in the XML cases, but in a binary file: the diagnostic
             // names the key and no line number, and the game still plays without its NumColors.
             return asBinary(
                 rulesFileWith([](Value& z) { z.set("NumColors", Value::string("four")); }),
                 folder);
         },
         {"Rule set \"Zorede\": NumColors has type string, expected integer" + kBadTypeSuffix},
         Outcome::Plays},
        {"rule_set_that_is_a_string",
         [](const std::string&) {
             // Zorede is the only key here and DeVoreva is left out, which is why the titles
             // checked under NoGame are just "None" and "Zorede".
             Value all = Value::dictionary();
             all.set("Zorede", Value::string("Zorede"));
             return plist::toXml(all);
         },
         {"A rule set has type string, expected dictionary; no game is made from it."},
         Outcome::NoGame},
        {"game_name_that_is_a_number",
         [](const std::string&) {
             // With its name treated as absent the game goes by "Unknown", both in this diagnostic
             // and as gameInfo's name, so its score is looked up under that name and not under
             // Zorede.
             return rulesFileWith([](Value& z) { z.set("GameName", Value::integer(7)); });
         },
         {"Rule set \"Unknown\": GameName has type integer, expected string" + kBadTypeSuffix},
         Outcome::Plays},
        {"events_that_are_a_dictionary",
         [](const std::string&) {
             // Treated as absent, this leaves the game without events. The board comes up but
             // nothing answers a move, hence Idle and not Plays.
             return rulesFileWith([](Value& z) { z.set("SupportedEvents", Value::dictionary()); });
         },
         {"Rule set \"Zorede\": SupportedEvents has type dictionary, expected array" +
          kBadTypeSuffix},
         Outcome::Idle},
        {"event_that_is_a_number",
         [](const std::string&) {
             return rulesFileWith([](Value& z) {
                 // The built-in rules have three events, 0 to 2, so the appended number is
                 // reported as index 3. Those three are untouched and the game plays to its end.
                 // An event added to the built-in rules would shift the expected index.
                 z.find("SupportedEvents")->asArray().push_back(Value::integer(3));
             });
         },
         {"Rule set \"Zorede\": SupportedEvents[3] has type integer, expected dictionary" +
          kBadTypeSuffix},
         Outcome::Plays},
        {"action_list_that_is_a_string",
         [](const std::string&) {
             return rulesFileWith([](Value& z) {
                 // Only the first event loses its actions. The others keep theirs, so moves are
                 // still found and the game still reaches its end.
                 event(z, 0).set("ActionList", Value::string("collapse, then score"));
             });
         },
         {"Rule set \"Zorede\": SupportedEvents[0].ActionList has type string, expected "
          "array" +
          kBadTypeSuffix},
         Outcome::Plays},
        {"action_field_of_the_wrong_type",
         [](const std::string&) {
             return rulesFileWith([](Value& z) {
                 // Two wrong fields in two actions of one event: each must give its own line with
                 // its full path, so the first mistake must not stop the check of the second.
                 action(z, 2, 0).set("LowerIsBetter", Value::date({1766000000.0}));
                 action(z, 2, 1).set("Message", Value::array());
             });
         },
         {"Rule set \"Zorede\": SupportedEvents[2].ActionList[0].LowerIsBetter has type date, "
          "expected integer" +
              kBadTypeSuffix,
          "Rule set \"Zorede\": SupportedEvents[2].ActionList[1].Message has type array, "
          "expected string" +
              kBadTypeSuffix},
         Outcome::Plays},
        {"user_event_and_variable_of_the_wrong_type",
         [](const std::string&) {
             return rulesFileWith([](Value& z) {
                 // The built-in rules have two user events, so the appended one is index 2. The
                 // variable below is overwritten in place instead, which keeps the list's length
                 // and gives index 0.
                 z.find("SupportedUserEvents")->asArray().push_back(Value::boolean(true));
                 z.find("VariableList")->asArray().at(0) = Value::string("one");
             });
         },
         {"Rule set \"Zorede\": SupportedUserEvents[2] has type boolean, expected dictionary" +
              kBadTypeSuffix,
          "Rule set \"Zorede\": VariableList[0] has type string, expected dictionary" +
              kBadTypeSuffix},
         Outcome::Plays},
        {"huge_and_negative_integers",
         [](const std::string&) {
             return rulesFileWith([](Value& z) {
                 // These integers have the right type, so no line is expected even though they do
                 // not fit. 2 to the power 40 leaves the low byte alone, and -248 is -256 + 8, so
                 // in both sizes an 8 is what remains.
                 z.set("BoardWidth", Value::integer((int64_t{1} << 40) + 8));  // low 8 bits: 8
                 z.set("BoardHeight", Value::integer(-248));                   // low 8 bits: 8
                 z.set("ScoreMultiplier", Value::integer(-1));
                 z.find("VariableList")
                     ->asArray()
                     .at(0)
                     .set("VariableValue", Value::integer(INT64_MIN));
             });
         },
         {},
         Outcome::Plays},
        {"colour_count_that_truncates_to_zero",
         [](const std::string&) {
             // 256 is 0x100, whose low 8 bits are all zero. A board needs at least one colour, so
             // the count is raised to 1, and this time the cut is reported.
             return rulesFileWith([](Value& z) { z.set("NumColors", Value::integer(256)); });
         },
         {"Rule set \"Zorede\": NumColors is 0 after truncation to 8 bits; using 1."},
         Outcome::Plays},
        {"colour_count_above_the_ten_drawn",
         [](const std::string&) {
             // 255 is the largest count that survives the cut to 8 bits, so this case reaches the
             // upper limit of ten colours, where 256 in the case before it reaches the lower one.
             return rulesFileWith([](Value& z) { z.set("NumColors", Value::integer(255)); });
         },
         {"Rule set \"Zorede\": NumColors is 255, but only colours 1 to 10 can be drawn; using "
          "10."},
         Outcome::Plays},
        {"real_beyond_every_integer",
         [](const std::string&) {
             // A real where an integer is expected gets a diagnostic of its own, not the
             // wrong-type one: 1e300 is refused for its size, as a 64-bit integer ends near
             // 9.2e18.
             return rulesFileWith([](Value& z) { z.set("BoardHeight", Value::real(1e300)); });
         },
         {"Rule set \"Zorede\": BoardHeight holds a real out of the integer range; treated as "
          "absent."},
         Outcome::Plays},
        {"empty_arrays",
         [](const std::string&) {
             return rulesFileWith([](Value& z) {
                 // Empty lists have the right type, so nothing is printed. Without events the
                 // outcome is the same Idle board as for events that are a dictionary.
                 for (const char* key : {"SupportedEvents", "SupportedUserEvents",
                                         "CompletionCriteria", "VariableList"})
                     z.set(key, Value::array());
             });
         },
         {},
         Outcome::Idle},
        {"ten_megabyte_description",
         [](const std::string&) {
             return rulesFileWith([](Value& z) {
                 // 10 << 20 is 10,485,760 characters. Length alone is no mistake: no line is
                 // expected and the game plays as usual.
                 z.set("GameDescription", Value::string(std::string(10 << 20, 'z')));
             });
         },
         {},
         Outcome::Plays},
        {"invalid_utf8",
         [](const std::string&) {
             // An XML file is UTF-8 throughout; bytes that are not are no text at all.
             std::string xml = builtInRulesFile();
             // The first string with this text is the one spoiled. It must be present, because
             // replace throws when find has returned npos.
             const std::string name = "<string>Zorede</string>";
             // The literal is split after \xfe because a hex escape takes in all hex digits that
             // follow, and the d and e of the name would become part of it. 0xff and 0xfe occur
             // nowhere in UTF-8; 0xc3 opens a two-byte character that the following "<" does not
             // complete.
             xml.replace(xml.find(name), name.size(),
                         "<string>Zor\xff\xfe"
                         "de\xc3</string>");
             return xml;
         },
         {"Cannot read the rules file {path}: not a readable property list: bytes that are not "
          "UTF-8 (line 7)"},
         Outcome::NotOffered},
    };
}

// gtest finds this overload by the argument's type and uses it when it prints the parameter;
// without it a failure would show the raw bytes of the struct.
void PrintTo(const RulesCase& c, std::ostream* os) {
    *os << c.name;
}

class BadRulesFile : public ::testing::TestWithParam<RulesCase> {};

// One whole session per case: the broken file is put in place, the game is launched, started and
// played, and only then are the output, the file and the screen compared with the case. The checks
// before the switch hold for each outcome.
TEST_P(BadRulesFile, SaysWhatIsWrongOnceKeepsTheFileAndTheGameRuns) {
    const RulesCase& c = GetParam();
    enginetest::TempFolder folder;
    // The order of declaration matters: the folder comes first, then the toolkit, the game and the
    // player built on them. They are destroyed in reverse, so nothing outlives what it refers to.
    platform::HeadlessToolkit tk(folder.path());
    TarnelAppDelegate game(tk);
    player::HeadlessPlayer play(game, tk);
    const std::string path = folder.path() + "/RulesDict.dict";
    const std::string original = c.file(folder.path());
    // Only the empty_file case may be empty. Elsewhere an empty text means that the fixture could
    // not be made, and the test would otherwise go on to check the wrong diagnostic.
    ASSERT_FALSE(original.empty() && std::string(c.name) != "empty_file") << "no fixture";
    spit(path, original);
    // A fixed seed makes whatever draws from random() repeat from run to run, so a failure can be
    // reproduced.
    srandom(42);

    // The capture spans launch, start and play together, so a diagnostic repeated at a later stage
    // is counted too and breaks the rule that each is printed once.
    testing::internal::CaptureStdout();
    play.launch();
    const bool started = play.startZorede();
    int moves = 0;
    if (started) moves = play.playToEnd();
    const std::string out = testing::internal::GetCapturedStdout();

    for (const std::string& line : c.lines) {
        // With the newline added, a message that carries on after the expected text does not count
        // as a match.
        const std::string want = replaced(line, "{path}", path) + "\n";
        EXPECT_EQ(count(out, want), 1u) << want << "in:\n" << out.substr(0, 4000);
    }
    // A case without expected lines still checks something: neither opening of the rules
    // diagnostics may appear in the output.
    if (c.lines.empty()) {
        EXPECT_EQ(out.find("Rule set "), std::string::npos) << out.substr(0, 4000);
        EXPECT_EQ(out.find("Cannot read"), std::string::npos) << out.substr(0, 4000);
    }
    // A rules file that exists is never written over, whatever it holds.
    EXPECT_EQ(slurp(path), original);
    EXPECT_FALSE(game.launch.hasFailed());

    switch (c.outcome) {
        case Outcome::NotOffered:
            // An unreadable file leaves the list without a single title, not even "None"; in the
            // NoGame case below, both "None" and the rule set's title are there.
            EXPECT_EQ(tk.selection.itemTitles(), std::vector<std::string>{});
            EXPECT_FALSE(started);
            // Guards c.lines[0] in the next check. The window shows the same sentence as the
            // printed line, without its newline.
            ASSERT_FALSE(c.lines.empty());
            EXPECT_EQ(tk.selection.description(), replaced(c.lines[0], "{path}", path));
            break;
        case Outcome::NoGame:
            EXPECT_EQ(tk.selection.itemTitles(), (std::vector<std::string>{"None", "Zorede"}));
            EXPECT_FALSE(started);
            EXPECT_TRUE(tk.selection.isVisible()) << "the player can still choose";
            break;
        case Outcome::Idle:
            // Clicks and keys do what the rule set lets them, and the game never ends.
            ASSERT_TRUE(started);
            // playToEnd has returned, yet the game is not paused: the best-score screen, which
            // sets this to 1, did not come up.
            EXPECT_EQ(game.gamePaused, 0);
            EXPECT_TRUE(enginetest::boardIsConsistent(*game.gameInfo));
            break;
        case Outcome::Plays: {
            // An assertion and not an expectation, because gameInfo is dereferenced below and
            // exists only for a game that was started.
            ASSERT_TRUE(started);
            EXPECT_GT(moves, 0);
            EXPECT_EQ(game.gamePaused, 1) << "the game ended on its best-score screen";
            EXPECT_TRUE(enginetest::boardIsConsistent(*game.gameInfo));
            const plist::ReadResult scores = plist::readFile(folder.path() + "/BestScores.dict");
            ASSERT_TRUE(scores.ok) << scores.error;
            // Looked up by the name the game goes by, which is "Unknown" in the case whose
            // GameName is a number. The folder began without a score table, so exactly one entry
            // must be there.
            const plist::Value* list = scores.value.find(game.gameInfo->gameName);
            ASSERT_TRUE(list && list->isArray());
            EXPECT_EQ(list->asArray().size(), 1u);
            // And the next board comes with escape.
            testing::internal::CaptureStdout();
            play.escape();
            play.eventTick();
            testing::internal::GetCapturedStdout();
            // These three checks tell a new board from the finished one: the pause is over, the
            // score is back at zero and there is a move to make.
            EXPECT_EQ(game.gamePaused, 0);
            EXPECT_EQ(game.gameInfo->score, 0u);
            EXPECT_NE(play.findMove(), nullptr);
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BadRulesFile, ::testing::ValuesIn(rulesCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// --- BestScores.dict ---

enum class Kept {
    MovedAside,   // unreadable: the file goes aside whole, a new table starts
    CopiedAside,  // Zorede's entry is no list: a copy goes aside, the rest of the table stays
    InPlace,      // readable: every game and entry stays, the new score joins Zorede's list
};

struct ScoresCase {
    const char* name;
    std::function<std::string(const std::string& folder)> file;
    std::string line;  // {path}: BestScores.dict, {aside}: where it went; empty: no line
    Kept kept;
};

// Only the score varies; the date is the same fixed moment in each entry. The score is taken as a
// Value so that a case can pass a string or a real where an integer belongs.
Value entry(Value score) {
    Value e = Value::dictionary();
    e.set("Date", Value::date({1766000000.0}));
    e.set("Score", std::move(score));
    return e;
}

// DeVoreva's single score of 12 is the bystander: cases that keep the table compare it before and
// after, to show that a change to Zorede's list leaves other games alone.
std::string tableWith(Value zorede) {
    Value table = Value::dictionary();
    table.set("DeVoreva", Value::array());
    table.find("DeVoreva")->asArray().push_back(entry(Value::integer(12)));
    table.set("Zorede", std::move(zorede));
    return plist::toXml(table);
}

Value list(std::initializer_list<Value> entries) {
    Value a = Value::array();
    // An initializer list gives out only const elements, so the entries are copied here and not
    // moved.
    for (const Value& e : entries) a.asArray().push_back(e);
    return a;
}

std::vector<ScoresCase> scoresCases() {
    // The reason goes between these two pieces: readError + "empty file, not a property list" +
    // movedAside makes one full line, with {path} and {aside} filled in by the test.
    const std::string readError = "Best scores in {path} could not be read (";
    const std::string movedAside = "); moved it to {aside} and started a new table";
    return {
        {"truncated_xml",
         [](const std::string&) {
             const std::string xml = tableWith(list({entry(Value::integer(3))}));
             // Dropping the last 40 characters takes closing tags with it, so the document ends
             // early although the entry before the cut was well formed.
             return xml.substr(0, xml.size() - 40);
         },
         readError + "not a readable property list: Premature end of document (line 20)" +
             movedAside,
         Kept::MovedAside},
        {"empty_file", [](const std::string&) { return std::string(); },
         readError + "empty file, not a property list" + movedAside, Kept::MovedAside},
        {"deep_with_hidden_closing_tags",
         [](const std::string&) { return deepFileWithHiddenClosingTags(); },
         readError + "not a readable property list: nested more than 256 levels deep (line 1)" +
             movedAside,
         Kept::MovedAside},
        {"not_a_property_list", [](const std::string&) { return std::string("Zorede: 3, 5, 9\n"); },
         readError + "not a readable property list: Start tag expected (line 1)" + movedAside,
         Kept::MovedAside},
        {"top_level_array",
         [](const std::string&) { return plist::toXml(list({entry(Value::integer(3))})); },
         "Best scores in {path} could not be read (its top level is not a dictionary); moved it "
         "to {aside} and started a new table",
         Kept::MovedAside},
        {"binary_key_with_a_nul",
         [](const std::string&) {
             return slurp(TARNEL_TEST_DATA "/regress/plist/key-with-nul-1.bin");
         },
         readError + "a dictionary key holds a NUL character" + movedAside, Kept::MovedAside},
        {"game_entry_that_is_a_dictionary",
         [](const std::string&) {
             // The dictionary holds a proper entry, yet it is still no list. Since the rest of the
             // file reads well, only Zorede's part is started anew, and DeVoreva must survive in
             // the table.
             Value d = Value::dictionary();
             d.set("first", entry(Value::integer(3)));
             return tableWith(std::move(d));
         },
         "Best scores of \"Zorede\" in {path} are not a list (found dictionary); copied the file "
         "to {aside} and started a new list",
         Kept::CopiedAside},
        {"binary_table_a_text_of_which_xml_cannot_hold",
         [](const std::string&) {
             // A dictionary whose key is not UTF-8: readable, but never writable as XML.
             return slurp(TARNEL_TEST_DATA "/regress/rules/game-over-queues-itself.bin");
         },
         readError + "it cannot be written back: it holds a text that is not valid UTF-8" +
             movedAside,
         Kept::MovedAside},
        {"saved_by_an_editor_with_a_byte_order_mark_and_crlf",
         [](const std::string&) {
             // The mark's three bytes and an empty line come before the document itself, and the
             // loop turns each \n into \r\n. The table must be read as if neither had been added.
             std::string crlf = "\xef\xbb\xbf\r\n";
             for (char c : tableWith(list({entry(Value::integer(3)), entry(Value::integer(500))})))
                 crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
             return crlf;
         },
         "", Kept::InPlace},
        {"binary_table",
         [](const std::string& folder) {
             return asBinary(
                 tableWith(list({entry(Value::integer(3)), entry(Value::integer(500))})), folder);
         },
         "", Kept::InPlace},
        {"entries_of_the_wrong_types",
         [](const std::string&) {
             Value noDate = entry(Value::integer(4));
             noDate.set("Date", Value::string("yesterday"));
             // Five entries, each odd in its own way: a string as score, a string as date, a bare
             // number, a real score and an empty dictionary. None may be dropped or corrected when
             // the new score is added.
             return tableWith(list({entry(Value::string("three")), noDate, Value::integer(9),
                                    entry(Value::real(2.5)), Value::dictionary()}));
         },
         "", Kept::InPlace},
        {"huge_and_negative_scores",
         [](const std::string&) {
             // The first score needs more than 32 bits, the second is the largest a 64-bit integer
             // holds and the third is negative. They are in no sorted order either, and must keep
             // the order they have.
             return tableWith(list({entry(Value::integer(int64_t{1} << 40)),
                                    entry(Value::integer(INT64_MAX)), entry(Value::integer(-5))}));
         },
         "", Kept::InPlace},
        {"empty_list", [](const std::string&) { return tableWith(Value::array()); }, "",
         Kept::InPlace},
    };
}

void PrintTo(const ScoresCase& c, std::ostream* os) {
    *os << c.name;
}

class BadScoresFile : public ::testing::TestWithParam<ScoresCase> {};

// Plays a whole game over a prepared score table. The new score is added at the game's end, so the
// test asserts that the end was reached before it looks at what became of the file.
TEST_P(BadScoresFile, SaysWhatIsWrongOnceAndLosesNothing) {
    const ScoresCase& c = GetParam();
    enginetest::TempFolder folder;
    platform::HeadlessToolkit tk(folder.path());
    TarnelAppDelegate game(tk);
    player::HeadlessPlayer play(game, tk);
    const std::string path = folder.path() + "/BestScores.dict";
    const std::string aside = path + ".unreadable";
    const std::string original = c.file(folder.path());
    spit(path, original);
    // Read before the game starts, because the game writes to this same path. The later
    // comparisons need the table as it was.
    const plist::ReadResult before = plist::readFile(path);
    srandom(7);

    testing::internal::CaptureStdout();
    play.launch();
    ASSERT_TRUE(play.startZorede());
    const int moves = play.playToEnd();
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_GT(moves, 0);
    ASSERT_EQ(game.gamePaused, 1) << "the game reached its end";

    if (!c.line.empty()) {
        const std::string want =
            replaced(replaced(c.line, "{path}", path), "{aside}", aside) + "\n";
        // The last 3,000 characters are shown, not the first as for rules files, because score
        // tables are handled at the end of a game. The size test keeps the subtraction from
        // wrapping round on shorter output.
        EXPECT_EQ(count(out, want), 1u) << want << "in:\n"
                                        << out.substr(out.size() > 3000 ? out.size() - 3000 : 0);
    } else {
        EXPECT_EQ(out.find("Best scores"), std::string::npos);
    }

    const plist::ReadResult after = plist::readFile(path);
    // Whatever state the file was in, the path must now hold a readable table with a list for
    // Zorede; the cases differ only in what else is kept.
    ASSERT_TRUE(after.ok) << after.error;
    const plist::Value* zorede = after.value.find("Zorede");
    ASSERT_TRUE(zorede && zorede->isArray());
    switch (c.kept) {
        case Kept::MovedAside:
            EXPECT_EQ(slurp(aside), original) << "kept aside byte for byte";
            // One key only: the new table takes over nothing from the old file, not even other
            // games. Their scores are in the file set aside.
            EXPECT_EQ(after.value.asDictionary().size(), 1u);
            EXPECT_EQ(zorede->asArray().size(), 1u);
            break;
        case Kept::CopiedAside:
            EXPECT_EQ(slurp(aside), original) << "kept aside byte for byte";
            EXPECT_EQ(*after.value.find("DeVoreva"), *before.value.find("DeVoreva"));
            EXPECT_EQ(zorede->asArray().size(), 1u);
            break;
        case Kept::InPlace: {
            EXPECT_FALSE(fs::exists(aside));
            ASSERT_TRUE(before.ok);
            EXPECT_EQ(*after.value.find("DeVoreva"), *before.value.find("DeVoreva"));
            // The old entries, in their order, with the new one among them.
            const plist::Array& old = before.value.find("Zorede")->asArray();
            const plist::Array& now = zorede->asArray();
            // One more than before. Together with the walk below, which finds each old entry, this
            // leaves room for exactly one new entry.
            ASSERT_EQ(now.size(), old.size() + 1);
            // Both lists are walked once and j only moves forward, so order is checked too. With
            // old scores 3, 500 and new ones 3, 5, 500, the 3 matches at 0, the 5 is skipped and
            // 500 matches at 2. When an entry is missing, j runs to the end and the expectation
            // fails.
            size_t j = 0;
            for (const Value& e : old) {
                while (j < now.size() && !(now[j] == e)) ++j;
                EXPECT_LT(j, now.size()) << "an old entry went missing";
                ++j;
            }
            break;
        }
    }
    // Holds for each case: the player is told of the score even when the old table had to be set
    // aside first.
    EXPECT_EQ(tk.alerts.back().message, "You got one of the best scores!");
}

INSTANTIATE_TEST_SUITE_P(Cases, BadScoresFile, ::testing::ValuesIn(scoresCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Inputs the fuzzers found (tests/data/regress) ---

std::vector<std::string> regressFiles(const char* kind) {
    std::vector<std::string> files;
    // The folder must exist, as the iterator throws otherwise. A new finding is picked up by
    // placing its file there; no list needs changing.
    for (const auto& e : fs::directory_iterator(std::string(TARNEL_TEST_DATA "/regress/") + kind))
        files.push_back(e.path().string());
    // A directory is listed in no particular order, so sorting gives the same sequence of files on
    // each machine.
    std::sort(files.begin(), files.end());
    return files;
}

// As far as an XML file carries a value: a NaN is a NaN, dates hold whole seconds.
bool sameAsWritten(const Value& a, const Value& b) {
    // Types must match exactly: the integer 1 and the real 1.0 are different values here.
    if (a.type() != b.type()) return false;
    switch (a.type()) {
        case Value::Type::Real:
            // A NaN is unequal even to itself, so a plain comparison would fail a file that was
            // written back correctly.
            return a.asReal() == b.asReal() || (std::isnan(a.asReal()) && std::isnan(b.asReal()));
        case Value::Type::Date:
            // A date of 10.9 seconds may come back as 10; the difference of 0.9 is accepted, while
            // a full second is not.
            return std::fabs(a.asDate().unixSeconds - b.asDate().unixSeconds) < 1.0;
        case Value::Type::Array:
            // This form of std::equal takes both ends, so lists of different lengths are unequal
            // and neither is read past its end. Passing the function itself applies the looser
            // rules for reals and dates at each depth.
            return std::equal(a.asArray().begin(), a.asArray().end(), b.asArray().begin(),
                              b.asArray().end(), sameAsWritten);
        case Value::Type::Dictionary:
            // Pairs are compared by position, so the order of the keys counts as well as their
            // names and values.
            return std::equal(a.asDictionary().begin(), a.asDictionary().end(),
                              b.asDictionary().begin(), b.asDictionary().end(),
                              [](const auto& x, const auto& y) {
                                  return x.first == y.first && sameAsWritten(x.second, y.second);
                              });
        default:
            return a == b;
    }
}

// Two results are accepted for each file: a refusal that gives a reason, or a value that survives
// being written as XML and parsed again. Anything the reader lets through must therefore be
// something the writer can write.
TEST(FuzzFindings, PropertyListsReadOrRefusedAndWhatIsReadWritesBack) {
    const std::vector<std::string> files = regressFiles("plist");
    ASSERT_FALSE(files.empty());
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const plist::ReadResult read = plist::readFile(file);
        if (!read.ok) {
            EXPECT_FALSE(read.error.empty());
            continue;
        }
        const std::string xml = plist::toXml(read.value);
        // An empty text is how toXml shows that it could not write a value.
        ASSERT_FALSE(xml.empty()) << "a value that was read could not be written";
        const plist::ReadResult again = plist::parse(xml);
        ASSERT_TRUE(again.ok) << again.error;
        EXPECT_TRUE(sameAsWritten(read.value, again.value));
    }
}

// What the reader makes of the shapes behind those findings: what it reads is what the game
// writes back, so a table read and written again keeps every key and text it showed.
TEST(FuzzFindings, ReaderKeepsARepeatedKeyOnceAndEndsATextAtItsNul) {
    const plist::ReadResult repeated =
        plist::readFile(TARNEL_TEST_DATA "/regress/plist/repeated-key.bin");
    ASSERT_TRUE(repeated.ok) << repeated.error;
    Value want = Value::dictionary();
    want.set("a", Value::integer(2));  // its first place, its last value
    EXPECT_EQ(repeated.value, want);

    // A raw NUL is no character of an XML file (plistlib refuses it too): the file is refused
    // with the line it is on.
    const plist::ReadResult nul =
        plist::readFile(TARNEL_TEST_DATA "/regress/plist/string-with-nul.xml");
    EXPECT_FALSE(nul.ok);
    // The message must also name the line, so that someone who edits the file by hand can find the
    // character.
    EXPECT_NE(nul.error.find("(line 5)"), std::string::npos) << nul.error;

    for (const char* file :
         {"key-with-nul-1.bin", "key-with-nul-2.bin", "key-with-nul-in-header.bin"}) {
        const plist::ReadResult key =
            plist::readFile(std::string(TARNEL_TEST_DATA "/regress/plist/") + file);
        EXPECT_FALSE(key.ok) << file;
        EXPECT_NE(key.error.find("a dictionary key holds a NUL character"), std::string::npos)
            << key.error;
    }
    // A binary date far before the year 1 reads as the earliest date XML holds, and writes.
    const plist::ReadResult early =
        plist::readFile(TARNEL_TEST_DATA "/regress/plist/date-before-1932.bin");
    ASSERT_TRUE(early.ok) << early.error;
    EXPECT_FALSE(plist::toXml(early.value).empty());
}

// No particular outcome is required of these files, as some start a game and some do not. What
// must hold for each is that the session gets through, the launch does not fail and the rules file
// keeps its bytes.
TEST(FuzzFindings, RulesFilesStartAndPlayOrSayWhyNot) {
    for (const std::string& file : regressFiles("rules")) {
        SCOPED_TRACE(file);
        enginetest::TempFolder folder;
        platform::HeadlessToolkit tk(folder.path());
        TarnelAppDelegate game(tk);
        player::HeadlessPlayer play(game, tk);
        const std::string original = slurp(file);
        spit(folder.path() + "/RulesDict.dict", original);
        srandom(1);
        testing::internal::CaptureStdout();
        play.launch();
        if (play.startZorede()) {
            play.playToEnd(30);
            play.escape();
            play.eventTick();
        }
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(slurp(folder.path() + "/RulesDict.dict"), original);
        EXPECT_FALSE(game.launch.hasFailed());
        // One file gets a closer look, picked out by its name; renaming it would silently drop
        // these checks.
        if (file.find("game-over-queues-itself") != std::string::npos) {
            // A game over that checks for completion queues a game over again: a board's game
            // ends once, so the queue runs dry without the guard.
            EXPECT_EQ(out.find("More than 1000 events in one tick"), std::string::npos);
            // Asserted because the next line dereferences it. A null queue then means that no
            // event was left waiting.
            ASSERT_NE(game.gameInfo, nullptr);
            EXPECT_EQ(game.gameInfo->eventQueue, nullptr);
        }
    }
}

// A table that cannot be read goes aside whole and a new one starts; one that can keeps every
// entry it held exactly (whatever its dates), with the new score ranked in.
TEST(FuzzFindings, ScoreTablesAreRankedWithNothingLost) {
    for (const std::string& file : regressFiles("bestscores")) {
        SCOPED_TRACE(file);
        enginetest::TempFolder folder;
        platform::HeadlessToolkit tk(folder.path());
        TarnelAppDelegate game(tk);
        const std::string path = game.bestScoresPath();
        const std::string original = slurp(file);
        spit(path, original);
        // No game is launched here. The action is run directly on a game that has just a name and
        // a score, so the result depends on the table and not on how a game was played.
        game.gameInfo = std::make_unique<GameInfo>();
        game.gameInfo->gameName = "Zorede";
        game.gameInfo->score = 5;
        GameAction check;
        check.actionType = ActionCheckBestScores;
        check.lowerIsBetter = 1;
        testing::internal::CaptureStdout();
        game.performActionCheckBestScores(&check);
        testing::internal::GetCapturedStdout();
        // Parsed from the bytes in memory, because the file at that path has been rewritten or
        // moved by now.
        const plist::ReadResult before = plist::parse(original);
        const plist::ReadResult now = plist::readFile(path);
        ASSERT_TRUE(now.ok) << now.error;
        const plist::Value* list = now.value.find("Zorede");
        ASSERT_TRUE(list && list->isArray());
        // An unreadable table is finished here. One that reads must hold a list for Zorede, as the
        // last check uses it without testing for null.
        if (!before.ok) {
            EXPECT_EQ(slurp(path + ".unreadable"), original) << "the file as it was is kept aside";
            EXPECT_EQ(list->asArray().size(), 1u);
            continue;
        }
        EXPECT_FALSE(fs::exists(path + ".unreadable"));
        // A copy, since the new entry is taken out of it below.
        plist::Array kept = list->asArray();
        ASSERT_FALSE(kept.empty());
        // The new entry is recognised by its date, the toolkit's clock time. The entries passed on
        // the way must therefore have a real date, and no old one may carry that same time.
        const auto fresh = std::find_if(kept.begin(), kept.end(), [&](const Value& e) {
            return e.find("Date")->asDate().unixSeconds == tk.clock.unixSeconds;
        });
        // Must stop the test when nothing was found, since erasing the end position is not
        // allowed.
        ASSERT_NE(fresh, kept.end()) << "the new score is in";
        kept.erase(fresh);
        // With the new entry removed, the list must equal the old one in content and in order,
        // dates compared exactly and not to the second.
        EXPECT_EQ(kept, before.value.find("Zorede")->asArray());
    }
}

}  // namespace
