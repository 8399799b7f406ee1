// A game in progress as a property list, and back: what SavedGame.dict keeps for each game at
// quit and what Save Game writes. Pure functions over values; reading the file, the lock and
// what the controller does with a game read back are in SavedGames.cpp.
//
// A saved game holds the rule set's name and fingerprint, the board's number and size, every
// cell (colour, shape, piece, selected), the score, the multiplier, the variables (in list
// order) and the moves that undo and redo reach. Each cell's place is its index in the board's
// list, as a deal lays it out; its colour components follow from its colour when it is read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "features/MoveHistory.h"
#include "platform/Plist.h"
#include "rules/GameModel.h"

namespace savedgame {

// The version the writer writes; the reader takes this one only.
inline constexpr int64_t kFormatVersion = 1;
// At most this many undo and redo steps together: a file that claims more is not a game this
// program saved.
inline constexpr size_t kMaxSteps = 1u << 16;

struct SavedGame {
    std::string gameName;
    std::string rulesFingerprint;
    uint32_t boardNumber = 0;
    uint32_t boardWidth = 0, boardHeight = 0;
    // Cell by cell, columns first; x and y follow from the index.
    std::vector<BoardPiece> pieces;
    uint64_t score = 0;
    uint64_t scoreMultiplier = 0;
    std::vector<uint64_t> variables;
    features::MoveHistory::Steps history;
};

// The fingerprint of a rule set: a hash of its XML text, so that a change of any of its values
// tells a saved game of another rule set from one of this one.
std::string rulesFingerprint(const plist::Value& rules);

// What a game of this rule set must look like to be read back.
struct Expected {
    uint32_t boardWidth = 0, boardHeight = 0;
    size_t variables = 0;
};

plist::Value encode(const SavedGame& game);

struct Decoded {
    std::optional<SavedGame> game;  // none when it does not read back
    std::string problem;            // why, in plain words
};
// Reads a saved game back, checking every value's type and range and every size against the
// rule set's board. The game's name and fingerprint are read only, not compared: the caller
// knows which it expects.
Decoded decode(const plist::Value& value, const Expected& expected);
// The name and fingerprint alone (for an alert about a game of another rule set); empty
// strings when they are not there.
std::pair<std::string, std::string> identify(const plist::Value& value);

}  // namespace savedgame
