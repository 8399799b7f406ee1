#include "features/HowToPlay.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#ifndef TARNEL_VERSION
#define TARNEL_VERSION "0"
#endif

namespace features {

namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;

// The menu titles of the user event types, and what each does in play.
const char* const kTitles[] = {
    "Move Launcher",       "Rotate Selection", "Swap Adjacent", "Select Color Region",
    "Select Shape Region", "Move Row",         "Move Column",   "Fire",
    "Remove Selection",    "Select Pattern",
};

std::string titleOf(uint32_t type) {
    if (type >= 1 && type <= 10) return kTitles[type - 1];
    return "User event " + std::to_string(type);
}

std::string pieces(uint32_t n) {
    return std::to_string(n) + (n == 1 ? " piece" : " pieces");
}

std::string whatItDoes(const UserEvent& u) {
    switch (u.userEventType) {
        case UserSelectColorRegion:
            return titleOf(u.userEventType) +
                   ": selects the colour region under the pointer when it has at least " +
                   pieces(u.minimumPieces) + "; again, deselects it";
        case UserRemoveSelection:
            return titleOf(u.userEventType) + ": removes every selected piece";
        default:
            return titleOf(u.userEventType) + " (does nothing yet)";
    }
}

// Rows as a table: the keys in a column as wide as the widest, two spaces in.
void appendTable(std::string& out, const Rows& rows) {
    size_t width = 0;
    for (const auto& [key, what] : rows) width = std::max(width, key.size());
    for (const auto& [key, what] : rows)
        out += "  " + key + std::string(width - key.size() + 2, ' ') + what + "\n";
}

const Rows kEveryGame = {
    {"Arrow keys", "move the keyboard cursor one cell"},
    {"Home, End", "the cursor to the first or the last column"},
    {"Return, Enter", "what a click on the cursor's cell does"},
    {"Esc", "New Board: a new board of the same game (Undo brings the last one back)"},
    {"Ctrl+R", "Restart This Board: the same board dealt again, score 0"},
    {"Ctrl+Z", "Undo: takes back the last move"},
    {"Ctrl+Shift+Z", "Redo: does an undone move again (also Ctrl+Y)"},
    {"Ctrl+H", "Best Scores: the game's best-score table"},
    {"Ctrl+G", "Choose Game\u2026: the selection window"},
    {"Ctrl+O", "Open Rules File\u2026: plays the rule sets of another file"},
    {"Ctrl+Shift+R", "Reload Rules: reads the game's rules file again"},
    {"Ctrl+S", "Save Game\u2026: keeps the game in play in a file"},
    {"Ctrl+L", "Load Game\u2026: plays on a game saved in a file"},
    {"F11", "Full Screen: the game over the whole screen, and back"},
    {"F1", "How to Play: this window"},
    {"Ctrl+Q", "Quit"},
};

}  // namespace

std::string keyName(int8_t character) {
    switch (character) {
        case ' ':
            return "Space";
        case '\r':
            return "Return";
        case '\n':
            return "Enter";
        case '\t':
            return "Tab";
        case 27:
            return "Esc";
        case 8:
            return "Backspace";
        case 127:
            return "Delete";
        default:
            break;
    }
    if (character > 32) return std::string(1, static_cast<char>(character));
    return "Character " + std::to_string(static_cast<int>(character));
}

std::string composeHowToPlay(const GameInfo* game) {
    std::string out;
    if (game) {
        out += game->gameName + "\n\n" + game->gameDescriptionText + "\n\n";
        Rows moves;
        // The click is the first Select Color Region user event, whatever its key.
        for (const UserEvent* u = game->supportedUserEvents; u; u = u->next)
            if (u->userEventType == UserSelectColorRegion) {
                moves.emplace_back("Click", whatItDoes(*u));
                break;
            }
        std::set<int8_t> listed;
        for (const UserEvent* u = game->supportedUserEvents; u; u = u->next) {
            if (u->character == 0 || !listed.insert(u->character).second) continue;
            moves.emplace_back(keyName(u->character), whatItDoes(*u));
        }
        out += "This game's moves\n";
        if (moves.empty())
            out += "  none: this game binds no click and no key\n";
        else
            appendTable(out, moves);
        out += "\n";
    } else {
        out +=
            "No game is chosen yet: choose one in the selection window, and its moves are "
            "listed here.\n\n";
    }
    out += "Keys of every game\n";
    appendTable(out, kEveryGame);
    return out;
}

std::string composeAbout(const std::string& version, const std::string& filesFolder) {
    std::string out = "Tarnel\nVersion " + version + "\n\n";
    out +=
        "A puzzle game for tile boards: the games it plays are rule sets in a file of its "
        "own, not written into the program.\n\n";
    out += "Copyright (C) 2026 the Tarnel developers\n\n";
    out += "Files: " + (filesFolder.empty() ? std::string("none (kept in memory)") : filesFolder) +
           "\n";
    return out;
}

const char* buildVersion() {
    return TARNEL_VERSION;
}

}  // namespace features
