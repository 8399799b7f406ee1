// The game played through its real window: the controller on the Qt toolkit, on an X server
// of the test's own, driven by real X input (xdotool) and read back from the screen.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <cstdlib>
#include <functional>
#include <string>

#include "EngineFixtures.h"
#include "TarnelAppDelegate.h"
#include "platform/QtToolkit.h"

using namespace enginetest;

namespace {

bool haveXdotool() {
    return std::system("command -v xdotool >/dev/null 2>&1") == 0;
}

void xdotool(const std::string& args) {
    const std::string cmd = "xdotool " + args;
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

// Runs the event loop until the condition holds or the time is up; true when it held.
bool waitUntil(const std::function<bool()>& condition, int ms = 3000) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (condition()) return true;
    }
    return condition();
}

void settle(int ms = 150) {
    QTest::qWait(ms);
}

class PlayWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!haveXdotool()) GTEST_SKIP() << "xdotool is not installed";
        platform::setSharedToolkit(&tk);
        ASSERT_TRUE(game.initWindow()) << "no OpenGL context";
        game.loadBGTexture();
        game.currentRules = &rules;
        testing::internal::CaptureStdout();
        game.startGame();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tk.glWindow()));
        ASSERT_TRUE(waitUntil([&] { return game.gameStarted == 0; }));
        settle();
    }
    void TearDown() override {
        testing::internal::GetCapturedStdout();
        platform::setSharedToolkit(nullptr);
    }

    // A board of the test's choosing in place of the dealt one, on screen.
    void useBoard(const std::vector<std::string>& columns) {
        setBoard(game, columns);
        game.markFrameDirty();
        settle();
    }
    std::string board() { return joined(boardText(game)); }

    // The centre of cell (x, y) on the screen, for a board with square shapes.
    QPoint cellOnScreen(int x, int y) {
        const auto& b = game.gameInfo->boardSpec;
        const float margin = b.hasLauncher ? 50.0f : 10.0f;
        const float cell = (768.0f - 2 * margin) / b.boardHeight;
        const float left = (1024.0f - b.boardWidth * cell) / 2.0f;
        const float wx = left + (x + 0.5f) * cell, wy = margin + (y + 0.5f) * cell;
        return tk.glWindow()->mapToGlobal(QPoint(static_cast<int>(wx), static_cast<int>(768 - wy)));
    }
    void moveTo(QPoint p) {
        xdotool("mousemove " + std::to_string(p.x()) + " " + std::to_string(p.y()));
    }
    void clickCell(int x, int y) {
        moveTo(cellOnScreen(x, y));
        xdotool("click 1");
    }

    platform::QtToolkit tk;
    TarnelAppDelegate game{tk};
    plist::Value rules = TarnelAppDelegate::createZoredeRules();
};

const std::vector<std::string> kStripes = {"AABBAABB", "CCDDCCDD", "AABBAABB", "CCDDCCDD",
                                           "AABBAABB", "CCDDCCDD", "AABBAABB", "CCDDCCDD"};

}  // namespace

TEST_F(PlayWindow, AnArrowKeyBetweenTheClickAndTheSpaceBarLeavesTheSelectionAlone) {
    useBoard(kStripes);
    clickCell(0, 0);
    ASSERT_TRUE(waitUntil([&] { return game.getBoardPieceAtX(0, 0)->selected != 0; }));
    xdotool("key Left key space");
    ASSERT_TRUE(waitUntil([&] { return game.getBoardPieceAtX(0, 0)->color != 1; }))
        << "the region was not removed: " << board();
    EXPECT_EQ(boardText(game)[0], "BBAABB..");
}
