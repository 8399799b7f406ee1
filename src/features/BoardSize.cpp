// Board sizes: the presets, their menu and their text.
#include "features/BoardSize.h"

#include <charconv>

namespace features {

const std::vector<BoardPreset>& boardPresets() {
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid. The titles remain English here and are translated when the menu is made.
    static const std::vector<BoardPreset> presets = {
        {TARNEL_TRANSLATE_NOOP("BoardSize", "Small (6 \u00d7 6, 3 colours)"), {6, 6, 3}},
        {TARNEL_TRANSLATE_NOOP("BoardSize", "Standard"), {}},
        {TARNEL_TRANSLATE_NOOP("BoardSize", "Large (12 \u00d7 10, 5 colours)"), {12, 10, 5}},
        {TARNEL_TRANSLATE_NOOP("BoardSize", "Huge (20 \u00d7 15, 6 colours)"), {20, 15, 6}},
    };
    return presets;
}

size_t boardMenuIndex(const BoardSize& inUse) {
    const auto& presets = boardPresets();
    for (size_t i = 0; i < presets.size(); ++i)
        if (presets[i].size == inUse) return i;
    // One past the last preset is the place of the Custom item, which boardMenuTitles appends
    // after the presets; the two must keep the same order.
    return presets.size();
}

std::vector<std::string> boardMenuTitles(const BoardSize& inUse, const Translate& translate) {
    std::vector<std::string> titles;
    for (const BoardPreset& preset : boardPresets())
        titles.push_back(translate("BoardSize", preset.title));
    if (boardMenuIndex(inUse) == boardPresets().size())
        titles.push_back(fillIn(translate("BoardSize", "Custom (%1 \u00d7 %2, %3 colours)\u2026"),
                                {std::to_string(inUse.width), std::to_string(inUse.height),
                                 std::to_string(inUse.colours)}));
    else
        titles.push_back(translate("BoardSize", "Custom\u2026"));
    return titles;
}

bool fits(const BoardSize& size) {
    // standard() looks at the width alone, so the other two are checked here: 0 x 5 in 3 colours
    // does not fit.
    if (size.standard()) return size.height == 0 && size.colours == 0;
    return size.width >= kBoardSideMin && size.width <= kBoardSideMax &&
           size.height >= kBoardSideMin && size.height <= kBoardSideMax &&
           size.colours >= kColoursMin && size.colours <= kColoursMax;
}

std::string boardSizeText(const BoardSize& size) {
    if (size.standard()) return "Standard";
    return std::to_string(size.width) + "x" + std::to_string(size.height) + "x" +
           std::to_string(size.colours);
}

std::optional<BoardSize> parseBoardSize(const std::string& text) {
    if (text == "Standard" || text == "standard") return BoardSize{};
    int values[3] = {};
    const char* at = text.data();
    const char* end = text.data() + text.size();
    // Reads three numbers with an x between them. For "12x10x5" the first pass stores 12 and stops
    // at the x, the second skips it and stores 10, the third stores 5 and reaches the end.
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            if (at == end || (*at != 'x' && *at != 'X')) return std::nullopt;
            ++at;
        }
        // Digits only: from_chars would take a sign.
        if (at == end || *at < '0' || *at > '9') return std::nullopt;
        const auto [next, error] = std::from_chars(at, end, values[i]);
        // Digits are certain here, so an error means a number too large for int.
        if (error != std::errc()) return std::nullopt;
        at = next;
    }
    // The whole text must be used up: "12x10x5x" and "12x10x5 " are refused.
    if (at != end) return std::nullopt;
    const BoardSize size{values[0], values[1], values[2]};
    // "0x0x0" would pass fits() as the standard size, but only the word stands for that one.
    if (size.standard() || !fits(size)) return std::nullopt;
    return size;
}

}  // namespace features
