// The texts of the Help window and of About: composed here from the rule set and the build,
// so that each rule set gets the keys it binds, and shown by the toolkit as they are.
#pragma once

#include <string>

#include "features/Translate.h"
#include "rules/GameModel.h"

namespace features {

// The window's title; F1 and the Help menu's first item open it.
inline constexpr const char* kHowToPlayTitle = TARNEL_TRANSLATE_NOOP("HowToPlay", "How to Play");
inline constexpr const char* kAboutTitle = TARNEL_TRANSLATE_NOOP("HowToPlay", "About Tarnel");

// How to Play for a rule set: its name and description, the moves its user events bind (the
// click, and each key the way the game looks it up: the first user event of a key wins), then
// the keys every game has. Without a rule set (`game` null), a word on choosing one and the
// keys every game has. Our words are in the language `translate` gives; the rule set's name and
// description and the design's titles of its moves stay as they are.
std::string composeHowToPlay(const GameInfo* game, const Translate& translate = untranslated);

// The name a key of a rule set is shown by: "Space", "Return", "x", ...
std::string keyName(int8_t character, const Translate& translate = untranslated);

// About: name, version, what it is, the licence line, and the folder the game's files are in
// ("" when there is none: they stay in memory).
std::string composeAbout(const std::string& version, const std::string& filesFolder,
                         const Translate& translate = untranslated);

// This build's version (the project's version in CMake).
const char* buildVersion();

}  // namespace features
