// A board variant of a rule set: the same rules on a board of another size, in another number
// of colours, under a name of its own (so that it keeps its own best scores).
#pragma once

#include <optional>
#include <string>

#include "platform/Plist.h"

namespace rules {

// True when the rule set fills its board at random: only such a board can take another size.
bool fillsAtRandom(const plist::Value& rules);
// "Zorede 12x10 · 5 colours".
std::string variantName(const std::string& name, int width, int height, int colours);
// The rule set with BoardWidth, BoardHeight and NumColors replaced and its GameName saying the
// variant; nothing for a rule set that does not fill its board at random, or when the values
// are those it has as written (it is then its own Standard).
std::optional<plist::Value> boardVariant(const plist::Value& rules, int width, int height,
                                         int colours);

}  // namespace rules
