// Rule-set conversion and the model's lookups, through the controller and a headless toolkit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "TarnelAppDelegate.h"
#include "platform/HeadlessToolkit.h"

namespace {

using plist::Value;

// I, S, D and A build integer, string, dictionary and array values, so that a rule set in a test
// can be read in much the same shape as the property list it stands for.
Value I(int64_t i) {
    return Value::integer(i);
}
Value S(std::string s) {
    return Value::string(std::move(s));
}
// Appends to the entry list directly instead of calling set(), so entries keep the order written
// in the test and a repeated key would be stored twice, not replaced.
Value D(std::initializer_list<std::pair<std::string, Value>> entries) {
    Value d = Value::dictionary();
    for (const auto& [k, v] : entries) d.asDictionary().emplace_back(k, v);
    return d;
}
// Elements are copied, since an initializer list hands out const values. A({}) gives an array
// without elements, while A({D({})}) holds one empty dictionary.
Value A(std::initializer_list<Value> elements) {
    Value a = Value::array();
    for (const auto& e : elements) a.asArray().push_back(e);
    return a;
}

// Works for any record type linked through a next member. The pointers are borrowed from the game
// and stay good only while it lives; a null head gives an empty vector.
template <typename T>
std::vector<T*> listOf(T* head) {
    std::vector<T*> out;
    for (; head; head = head->next) out.push_back(head);
    return out;
}

// Holds one controller on a headless toolkit. Conversion both builds the game and binds the
// toolkit's "Actions" menu, so tests can look at either side.
class Rules : public ::testing::Test {
  protected:
    // Declared before app, which is constructed from it; the reverse order would hand the
    // controller a toolkit that does not exist yet.
    platform::HeadlessToolkit tk;
    TarnelAppDelegate app{tk};

    // Converts and keeps the game as the running one, so the lookups see it.
    GameInfo* convert(const Value& rules) {
        // Storing the new game frees the previous one, so pointers obtained from an earlier
        // convert() in the same test must not be used afterwards.
        app.gameInfo = app.createStructsFromRulesDict(&rules);
        // The pointer is borrowed: app keeps the ownership, and a test must not delete it. It is
        // null when the conversion made no game.
        return app.gameInfo.get();
    }
    // Converts and returns everything printed meanwhile.
    std::string convertPrinting(const Value& rules) {
        ::testing::internal::CaptureStdout();
        // The result is not returned; tests that need the game read app.gameInfo after this call.
        convert(rules);
        return ::testing::internal::GetCapturedStdout();
    }
    // Position 1 in the headless menu is the item titled "Actions", which conversion looks for by
    // its title.
    platform::MenuItem* actionsItem() { return tk.menu.itemAt(1); }
    // The index counts from 0 while the titles count from 1, so actionItem(0) starts out as
    // "Action 1".
    platform::MenuItem* actionItem(int index) { return actionsItem()->submenu()->itemAt(index); }
};

TEST_F(Rules, NoDictionaryGivesNoGame) {
    // A null pointer is an accepted input with a null result. It differs from an empty dictionary,
    // which does make a game.
    EXPECT_EQ(app.createStructsFromRulesDict(nullptr), nullptr);
}

TEST_F(Rules, EmptyRuleSetTakesEveryDefault) {
    // Without any key there is nothing to read, so the values below are the converter's defaults
    // and not leftovers of a rule set.
    GameInfo* g = convert(Value::dictionary());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->boardSpec.boardWidth, 5);
    EXPECT_EQ(g->boardSpec.boardHeight, 5);
    EXPECT_EQ(g->boardSpec.hasLauncher, 0);
    // Conversion sets the size of the board but places no pieces; that is left to setupGame().
    EXPECT_TRUE(g->boardSpec.pieces.empty());
    EXPECT_EQ(g->pieceSpec.numColors, 4);
    EXPECT_EQ(g->pieceSpec.numShapes, 1);
    EXPECT_EQ(g->pieceSpec.colorsMatchShapes, 0);
    EXPECT_EQ(g->pieceSpec.squareShapes, 0);
    EXPECT_EQ(g->setupSpec.setupRandomFill, 0);
    EXPECT_EQ(g->setupSpec.holesAllowed, 0);
    EXPECT_EQ(g->score, 0u);
    EXPECT_EQ(g->scoreMultiplier, 1u);
    // The same "Unknown" serves as the name in diagnostic lines when a rule set has no usable
    // GameName.
    EXPECT_EQ(g->gameName, "Unknown");
    EXPECT_EQ(g->gameDescriptionText, "Unknown");
    EXPECT_EQ(g->eventQueue, nullptr);
    EXPECT_EQ(g->supportedEvents, nullptr);
    EXPECT_EQ(g->supportedUserEvents, nullptr);
    EXPECT_EQ(g->completionCriteria, nullptr);
    EXPECT_EQ(g->variables, nullptr);
}

TEST_F(Rules, EveryScalarKeyFillsOnlyItsOwnField) {
    // Distinct values everywhere, "HasLauncher" left out: it alone takes its default.
    GameInfo* g = convert(D({{"BoardWidth", I(11)},
                             {"BoardHeight", I(12)},
                             {"ScoreMultiplier", I(3)},
                             {"NumShapes", I(6)},
                             {"NumColors", I(7)},
                             {"SetupRandomFill", I(1)},
                             {"SquareShapes", I(2)},
                             {"ColorsMatchShapes", I(3)},
                             {"HolesAllowed", I(4)},
                             {"GameName", S("Tiles")},
                             {"GameDescription", S("Clear it.")}}));
    // A value that turned up in a neighbouring field would show here, for instance width and
    // height exchanged as 12 and 11.
    EXPECT_EQ(g->boardSpec.boardWidth, 11);
    EXPECT_EQ(g->boardSpec.boardHeight, 12);
    EXPECT_EQ(g->boardSpec.hasLauncher, 0);
    EXPECT_EQ(g->scoreMultiplier, 3u);
    EXPECT_EQ(g->pieceSpec.numShapes, 6);
    EXPECT_EQ(g->pieceSpec.numColors, 7);
    EXPECT_EQ(g->setupSpec.setupRandomFill, 1);
    // The on/off settings keep the number they were given, 2 here, and are not reduced to 0 or 1.
    EXPECT_EQ(g->pieceSpec.squareShapes, 2);
    EXPECT_EQ(g->pieceSpec.colorsMatchShapes, 3);
    EXPECT_EQ(g->setupSpec.holesAllowed, 4);
    EXPECT_EQ(g->gameName, "Tiles");
    EXPECT_EQ(g->gameDescriptionText, "Clear it.");
}

// How one key's value lands in its field: 32-bit reading, 8-bit truncation, sign extension,
// reals toward zero, booleans as 0 and 1.
struct ScalarCase {
    const char* key;
    Value value;
    // Reads the one field a case is about and widens it to 64 bits, so that 8-bit and 64-bit
    // fields can share a table and one type of expected value.
    std::function<uint64_t(const GameInfo&)> field;
    uint64_t expected;
};

TEST_F(Rules, ScalarValuesAreTruncatedAndSignExtended) {
    // Brace initialization refuses a signed field, because that would be a narrowing conversion.
    // These readers thus compile for unsigned fields alone and cannot add a sign extension of
    // their own.
    const auto width = [](const GameInfo& g) { return uint64_t{g.boardSpec.boardWidth}; };
    const auto height = [](const GameInfo& g) { return uint64_t{g.boardSpec.boardHeight}; };
    const auto launcher = [](const GameInfo& g) { return uint64_t{g.boardSpec.hasLauncher}; };
    const auto multiplier = [](const GameInfo& g) { return g.scoreMultiplier; };
    const auto fill = [](const GameInfo& g) { return uint64_t{g.setupSpec.setupRandomFill}; };
    // All 64 bits set, which is what -1 becomes when it is sign-extended and then read as
    // unsigned.
    const uint64_t all = std::numeric_limits<uint64_t>::max();
    // 300 is 256 + 44, so 8 bits keep 44, and -1 keeps 255. 0x100000003 loses the bit above the
    // lower 32 and leaves 3. 0x80000000 is negative as a signed 32-bit number, so widening fills
    // the upper half with ones. Reals lose their fraction first: 300.5 becomes 300 and then 44,
    // -1.9 becomes -1.
    const std::vector<ScalarCase> cases = {
        {"BoardWidth", I(300), width, 44},
        {"BoardWidth", I(0), width, 0},
        {"BoardWidth", I(-1), width, 255},
        {"BoardHeight", I(256), height, 0},
        {"HasLauncher", I(257), launcher, 1},
        {"HasLauncher", I(256), launcher, 0},  // on in the file, off after truncation
        {"ScoreMultiplier", I(-1), multiplier, all},
        {"ScoreMultiplier", I(0x100000003LL), multiplier, 3},  // read as 32 bits
        {"ScoreMultiplier", I(0x80000000LL), multiplier, 0xFFFFFFFF80000000ULL},
        {"BoardWidth", Value::real(8.9), width, 8},
        {"BoardWidth", Value::real(300.5), width, 44},
        {"ScoreMultiplier", Value::real(-1.9), multiplier, all},
        {"ScoreMultiplier", Value::real(-0.5), multiplier, 0},
        {"SetupRandomFill", Value::boolean(true), fill, 1},
        {"SetupRandomFill", Value::boolean(false), fill, 0},
    };
    for (const ScalarCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value.typeName());
        // Each rule set has a single key, so nothing but the value under test can influence the
        // field. The pointer is good for this pass only, as the next conversion frees the game.
        GameInfo* g = convert(D({{c.key, c.value}}));
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(c.field(*g), c.expected);
    }
}

TEST_F(Rules, ListFieldsAreTruncatedAndSignExtended) {
    // Follows the same readings into the records of lists: a minimum of -1 becomes 0xFFFFFFFF in
    // an unsigned 32-bit field and an event ID of -2 becomes 0xFFFFFFFE, while amount and
    // direction are signed and keep -5 and -3.
    GameInfo* g = convert(D({
        {"VariableList",
         A({D({{"VariableID", I(4)}, {"VariableValue", I(-1)}}), D({{"VariableID", I(5)}})})},
        {"SupportedUserEvents", A({D({{"UserEventType", I(4)}, {"MinimumPieces", I(0)}}),
                                   D({{"UserEventType", I(4)},
                                      {"MinimumPieces", I(-1)},
                                      {"UserEventCharacter", I(0x161)}})})},
        {"SupportedEvents",
         A({D({{"EventID", I(-2)},
               {"ActionList", A({D({{"Amount", I(-5)}, {"Direction", I(-3)}})})}})})},
    }));
    // Index 0 is the last array entry, as converted lists run backwards: vars[0] has ID 5 and
    // vars[1] has ID 4.
    const auto vars = listOf(g->variables);
    ASSERT_EQ(vars.size(), 2u);
    EXPECT_EQ(vars[0]->value, 0u);  // no "VariableValue"
    EXPECT_EQ(vars[1]->value, std::numeric_limits<uint64_t>::max());
    const auto users = listOf(g->supportedUserEvents);
    ASSERT_EQ(users.size(), 2u);
    EXPECT_EQ(users[0]->minimumPieces, 0xFFFFFFFFu);
    // This is the second array entry, for the same reason; the entry without a character comes
    // after it and reads 0.
    EXPECT_EQ(users[0]->character, 0x61);  // low 8 bits of 0x161: 'a'
    EXPECT_EQ(users[1]->minimumPieces, 0u);
    EXPECT_EQ(users[1]->character, 0);
    ASSERT_NE(g->supportedEvents, nullptr);
    EXPECT_EQ(g->supportedEvents->eventID, 0xFFFFFFFEu);
    ASSERT_NE(g->supportedEvents->actions, nullptr);
    EXPECT_EQ(g->supportedEvents->actions->amount, -5);
    EXPECT_EQ(g->supportedEvents->actions->direction, -3);
    // An absent Message stays unset instead of becoming an empty string.
    EXPECT_FALSE(g->supportedEvents->actions->message.has_value());
}

TEST_F(Rules, ListsRunInReverseAndLookupsFindTheLaterEntry) {
    // Types, keys and IDs are repeated on purpose, so that a lookup has more than one candidate
    // and its choice reveals the direction of the search.
    GameInfo* g = convert(D({
        {"SupportedEvents", A({D({{"EventID", I(1)}, {"EventType", I(EventGameOver)}}),
                               D({{"EventID", I(2)}, {"EventType", I(EventGameStarted)}}),
                               D({{"EventID", I(3)}, {"EventType", I(EventGameOver)}})})},
        {"SupportedUserEvents",
         A({D({{"UserEventID", I(1)}, {"UserEventType", I(4)}, {"UserEventCharacter", I('x')}}),
            D({{"UserEventID", I(2)}, {"UserEventType", I(9)}, {"UserEventCharacter", I('x')}}),
            D({{"UserEventID", I(3)}, {"UserEventType", I(4)}}),
            D({{"UserEventID", I(4)}, {"UserEventType", I(2)}, {"UserEventCharacter", I(-23)}})})},
        {"CompletionCriteria", A({D({{"CompletionID", I(1)}, {"CompletionType", I(7)}}),
                                  D({{"CompletionID", I(2)}, {"CompletionValue", I(9)}})})},
        {"VariableList", A({D({{"VariableID", I(0)}, {"VariableValue", I(10)}}),
                            D({{"VariableID", I(7)}, {"VariableValue", I(70)}}),
                            D({{"VariableID", I(8)}, {"VariableValue", I(80)}})})},
    }));
    std::vector<uint32_t> ids;
    for (GameEvent* e : listOf(g->supportedEvents)) ids.push_back(e->eventID);
    // Array order 1, 2, 3 comes out as 3, 2, 1. The lookups below walk the list from its head,
    // which is why the later of two matching entries wins.
    EXPECT_EQ(ids, (std::vector<uint32_t>{3, 2, 1}));
    ids.clear();
    for (CompletionCriterion* c : listOf(g->completionCriteria)) ids.push_back(c->completionID);
    EXPECT_EQ(ids, (std::vector<uint32_t>{2, 1}));
    // The head is the second criterion, the one that has a value but no type.
    EXPECT_EQ(g->completionCriteria->completionValue, 9u);

    ASSERT_NE(app.isEventSupported(EventGameOver), nullptr);
    // Events 1 and 3 share this type; 3 is nearer to the head and is found.
    EXPECT_EQ(app.isEventSupported(EventGameOver)->eventID, 3u);
    EXPECT_EQ(app.isEventSupported(EventSelectionRemoved), nullptr);

    EXPECT_EQ(app.isUserEventSupported(4)->userEventID, 3u);
    EXPECT_EQ(app.isUserEventSupported(10), nullptr);
    // Gives the same record as asking for user event type 4, so a release of the mouse depends on
    // that type being supported.
    EXPECT_EQ(app.mouseUpIsUserAction()->userEventID, 3u);
    EXPECT_EQ(app.mouseDownIsUserAction(), nullptr);
    // Events 1 and 2 both carry 'x', and the later one answers although their types differ.
    EXPECT_EQ(app.charIsUserAction('x')->userEventID, 2u);
    // As an unsigned byte -23 would be 233 and would not compare equal to the argument.
    EXPECT_EQ(app.charIsUserAction(-23)->userEventID, 4u);  // compared as signed 8 bits
    EXPECT_EQ(app.charIsUserAction(0)->userEventID, 3u);    // 0 finds an unkeyed event
    EXPECT_EQ(app.charIsUserAction('y'), nullptr);

    // The list runs 8, 7, 0, so finding 7 takes one step past the head.
    EXPECT_EQ(app.getVariable(7)->value, 70u);  // not the head of the list
    // An action that names no VariableID holds 0, so 0 has to mean "no variable" and the lookup
    // must not match a record that has it.
    EXPECT_EQ(app.getVariable(0), nullptr);     // even though a variable has that ID
    EXPECT_EQ(app.getVariable(9), nullptr);
}

TEST_F(Rules, LookupsWithoutAGameFindNothing) {
    // No conversion has run in this test, so app.gameInfo is null. Each lookup has to check that
    // before it touches a list.
    EXPECT_EQ(app.isEventSupported(EventGameStarted), nullptr);
    EXPECT_EQ(app.isUserEventSupported(4), nullptr);
    EXPECT_EQ(app.charIsUserAction(' '), nullptr);
    EXPECT_EQ(app.mouseUpIsUserAction(), nullptr);
    EXPECT_EQ(app.getVariable(1), nullptr);
    // There is no queue to append to without a game, so the call reports false.
    EXPECT_FALSE(app.queueEventOfType(EventGameStarted));
}

TEST_F(Rules, MouseDownIsNeverAUserAction) {
    // Type 4 is the one that makes a mouse release a user action. It is listed twice here, and
    // pressing the button still finds nothing.
    convert(D({{"SupportedUserEvents",
                A({D({{"UserEventType", I(4)}}), D({{"UserEventType", I(4)}})})}}));
    EXPECT_NE(app.mouseUpIsUserAction(), nullptr);
    EXPECT_EQ(app.mouseDownIsUserAction(), nullptr);
}

TEST_F(Rules, QueuedEventsAreCopiesAppendedInOrder) {
    // The two events stand in the array as 5, 6 and thus in the supported list as 6, 5. The queue
    // has to follow the calls and not either list.
    GameInfo* g = convert(
        D({{"SupportedEvents", A({D({{"EventID", I(5)},
                                     {"EventType", I(EventGameOver)},
                                     {"ActionList", A({D({{"ActionID", I(1)}})})}}),
                                  D({{"EventID", I(6)}, {"EventType", I(EventGameStarted)}})})}}));
    EXPECT_TRUE(app.queueEventOfType(EventGameOver));
    EXPECT_TRUE(app.queueEventOfType(EventGameStarted));
    // An event type the rule set does not support is not queued, and the result says so.
    EXPECT_FALSE(app.queueEventOfType(EventSelectionRemoved));
    const auto queue = listOf(g->eventQueue);
    ASSERT_EQ(queue.size(), 2u);
    // Queue order is first in, first out: 5 was queued first and stays in front.
    EXPECT_EQ(queue[0]->eventID, 5u);
    EXPECT_EQ(queue[1]->eventID, 6u);
    // A copy, not the supported record itself, sharing its action list.
    GameEvent* supported = app.isEventSupported(EventGameOver);
    EXPECT_NE(queue[0], supported);
    // The pointers are equal, so the actions are not duplicated. Whatever frees a queued event
    // must leave its actions alone, because the supported event still uses them.
    EXPECT_EQ(queue[0]->actions, supported->actions);
    EXPECT_EQ(queue[0]->eventType, supported->eventType);

    // Allocated with new and not deleted by the test: the queue takes it over. It need not match a
    // supported event, since addEventToQueue() is given the record itself.
    auto* third = new GameEvent{9, EventGameOver, nullptr, nullptr};
    app.addEventToQueue(third);
    // Appended behind the two events already waiting, not put in front.
    EXPECT_EQ(listOf(g->eventQueue).back(), third);
}

TEST_F(Rules, ActionLinesPrintInArrayOrderWhileActionsRunInReverse) {
    // Action 2 lists LowerIsBetter before Amount to show that the printed order comes from the
    // converter and not from the file. The message contains printf conversions, which must be
    // treated as plain text.
    const std::string out = convertPrinting(D({
        {"SupportedEvents",
         A({D({{"EventID", I(7)},
               {"ActionList", A({D({{"ActionID", I(1)}, {"ActionType", I(1)}, {"Amount", I(3)}}),
                                 D({{"ActionID", I(2)},
                                    {"ActionType", I(22)},
                                    {"LowerIsBetter", I(1)},
                                    {"Amount", I(0)}}),
                                 D({{"ActionID", I(3)},
                                    {"Message", S("Hi %s %n")},
                                    {"VariableID", I(4)},
                                    {"Direction", I(2)}})})}}),
            D({{"EventID", I(8)}, {"ActionList", A({D({{"ActionID", I(9)}})})}})})},
    }));
    // The amount line precedes the lower-is-better line for action 2, and its Amount of 0 still
    // counts as present. Action 3 has neither key, so it prints just its "Adding" line.
    EXPECT_EQ(out,
              "setting action to amount.\n"
              "Adding action 1 to event 7\n"
              "setting action to amount.\n"
              "setting lower is better.\n"
              "Adding action 2 to event 7\n"
              "Adding action 3 to event 7\n"
              "Adding action 9 to event 8\n");
    // Event 8 came last in the array and is the head, so event 7 is the next one.
    GameEvent* e7 = app.gameInfo->supportedEvents->next;
    ASSERT_EQ(e7->eventID, 7u);
    const auto actions = listOf(e7->actions);
    ASSERT_EQ(actions.size(), 3u);
    // The action IDs run 3, 2, 1, whereas the lines above named them 1, 2, 3.
    EXPECT_EQ(actions[0]->actionID, 3u);
    // Had the text been used as a format, %s and %n would have read arguments that do not exist;
    // it has to arrive unchanged.
    EXPECT_EQ(actions[0]->message, "Hi %s %n");
    EXPECT_EQ(actions[0]->variableID, 4u);
    EXPECT_EQ(actions[0]->direction, 2);
    EXPECT_EQ(actions[1]->actionID, 2u);
    EXPECT_EQ(actions[1]->lowerIsBetter, 1u);
    EXPECT_EQ(actions[2]->actionID, 1u);
    EXPECT_EQ(actions[2]->amount, 3);
}

TEST_F(Rules, KeyedUserEventsBindTheActionsMenuInArrayOrder) {
    // A second "Actions" without a submenu, and a third with its own "Action 1": all matching
    // items are treated.
    tk.menu.add("Actions");
    platform::HeadlessMenuItem& third = tk.menu.add("Actions");
    // Gives the third menu an item whose title matches the one conversion searches for, so it can
    // be bound as well.
    third.makeSubmenu().add("Action 1");
    // Both menus are switched off first; otherwise the enabled state checked below could be the
    // initial one.
    third.setEnabled(false);
    actionsItem()->setEnabled(false);

    // Menu numbers count the entries that have a key, not all entries: the first takes "Action 1",
    // the region selection has no key and is passed over, and the 'q' entry takes "Action 2". The
    // last has the character 0, which is no key.
    convert(D({{"SupportedUserEvents",
                A({D({{"UserEventType", I(UserRemoveSelection)}, {"UserEventCharacter", I(' ')}}),
                   D({{"UserEventType", I(UserSelectColorRegion)}}),
                   D({{"UserEventType", I(11)}, {"UserEventCharacter", I('q')}}),
                   D({{"UserEventType", I(UserFire)}, {"UserEventCharacter", I(0)}})})}}));

    EXPECT_TRUE(actionsItem()->isEnabled());
    EXPECT_TRUE(third.isEnabled());
    EXPECT_EQ(actionItem(0)->title(), "Remove Selection");
    EXPECT_EQ(actionItem(0)->keyEquivalent(), " ");
    // No modifier is required, so the bare space bar triggers the item.
    EXPECT_EQ(actionItem(0)->keyEquivalentModifierMask(), 0u);
    // The third array entry is the second keyed one; type 11 has no title of its own.
    EXPECT_EQ(actionItem(1)->title(), "Action 2");
    EXPECT_EQ(actionItem(1)->keyEquivalent(), "q");
    // Nothing is bound for the character 0: the item keeps its numbered title and its empty key.
    EXPECT_EQ(actionItem(2)->title(), "Action 3");
    EXPECT_EQ(actionItem(2)->keyEquivalent(), "");
    // The item in the third menu got the same title and key as the one in the first, so the search
    // does not stop at its first match.
    EXPECT_EQ(third.submenu()->itemAt(0)->title(), "Remove Selection");
    EXPECT_EQ(third.submenu()->itemAt(0)->keyEquivalent(), " ");

    // A second conversion finds no "Action 1" any more: that item keeps the first binding.
    convert(D({{"SupportedUserEvents",
                A({D({{"UserEventType", I(UserSelectColorRegion)}, {"UserEventCharacter", I('c')}}),
                   D({{"UserEventType", I(UserMoveRow)}, {"UserEventCharacter", I('r')}})})}}));
    // Items are found by title, and this one has been called "Remove Selection" since the first
    // conversion. The new first entry, 'c', finds no "Action 1" and is not bound.
    EXPECT_EQ(actionItem(0)->title(), "Remove Selection");
    EXPECT_EQ(actionItem(0)->keyEquivalent(), " ");
    // Type 11 left the title "Action 2" in place, so this item can still be found and takes the
    // second entry of the new rule set.
    EXPECT_EQ(actionItem(1)->title(), "Move Row");
    EXPECT_EQ(actionItem(1)->keyEquivalent(), "r");
}

TEST_F(Rules, EveryUserEventTypeHasItsMenuTitle) {
    const char* titles[] = {
        "Move Launcher",       "Rotate Selection", "Swap Adjacent", "Select Color Region",
        "Select Shape Region", "Move Row",         "Move Column",   "Fire",
        "Remove Selection",    "Select Pattern"};
    // The types count from 1 and the array from 0, hence titles[type - 1].
    for (int type = 1; type <= 10; ++type) {
        // A new menu for each type is necessary because binding renames "Action 1"; on a shared
        // menu every type after the first would find nothing to rename.
        platform::HeadlessToolkit fresh;
        TarnelAppDelegate other(fresh);
        const Value rules =
            D({{"SupportedUserEvents",
                A({D({{"UserEventType", I(type)}, {"UserEventCharacter", I('k')}})})}});
        other.gameInfo = other.createStructsFromRulesDict(&rules);
        EXPECT_EQ(fresh.menu.itemAt(1)->submenu()->itemAt(0)->title(), titles[type - 1]);
    }
}

TEST_F(Rules, AMenuWithoutActionsLeavesKeysWorking) {
    platform::HeadlessToolkit bare;
    // Renaming the item hides it from the search by title while its submenu stays in place for the
    // check below.
    bare.menu.itemAt(1)->setTitle("Tools");  // no "Actions" any more
    TarnelAppDelegate other(bare);
    const Value rules = D({{"SupportedUserEvents",
                            A({D({{"UserEventType", I(9)}, {"UserEventCharacter", I(' ')}})})}});
    other.gameInfo = other.createStructsFromRulesDict(&rules);
    EXPECT_EQ(bare.menu.itemAt(1)->submenu()->itemAt(0)->keyEquivalent(), "");
    // Key presses are looked up in the game's own user events, not in the menu, so they work
    // without any bound item.
    ASSERT_NE(other.charIsUserAction(' '), nullptr);
}

// A value of the wrong type is treated as absent, with one line naming the game, the key and
// the type found.
struct WrongTypeCase {
    const char* name;
    // A whole rule set per case, so that several wrong values can be combined and the order of
    // their lines be checked.
    Value rules;
    std::string line;  // the one diagnostic line expected
    // Looks at the fields the case is about, after the test has made sure that a game exists.
    std::function<void(const GameInfo&)> check;
};

TEST_F(Rules, ValuesOfTheWrongTypeAreTreatedAsAbsent) {
    // Builds the beginning of a diagnostic line, to which each case adds the path of the key and
    // the complaint.
    const auto prefix = [](const char* game) { return std::string("Rule set \"") + game + "\": "; };
    // Lines follow the converter's reading order, not the file's: in the second case
    // ScoreMultiplier is reported before GameName although it is written after it. That first line
    // already says "Unknown", because a name of the wrong type is no name.
    const std::vector<WrongTypeCase> cases = {
        {"string board width", D({{"GameName", S("Tiles")}, {"BoardWidth", S("8")}}),
         prefix("Tiles") + "BoardWidth has type string, expected integer; treated as absent.\n",
         [](const GameInfo& g) { EXPECT_EQ(g.boardSpec.boardWidth, 5); }},
        {"game name not a string", D({{"GameName", I(3)}, {"ScoreMultiplier", A({})}}),
         prefix("Unknown") +
             "ScoreMultiplier has type array, expected integer; treated as absent.\n" +
             prefix("Unknown") + "GameName has type integer, expected string; treated as absent.\n",
         [](const GameInfo& g) {
             EXPECT_EQ(g.gameName, "Unknown");
             // The array is ignored and the multiplier keeps its default of 1, not 0.
             EXPECT_EQ(g.scoreMultiplier, 1u);
         }},
        {"description a date", D({{"GameName", S("T")}, {"GameDescription", Value::date({0})}}),
         prefix("T") + "GameDescription has type date, expected string; treated as absent.\n",
         [](const GameInfo& g) { EXPECT_EQ(g.gameDescriptionText, "Unknown"); }},
        {"event not a dictionary",
         D({{"GameName", S("T")},
            {"SupportedEvents", A({D({{"EventID", I(1)}}), S("oops"), D({{"EventID", I(3)}})})}}),
         prefix("T") +
             "SupportedEvents[1] has type string, expected dictionary; treated as absent.\n",
         [](const GameInfo& g) {
             // The string between the two events is skipped and conversion goes on. Its index in
             // the message, 1, is its place in the array; the remaining events are 3 and then 1.
             ASSERT_EQ(listOf(g.supportedEvents).size(), 2u);
             EXPECT_EQ(g.supportedEvents->eventID, 3u);
         }},
        {"events not an array",
         D({{"GameName", S("T")}, {"SupportedEvents", D({{"EventID", I(1)}})}}),
         prefix("T") + "SupportedEvents has type dictionary, expected array; treated as absent.\n",
         [](const GameInfo& g) { EXPECT_EQ(g.supportedEvents, nullptr); }},
        {"amount a data block: no amount line",
         D({{"GameName", S("T")},
            {"SupportedEvents",
             A({D({{"EventID", I(4)},
                   {"ActionList",
                    A({D({{"ActionID", I(2)}, {"Amount", Value::data({1, 2})}})})}})})}}),
         prefix("T") +
             "SupportedEvents[0].ActionList[0].Amount has type data, expected integer; treated "
             "as absent.\nAdding action 2 to event 4\n",
         [](const GameInfo& g) { EXPECT_EQ(g.supportedEvents->actions->amount, 0); }},
        {"message not a string",
         D({{"GameName", S("T")},
            {"SupportedEvents",
             A({D({{"ActionList", A({I(5), D({{"ActionID", I(1)}, {"Message", I(7)}})})}})})}}),
         prefix("T") +
             "SupportedEvents[0].ActionList[0] has type integer, expected dictionary; treated as "
             "absent.\n" +
             prefix("T") +
             "SupportedEvents[0].ActionList[1].Message has type integer, expected string; "
             "treated as absent.\nAdding action 1 to event 0\n",
         [](const GameInfo& g) {
             // The integer makes no action, yet it counts in the path: the dictionary after it is
             // reported as ActionList[1]. That action is kept and loses just its message.
             ASSERT_EQ(listOf(g.supportedEvents->actions).size(), 1u);
             EXPECT_FALSE(g.supportedEvents->actions->message.has_value());
         }},
        {"user event character a string",
         D({{"GameName", S("T")},
            {"SupportedUserEvents",
             A({D({{"UserEventType", I(9)}, {"UserEventCharacter", S(" ")}})})}}),
         prefix("T") +
             "SupportedUserEvents[0].UserEventCharacter has type string, expected integer; "
             "treated as absent.\n",
         [](const GameInfo& g) { EXPECT_EQ(g.supportedUserEvents->character, 0); }},
        {"variable value a boolean reads as 1",
         D({{"GameName", S("T")},
            {"VariableList", A({D({{"VariableID", I(1)}, {"VariableValue", Value::boolean(true)}}),
                                D({{"VariableID", Value::real(2.7)}, {"VariableValue", S("1")}})})},
            {"CompletionCriteria", A({A({}), D({{"CompletionType", Value::real(7.5)}})})}}),
         prefix("T") +
             "CompletionCriteria[0] has type array, expected dictionary; treated as absent.\n" +
             prefix("T") +
             "VariableList[1].VariableValue has type string, expected integer; treated as "
             "absent.\n",
         [](const GameInfo& g) {
             ASSERT_EQ(listOf(g.variables).size(), 2u);
             // The head is the second array entry, whose ID of 2.7 is cut to 2. Reals and booleans
             // are accepted as integers, so no line is expected for either.
             EXPECT_EQ(g.variables->variableID, 2u);
             // The string "1" is not parsed as a number; the value counts as absent and becomes 0.
             EXPECT_EQ(g.variables->value, 0u);
             // This is the first array entry, whose true reads as 1.
             EXPECT_EQ(g.variables->next->value, 1u);
             EXPECT_EQ(g.completionCriteria->completionType, 7u);
         }},
        {"real beyond every integer",
         D({{"GameName", S("T")}, {"BoardHeight", Value::real(1e300)}}),
         prefix("T") + "BoardHeight holds a real out of the integer range; treated as absent.\n",
         [](const GameInfo& g) { EXPECT_EQ(g.boardSpec.boardHeight, 5); }},
        {"real that is not a number",
         D({{"GameName", S("T")}, {"BoardHeight", Value::real(std::nan(""))}}),
         prefix("T") + "BoardHeight holds a real out of the integer range; treated as absent.\n",
         [](const GameInfo& g) { EXPECT_EQ(g.boardSpec.boardHeight, 5); }},
        {"no colours or shapes after truncation",
         D({{"GameName", S("T")}, {"NumColors", I(256)}, {"NumShapes", I(0)}}),
         prefix("T") + "NumColors is 0 after truncation to 8 bits; using 1.\n" + prefix("T") +
             "NumShapes is 0 after truncation to 8 bits; using 1.\n",
         [](const GameInfo& g) {
             // 256 has no bits left in the lower 8 and becomes 0, and the 0 for shapes was given
             // as such. Both are raised to 1, so the game has at least one colour and one shape,
             // and both lines use the same wording.
             EXPECT_EQ(g.pieceSpec.numColors, 1);
             EXPECT_EQ(g.pieceSpec.numShapes, 1);
         }},
        // Only shapes 1 to 10 have a look; more would leave pieces nobody can see.
        {"more shapes than can be drawn, after truncation",
         D({{"GameName", S("T")}, {"NumShapes", I(-1)}}),
         prefix("T") + "NumShapes is 255 after truncation to 8 bits, but only shapes 1 to 10 " +
             "can be drawn; using 10.\n",
         [](const GameInfo& g) { EXPECT_EQ(g.pieceSpec.numShapes, 10); }},
        {"more shapes than can be drawn", D({{"GameName", S("T")}, {"NumShapes", I(11)}}),
         prefix("T") + "NumShapes is 11, but only shapes 1 to 10 can be drawn; using 10.\n",
         [](const GameInfo& g) { EXPECT_EQ(g.pieceSpec.numShapes, 10); }},
        {"ten shapes are fine", D({{"GameName", S("T")}, {"NumShapes", I(10)}}), "",
         [](const GameInfo& g) { EXPECT_EQ(g.pieceSpec.numShapes, 10); }},
        // Only colours 1 to 10 have a colour; the codes above would all be drawn black, and
        // black pieces of different codes do not match.
        {"more colours than can be drawn", D({{"GameName", S("T")}, {"NumColors", I(255)}}),
         prefix("T") + "NumColors is 255, but only colours 1 to 10 can be drawn; using 10.\n",
         [](const GameInfo& g) { EXPECT_EQ(g.pieceSpec.numColors, 10); }},
        {"more colours than can be drawn, after truncation",
         D({{"GameName", S("T")}, {"NumColors", I(267)}}),
         prefix("T") + "NumColors is 11 after truncation to 8 bits, but only colours 1 to 10 " +
             "can be drawn; using 10.\n",
         [](const GameInfo& g) { EXPECT_EQ(g.pieceSpec.numColors, 10); }},
        // With colours as shapes the cap keeps every piece's shape one that can be seen.
        {"colours as shapes beyond the ten that can be drawn",
         D({{"GameName", S("T")}, {"NumColors", I(12)}, {"ColorsMatchShapes", I(1)}}),
         prefix("T") + "NumColors is 12, but only colours 1 to 10 can be drawn; using 10.\n",
         [](const GameInfo& g) { EXPECT_EQ(g.pieceSpec.numColors, 10); }},
        {"ten colours as shapes are fine",
         D({{"GameName", S("T")}, {"NumColors", I(10)}, {"ColorsMatchShapes", I(1)}}), "",
         [](const GameInfo& g) { EXPECT_EQ(g.pieceSpec.colorsMatchShapes, 1); }},
    };
    for (const WrongTypeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Converting stores the game in app as well, and the checks below read it from there.
        const std::string out = convertPrinting(c.rules);
        ASSERT_NE(app.gameInfo, nullptr);
        // The output has to match completely, so an additional line fails a case just as an absent
        // one does. Cases with an empty line, such as ten shapes, demand silence.
        EXPECT_EQ(out, c.line);
        c.check(*app.gameInfo);
    }
}

// Two pieces drawn alike must be alike to the game: on a rule set of 255 colours every code
// above 10 was drawn black, and black pieces of different codes did not match.
TEST_F(Rules, ABoardOfMoreColoursThanCanBeDrawnDealsOnlyColoursThatLookApart) {
    // TARNEL_TEST_DATA has to be defined as a string literal, because it is joined to the path
    // behind it at compile time.
    const plist::ReadResult read = plist::readFile(TARNEL_TEST_DATA "/rules/255-colours.dict");
    ASSERT_TRUE(read.ok) << read.error;
    const Value* rainbow = read.value.find("Rainbow");
    ASSERT_NE(rainbow, nullptr);
    EXPECT_EQ(convertPrinting(*rainbow),
              "Rule set \"Rainbow\": NumColors is 255, but only colours 1 to 10 can be drawn; "
              "using 10.\n");
    ASSERT_NE(app.gameInfo, nullptr);
    // A constant seed makes random() give the same sequence in every run on a given C library, so
    // a result does not change by chance.
    srandom(255);
    app.setupGame();
    // Maps a drawn colour to the code of the first piece seen with it. Exact comparison of floats
    // is good enough, as pieces of one code are expected to carry identical values.
    std::map<std::tuple<float, float, float>, uint8_t> codeOfLook;
    size_t drawnAsAnother = 0;  // pieces that look like a piece of another code
    for (const BoardPiece& p : app.gameInfo->boardSpec.pieces) {
        // emplace does not overwrite: for a colour already seen it returns the earlier entry. For
        // a new one the stored code is the piece's own, and the comparison below adds 0.
        const auto [at, fresh] = codeOfLook.emplace(std::tuple(p.red, p.green, p.blue), p.color);
        drawnAsAnother += at->second != p.color;
    }
    EXPECT_EQ(drawnAsAnother, 0u);
    // The first check alone would also pass on a board of a single colour. Ten different looks
    // show that the capped number of colours is really used.
    EXPECT_EQ(codeOfLook.size(), 10u) << "all ten colours dealt on 256 cells";
}

TEST_F(Rules, ARuleSetThatIsNotADictionaryMakesNoGame) {
    // Covers a string that happens to be a game's name, an array that contains a dictionary, and a
    // number. None of them is searched for rules inside.
    for (const Value& v : {S("Zorede"), A({D({})}), I(1)}) {
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(app.createStructsFromRulesDict(&v), nullptr);
        const std::string out = ::testing::internal::GetCapturedStdout();
        // This message names no game, since a name could come only from the dictionary that is not
        // there.
        EXPECT_EQ(out, std::string("A rule set has type ") + v.typeName() +
                           ", expected dictionary; no game is made from it.\n");
    }
}

TEST_F(Rules, HugeAndDeepRuleSetsConvertWithoutTrouble) {
    // Many keyed user events: only the menu's four items bind, the rest still work by key.
    Value users = Value::array();
    // The characters cycle through 1 to 200, so every event has a key and each key belongs to 500
    // events.
    for (int i = 0; i < 100000; ++i)
        users.asArray().push_back(D({{"UserEventID", I(i)},
                                     {"UserEventType", I(9)},
                                     {"UserEventCharacter", I(i % 200 + 1)}}));
    // Deeply nested arrays where records are expected, and under a key nobody reads.
    Value deep = Value::array();
    // Wraps the value in one more array per pass, 2000 levels in all. Moving it in and out avoids
    // copying the whole nest each time, which would make the work grow with the square of the
    // depth.
    for (int i = 0; i < 2000; ++i) {
        Value outer = Value::array();
        outer.asArray().push_back(std::move(deep));
        deep = std::move(outer);
    }
    // The nest is placed as an event, as an action list and under an unknown key. In the second
    // place its outermost array is a valid list, so the complaint concerns its first element; the
    // third place is expected to print nothing.
    Value rules = D({{"SupportedUserEvents", users},
                     {"SupportedEvents", A({deep, D({{"ActionList", deep}})})},
                     {"Extra", deep}});
    const std::string out = convertPrinting(rules);
    ASSERT_NE(app.gameInfo, nullptr);
    // The number of menu items does not limit the list: all events are kept, including those that
    // could not be bound.
    EXPECT_EQ(listOf(app.gameInfo->supportedUserEvents).size(), 100000u);
    // Key 1 belongs to the multiples of 200. The search starts with the last array entry, so it
    // meets the highest one below 100000 first, which is 99800.
    EXPECT_EQ(app.charIsUserAction(1)->userEventID, 99800u);
    // The fourth item takes the fourth event, i = 3, whose character is 3 % 200 + 1 = 4.
    EXPECT_EQ(actionItem(3)->keyEquivalent(), std::string(1, '\x04'));
    // One line for the nested array standing for an event, one for the one in ActionList[0].
    EXPECT_EQ(out,
              "Rule set \"Unknown\": SupportedEvents[0] has type array, expected dictionary; "
              "treated as absent.\n"
              "Rule set \"Unknown\": SupportedEvents[1].ActionList[0] has type array, expected "
              "dictionary; treated as absent.\n");
}

}  // namespace
