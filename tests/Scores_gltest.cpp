// The best-score screen in a real OpenGL context: its texts, their colours and positions, the
// highlight, its timer, and the flying models.
#include <GL/gl.h>
#include <GL/glut.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "PresentationTestWindow.h"

using testsupport::DrawingRig;

namespace {

constexpr const char* kDate = "Jan 02, 2026 10:30";

// Formats every date as one fixed text and remembers the pattern it was asked for.
class FixedDateToolkit : public platform::HeadlessToolkit {
  public:
    // The date itself is ignored, so a frame comparison doesn't depend on time zone or locale. The
    // requested pattern can only be checked through `patterns`.
    std::string formatDate(plist::Date, const std::string& pattern) const override {
        patterns.push_back(pattern);
        return kDate;
    }
    // Mutable because formatDate is const and still has to append to it.
    mutable std::vector<std::string> patterns;
};

// Builds entries scored 42, 2, 3, 4 and so on, not in falling order. expectedFrame repeats this
// score formula, so change the two together.
plist::Value scoreList(int entries) {
    plist::Value list = plist::Value::array();
    for (int i = 0; i < entries; ++i) {
        plist::Value entry = plist::Value::dictionary();
        entry.set("Score", plist::Value::integer(i == 0 ? 42 : i + 1));
        entry.set("Date", plist::Value::date({1767349800.0 + i}));
        list.asArray().push_back(entry);
    }
    return list;
}

struct ScreenRig {
    ScreenRig() : window(gl), controller(toolkit) {
        testsupport::ensureGlut();
        // Registers a pointer to a member of this rig. The destructor body clears it before the
        // members are destroyed, so the shared pointer doesn't outlive the toolkit.
        platform::setSharedToolkit(&toolkit);
        controller.gameWindow = &window;
    }
    // The controller frees the flying models itself.
    ~ScreenRig() { platform::setSharedToolkit(nullptr); }
    // Declaration order matters: the window is constructed from gl and the controller from
    // toolkit. Destruction runs in reverse, so the controller goes first, while the window and
    // toolkit it refers to still exist.
    testsupport::GLTestContext gl;
    testsupport::TestGameWindow window;
    FixedDateToolkit toolkit;
    TarnelAppDelegate controller;
};

// The screen without models (the model resource is missing) over a black picture: the frame
// must be exactly the texts, each drawn straight with GLUT where and in the colour it belongs.
class ScoresTexts : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so nothing is drawn
        // without a context.
        ASSERT_TRUE(rig.gl.ok());
        rig.toolkit.resources["Zorede.dxf"] = "/nonexistent/Zorede.dxf";
        rig.controller.bgTexture = testsupport::makeSolidTexture(0, 0, 0);
    }

    static void text(float r, float g, float b, float y, const std::string& s) {
        // The colour must be set before glRasterPos2f, because OpenGL stores the current colour
        // with the raster position and bitmaps use that stored one. In the other order each line
        // would take the colour of the one before.
        glColor4f(r, g, b, 1);
        glRasterPos2f(392, y);
        for (unsigned char c : s) glutBitmapCharacter(GLUT_BITMAP_HELVETICA_18, c);
    }

    // What the screen must show for n entries with line `highlight` highlighted.
    std::vector<uint8_t> expectedFrame(int n, int highlight) {
        // Lighting would replace the glColor values. The depth test is off because only the colour
        // buffer is cleared, and old depth values could otherwise hide the texts.
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        text(1, 1, 1, 738, "Best Scores:");
        // Entries past the twentieth are not drawn, so 25 entries give 20 lines.
        const int shown = std::min(n, 20);
        for (int i = 0; i < shown; ++i) {
            char head[32];
            const int score = i == 0 ? 42 : i + 1;
            // One-digit ranks get two more spaces than two-digit ones: i = 8 gives "#9:   0009"
            // and i = 9 gives "#10: 0010".
            snprintf(head, sizeof head, i < 9 ? "#%d:   %04d    " : "#%d: %04d    ", i + 1, score);
            // The highlighted line is a brighter purple. An index of -1, or one past the last
            // shown line such as 22, matches no line and leaves them all at 0.5.
            const float level = i == highlight ? 0.75f : 0.5f;
            // Lines are 20 apart going down: the first sits at y = 698 and the twentieth at 318.
            text(level, 0, level, 768 - (i + 2) * 20 - 30, head + std::string(kDate) + "\n");
        }
        // The hint follows the last line after one blank row: y = 278 for 20 lines, 658 for one,
        // 678 for an empty list.
        text(1, 1, 1, 768 - (shown + 3) * 20 - 30, "(press 'esc' to play again)");
        return rig.gl.readAll();
    }

    ScreenRig rig;
};

// `highlight` is a zero-based index, with -1 for none. `name` becomes part of the test's name, so
// it may hold only letters, digits and underscores.
struct TextCase {
    int entries;
    int highlight;
    const char* name;
};

class ScoresTextCases : public ScoresTexts, public ::testing::WithParamInterface<TextCase> {};

TEST_P(ScoresTextCases, TitleLinesAndHint) {
    const TextCase& c = GetParam();
    rig.controller.displayScores(scoreList(c.entries), c.highlight);
    // Read back before expectedFrame runs, since that clears and redraws the same buffer.
    const std::vector<uint8_t> drawn = rig.gl.readAll();
    rig.controller.scoresTimer.reset();
    if (c.entries == 25 && c.highlight == 12) {
        // keep one picture of the long list to look at
        rig.gl.savePng((std::string(TARNEL_BINARY_DIR) + "/screenshots/scores-25.png").c_str());
    }
    const std::vector<uint8_t> expected = expectedFrame(c.entries, c.highlight);
    EXPECT_TRUE(drawn == expected) << c.name << ": the frame differs from the expected texts";
    // The index is kept as given, even when it lies beyond the shown lines.
    EXPECT_EQ(rig.controller.currHighlight, c.highlight);
    // One date is formatted per drawn line, so the 25-entry list asks for 20 and the empty list
    // for none.
    EXPECT_EQ(rig.toolkit.patterns.size(), static_cast<size_t>(std::min(c.entries, 20)));
    for (const std::string& p : rig.toolkit.patterns) EXPECT_EQ(p, "MMM dd, yyyy HH:mm");
}

INSTANTIATE_TEST_SUITE_P(Lists, ScoresTextCases,
                         ::testing::Values(TextCase{1, 0, "one_entry_highlighted"},
                                           TextCase{1, -1, "one_entry_not_ranked"},
                                           TextCase{25, 12, "twenty_five_entries"},
                                           TextCase{25, 22, "highlight_beyond_the_shown_lines"},
                                           TextCase{0, -1, "empty_list"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScoresTexts, TimerRedrawsTheSameListAndKeepsTheHighlight) {
    rig.controller.displayScores(scoreList(3), 2);
    EXPECT_EQ(rig.window.view.frames, 1u);
    EXPECT_EQ(rig.toolkit.liveTimerCount(0.033), 1);

    // A later showing in the same run highlights its own line, with no second timer.
    rig.controller.displayScores(scoreList(5), 0);
    EXPECT_EQ(rig.controller.currHighlight, 0);
    EXPECT_EQ(rig.toolkit.liveTimerCount(0.033), 1);
    EXPECT_EQ(rig.window.view.frames, 2u);

    // Firing the one timer must add exactly one frame.
    EXPECT_EQ(rig.toolkit.tick(0.033), 1);
    EXPECT_EQ(rig.window.view.frames, 3u);
    EXPECT_EQ(rig.controller.currHighlight, 0);
    const std::vector<uint8_t> drawn = rig.gl.readAll();
    EXPECT_TRUE(drawn == expectedFrame(5, 0)) << "the timer's frame shows the last list";

    // Invalidating the timer (escape, a new game) ends the screen.
    rig.controller.scoresTimer.reset();
    EXPECT_EQ(rig.toolkit.tick(0.033), 0);
    EXPECT_EQ(rig.window.view.frames, 3u);
}

TEST_F(ScoresTexts, AnExposeRedrawsWhatIsOnScreen) {
    // A one-by-one board with its single piece gives the controller a game to draw once the score
    // screen has ended.
    auto game = std::make_unique<GameInfo>();
    game->boardSpec.boardWidth = game->boardSpec.boardHeight = 1;
    game->boardSpec.pieces.resize(1);
    game->gameName = "Zorede";
    rig.controller.gameInfo = std::move(game);

    rig.controller.displayScores(scoreList(2), 1);
    // White covers the old picture, so the frame can match only if windowExposed redraws it
    // completely.
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);  // whatever the window lost
    rig.controller.windowExposed();
    EXPECT_EQ(rig.window.view.frames, 2u);
    EXPECT_TRUE(rig.gl.readAll() == expectedFrame(2, 1)) << "the best-score screen again";

    // Once the screen has ended, the board comes back.
    rig.controller.scoresTimer.reset();
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    rig.controller.windowExposed();
    EXPECT_EQ(rig.window.view.frames, 3u);
    const testsupport::RGB frame = rig.gl.pixel(132, 400);  // the board's frame, left side
    EXPECT_TRUE(frame.r > 110 && frame.r < 140 && frame.g > 50 && frame.g < 80 && frame.b < 10);
}

TEST_F(ScoresTexts, NoBackgroundClearsToBlackEveryFrame) {
    rig.controller.bgTexture = 0;
    glBindTexture(GL_TEXTURE_RECTANGLE_ARB, 0);
    // Grey is both the picture and the current clear colour, so black can come only from a clear
    // that sets its own colour.
    glClearColor(0.5f, 0.5f, 0.5f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    rig.controller.displayScores(scoreList(1), 0);
    // This point is well away from the texts, which start at x = 392. The sum is zero only when
    // all three channels are.
    const testsupport::RGB p = rig.gl.pixel(100, 100);
    EXPECT_EQ(p.r + p.g + p.b, 0);
    rig.controller.scoresTimer.reset();
}

// The flying models, with the game's own model.
class FlyingModels : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(rig.gl.ok());
        // Seeded before displayScores, so whatever it takes from random() repeats from run to run.
        srandom(7);
        rig.controller.displayScores(scoreList(3), 0);
        // With the timer gone, the tests advance the animation themselves through frames().
        rig.controller.scoresTimer.reset();
        ASSERT_NE(rig.controller.spriteList[0], nullptr);
        ASSERT_GT(rig.controller.spriteList[0]->vertexCount, 0u);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) rig.controller.scoresTimerFired(nullptr);
    }
    // Measures the x extent of the current vertices, which moving the model leaves unchanged but
    // growth does not. It needs at least one vertex, which SetUp asserts for the first model.
    static float width(const Sprite* s) {
        float lo = 1e9f, hi = -1e9f;
        for (uint32_t i = 0; i < s->vertexCount; ++i)
            lo = std::min(lo, s->vertices[i].x), hi = std::max(hi, s->vertices[i].x);
        return hi - lo;
    }
    ScreenRig rig;
};

TEST_F(FlyingModels, TwentyChainedModelsLaunchFromTheCentre) {
    Sprite** list = rig.controller.spriteList;
    for (int i = 0; i < 20; ++i) {
        Sprite* s = list[i];
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->next, i < 19 ? list[i + 1] : nullptr) << i;
        EXPECT_EQ(s->spriteID, 100 + i);
        EXPECT_TRUE(s->colored);
        EXPECT_FLOAT_EQ(s->color[3], 1.0f);
        for (int k = 0; k < 3; ++k) EXPECT_TRUE(s->color[k] >= 0 && s->color[k] <= 0.5f) << i;
        EXPECT_FLOAT_EQ(s->savedPosition.x, 512);
        EXPECT_FLOAT_EQ(s->savedPosition.y, 384);
        EXPECT_FLOAT_EQ(s->savedPosition.z, 0);
        for (int k = 0; k < 2; ++k) {
            // Either sign is allowed, but not a step near zero, so every model drifts off the
            // centre on both axes.
            const float m = std::fabs(s->moveStep[k]);
            EXPECT_TRUE(m >= 0.4f && m <= 5.3951f) << i << " axis " << k << " " << m;
        }
        EXPECT_TRUE(s->moveStep[2] >= 2 && s->moveStep[2] <= 6 &&
                    s->moveStep[2] == std::floor(s->moveStep[2]));
        // Drawn once, then placed for the next frame one step out.
        EXPECT_EQ(s->step, 1);
        EXPECT_NEAR(s->position.x, 512 + s->moveStep[0], 1e-3);
        EXPECT_NEAR(s->position.z, s->moveStep[2], 1e-3);
    }
    // Scaled by 25 and grown by 1 % in the first frame.
    float baseLo = 1e9f, baseHi = -1e9f;
    for (uint32_t i = 0; i < list[0]->vertexCount; ++i) {
        baseLo = std::min(baseLo, list[0]->baseVertices[i].x);
        baseHi = std::max(baseHi, list[0]->baseVertices[i].x);
    }
    // baseVertices holds the model already scaled but not grown, so a base width of 100 must now
    // measure 101.
    EXPECT_NEAR(width(list[0]), (baseHi - baseLo) * 1.01f, 1e-2);
}

// `framesUntilRelaunch` includes the frame that relaunches. At 6 a frame, z reaches 498 after 83
// frames and the 84th relaunches. At 2 it is only 300 after 150 frames, so age ends that flight on
// the 151st.
struct Relaunch {
    float depthStep;
    int framesUntilRelaunch;
    const char* name;
};

class FlyingRelaunch : public FlyingModels, public ::testing::WithParamInterface<Relaunch> {};

TEST_P(FlyingRelaunch, LaunchedAgainByDepthOrAge) {
    const Relaunch& c = GetParam();
    Sprite* s = rig.controller.spriteList[0];
    // Start this flight afresh: from the centre, unscaled, step 0.
    memcpy(s->vertices, s->baseVertices, s->vertexCount * sizeof(Vector3));
    setSpritePosition(s, 512, 384, 0, 1);
    // Fixed steps replace the random ones, so the frame of the relaunch can be predicted.
    s->moveStep[0] = 1, s->moveStep[1] = 1, s->moveStep[2] = c.depthStep;
    s->step = 0;
    const float startWidth = width(s);

    frames(c.framesUntilRelaunch - 1);
    EXPECT_EQ(s->step, c.framesUntilRelaunch - 1) << "still flying";
    // Growth of 1 % a frame compounds: 83 frames give about 2.28 times the width, 150 about 4.4
    // times.
    EXPECT_GT(width(s), startWidth * 2) << "it grows as it flies";
    frames(1);
    // The relaunching frame leaves the model at the centre with step 0, whereas after the very
    // first frame it is already one step out.
    EXPECT_EQ(s->step, 0) << "launched again";
    EXPECT_NEAR(width(s), startWidth, startWidth * 1e-3) << "its growth undone";
    EXPECT_NEAR(s->position.x, 512, 1e-2);
    EXPECT_NEAR(s->position.y, 384, 1e-2);
    EXPECT_NEAR(s->position.z, 0, 1e-2);
    // Relaunch steps are whole numbers and may be zero, unlike those of the first launch.
    for (int k = 0; k < 2; ++k)
        EXPECT_TRUE(s->moveStep[k] >= -5 && s->moveStep[k] <= 4 &&
                    s->moveStep[k] == std::floor(s->moveStep[k]));
    EXPECT_TRUE(s->moveStep[2] >= 1 && s->moveStep[2] <= 5);
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(s->color[k] >= 0 && s->color[k] <= 1);
}

INSTANTIATE_TEST_SUITE_P(Flights, FlyingRelaunch,
                         ::testing::Values(Relaunch{6, 84, "by_depth"}, Relaunch{2, 151, "by_age"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FlyingModels, ModelsShowOverTheBackground) {
    // On black, any brighter pixel in the counted area must come from a model.
    rig.controller.bgTexture = testsupport::makeSolidTexture(0, 0, 0);
    frames(20);
    rig.gl.savePng((std::string(TARNEL_BINARY_DIR) + "/screenshots/scores-flying.png").c_str());
    // Lit models below the texts, around the centre they fly out of.
    int lit = 0;
    const std::vector<uint8_t> all = rig.gl.readAll();
    // With three entries the lowest text, the hint, sits at y = 618, so stopping at 600 keeps the
    // texts out of the count.
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 1024; ++x) {
            const uint8_t* p = &all[(y * 1024 + x) * 3];
            if (p[0] + p[1] + p[2] > 30) ++lit;
        }
    EXPECT_GT(lit, 5000);
}

}  // namespace
