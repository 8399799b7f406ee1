// The drawing space in views of every shape: where it is shown, and points mapped back.
#include "platform/ViewFit.h"

#include <gtest/gtest.h>

using platform::PixelRect;
using platform::Size;

// The scale is the smaller of width / 1024 and height / 768, so one side fills the view and the
// other is centred between margins.
TEST(ViewFit, TheSpaceIsShownAsLargeAsFitsCentredWithItsAspect) {
    struct Case {
        const char* what;
        int width, height;
        PixelRect shown;
    };
    // At 1366 x 683 the height decides: 1024 * 683 / 768 = 910.67 is rounded to 911, and the
    // margin (1366 - 911) / 2 = 227.5 drops to 227. In the one-pixel view the height 0.75 rounds
    // to 1, so the space doesn't vanish.
    const Case cases[] = {
        {"its own size", 1024, 768, {0, 0, 1024, 768}},
        {"device pixels at twice the size", 2048, 1536, {0, 0, 2048, 1536}},
        {"a full 16:9 screen: margins left and right", 1920, 1080, {240, 0, 1440, 1080}},
        {"4K full screen", 3840, 2160, {480, 0, 2880, 2160}},
        {"taller than 4:3: margins at the top and bottom", 1024, 1024, {0, 128, 1024, 768}},
        {"a non-integer scale rounds the free side", 1366, 683, {227, 0, 911, 683}},
        {"an odd margin leaves the odd pixel on the left", 1025, 768, {0, 0, 1024, 768}},
        {"one pixel", 1, 1, {0, 0, 1, 1}},
        {"nothing to show in", 0, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(platform::fitDrawingSpace(c.width, c.height, 1024, 768), c.shown);
    }
}

TEST(ViewFit, PointsMapBackThroughTheSameScale) {
    // The unit view maps each pixel to itself, exactly.
    const PixelRect same = platform::fitDrawingSpace(1024, 768, 1024, 768);
    // Each value and its half is exact in binary, so plain equality holds with no tolerance.
    for (double v : {0.0, 0.5, 200.0, 667.25, 1023.0}) {
        const platform::SpacePoint p = platform::toDrawingSpace(same, 1024, 768, v, v / 2);
        EXPECT_EQ(p.x, v);
        EXPECT_EQ(p.y, v / 2);
    }
    // Full screen on 1920 x 1080: the space's corners and centre where they are drawn, the
    // margin outside it.
    const PixelRect wide = platform::fitDrawingSpace(1920, 1080, 1024, 768);
    struct Case {
        double px, py, x, y;
    };
    // The scale here is 1080 / 768 = 1.40625 and the left margin 240. A point at 100 gives (100 -
    // 240) / 1.40625 = -99.556: points in the margins aren't clamped, so they come out below 0 or
    // beyond 1024.
    const Case cases[] = {
        {240, 0, 0, 0},           {1680, 1080, 1024, 768},     {960, 540, 512, 384},
        {100, 540, -99.556, 384}, {1800, 10, 1109.333, 7.111},
    };
    for (const Case& c : cases) {
        const platform::SpacePoint p = platform::toDrawingSpace(wide, 1024, 768, c.px, c.py);
        EXPECT_NEAR(p.x, c.x, 1e-3) << c.px;
        EXPECT_NEAR(p.y, c.y, 1e-3) << c.py;
    }
}

TEST(ViewFit, TheWindowKeepsItsSizeWhereItFitsAndShrinksWhereNot) {
    const Size space{1024, 768};
    struct Case {
        const char* what;
        Size available, chrome, view;
    };
    // Chrome comes off the available size first, then the view shrinks to fit, rounding down so
    // that it can't outgrow the room: 837 - 70 = 767 rows allow 767 * 4 / 3 = 1022.67, hence 1022.
    // The last case keeps 256 x 192 although only 98 x 30 is left.
    const Case cases[] = {
        {"1280 x 1024 holds it", {1280, 1024}, {2, 70}, {1024, 768}},
        {"exactly enough room", {1026, 838}, {2, 70}, {1024, 768}},
        {"one pixel too short", {1026, 837}, {2, 70}, {1022, 767}},
        {"1366 x 768: the height decides", {1366, 768}, {2, 70}, {930, 698}},
        {"1280 x 720", {1280, 720}, {2, 70}, {866, 650}},
        {"narrower than the view", {800, 1000}, {0, 0}, {800, 600}},
        {"a tiny screen stops at a quarter", {100, 100}, {2, 70}, {256, 192}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(platform::windowedViewSize(c.available, c.chrome, space), c.view);
    }
}
