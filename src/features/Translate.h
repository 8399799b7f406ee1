// The player's language for the texts features compose. Features include no toolkit: the
// controller hands them a translation (the toolkit's), and the texts stay English without one.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>

namespace features {

// Gives `text` (English, UTF-8) in the player's language for `context`, or `text` itself.
// The translators' tools find the texts by this name: call it `translate` where a text is
// passed in as a literal.
using Translate = std::function<std::string(const char* context, const char* text)>;

// English: every text as written.
inline std::string untranslated(const char*, const char* text) {
    return text;
}

// Marks a text in a table for the translators' tools; the table keeps the English text and
// `translate` gives it in the player's language where it is used.
#define TARNEL_TRANSLATE_NOOP(context, text) text

// `pattern` with %1, %2, ... replaced by `args` in order, wherever a translation puts them.
std::string fillIn(std::string pattern, std::initializer_list<std::string> args);

}  // namespace features
