#include "features/PiecePalette.h"

namespace features {

namespace {

constexpr float u8(int v) {
    return static_cast<float>(v) / 255.0f;
}

// Colour codes 1 to 10.
constexpr PieceColour kGamePalette[10] = {
    {1.0f, 0.0f, 0.0f},     // red
    {0.0f, 0.75f, 0.0f},    // green
    {0.0f, 0.0f, 0.75f},    // blue
    {0.5f, 0.0f, 0.5f},     // purple
    {0.0f, 0.5f, 1.0f},     // sky blue
    {1.0f, 1.0f, 0.0f},     // yellow
    {1.0f, 0.5f, 0.25f},    // orange
    {0.65f, 0.65f, 0.65f},  // grey
    {1.0f, 1.0f, 1.0f},     // white
    {0.0f, 0.0f, 0.0f},     // black
};

// The same names, moved until every two of them are at least 21 apart (CIEDE2000) with normal
// vision and to deuteranopes, protanopes and tritanopes alike; the lightness differs most
// where hue cannot tell them apart.
constexpr PieceColour kColourBlindPalette[10] = {
    {u8(188), u8(7), u8(0)},      // red
    {u8(58), u8(234), u8(184)},   // mint green
    {u8(0), u8(0), u8(191)},      // blue
    {u8(117), u8(63), u8(83)},    // plum
    {u8(0), u8(128), u8(255)},    // sky blue
    {u8(255), u8(255), u8(0)},    // yellow
    {u8(237), u8(124), u8(68)},   // orange
    {u8(138), u8(137), u8(145)},  // grey
    {u8(252), u8(195), u8(254)},  // pale pink
    {u8(0), u8(0), u8(0)},        // black
};

constexpr PieceSymbol kSymbols[10] = {
    PieceSymbol::Dot,         PieceSymbol::HorizontalBar,
    PieceSymbol::VerticalBar, PieceSymbol::Plus,
    PieceSymbol::Cross,       PieceSymbol::Triangle,
    PieceSymbol::Square,      PieceSymbol::Diamond,
    PieceSymbol::Ring,        PieceSymbol::InvertedTriangle,
};

}  // namespace

std::optional<PieceColour> colourFor(uint32_t code, bool colourBlind) {
    if (code < 1 || code > 10) return std::nullopt;
    return (colourBlind ? kColourBlindPalette : kGamePalette)[code - 1];
}

PieceSymbol symbolFor(uint32_t code) {
    return code >= 1 && code <= 10 ? kSymbols[code - 1] : PieceSymbol::None;
}

}  // namespace features
