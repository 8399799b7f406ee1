// The piece colours: the game's own palette, and one for colour-blind players whose colours
// stay far apart to every eye, each with a symbol of its own drawn on its pieces.
#pragma once

#include <cstdint>
#include <optional>

namespace features {

struct PieceColour {
    float red, green, blue;
    bool operator==(const PieceColour&) const = default;
};

// The colour of the pieces of colour code `code` (1 to 10), from the game's palette or the
// colour-blind one; nothing for any other code (such pieces keep what colour they have).
std::optional<PieceColour> colourFor(uint32_t code, bool colourBlind);

// The mark on a piece in the colour-blind palette, one for each colour code.
enum class PieceSymbol {
    None,  // a code beyond the palette
    Dot,
    HorizontalBar,
    VerticalBar,
    Plus,
    Cross,
    Triangle,
    Square,
    Diamond,
    Ring,
    InvertedTriangle,
};

PieceSymbol symbolFor(uint32_t code);

}  // namespace features
