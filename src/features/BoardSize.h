// Game > Board: the board sizes a player may choose for a rule set that fills its board at
// random, and how a choice is written (in the settings and after --size) and shown.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "features/Translate.h"

namespace features {

struct BoardSize {
    // 0 x 0 in 0 colours: the rule set as written ("Standard").
    int width = 0, height = 0, colours = 0;
    bool standard() const { return width == 0; }
    bool operator==(const BoardSize&) const = default;
};

inline constexpr int kBoardSideMin = 2, kBoardSideMax = 255;
inline constexpr int kColoursMin = 2, kColoursMax = 10;

// Small, Standard, Large, Huge, in the menu's order; Custom... follows them.
struct BoardPreset {
    const char* title;  // English; boardMenuTitles gives it translated
    BoardSize size;
};
const std::vector<BoardPreset>& boardPresets();

// The menu's items: the presets, then "Custom...", which names a custom size in use; in the
// language `translate` gives.
std::vector<std::string> boardMenuTitles(const BoardSize& inUse,
                                         const Translate& translate = untranslated);
// The item that stands for the size in use: a preset's, else Custom's.
size_t boardMenuIndex(const BoardSize& inUse);

// True for the rule set as written and for sizes within the bounds above.
bool fits(const BoardSize& size);
// "12x10x5" for a size, "Standard" for the rule set as written; and back (nothing for text
// that is neither, or a size out of bounds).
std::string boardSizeText(const BoardSize& size);
std::optional<BoardSize> parseBoardSize(const std::string& text);

}  // namespace features
