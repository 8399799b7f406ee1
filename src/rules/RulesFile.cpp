// The rules file beside the executable, and the two rule sets the game ships with.
// A missing file is written once with the built-in sets; an existing one is never rewritten,
// so a player's edits take effect at the next launch and are never lost.
#include <cstdio>
#include <string>

#include "TarnelAppDelegate.h"

namespace {

using plist::Value;

Value dict(std::initializer_list<std::pair<const char*, Value>> entries) {
    Value d = Value::dictionary();
    for (const auto& [k, v] : entries) d.set(k, v);
    return d;
}

Value array(std::initializer_list<Value> elements) {
    Value a = Value::array();
    for (const auto& e : elements) a.asArray().push_back(e);
    return a;
}

Value num(int64_t i) {
    return Value::integer(i);
}

Value action(int64_t id, int64_t type, const char* key = nullptr, Value value = Value()) {
    Value a = dict({{"ActionID", num(id)}, {"ActionType", num(type)}});
    if (key) a.set(key, std::move(value));
    return a;
}

// Both built-in games share everything but their name, text, board size and colour count.
// Action lists run last to first, so each list below is written in reverse running order.
Value builtInRuleSet(const char* name, const char* description, int64_t width, int64_t height,
                     int64_t colors) {
    const Value gameStarted = dict({
        {"EventID", num(1)},
        {"EventType", num(EventGameStarted)},
        {"ActionList", array({
                           action(1, ActionCollapseInDirection, "Direction", num(DirectionDown)),
                           action(2, ActionAddToScore, "Amount", num(0)),
                       })},
    });
    const Value selectionRemoved = dict({
        {"EventID", num(2)},
        {"EventType", num(EventSelectionRemoved)},
        {"ActionList", array({
                           action(6, ActionAddToScore, "Amount", num(1)),
                           action(4, ActionCheckForGameCompletion),
                           action(7, ActionCollapseEmptyRows, "Direction", num(DirectionLeft)),
                           action(3, ActionCollapseInDirection, "Direction", num(DirectionDown)),
                       })},
    });
    const Value gameOver = dict({
        {"EventID", num(3)},
        {"EventType", num(EventGameOver)},
        {"ActionList",
         array({
             action(11, ActionCheckBestScores, "LowerIsBetter", num(1)),
             action(5, ActionShowMessage, "Message",
                    Value::string("No more moves!  Press the 'esc' key to play again after "
                                  "clicking 'OK'.")),
             action(9, ActionAddVariableToScore, "VariableID", num(1)),
             action(8, ActionGetRemainingPieceCount, "VariableID", num(1)),
             action(10, ActionAddToMultiplier, "Amount", num(9)),
         })},
    });
    return dict({
        {"GameName", Value::string(name)},
        {"GameDescription", Value::string(description)},
        {"BoardWidth", num(width)},
        {"BoardHeight", num(height)},
        {"NumColors", num(colors)},
        {"NumShapes", num(1)},
        {"SetupRandomFill", num(1)},
        {"SquareShapes", num(1)},
        {"ColorsMatchShapes", num(0)},
        {"HolesAllowed", num(0)},
        {"HasLauncher", num(0)},
        {"SupportedEvents", array({gameStarted, selectionRemoved, gameOver})},
        {"SupportedUserEvents", array({
                                    dict({{"UserEventID", num(1)},
                                          {"UserEventType", num(UserRemoveSelection)},
                                          {"UserEventCharacter", num(' ')}}),
                                    dict({{"UserEventID", num(2)},
                                          {"UserEventType", num(UserSelectColorRegion)},
                                          {"MinimumPieces", num(2)}}),
                                })},
        {"CompletionCriteria",
         array({dict({{"CompletionID", num(1)}, {"CompletionType", num(CompletionNoMovesLeft)}})})},
        {"VariableList", array({dict({{"VariableID", num(1)}})})},
    });
}

}  // namespace

plist::Value TarnelAppDelegate::createZoredeRules() {
    return builtInRuleSet(
        "Zorede",
        "Select any number of color regions and press the space bar to delete them.  The board "
        "will collapse down and then empty columns will be removed.  The objective is to end up "
        "with a completely cleared board.  Each deletion costs you one point and remaining "
        "pieces cost you 10 points each.  Lower scores are therefore better.",
        8, 8, 4);
}

plist::Value TarnelAppDelegate::createTestGameTwo() {
    return builtInRuleSet(
        "DeVoreva",
        "Swap any two adjacent colors to make a group of three or more of the same color.  Doing "
        "this 20 times will advance to the next level.",
        10, 20, 10);
}

std::string TarnelAppDelegate::rulesPath() const {
    const std::string folder = toolkit.applicationFolder();
    return folder.empty() ? std::string() : folder + "/RulesDict.dict";
}

void TarnelAppDelegate::createTestRulesDict() {
    const std::string path = rulesPath();
    if (!path.empty()) {
        plist::ReadResult read = plist::readFile(path);
        if (!read.missing) {
            allGameRules.reset();
            std::string why = read.reason;
            if (read.ok && !read.value.isDictionary())
                why =
                    std::string("its top level is ") + read.value.typeName() + ", not a dictionary";
            if (read.ok && why.empty()) {
                allGameRules = std::move(read.value);
                return;
            }
            // The file stays as it is: it may be a player's work in progress.
            const std::string line = "Cannot read the rules file " + path + ": " + why;
            std::printf("%s\n", line.c_str());
            if (gameDescription) gameDescription->setDescription(line);
            return;
        }
    }

    Value rules = Value::dictionary();
    rules.set("Zorede", createZoredeRules());
    rules.set("DeVoreva", createTestGameTwo());
    allGameRules = std::move(rules);
    // Without a folder the built-in sets live in memory only (the toolkit said why).
    if (path.empty()) return;
    // The built-in sets serve this run whether or not they could be saved. Two copies started
    // together both find the file missing: under the lock the second sees the first one's file
    // and leaves it, and neither takes the other's temporary file for a leftover.
    plist::WriteLock lock(path);
    if (lock.held() && !plist::readFile(path).missing) return;
    const std::string error =
        lock.busy() ? lock.error() : plist::writeFileAtomically(path, *allGameRules);
    if (!error.empty())
        std::printf("Could not write the rules file %s: %s\n", path.c_str(), error.c_str());
}
