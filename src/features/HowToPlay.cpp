/*
 * Builds the plain text of the help and About windows. composeHowToPlay walks the game's user
 * events, turns each into a row of key and effect through keyName and whatItDoes, and lets
 * appendTable align the rows; the fixed table of common keys takes the same path. Text is
 * translated as it is composed, so nothing is cached and a change of language needs only another
 * call.
 */
#include "features/HowToPlay.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#ifndef TARNEL_VERSION
// Used when the build does not define a version itself.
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

std::string titleOf(uint32_t type, const Translate& translate) {
    // Types count from 1 and the array from 0: type 4 reads kTitles[3], "Select Color Region". The
    // upper bound must follow the array's length. Other types get a numbered name, so 11 becomes
    // "User event 11".
    if (type >= 1 && type <= 10) return kTitles[type - 1];
    return fillIn(translate("HowToPlay", "User event %1"), {std::to_string(type)});
}

std::string whatItDoes(const UserEvent& u, const Translate& translate) {
    const std::string title = titleOf(u.userEventType, translate);
    switch (u.userEventType) {
        case UserSelectColorRegion: {
            const std::string n = std::to_string(u.minimumPieces);
            // Singular and plural are two whole sentences rather than one with a swapped word, so
            // that each can be translated by itself. A minimum of 0 takes the plural.
            return title + fillIn(u.minimumPieces == 1
                                      ? translate("HowToPlay",
                                                  ": selects the colour region under the pointer "
                                                  "when it has at least %1 piece; again, "
                                                  "deselects it")
                                      : translate("HowToPlay",
                                                  ": selects the colour region under the pointer "
                                                  "when it has at least %1 pieces; again, "
                                                  "deselects it"),
                                  {n});
        }
        case UserRemoveSelection:
            return title + translate("HowToPlay", ": removes every selected piece");
        // Types without a case of their own end here, so a user event that gains an effect in play
        // needs a case above to be described.
        default:
            return title + translate("HowToPlay", " (does nothing yet)");
    }
}

// Columns on screen: a character of UTF-8 is one, however many bytes it takes.
size_t columns(const std::string& text) {
    size_t n = 0;
    // Bytes of the form 10xxxxxx continue a character and are not counted: "é" is two bytes, C3
    // A9, and adds 1.
    for (unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n;
}

// Rows as a table: the keys in a column as wide as the widest, two spaces in.
void appendTable(std::string& out, const Rows& rows) {
    size_t width = 0;
    // The width must be known before the first row is written, hence two passes over the rows. It
    // is measured in columns, as the padding is; byte lengths would push translated keys out of
    // line.
    for (const auto& [key, what] : rows) width = std::max(width, columns(key));
    // The padding cannot go below two spaces, because width is the largest of these same keys. In
    // the English table of common keys the widest is "Return, Enter" with 13 columns, so "F1" is
    // followed by 13 - 2 + 2 = 13 spaces.
    for (const auto& [key, what] : rows)
        out += "  " + key + std::string(width - columns(key) + 2, ' ') + what + "\n";
}

// Each text is English here; composeHowToPlay translates it.
const std::pair<const char*, const char*> kEveryGame[] = {
    {TARNEL_TRANSLATE_NOOP("HowToPlay", "Arrow keys"),
     TARNEL_TRANSLATE_NOOP("HowToPlay", "move the keyboard cursor one cell")},
    {TARNEL_TRANSLATE_NOOP("HowToPlay", "Home, End"),
     TARNEL_TRANSLATE_NOOP("HowToPlay", "the cursor to the first or the last column")},
    {TARNEL_TRANSLATE_NOOP("HowToPlay", "Return, Enter"),
     TARNEL_TRANSLATE_NOOP("HowToPlay", "what a click on the cursor's cell does")},
    {TARNEL_TRANSLATE_NOOP("HowToPlay", "Esc"),
     TARNEL_TRANSLATE_NOOP(
         "HowToPlay", "New Board: a new board of the same game (Undo brings the last one back)")},
    {TARNEL_TRANSLATE_NOOP("HowToPlay", "Ctrl+R"),
     TARNEL_TRANSLATE_NOOP("HowToPlay", "Restart This Board: the same board dealt again, score 0")},
    {TARNEL_TRANSLATE_NOOP("HowToPlay", "Ctrl+Z"),
     TARNEL_TRANSLATE_NOOP("HowToPlay", "Undo: takes back the last move")},
    {TARNEL_TRANSLATE_NOOP("HowToPlay", "Ctrl+Shift+Z"),
     TARNEL_TRANSLATE_NOOP("HowToPlay", "Redo: does an undone move again (also Ctrl+Y)")},
    {TARNEL_TRANSLATE_NOOP("HowToPlay", "Ctrl+H"),
     TARNEL_TRANSLATE_NOOP("HowToPlay", "Best Scores: the game's best-score table")},
    {TARNEL_TRANSLATE_NOOP("HowToPlay", "Ctrl+G"),
     TARNEL_TRANSLATE_NOOP("HowToPlay", "Choose Game\u2026: the selection window")},
    {TARNEL_TRANSLATE_NOOP("HowToPlay", "Ctrl+O"),
     TARNEL_TRANSLATE_NOOP("HowToPlay",
                           "Open Rules File\u2026: plays the rule sets of another file")},
    {TARNEL_TRANSLATE_NOOP("HowToPlay", "Ctrl+Shift+R"),
     TARNEL_TRANSLATE_NOOP("HowToPlay", "Reload Rules: reads the game's rules file again")},
    {TARNEL_TRANSLATE_NOOP("HowToPlay", "Ctrl+S"),
     TARNEL_TRANSLATE_NOOP("HowToPlay", "Save Game\u2026: keeps the game in play in a file")},
    {TARNEL_TRANSLATE_NOOP("HowToPlay", "Ctrl+L"),
     TARNEL_TRANSLATE_NOOP("HowToPlay", "Load Game\u2026: plays on a game saved in a file")},
    {TARNEL_TRANSLATE_NOOP("HowToPlay", "F11"),
     TARNEL_TRANSLATE_NOOP("HowToPlay", "Full Screen: the game over the whole screen, and back")},
    {TARNEL_TRANSLATE_NOOP("HowToPlay", "F1"),
     TARNEL_TRANSLATE_NOOP("HowToPlay", "How to Play: this window")},
    {TARNEL_TRANSLATE_NOOP("HowToPlay", "Ctrl+Q"), TARNEL_TRANSLATE_NOOP("HowToPlay", "Quit")},
};

}  // namespace

std::string keyName(int8_t character, const Translate& translate) {
    // These characters print nothing visible, so they are given names. 127 has to be caught here,
    // since it would pass the test for printable characters below.
    switch (character) {
        case ' ':
            return translate("HowToPlay", "Space");
        case '\r':
            return translate("HowToPlay", "Return");
        case '\n':
            return translate("HowToPlay", "Enter");
        case '\t':
            return translate("HowToPlay", "Tab");
        case 27:
            return translate("HowToPlay", "Esc");
        case 8:
            return translate("HowToPlay", "Backspace");
        case 127:
            return translate("HowToPlay", "Delete");
        default:
            break;
    }
    // What is left above 32 is printable ASCII and stands for itself. The type is signed, so bytes
    // from 128 up arrive as negative numbers and are shown by number, as are the remaining control
    // characters: 1 gives "Character 1".
    if (character > 32) return std::string(1, static_cast<char>(character));
    return fillIn(translate("HowToPlay", "Character %1"),
                  {std::to_string(static_cast<int>(character))});
}

std::string composeHowToPlay(const GameInfo* game, const Translate& translate) {
    std::string out;
    // Without a game the first part is replaced by a hint, and the common keys still follow.
    if (game) {
        out += game->gameName + "\n\n" + game->gameDescriptionText + "\n\n";
        Rows moves;
        // The click is the first Select Color Region user event, whatever its key.
        for (const UserEvent* u = game->supportedUserEvents; u; u = u->next)
            if (u->userEventType == UserSelectColorRegion) {
                moves.emplace_back(translate("HowToPlay", "Click"), whatItDoes(*u, translate));
                // Only the first such event answers to the click, so later ones must not add a
                // second Click row. They can still be listed under their own keys below.
                break;
            }
        std::set<int8_t> listed;
        for (const UserEvent* u = game->supportedUserEvents; u; u = u->next) {
            // Character 0 means that no key is bound, and it is tested first so that it never
            // enters the set. For a key bound twice, insert reports false the second time, and
            // only the first event in the list is shown.
            if (u->character == 0 || !listed.insert(u->character).second) continue;
            moves.emplace_back(keyName(u->character, translate), whatItDoes(*u, translate));
        }
        out += translate("HowToPlay", "This game's moves") + "\n";
        // An empty table would leave the heading with nothing under it, so a line says that there
        // are no moves.
        if (moves.empty())
            out +=
                "  " + translate("HowToPlay", "none: this game binds no click and no key") + "\n";
        else
            appendTable(out, moves);
        out += "\n";
    } else {
        out += translate("HowToPlay",
                         "No game is chosen yet: choose one in the selection window, and its "
                         "moves are listed here.") +
               "\n\n";
    }
    out += translate("HowToPlay", "Keys of every game") + "\n";
    Rows everyGame;
    // The static table holds only English literals, marked for translation; the lookup happens
    // here, where the translator is known. Rows keep the table's order.
    for (const auto& [key, what] : kEveryGame)
        everyGame.emplace_back(translate("HowToPlay", key), translate("HowToPlay", what));
    appendTable(out, everyGame);
    return out;
}

std::string composeAbout(const std::string& version, const std::string& filesFolder,
                         const Translate& translate) {
    // The name stays outside the translated text, and the version is filled in after translation,
    // so a translation has to keep its %1.
    std::string out = "Tarnel\n" + fillIn(translate("HowToPlay", "Version %1"), {version}) + "\n\n";
    out += translate("HowToPlay",
                     "A puzzle game for tile boards: the games it plays are rule sets in a file "
                     "of its own, not written into the program.") +
           "\n\n";
    out += translate("HowToPlay", "Copyright (C) 2026 the Tarnel developers") + "\n";
    // The package grants no licence beyond its copyright: the line says so.
    out += translate("HowToPlay", "All rights reserved.") + "\n\n";
    // An empty folder name means that nothing is written to disk, and the line says so instead of
    // ending after the colon.
    out += fillIn(translate("HowToPlay", "Files: %1"),
                  {filesFolder.empty() ? translate("HowToPlay", "none (kept in memory)")
                                       : filesFolder}) +
           "\n";
    return out;
}

const char* buildVersion() {
    // A string literal, so the pointer stays valid for the whole run and must not be freed.
    return TARNEL_VERSION;
}

}  // namespace features
