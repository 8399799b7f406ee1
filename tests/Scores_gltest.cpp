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
    std::string formatDate(plist::Date, const std::string& pattern) const override {
        patterns.push_back(pattern);
        return kDate;
    }
    mutable std::vector<std::string> patterns;
};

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
        platform::setSharedToolkit(&toolkit);
        controller.gameWindow = &window;
    }
    ~ScreenRig() {
        platform::setSharedToolkit(nullptr);
        for (Sprite* s : controller.spriteList)
            if (s) deleteSprite(s, 1);
    }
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
        ASSERT_TRUE(rig.gl.ok());
        rig.toolkit.resources["Zorede.dxf"] = "/nonexistent/Zorede.dxf";
        rig.controller.bgTexture = testsupport::makeSolidTexture(0, 0, 0);
    }

    static void text(float r, float g, float b, float y, const std::string& s) {
        glColor4f(r, g, b, 1);
        glRasterPos2f(392, y);
        for (unsigned char c : s) glutBitmapCharacter(GLUT_BITMAP_HELVETICA_18, c);
    }

    // What the screen must show for n entries with line `highlight` highlighted.
    std::vector<uint8_t> expectedFrame(int n, int highlight) {
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        text(1, 1, 1, 738, "Best Scores:");
        const int shown = std::min(n, 20);
        for (int i = 0; i < shown; ++i) {
            char head[32];
            const int score = i == 0 ? 42 : i + 1;
            snprintf(head, sizeof head, i < 9 ? "#%d:   %04d    " : "#%d: %04d    ", i + 1, score);
            const float level = i == highlight ? 0.75f : 0.5f;
            text(level, 0, level, 768 - (i + 2) * 20 - 30, head + std::string(kDate) + "\n");
        }
        text(1, 1, 1, 768 - (shown + 3) * 20 - 30, "(press 'esc' to play again)");
        return rig.gl.readAll();
    }

    ScreenRig rig;
};

struct TextCase {
    int entries;
    int highlight;
    const char* name;
};

class ScoresTextCases : public ScoresTexts, public ::testing::WithParamInterface<TextCase> {};

TEST_P(ScoresTextCases, TitleLinesAndHint) {
    const TextCase& c = GetParam();
    rig.controller.displayScores(scoreList(c.entries), c.highlight);
    const std::vector<uint8_t> drawn = rig.gl.readAll();
    rig.controller.scoresTimer.reset();
    if (c.entries == 25 && c.highlight == 12) {
        // keep one picture of the long list to look at
        rig.gl.savePng((std::string(TARNEL_BINARY_DIR) + "/screenshots/scores-25.png").c_str());
    }
    const std::vector<uint8_t> expected = expectedFrame(c.entries, c.highlight);
    EXPECT_TRUE(drawn == expected) << c.name << ": the frame differs from the expected texts";
    EXPECT_EQ(rig.controller.currHighlight, c.highlight);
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

TEST_F(ScoresTexts, NoBackgroundClearsToBlackEveryFrame) {
    rig.controller.bgTexture = 0;
    glBindTexture(GL_TEXTURE_RECTANGLE_ARB, 0);
    glClearColor(0.5f, 0.5f, 0.5f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    rig.controller.displayScores(scoreList(1), 0);
    const testsupport::RGB p = rig.gl.pixel(100, 100);
    EXPECT_EQ(p.r + p.g + p.b, 0);
    rig.controller.scoresTimer.reset();
}

}  // namespace
