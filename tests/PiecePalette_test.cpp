// The piece palettes: the colour-blind one keeps every two colours far apart with normal
// vision and to each kind of dichromat, and gives each colour a mark of its own.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ColourVision.h"
#include "features/PiecePalette.h"

using colourvision::RGB;
using colourvision::Vision;

namespace {

RGB rgbOf(uint32_t code, bool colourBlind) {
    const auto c = features::colourFor(code, colourBlind);
    EXPECT_TRUE(c.has_value()) << "code " << code;
    return c ? RGB{c->red, c->green, c->blue} : RGB{};
}

std::string nameOf(Vision v) {
    switch (v) {
        case Vision::Normal:
            return "Normal";
        case Vision::Deuteranopia:
            return "Deuteranopia";
        case Vision::Protanopia:
            return "Protanopia";
        case Vision::Tritanopia:
            return "Tritanopia";
    }
    return "?";
}

}  // namespace

// The measure itself: CIEDE2000 against published reference pairs, and the simulation
// against what the game's own palette is known to do (its lit red and green to a
// deuteranope, its lit blue and purple to anyone).
TEST(ColourMeasure, MatchesReferencePairsAndTheKnownConfusions) {
    const struct {
        colourvision::Lab a, b;
        double expected;
    } pairs[] = {
        {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
        {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
        {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
        {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
    };
    for (const auto& p : pairs) {
        EXPECT_NEAR(colourvision::ciede2000(p.a, p.b), p.expected, 1e-4);
        EXPECT_NEAR(colourvision::ciede2000(p.b, p.a), p.expected, 1e-4);
    }
    const RGB red{191 / 255.0, 0, 0}, green{0, 143 / 255.0, 0};
    EXPECT_NEAR(colourvision::distance(red, green, Vision::Deuteranopia), 4.9, 0.05);
    EXPECT_GT(colourvision::distance(red, green, Vision::Normal), 40);
    const RGB blue{0, 0, 143 / 255.0}, purple{96 / 255.0, 0, 96 / 255.0};
    EXPECT_NEAR(colourvision::distance(blue, purple, Vision::Normal), 16.1, 0.1);
    // Grey stays grey to every eye.
    const RGB grey{0.5, 0.5, 0.5};
    for (Vision v : {Vision::Deuteranopia, Vision::Protanopia, Vision::Tritanopia})
        EXPECT_LT(colourvision::distance(grey, colourvision::simulate(grey, v), Vision::Normal),
                  1.0)
            << nameOf(v);
}

class EveryEye : public ::testing::TestWithParam<Vision> {};

TEST_P(EveryEye, EveryTwoColourBlindColoursAreAtLeast20Apart) {
    for (uint32_t i = 1; i <= 10; ++i) {
        for (uint32_t j = i + 1; j <= 10; ++j) {
            const double d = colourvision::distance(rgbOf(i, true), rgbOf(j, true), GetParam());
            EXPECT_GE(d, 20.0) << "colours " << i << " and " << j;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Palette, EveryEye,
                         ::testing::Values(Vision::Normal, Vision::Deuteranopia, Vision::Protanopia,
                                           Vision::Tritanopia),
                         [](const auto& info) { return nameOf(info.param); });

TEST(PiecePalette, EachCodeHasItsOwnSymbolAndOnlyCodes1To10AreColoured) {
    std::set<features::PieceSymbol> seen;
    for (uint32_t code = 1; code <= 10; ++code) {
        EXPECT_NE(features::symbolFor(code), features::PieceSymbol::None) << code;
        seen.insert(features::symbolFor(code));
    }
    EXPECT_EQ(seen.size(), 10u);
    for (uint32_t code : {0u, 11u, 255u}) {
        EXPECT_FALSE(features::colourFor(code, false)) << code;
        EXPECT_FALSE(features::colourFor(code, true)) << code;
        EXPECT_EQ(features::symbolFor(code), features::PieceSymbol::None) << code;
    }
}
