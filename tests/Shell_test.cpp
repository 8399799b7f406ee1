// Launch, game selection, game start and the "Actions" menu, on a headless toolkit whose
// application folder is a fresh temporary folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "TarnelAppDelegate.h"
#include "platform/HeadlessToolkit.h"

namespace {

namespace fs = std::filesystem;

struct TempDir {
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "tarnel-shell-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string path;
};

class Shell : public ::testing::Test {
  protected:
    TempDir dir;
    platform::HeadlessToolkit tk{dir.path};
    TarnelAppDelegate app{tk};

    void launch() {
        ::testing::internal::CaptureStdout();
        app.applicationDidFinishLaunching();
        launchOutput = ::testing::internal::GetCapturedStdout();
    }
    void startZorede() {
        ASSERT_TRUE(tk.selection.choose("Zorede"));
        ::testing::internal::CaptureStdout();
        tk.selection.pressStart();
        ::testing::internal::GetCapturedStdout();
    }
    platform::MenuItem* actionItem(int index) {
        return tk.menu.itemAt(1)->submenu()->itemAt(index);
    }

    std::string launchOutput;
};

TEST_F(Shell, AfterLaunchOnlyTheSelectionWindowShows) {
    launch();
    EXPECT_FALSE(app.launch.hasFailed());
    ASSERT_NE(app.gameWindow, nullptr);
    EXPECT_EQ(app.gameWindow, tk.gameWindow());
    EXPECT_FALSE(tk.window()->isVisible());
    EXPECT_TRUE(tk.selection.isVisible());
    EXPECT_EQ(app.window(), &tk.selection);
    EXPECT_EQ(app.gamePaused, 1);
    EXPECT_EQ(app.gameStarted, 0);
    EXPECT_EQ(app.gameInfo, nullptr);
    EXPECT_EQ(app.currentRules, nullptr);
    EXPECT_EQ(app.bgTexture, 0u);
    EXPECT_EQ(tk.liveTimerCount(), 0);
    EXPECT_EQ(app.eventTimer, nullptr);
    EXPECT_EQ(app.userEventTimer, nullptr);
    EXPECT_EQ(app.scoresTimer, nullptr);
    EXPECT_TRUE(tk.alerts.empty());
    // Offered: "None" then "Zorede"; "DeVoreva" stays loaded but is not offered.
    EXPECT_EQ(tk.selection.itemTitles(), (std::vector<std::string>{"None", "Zorede"}));
    EXPECT_EQ(tk.selection.titleOfSelectedItem(), "None");
    ASSERT_TRUE(app.allGameRules.has_value());
    EXPECT_NE(app.allGameRules->find("DeVoreva"), nullptr);
}

TEST_F(Shell, ChoosingAGameShowsItsDescriptionAndNoneKeepsIt) {
    launch();
    tk.selection.setDescription("placeholder");
    ASSERT_TRUE(tk.selection.choose("Zorede"));
    ASSERT_NE(app.currentRules, nullptr);
    EXPECT_EQ(app.currentRules, app.allGameRules->find("Zorede"));
    const std::string zorede =
        app.allGameRules->find("Zorede")->find("GameDescription")->asString();
    EXPECT_EQ(tk.selection.description(), zorede);

    ASSERT_TRUE(tk.selection.choose("None"));
    EXPECT_EQ(app.currentRules, nullptr);
    EXPECT_EQ(tk.selection.description(), zorede);

    tk.selection.pressStart();  // with "None" chosen nothing starts
    EXPECT_EQ(app.gameInfo, nullptr);
    EXPECT_EQ(tk.liveTimerCount(), 0);
    EXPECT_TRUE(tk.selection.isVisible());
    EXPECT_FALSE(tk.window()->isVisible());
    EXPECT_EQ(app.gamePaused, 1);
}

TEST_F(Shell, StartingZoredeShowsTheBoardWindowAndMakesOneEventTimer) {
    launch();
    // A best-score screen of an earlier game ends with the new start.
    app.scoresTimer = tk.scheduleRepeatingTimer(0.033, [](platform::Timer&) {});
    startZorede();
    ASSERT_NE(app.gameInfo, nullptr);
    EXPECT_EQ(app.gameInfo->gameName, "Zorede");
    EXPECT_EQ(app.gameInfo->boardSpec.boardWidth, 8);
    EXPECT_EQ(app.gameInfo->boardSpec.boardHeight, 8);
    EXPECT_TRUE(tk.window()->isVisible());
    EXPECT_FALSE(tk.selection.isVisible());
    EXPECT_EQ(app.gameStarted, 1);
    EXPECT_EQ(app.gamePaused, 0);
    EXPECT_EQ(app.scoresTimer, nullptr);
    ASSERT_NE(app.eventTimer, nullptr);
    EXPECT_DOUBLE_EQ(app.eventTimer->interval(), 0.033);
    EXPECT_EQ(tk.liveTimerCount(), 1);
    EXPECT_EQ(tk.liveTimerCount(0.033), 1);
    // No permanent 1 ms poll: input is polled when the window says some arrived.
    EXPECT_EQ(app.userEventTimer, nullptr);
    EXPECT_TRUE(static_cast<bool>(tk.window()->listener));
    // The board was asked to be drawn.
    EXPECT_GT(tk.window()->view.redrawRequests, 0u);

    // A second start replaces the game and keeps the one timer.
    BoardPiece stale;
    app.gameInfo->score = 77;
    app.downPiece = app.upPiece = &stale;
    tk.selection.pressStart();
    ASSERT_NE(app.gameInfo, nullptr);
    EXPECT_EQ(app.gameInfo->score, 0u);
    EXPECT_EQ(app.downPiece, nullptr);
    EXPECT_EQ(app.upPiece, nullptr);
    EXPECT_EQ(tk.liveTimerCount(), 1);
}

TEST_F(Shell, StartBindsSpaceToTheRemoveSelectionMenuItem) {
    launch();
    startZorede();
    EXPECT_EQ(actionItem(0)->title(), "Remove Selection");
    EXPECT_EQ(actionItem(0)->keyEquivalent(), " ");
    EXPECT_EQ(actionItem(0)->keyEquivalentModifierMask(), 0u);
    EXPECT_TRUE(actionItem(0)->isEnabled());
    EXPECT_EQ(actionItem(1)->title(), "Action 2");
}

TEST_F(Shell, NoOpenGLContextEndsTheLaunchWithAnAlert) {
    tk.canCreateGameWindow = false;
    ::testing::internal::CaptureStderr();
    launch();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(app.launch.hasFailed());
    EXPECT_EQ(app.gameWindow, nullptr);
    ASSERT_EQ(tk.alerts.size(), 1u);
    EXPECT_NE(tk.alerts[0].message.find("No OpenGL context could be made"), std::string::npos);
    EXPECT_EQ(err, "tarnel: no OpenGL context could be made; quitting.\n");
    // The selection window showed its list before; the run ends here, with no game.
    EXPECT_EQ(tk.selection.itemTitles(), (std::vector<std::string>{"None", "Zorede"}));
    ASSERT_TRUE(tk.selection.choose("Zorede"));
    tk.selection.pressStart();
    EXPECT_EQ(app.gameInfo, nullptr);
    EXPECT_EQ(tk.liveTimerCount(), 0);
}

TEST_F(Shell, StartPressedBeforeTheLaunchFinishedStartsTheGameWhenItHas) {
    tk.holdFirstPaint = true;
    launch();
    EXPECT_FALSE(app.launch.ready());
    EXPECT_EQ(app.gameWindow, nullptr) << "the context is made after the first paint";
    EXPECT_EQ(tk.selection.itemTitles(), (std::vector<std::string>{"None", "Zorede"}))
        << "the list is there for the first paint";
    startZorede();
    EXPECT_EQ(app.gameInfo, nullptr);
    EXPECT_TRUE(tk.selection.isVisible());

    ::testing::internal::CaptureStdout();
    tk.paintSelectionWindow();
    ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(app.launch.ready());
    ASSERT_NE(app.gameInfo, nullptr);
    EXPECT_EQ(app.gameInfo->gameName, "Zorede");
    EXPECT_TRUE(tk.window()->isVisible());
    EXPECT_FALSE(tk.selection.isVisible());
    EXPECT_EQ(app.gameStarted, 1);
}

TEST_F(Shell, TheFirstEventTickAnnouncesTheStart) {
    launch();
    startZorede();
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(tk.tick(0.033), 1);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(app.gameStarted, 0);
    EXPECT_EQ(out.rfind("processing event 1\n", 0), 0u) << out;
}

// A started Zorede whose board is one colour, its whole board selected: a removal is easy to
// see, and whether one happened is unmistakable.
class ShellPlaying : public Shell {
  protected:
    void SetUp() override {
        launch();
        startZorede();
        ::testing::internal::CaptureStdout();
        tk.tick(0.033);
        for (BoardPiece& p : app.gameInfo->boardSpec.pieces) p.color = 1;
        app.upPiece = app.getBoardPieceAtX(0, 0);
        app.processUserEvent(app.mouseUpIsUserAction());
        ::testing::internal::GetCapturedStdout();
        ASSERT_EQ(selectedPieces(), 64);
        ASSERT_EQ(app.gameInfo->eventQueue, nullptr);
    }
    int selectedPieces() {
        int n = 0;
        for (const BoardPiece& p : app.gameInfo->boardSpec.pieces) n += p.pieceID && p.selected;
        return n;
    }
    int queuedEvents() {
        int n = 0;
        for (GameEvent* e = app.gameInfo->eventQueue; e; e = e->next) ++n;
        return n;
    }
};

TEST_F(ShellPlaying, TheRemoveSelectionItemActsLikeTheSpaceBar) {
    ASSERT_TRUE(tk.chooseMenuItem("Remove Selection"));
    EXPECT_EQ(selectedPieces(), 0);
    EXPECT_EQ(app.getBoardPieceAtX(3, 3)->pieceID, 0u);
    // Its events ran at once, not at the next tick: the removal scored, and the completion
    // check found no move left and ended the game in the same drain.
    EXPECT_EQ(queuedEvents(), 0);
    EXPECT_EQ(app.gameInfo->score, 1u);
    ASSERT_FALSE(tk.alerts.empty());
    EXPECT_EQ(tk.alerts[0].message.rfind("No more moves!", 0), 0u) << tk.alerts[0].message;
}

TEST_F(ShellPlaying, AMenuItemChosenByItsKeyLeavesTheKeyToThePoll) {
    tk.window()->keyDownMenuAction = true;
    ASSERT_TRUE(tk.chooseMenuItem("Remove Selection"));
    EXPECT_EQ(selectedPieces(), 64);
    EXPECT_EQ(queuedEvents(), 0);
    // The key itself reaches the game through the poll, once.
    tk.window()->postKey(' ');
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(tk.tick(0.001), 1);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(selectedPieces(), 0);
    EXPECT_EQ(app.gameInfo->score, 1u) << "one removal, scored once";
}

TEST_F(ShellPlaying, MenuActionsDoNothingWhilePausedOrWithoutAKey) {
    app.gamePaused = 1;
    ASSERT_TRUE(tk.chooseMenuItem("Remove Selection"));
    EXPECT_EQ(selectedPieces(), 64);
    app.gamePaused = 0;
    app.checkMenuAction(nullptr);
    // "Action 2" has no key: without the guard it would find the unkeyed colour-region event.
    ASSERT_TRUE(tk.chooseMenuItem("Action 2"));
    EXPECT_EQ(selectedPieces(), 64);
    EXPECT_EQ(queuedEvents(), 0);
}

// A model with vertex arrays of its own, as a loaded one has.
Sprite* modelWithVertices() {
    auto* s = static_cast<Sprite*>(calloc(1, sizeof(Sprite)));
    s->vertexCount = 3;
    s->vertices = static_cast<Vector3*>(calloc(3, sizeof(Vector3)));
    s->baseVertices = static_cast<Vector3*>(calloc(3, sizeof(Vector3)));
    return s;
}

TEST_F(Shell, AtTheEndEveryModelIsFreedAndNothingIsSaid) {
    // The board's models and the best-score screen's twenty (chained for drawing): the
    // sanitizer build reports any block left behind.
    auto other = std::make_unique<TarnelAppDelegate>(tk);
    other->applicationDidFinishLaunching();
    other->pieceSprites[1] = modelWithVertices();
    other->pieceSprites[10] = modelWithVertices();
    for (int i = 0; i < 20; ++i) {
        other->spriteList[i] = modelWithVertices();
        if (i > 0) other->spriteList[i - 1]->next = other->spriteList[i];
    }
    ::testing::internal::CaptureStdout();
    other.reset();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

TEST_F(Shell, TheControllerLeavesNoCallbacksBehind) {
    auto other = std::make_unique<TarnelAppDelegate>(tk);
    other->applicationDidFinishLaunching();
    other.reset();
    // Choosing in the list or the menu after the controller is gone must not reach it.
    EXPECT_FALSE(static_cast<bool>(tk.selection.selectAction));
    EXPECT_FALSE(static_cast<bool>(tk.menuAction));
}

}  // namespace
