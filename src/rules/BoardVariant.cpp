// Board variants of a rule set.
#include "rules/BoardVariant.h"

namespace rules {

namespace {

// Only a value stored as an integer counts; a missing key, a real or a boolean gives nothing.
std::optional<int64_t> integerAt(const plist::Value& rules, const char* key) {
    const plist::Value* value = rules.find(key);
    if (!value || !value->isInteger()) return std::nullopt;
    return value->asInteger();
}

}  // namespace

bool fillsAtRandom(const plist::Value& rules) {
    // A fill of 256 has a low byte of 0 and gives false, while -1 has 0xFF and gives true; a
    // missing key gives false.
    const std::optional<int64_t> fill = integerAt(rules, "SetupRandomFill");
    // The conversion keeps the low 8 bits.
    return fill && (*fill & 0xFF) != 0;
}

std::string variantName(const std::string& name, int width, int height, int colours) {
    return name + " " + std::to_string(width) + "x" + std::to_string(height) + " \u00b7 " +
           std::to_string(colours) + " colours";
}

std::optional<plist::Value> boardVariant(const plist::Value& rules, int width, int height,
                                         int colours) {
    if (!rules.isDictionary() || !fillsAtRandom(rules)) return std::nullopt;
    // An empty optional equals no number, so a rule set that leaves out one of these keys still
    // gets a variant, even at the size the conversion would default to.
    if (integerAt(rules, "BoardWidth") == width && integerAt(rules, "BoardHeight") == height &&
        integerAt(rules, "NumColors") == colours)
        return std::nullopt;
    const plist::Value* nameValue = rules.find("GameName");
    const std::string name =
        nameValue && nameValue->isString() ? nameValue->asString() : std::string("Unknown");
    plist::Value variant = rules;
    variant.set("BoardWidth", plist::Value::integer(width));
    variant.set("BoardHeight", plist::Value::integer(height));
    variant.set("NumColors", plist::Value::integer(colours));
    // The suffix goes on the name as it stands, so a variant made from a variant would carry two.
    variant.set("GameName", plist::Value::string(variantName(name, width, height, colours)));
    return variant;
}

}  // namespace rules
