/*
 * Turns a saved game into a property-list value and reads such a value back under strict checks.
 * encode builds the dictionary from small helpers that turn pieces, undo steps and 64-bit numbers
 * into arrays of integers. decode asks for the same keys through a Reader, which holds the
 * expected sizes and the text of the first problem. The game being read stays in a local until no
 * check has failed, so the result carries either a whole game or a problem. A change to a key or
 * to the order of values in an array has to be made on both sides. rulesFingerprint and identify
 * serve to match a saved game with its rule set before it is decoded.
 */
#include "shell/SavedGameFormat.h"

#include <cstdio>
#include <utility>

namespace savedgame {

namespace {

using plist::Value;

// Numbers of 64 bits keep their bits in the list's signed integers.
Value number(uint64_t n) {
    // Values above INT64_MAX come out negative: 2^64 - 1 is stored as -1, and Reader::number64
    // casts it back to the same bits.
    return Value::integer(static_cast<int64_t>(n));
}

// The values carry no names: position alone ties each one to its variable, so the order must be
// that of the rule set's list.
Value numbers(const std::vector<uint64_t>& list) {
    Value a = Value::array();
    for (uint64_t n : list) a.asArray().push_back(number(n));
    return a;
}

// A piece as [colour, shape, piece], with `selected` after them when asked for.
Value cellOf(const BoardPiece& p, bool withSelected) {
    // Column and row are not written: Reader::placeAt works them out again from the cell's index.
    Value a = Value::array();
    a.asArray().push_back(Value::integer(p.color));
    a.asArray().push_back(Value::integer(p.shape));
    a.asArray().push_back(Value::integer(p.pieceID));
    if (withSelected) a.asArray().push_back(Value::integer(p.selected));
    return a;
}

// A piece's position in this array is its cell index, so none may be skipped. The board in play is
// written with `selected`, the open snapshot without it, and Reader::board must be given the same
// flag because it accepts exactly 4 or 3 values per cell.
Value cellsOf(const std::vector<BoardPiece>& pieces, bool withSelected) {
    Value a = Value::array();
    for (const BoardPiece& p : pieces) a.asArray().push_back(cellOf(p, withSelected));
    return a;
}

// A step need not list the whole board, so each entry starts with its cell index, followed by the
// piece before and the piece after. Cell 12 going from colour 2, shape 1, piece 5 to colour 3,
// shape 1, piece 5 becomes [12, 2, 1, 5, 3, 1, 5]; Reader::step reads the two pieces from offsets
// 1 and 4.
Value stepOf(const features::UndoStep& s) {
    Value d = Value::dictionary();
    Value cells = Value::array();
    for (const features::UndoStep::Cell& c : s.cells) {
        Value a = Value::array();
        a.asArray().push_back(Value::integer(c.index));
        for (const BoardPiece* p : {&c.before, &c.after}) {
            a.asArray().push_back(Value::integer(p->color));
            a.asArray().push_back(Value::integer(p->shape));
            a.asArray().push_back(Value::integer(p->pieceID));
        }
        cells.asArray().push_back(std::move(a));
    }
    d.set("Cells", std::move(cells));
    d.set("ScoreBefore", number(s.scoreBefore));
    d.set("ScoreAfter", number(s.scoreAfter));
    d.set("MultiplierBefore", number(s.multiplierBefore));
    d.set("MultiplierAfter", number(s.multiplierAfter));
    d.set("VariablesBefore", numbers(s.variablesBefore));
    d.set("VariablesAfter", numbers(s.variablesAfter));
    return d;
}

Value stepsOf(const std::vector<features::UndoStep>& steps) {
    Value a = Value::array();
    for (const features::UndoStep& s : steps) a.asArray().push_back(stepOf(s));
    return a;
}

// The reader: each check names where the value sits when it fails, and the first failure ends
// the reading.
class Reader {
  public:
    explicit Reader(const Expected& e)
        : e_(e), cells_(static_cast<size_t>(e.boardWidth) * e.boardHeight) {}

    // The problem text doubles as the failure flag. This works because fail() puts a space between
    // its two parts, so a recorded problem is not empty.
    bool failed() const { return !problem_.empty(); }
    const std::string& problem() const { return problem_; }

    // Later problems are dropped, so the message names the first one found. The result is false so
    // that a check can end with `return fail(...)`.
    bool fail(const std::string& where, const std::string& what) {
        if (problem_.empty()) problem_ = where + " " + what;
        return false;
    }

    // Returns null once the problem is recorded, otherwise a pointer into `dict`, good only as
    // long as that value lives unchanged. The place is a dotted path: `where` "History" and key
    // "Undo" give "History.Undo", and an empty `where` gives the bare key.
    const Value* field(const Value& dict, const std::string& where, const char* key,
                       Value::Type type, const char* typeWanted) {
        const Value* v = dict.find(key);
        const std::string at = where.empty() ? std::string(key) : where + "." + key;
        if (!v) {
            fail(at, "is missing");
            return nullptr;
        }
        if (v->type() != type) {
            fail(at, std::string("is ") + article(v->typeName()) + " where " + typeWanted +
                         " is expected");
            return nullptr;
        }
        return v;
    }

    // An integer in [lo, hi].
    bool integer(const Value& v, const std::string& at, int64_t lo, int64_t hi, int64_t& out) {
        if (!v.isInteger())
            return fail(
                at, std::string("is ") + article(v.typeName()) + " where an integer is expected");
        // `out` is written before the range is tested, so a caller may use it only when the result
        // is true.
        out = v.asInteger();
        if (out < lo || out > hi)
            return fail(at, "is " + std::to_string(out) + ", outside " + std::to_string(lo) +
                                " to " + std::to_string(hi));
        return true;
    }

    // Passing the same number as `lo` and `hi` demands that exact value, which is how decode
    // checks the version and the board's sizes.
    bool integerField(const Value& dict, const std::string& where, const char* key, int64_t lo,
                      int64_t hi, int64_t& out) {
        const Value* v = dict.find(key);
        const std::string at = where.empty() ? std::string(key) : where + "." + key;
        if (!v) return fail(at, "is missing");
        return integer(*v, at, lo, hi, out);
    }

    // A 64-bit number, as its bits in a signed integer.
    bool number64(const Value& dict, const std::string& where, const char* key, uint64_t& out) {
        int64_t n = 0;
        // The full signed range is allowed, so only a missing key or a value of another type
        // fails. A stored -1 is valid and reads as 2^64 - 1.
        if (!integerField(dict, where, key, INT64_MIN, INT64_MAX, n)) return false;
        out = static_cast<uint64_t>(n);
        return true;
    }

    // Values are appended, so `out` must be empty on entry. After a failure it may hold the first
    // few of them.
    bool variables(const Value& dict, const std::string& where, const char* key,
                   std::vector<uint64_t>& out) {
        const Value* list = field(dict, where, key, Value::Type::Array, "an array");
        if (!list) return false;
        const std::string at = where.empty() ? std::string(key) : where + "." + key;
        if (list->asArray().size() != e_.variables)
            return fail(at, "holds " + std::to_string(list->asArray().size()) +
                                " values where the rule set has " + std::to_string(e_.variables) +
                                " variables");
        for (size_t i = 0; i < list->asArray().size(); ++i) {
            int64_t n = 0;
            if (!integer(list->asArray()[i], at + "[" + std::to_string(i) + "]", INT64_MIN,
                         INT64_MAX, n))
                return false;
            out.push_back(static_cast<uint64_t>(n));
        }
        return true;
    }

    // `count` integers of a cell's list from `first` on: colour, shape, piece (and selected).
    bool piece(const plist::Array& a, size_t first, const std::string& at, bool withSelected,
               BoardPiece& p) {
        // The array's length is not tested here: the caller must have passed it through list()
        // first, or the indexing below could run past the end. Problems name the position in the
        // whole array, so with `first` at 4 the piece number is reported as [6].
        int64_t color = 0, shape = 0, id = 0, selected = 0;
        const auto item = [&](size_t i) { return at + "[" + std::to_string(first + i) + "]"; };
        if (!integer(a[first], item(0), 0, 255, color) ||
            !integer(a[first + 1], item(1), 0, 255, shape) ||
            // Pieces are numbered from 1 to the board's size: a region walk marks them by it.
            !integer(a[first + 2], item(2), 0, static_cast<int64_t>(cells_), id))
            return false;
        if (withSelected && !integer(a[first + 3], item(3), 0, 1, selected)) return false;
        // `p` is written only after every check has passed, and the limit of 255 makes the casts
        // to uint8_t exact. Without `withSelected` the flag is set to 0. Column and row are left
        // to placeAt.
        p.color = static_cast<uint8_t>(color);
        p.shape = static_cast<uint8_t>(shape);
        p.pieceID = static_cast<uint32_t>(id);
        p.selected = static_cast<uint8_t>(selected);
        return true;
    }

    // Demands the exact size, which is what lets piece() and step() index the result without
    // further tests.
    const plist::Array* list(const Value& v, const std::string& at, size_t size) {
        if (!v.isArray()) {
            fail(at, std::string("is ") + article(v.typeName()) + " where an array is expected");
            return nullptr;
        }
        if (v.asArray().size() != size) {
            fail(at, "holds " + std::to_string(v.asArray().size()) + " values where " +
                         std::to_string(size) + " are expected");
            return nullptr;
        }
        return &v.asArray();
    }

    // Every cell of the board, columns first.
    bool board(const Value& dict, const std::string& where, bool withSelected,
               std::vector<BoardPiece>& out) {
        const Value* cells = field(dict, where, "Cells", Value::Type::Array, "an array");
        if (!cells) return false;
        const std::string at = where.empty() ? std::string("Cells") : where + ".Cells";
        // The count is compared before `out` is sized, so the rule set's board and not the file
        // decides how much is allocated.
        if (cells->asArray().size() != cells_)
            return fail(at, "holds " + std::to_string(cells->asArray().size()) +
                                " cells where the rule set's board has " + std::to_string(cells_));
        out.assign(cells_, BoardPiece{});
        for (size_t i = 0; i < cells_; ++i) {
            const std::string cellAt = at + "[" + std::to_string(i) + "]";
            const plist::Array* a = list(cells->asArray()[i], cellAt, withSelected ? 4 : 3);
            if (!a || !piece(*a, 0, cellAt, withSelected, out[i])) return false;
            placeAt(out[i], i);
        }
        return true;
    }

    // `s` must be a fresh step, since its cells and variables are appended to.
    bool step(const Value& v, const std::string& at, features::UndoStep& s) {
        if (!v.isDictionary())
            return fail(
                at, std::string("is ") + article(v.typeName()) + " where a dictionary is expected");
        const Value* cells = field(v, at, "Cells", Value::Type::Array, "an array");
        if (!cells) return false;
        // A step may list fewer cells than the board, or none, but not more.
        if (cells->asArray().size() > cells_)
            return fail(at + ".Cells", "holds more cells than the board has");
        for (size_t i = 0; i < cells->asArray().size(); ++i) {
            const std::string cellAt = at + ".Cells[" + std::to_string(i) + "]";
            const plist::Array* a = list(cells->asArray()[i], cellAt, 7);
            if (!a) return false;
            int64_t index = 0;
            // On a board of 64 cells the index runs from 0 to 63. On a board without cells the
            // range is 0 to -1, which nothing passes.
            if (!integer((*a)[0], cellAt + "[0]", 0, static_cast<int64_t>(cells_) - 1, index))
                return false;
            features::UndoStep::Cell c{static_cast<uint32_t>(index), {}, {}};
            if (!piece(*a, 1, cellAt, false, c.before) || !piece(*a, 4, cellAt, false, c.after))
                return false;
            placeAt(c.before, c.index);
            placeAt(c.after, c.index);
            s.cells.push_back(c);
        }
        return number64(v, at, "ScoreBefore", s.scoreBefore) &&
               number64(v, at, "ScoreAfter", s.scoreAfter) &&
               number64(v, at, "MultiplierBefore", s.multiplierBefore) &&
               number64(v, at, "MultiplierAfter", s.multiplierAfter) &&
               variables(v, at, "VariablesBefore", s.variablesBefore) &&
               variables(v, at, "VariablesAfter", s.variablesAfter);
    }

    bool steps(const Value& history, const char* key, std::vector<features::UndoStep>& out,
               size_t& total) {
        const Value* list = field(history, "History", key, Value::Type::Array, "an array");
        if (!list) return false;
        // `total` runs on from one call to the next, so the limit covers undo and redo together:
        // 40000 undo steps pass, and 30000 redo steps after them make 70000, over 65536, and fail
        // as History.Redo. The test comes before the resize, so an overlong list allocates no
        // steps.
        total += list->asArray().size();
        if (total > kMaxSteps)
            return fail(std::string("History.") + key,
                        "holds more steps than a game keeps (" + std::to_string(kMaxSteps) + ")");
        out.resize(list->asArray().size());
        for (size_t i = 0; i < out.size(); ++i)
            if (!step(list->asArray()[i],
                      std::string("History.") + key + "[" + std::to_string(i) + "]", out[i]))
                return false;
        return true;
    }

  private:
    // Goes by the first letter alone: "array" gives "an array", "string" gives "a string".
    static std::string article(const char* typeName) {
        const std::string t = typeName;
        const bool vowel = !t.empty() && std::string("aeiou").find(t[0]) != std::string::npos;
        return (vowel ? "an " : "a ") + t;
    }

    // A deal gives each cell its column and row: columns first, a column's rows in order.
    void placeAt(BoardPiece& p, size_t index) const {
        // With a height of 8, index 19 is column 2, row 3. A height of 0 makes cells_ 0, and then
        // no cell gets as far as this division.
        p.x = static_cast<uint32_t>(index / e_.boardHeight);
        p.y = static_cast<uint32_t>(index % e_.boardHeight);
    }

    Expected e_;
    // Width times height, worked out once: the size of a full board, the limit for cell indexes
    // and the highest piece number.
    size_t cells_;
    std::string problem_;
};

}  // namespace

std::string rulesFingerprint(const plist::Value& rules) {
    // FNV-1a over the XML text: the same rule set, value for value, gives the same text.
    uint64_t h = 1469598103934665603ull;
    // The bytes must be unsigned: a signed char above 127 would be sign-extended and flip the
    // upper bits of the hash too, giving another fingerprint for the same text.
    for (unsigned char c : plist::toXml(rules)) {
        h ^= c;
        h *= 1099511628211ull;
    }
    // Sixteen hex digits and the closing zero. Padding with zeros keeps the length fixed, and
    // fingerprints are compared as text.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

// Nothing is checked here: a game whose pieces do not number width times height is still encoded,
// and decode then refuses it.
plist::Value encode(const SavedGame& g) {
    Value d = Value::dictionary();
    d.set("Version", Value::integer(kFormatVersion));
    d.set("Game", Value::string(g.gameName));
    d.set("RulesFingerprint", Value::string(g.rulesFingerprint));
    d.set("BoardNumber", Value::integer(g.boardNumber));
    d.set("BoardWidth", Value::integer(g.boardWidth));
    d.set("BoardHeight", Value::integer(g.boardHeight));
    d.set("Cells", cellsOf(g.pieces, true));
    d.set("Score", number(g.score));
    d.set("Multiplier", number(g.scoreMultiplier));
    d.set("Variables", numbers(g.variables));

    Value h = Value::dictionary();
    // The key is written only when there is an open snapshot; decode takes its absence to mean
    // that there is none.
    if (g.history.open) {
        Value open = Value::dictionary();
        open.set("Cells", cellsOf(g.history.open->pieces, false));
        open.set("Score", number(g.history.open->score));
        open.set("Multiplier", number(g.history.open->scoreMultiplier));
        open.set("Variables", numbers(g.history.open->variables));
        h.set("Open", std::move(open));
    }
    h.set("Undo", stepsOf(g.history.undo));
    h.set("Redo", stepsOf(g.history.redo));
    h.set("Closed", Value::boolean(g.history.closed));
    d.set("History", std::move(h));
    return d;
}

// Works without a Reader and ignores the version and all other keys, so it can still name a game
// that decode would refuse. The two strings are looked up separately: one may be found while the
// other stays empty.
std::pair<std::string, std::string> identify(const plist::Value& value) {
    std::pair<std::string, std::string> id;
    if (!value.isDictionary()) return id;
    if (const Value* v = value.find("Game"); v && v->isString()) id.first = v->asString();
    if (const Value* v = value.find("RulesFingerprint"); v && v->isString())
        id.second = v->asString();
    return id;
}

Decoded decode(const plist::Value& value, const Expected& expected) {
    Decoded out;
    Reader r(expected);
    if (!value.isDictionary()) {
        out.problem = std::string("it is ") + value.typeName() + " where a dictionary is expected";
        return out;
    }
    SavedGame g;
    g.boardWidth = expected.boardWidth;
    g.boardHeight = expected.boardHeight;
    // Shared by all the integer fields below. Only the board number is kept from it, and it has to
    // be copied out before the next field overwrites it.
    int64_t n = 0;
    const Value* name = nullptr;
    const Value* print = nullptr;
    const Value* history = nullptr;
    // The chain stops at the first failure, so the order of the lines decides which problem is
    // reported. The comma expression around boardNumber yields true whatever the number is;
    // without it, board number 0 would end the chain as a failure with no problem recorded.
    const bool ok =
        r.integerField(value, "", "Version", kFormatVersion, kFormatVersion, n) &&
        (name = r.field(value, "", "Game", Value::Type::String, "a string")) &&
        (print = r.field(value, "", "RulesFingerprint", Value::Type::String, "a string")) &&
        r.integerField(value, "", "BoardNumber", 0, UINT32_MAX, n) &&
        (g.boardNumber = static_cast<uint32_t>(n), true) &&
        r.integerField(value, "", "BoardWidth", expected.boardWidth, expected.boardWidth, n) &&
        r.integerField(value, "", "BoardHeight", expected.boardHeight, expected.boardHeight, n) &&
        r.board(value, "", true, g.pieces) && r.number64(value, "", "Score", g.score) &&
        r.number64(value, "", "Multiplier", g.scoreMultiplier) &&
        r.variables(value, "", "Variables", g.variables) &&
        (history = r.field(value, "", "History", Value::Type::Dictionary, "a dictionary"));
    if (!ok) {
        out.problem = r.problem();
        return out;
    }
    // Both pointers are set once the chain has succeeded, and not before.
    g.gameName = name->asString();
    g.rulesFingerprint = print->asString();

    // Looked up with find and not with field(), which would report the optional key as missing.
    if (const Value* open = history->find("Open")) {
        if (!open->isDictionary()) {
            r.fail("History.Open",
                   std::string("is ") + open->typeName() + " where a dictionary is expected");
        } else {
            // Filled apart and moved in only when all four reads succeed. A failure does not
            // return from here: the Reader remembers it, and the failed() test below skips the
            // steps.
            features::GameSnapshot s;
            if (r.board(*open, "History.Open", false, s.pieces) &&
                r.number64(*open, "History.Open", "Score", s.score) &&
                r.number64(*open, "History.Open", "Multiplier", s.scoreMultiplier) &&
                r.variables(*open, "History.Open", "Variables", s.variables))
                g.history.open = std::move(s);
        }
    }
    size_t total = 0;
    const Value* closed = nullptr;
    if (!r.failed() && r.steps(*history, "Undo", g.history.undo, total) &&
        r.steps(*history, "Redo", g.history.redo, total) &&
        (closed = r.field(*history, "History", "Closed", Value::Type::Boolean, "a boolean")))
        g.history.closed = closed->asBoolean();
    // One test covers the open snapshot, both step lists and the closed flag, since each of them
    // records its failure in the Reader.
    if (r.failed()) {
        out.problem = r.problem();
        return out;
    }
    out.game = std::move(g);
    return out;
}

}  // namespace savedgame
