// Launch, game selection, game start and the "Actions" menu, on a headless toolkit whose
// application folder is a fresh temporary folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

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

// Characters (code points) of UTF-8 text; true when every byte sequence in it is whole.
size_t charactersOf(const std::string& text, bool* whole) {
    size_t n = 0;
    *whole = true;
    for (size_t at = 0; at < text.size(); ++n) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const size_t length = lead < 0x80    ? 1
                              : lead >= 0xF0 ? 4
                              : lead >= 0xE0 ? 3
                              : lead >= 0xC0 ? 2
                                             : 0;
        if (length == 0 || at + length > text.size()) {
            *whole = false;
            return n;
        }
        for (size_t i = 1; i < length; ++i)
            *whole = *whole && (static_cast<unsigned char>(text[at + i]) & 0xC0) == 0x80;
        at += length;
    }
    return n;
}

// A description of any length reaches the view as at most 64 Ki characters, cut between two
// characters, with a line saying the rest was left out; the view of the toolkit would take
// seconds and hundreds of MiB to lay out ten megabytes.
TEST_F(Shell, ALongDescriptionReachesTheViewCutAt64KiCharactersWithALineSayingSo) {
    const std::string leftOut =
        "\n\n[The rest of the description is left out: only its first 65449 characters are "
        "shown.]";
    std::string tenMegabytes;
    // One, two, three and four bytes a character, so that the cut falls inside every kind.
    while (tenMegabytes.size() < (10u << 20)) tenMegabytes += "a\u00e9\u20ac\U0001D11E";
    std::string fits;  // 64 Ki characters of two bytes each
    for (int i = 0; i < 65536; ++i) fits += "\u00e9";
    struct Case {
        const char* name;
        std::string description;
        bool whole;  // shown as written
    };
    const std::vector<Case> cases = {
        {"64 Ki characters", fits, true},
        {"one character more", fits + "z", false},
        {"ten megabytes", tenMegabytes, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plist::Value zorede = TarnelAppDelegate::createZoredeRules();
        zorede.set("GameDescription", plist::Value::string(c.description));
        plist::Value rules = plist::Value::dictionary();
        rules.set("Zorede", std::move(zorede));
        ASSERT_EQ(plist::writeFileAtomically(dir.path + "/RulesDict.dict", rules), "");
        platform::HeadlessToolkit own(dir.path);
        TarnelAppDelegate game(own);
        ::testing::internal::CaptureStdout();
        game.applicationDidFinishLaunching();
        ::testing::internal::GetCapturedStdout();
        ASSERT_TRUE(own.selection.choose("Zorede"));
        const std::string shown = own.selection.description();
        bool valid = false;
        const size_t characters = charactersOf(shown, &valid);
        EXPECT_TRUE(valid) << "cut inside a character";
        EXPECT_LE(characters, 65536u);
        if (c.whole) {
            EXPECT_EQ(shown, c.description);
            continue;
        }
        ASSERT_GT(shown.size(), leftOut.size());
        EXPECT_EQ(shown.substr(shown.size() - leftOut.size()), leftOut);
        const std::string start = shown.substr(0, shown.size() - leftOut.size());
        EXPECT_EQ(c.description.compare(0, start.size(), start), 0) << "the description's start";
        EXPECT_EQ(charactersOf(start, &valid), 65449u);
        // The game itself keeps the whole rule set: only the view is spared.
        EXPECT_EQ(game.currentRules->find("GameDescription")->asString(), c.description);
    }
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
