// Turning a rule set (a property-list dictionary) into a running GameInfo.
//
// Integers are read as signed 32-bit values; 8-bit fields keep the low 8 bits and 64-bit
// fields get the value sign-extended. Every list is built by pushing at the head, so it runs
// in the reverse of its array. A value of the wrong type is treated as if its key were
// absent, with one line saying where it was; nothing a hand-edited file holds stops a game.
#include <cmath>
#include <cstdio>
#include <string>

#include "TarnelAppDelegate.h"

namespace {

// Shape codes 1 to 10 have a look of their own (a model, outlines, fills), and colour codes
// 1 to 10 a colour of their own.
constexpr uint8_t kShapesDrawn = 10;
constexpr uint8_t kColorsDrawn = 10;

const char* const kUserEventMenuTitles[] = {
    "Move Launcher",       "Rotate Selection", "Swap Adjacent", "Select Color Region",
    "Select Shape Region", "Move Row",         "Move Column",   "Fire",
    "Remove Selection",    "Select Pattern",
};

// "an integer", "a string": how a check line names a type.
std::string withArticle(const char* typeName) {
    const std::string t = typeName;
    if (t == "data") return t;
    return (std::string("aeiou").find(t[0]) != std::string::npos ? "an " : "a ") + t;
}

// Reads the keys of one rule set, reporting values that cannot serve: during play as a line on
// standard output, for a check as a list of problems with their key paths.
class RuleReader {
  public:
    RuleReader(std::string game, std::vector<RuleProblem>* problems)
        : game_(std::move(game)), problems_(problems) {}

    // One problem at a key path: `playText` follows the path in the line printed during play,
    // `checkText` follows it in the check's line.
    void report(const std::string& where, const plist::Value* at, const std::string& playText,
                const std::string& checkText) {
        if (problems_) {
            problems_->push_back(RuleProblem{game_, where, checkText, lineOf(at)});
            return;
        }
        std::printf("Rule set \"%s\": %s %s\n", game_.c_str(), where.c_str(), playText.c_str());
    }

    void reportWrongType(const std::string& where, const plist::Value& v, const char* expected) {
        report(where, &v,
               std::string("has type ") + v.typeName() + ", expected " + expected +
                   "; treated as absent.",
               withArticle(v.typeName()) + " where " + withArticle(expected) + " is expected");
    }

    // The signed 32-bit value under key, or false when the key is absent or cannot be read
    // as a number. Reals are truncated toward zero; booleans read as 0 and 1.
    bool integer(const plist::Value& dict, const char* key, const std::string& prefix,
                 int32_t& out) {
        const plist::Value* v = dict.find(key);
        if (!v) return false;
        int64_t wide = 0;
        switch (v->type()) {
            case plist::Value::Type::Integer:
                wide = v->asInteger();
                break;
            case plist::Value::Type::Boolean:
                wide = v->asBoolean() ? 1 : 0;
                break;
            case plist::Value::Type::Real: {
                const double t = std::trunc(v->asReal());
                // Beyond the 64-bit range a real has no integer reading at all.
                if (!(t >= -9223372036854775808.0 && t < 9223372036854775808.0)) {
                    report(prefix + key, v,
                           "holds a real out of the integer range; treated as absent.",
                           "a real out of the integer range");
                    return false;
                }
                wide = static_cast<int64_t>(t);
                break;
            }
            default:
                reportWrongType(prefix + key, *v, "integer");
                return false;
        }
        out = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(wide)));
        return true;
    }

    const std::string* string(const plist::Value& dict, const char* key,
                              const std::string& prefix) {
        const plist::Value* v = dict.find(key);
        if (!v) return nullptr;
        if (!v->isString()) {
            reportWrongType(prefix + key, *v, "string");
            return nullptr;
        }
        return &v->asString();
    }

    const plist::Array* array(const plist::Value& dict, const char* key,
                              const std::string& prefix) {
        const plist::Value* v = dict.find(key);
        if (!v) return nullptr;
        if (!v->isArray()) {
            reportWrongType(prefix + key, *v, "array");
            return nullptr;
        }
        return &v->asArray();
    }

    // An element of an array that must be a dictionary; null (and a line) when it is not.
    const plist::Value* record(const plist::Value& element, const std::string& where) {
        if (element.isDictionary()) return &element;
        reportWrongType(where, element, "dictionary");
        return nullptr;
    }

    // Where a value starts in its file, when the reader could tell (0 otherwise).
    static int lineOf(const plist::Value* v) { return v ? v->line() : 0; }

  private:
    std::string game_;
    std::vector<RuleProblem>* problems_;
};

std::string indexed(const std::string& prefix, const char* key, size_t i) {
    return prefix + key + "[" + std::to_string(i) + "]";
}

template <typename T>
void pushHead(T*& head, T* record) {
    record->next = head;
    head = record;
}

uint8_t low8(int32_t v) {
    return static_cast<uint8_t>(static_cast<uint32_t>(v));
}
uint64_t signExtended(int32_t v) {
    return static_cast<uint64_t>(static_cast<int64_t>(v));
}

// Gives the "Actions" menu items titled "Action <n>" the key c and the user event's title.
void bindMenuItems(platform::Menu& mainMenu, int n, int8_t c, uint32_t userEventType) {
    const std::string wanted = "Action " + std::to_string(n);
    for (int i = 0; i < mainMenu.itemCount(); ++i) {
        platform::MenuItem* top = mainMenu.itemAt(i);
        if (!top || top->title() != "Actions") continue;
        top->setEnabled(true);
        platform::Menu* sub = top->submenu();
        if (!sub) continue;
        for (int j = 0; j < sub->itemCount(); ++j) {
            platform::MenuItem* item = sub->itemAt(j);
            if (!item || item->title() != wanted) continue;
            item->setKeyEquivalent(std::string(1, static_cast<char>(c)), 0);
            item->setEnabled(true);
            if (userEventType >= 1 && userEventType <= 10)
                item->setTitle(kUserEventMenuTitles[userEventType - 1]);
        }
    }
}

// The conversion itself. `menu` is the menu bar to bind keyed user events to (none for a
// check); progress lines are printed only during play (no `problems` list).
std::unique_ptr<GameInfo> convertRuleSet(const plist::Value* rules, RuleReader& in,
                                         platform::Menu* menu, bool progress) {
    auto info = std::make_unique<GameInfo>();
    const std::string top;
    int32_t v = 0;

    // Scalars, in this order; each key touches only its own field.
    info->boardSpec.boardWidth = in.integer(*rules, "BoardWidth", top, v) ? low8(v) : 5;
    info->boardSpec.boardHeight = in.integer(*rules, "BoardHeight", top, v) ? low8(v) : 5;
    info->boardSpec.hasLauncher = in.integer(*rules, "HasLauncher", top, v) ? low8(v) : 0;
    info->scoreMultiplier = in.integer(*rules, "ScoreMultiplier", top, v) ? signExtended(v) : 1;
    int32_t shapesAsWritten = 1;
    if (in.integer(*rules, "NumShapes", top, shapesAsWritten))
        info->pieceSpec.numShapes = low8(shapesAsWritten);
    else
        info->pieceSpec.numShapes = 1;
    int32_t colorsAsWritten = 4;
    if (in.integer(*rules, "NumColors", top, colorsAsWritten))
        info->pieceSpec.numColors = low8(colorsAsWritten);
    else
        info->pieceSpec.numColors = 4;
    info->setupSpec.setupRandomFill = in.integer(*rules, "SetupRandomFill", top, v) ? low8(v) : 0;
    info->pieceSpec.squareShapes = in.integer(*rules, "SquareShapes", top, v) ? low8(v) : 0;
    info->pieceSpec.colorsMatchShapes =
        in.integer(*rules, "ColorsMatchShapes", top, v) ? low8(v) : 0;
    info->setupSpec.holesAllowed = in.integer(*rules, "HolesAllowed", top, v) ? low8(v) : 0;

    // The board draws colours and shapes from 1..n: n = 0 would leave nothing to draw from.
    // Only shapes 1 to 10 have a look, so more would draw pieces that cannot be seen, and only
    // colours 1 to 10 have a colour, so more would draw pieces of different codes alike (in
    // black) that do not match.
    if (info->pieceSpec.numColors == 0) {
        in.report("NumColors", rules->find("NumColors"),
                  "is 0 after truncation to 8 bits; using 1.",
                  "0 after truncation to 8 bits (1 is used)");
        info->pieceSpec.numColors = 1;
    }
    if (info->pieceSpec.numShapes == 0) {
        in.report("NumShapes", rules->find("NumShapes"),
                  "is 0 after truncation to 8 bits; using 1.",
                  "0 after truncation to 8 bits (1 is used)");
        info->pieceSpec.numShapes = 1;
    }
    // One line for a count above what can be drawn, and the most that can be drawn used.
    auto capAtDrawn = [&](const char* key, const char* things, uint8_t& count, int32_t asWritten,
                          uint8_t drawn) {
        if (count <= drawn) return;
        const std::string n = std::to_string(count);
        const std::string most = std::to_string(drawn);
        const std::string truncated = asWritten != count ? " after truncation to 8 bits" : "";
        const std::string range = std::string("only ") + things + " 1 to " + most + " can be drawn";
        in.report(key, rules->find(key),
                  "is " + n + truncated + ", but " + range + "; using " + most + ".",
                  n + truncated + ", but " + range + " (" + most + " is used)");
        count = drawn;
    };
    capAtDrawn("NumShapes", "shapes", info->pieceSpec.numShapes, shapesAsWritten, kShapesDrawn);
    // With colours as shapes, the cap also keeps every colour's shape one that has a look.
    capAtDrawn("NumColors", "colours", info->pieceSpec.numColors, colorsAsWritten, kColorsDrawn);

    const std::string* s = in.string(*rules, "GameName", top);
    info->gameName = s ? *s : "Unknown";
    s = in.string(*rules, "GameDescription", top);
    info->gameDescriptionText = s ? *s : "Unknown";

    if (const plist::Array* events = in.array(*rules, "SupportedEvents", top)) {
        for (size_t i = 0; i < events->size(); ++i) {
            const std::string where = indexed(top, "SupportedEvents", i);
            const plist::Value* dict = in.record((*events)[i], where);
            if (!dict) continue;
            const std::string at = where + ".";
            auto* event = new GameEvent;
            if (in.integer(*dict, "EventID", at, v)) event->eventID = static_cast<uint32_t>(v);
            if (in.integer(*dict, "EventType", at, v)) event->eventType = static_cast<uint32_t>(v);
            // The event joins the list before its actions are read, so it is owned throughout.
            pushHead(info->supportedEvents, event);

            const plist::Array* actions = in.array(*dict, "ActionList", at);
            if (!actions) continue;
            for (size_t j = 0; j < actions->size(); ++j) {
                const std::string awhere = indexed(at, "ActionList", j);
                const plist::Value* adict = in.record((*actions)[j], awhere);
                if (!adict) continue;
                const std::string aat = awhere + ".";
                auto* action = new GameAction;
                if (in.integer(*adict, "ActionID", aat, v))
                    action->actionID = static_cast<uint32_t>(v);
                if (in.integer(*adict, "ActionType", aat, v))
                    action->actionType = static_cast<uint32_t>(v);
                if (in.integer(*adict, "Amount", aat, v)) {
                    action->amount = v;
                    if (progress) std::printf("setting action to amount.\n");
                }
                if (in.integer(*adict, "LowerIsBetter", aat, v)) {
                    action->lowerIsBetter = static_cast<uint32_t>(v);
                    if (progress) std::printf("setting lower is better.\n");
                }
                if (in.integer(*adict, "Direction", aat, v)) action->direction = v;
                if (const std::string* m = in.string(*adict, "Message", aat)) action->message = *m;
                if (in.integer(*adict, "VariableID", aat, v))
                    action->variableID = static_cast<uint32_t>(v);
                pushHead(event->actions, action);
                if (progress)
                    std::printf("Adding action %d to event %d\n",
                                static_cast<int>(action->actionID),
                                static_cast<int>(event->eventID));
            }
        }
    }

    if (const plist::Array* userEvents = in.array(*rules, "SupportedUserEvents", top)) {
        int menuCounter = 0;
        for (size_t i = 0; i < userEvents->size(); ++i) {
            const std::string where = indexed(top, "SupportedUserEvents", i);
            const plist::Value* dict = in.record((*userEvents)[i], where);
            if (!dict) continue;
            const std::string at = where + ".";
            auto* userEvent = new UserEvent;
            pushHead(info->supportedUserEvents, userEvent);
            if (in.integer(*dict, "UserEventID", at, v))
                userEvent->userEventID = static_cast<uint32_t>(v);
            if (in.integer(*dict, "UserEventType", at, v))
                userEvent->userEventType = static_cast<uint32_t>(v);
            const int8_t c = in.integer(*dict, "UserEventCharacter", at, v)
                                 ? static_cast<int8_t>(low8(v))
                                 : int8_t{0};
            if (c != 0) {
                userEvent->character = c;
                ++menuCounter;
                if (menu) bindMenuItems(*menu, menuCounter, c, userEvent->userEventType);
            }
            if (in.integer(*dict, "MinimumPieces", at, v) && v != 0)
                userEvent->minimumPieces = static_cast<uint32_t>(v);
        }
    }

    if (const plist::Array* criteria = in.array(*rules, "CompletionCriteria", top)) {
        for (size_t i = 0; i < criteria->size(); ++i) {
            const std::string where = indexed(top, "CompletionCriteria", i);
            const plist::Value* dict = in.record((*criteria)[i], where);
            if (!dict) continue;
            const std::string at = where + ".";
            auto* criterion = new CompletionCriterion;
            pushHead(info->completionCriteria, criterion);
            if (in.integer(*dict, "CompletionID", at, v))
                criterion->completionID = static_cast<uint32_t>(v);
            if (in.integer(*dict, "CompletionType", at, v))
                criterion->completionType = static_cast<uint32_t>(v);
            if (in.integer(*dict, "CompletionValue", at, v))
                criterion->completionValue = static_cast<uint32_t>(v);
        }
    }

    if (const plist::Array* variables = in.array(*rules, "VariableList", top)) {
        for (size_t i = 0; i < variables->size(); ++i) {
            const std::string where = indexed(top, "VariableList", i);
            const plist::Value* dict = in.record((*variables)[i], where);
            if (!dict) continue;
            const std::string at = where + ".";
            auto* variable = new GameVariable;
            pushHead(info->variables, variable);
            if (in.integer(*dict, "VariableID", at, v))
                variable->variableID = static_cast<uint32_t>(v);
            if (in.integer(*dict, "VariableValue", at, v)) variable->value = signExtended(v);
        }
    }

    return info;
}

}  // namespace

std::unique_ptr<GameInfo> TarnelAppDelegate::createStructsFromRulesDict(const plist::Value* rules) {
    if (!rules) return nullptr;
    if (!rules->isDictionary()) {
        std::printf("A rule set has type %s, expected dictionary; no game is made from it.\n",
                    rules->typeName());
        return nullptr;
    }
    const plist::Value* nameValue = rules->find("GameName");
    RuleReader in(nameValue && nameValue->isString() ? nameValue->asString() : "Unknown", nullptr);
    return convertRuleSet(rules, in, &toolkit.mainMenu(), true);
}

std::vector<RuleProblem> TarnelAppDelegate::checkRuleSet(const std::string& name,
                                                         const plist::Value& rules) {
    std::vector<RuleProblem> problems;
    RuleReader in(name, &problems);
    if (!rules.isDictionary())
        in.report("", &rules, "",
                  withArticle(rules.typeName()) + " where a dictionary is expected");
    else
        convertRuleSet(&rules, in, nullptr, false);
    return problems;
}

std::unique_ptr<GameInfo> TarnelAppDelegate::convertQuietly(const plist::Value& rules) {
    if (!rules.isDictionary()) return nullptr;
    // What it finds is the check's and the game start's to tell, not the reader's.
    std::vector<RuleProblem> problems;
    RuleReader in("", &problems);
    return convertRuleSet(&rules, in, nullptr, false);
}
