// The texts of the Help window and of About: composed here from the rule set and the build,
// so that each rule set gets the keys it binds, and shown by the toolkit as they are.
#pragma once

#include <string>

#include "rules/GameModel.h"

namespace features {

// The window's title; F1 and the Help menu's first item open it.
inline constexpr const char* kHowToPlayTitle = "How to Play";
inline constexpr const char* kAboutTitle = "About Tarnel";

// How to Play for a rule set: its name and description, the moves its user events bind (the
// click, and each key the way the game looks it up: the first user event of a key wins), then
// the keys every game has. Without a rule set (`game` null), a word on choosing one and the
// keys every game has.
std::string composeHowToPlay(const GameInfo* game);

// The name a key of a rule set is shown by: "Space", "Return", "x", ...
std::string keyName(int8_t character);

// About: name, version, what it is, the licence line, and the folder the game's files are in
// ("" when there is none: they stay in memory).
std::string composeAbout(const std::string& version, const std::string& filesFolder);

// This build's version (the project's version in CMake).
const char* buildVersion();

}  // namespace features
