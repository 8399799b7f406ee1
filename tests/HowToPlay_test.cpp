// How to Play and About: the texts composed from the rule set and the build, and the Help
// items that show them in the toolkit's text window.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "EngineFixtures.h"
#include "HeadlessPlayer.h"
#include "features/HowToPlay.h"

using namespace enginetest;

namespace {

// What the keys table says a key does ("" when the table has no row for it).
std::string rowOf(const std::string& text, const std::string& key) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const std::string head = "  " + key + "  ";
        if (line.rfind(head, 0) != 0) continue;
        const size_t what = line.find_first_not_of(' ', head.size());
        return what == std::string::npos ? std::string() : line.substr(what);
    }
    return {};
}

struct KeysCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> rows;  // key, what its row says ("": none)
};

std::ostream& operator<<(std::ostream& o, const KeysCase& c) {
    return o << c.name;
}

class HowToPlayKeys : public ::testing::TestWithParam<KeysCase> {
  protected:
    std::unique_ptr<GameInfo> game() const {
        const std::string name = GetParam().name;
        if (name == "Zorede")
            return TarnelAppDelegate::convertQuietly(TarnelAppDelegate::createZoredeRules());
        auto g = makeGame(4, 4);
        g->gameName = "Quartet";
        g->gameDescriptionText = "Clear regions of three or more.";
        if (name == "NoMoves") return g;
        // Listed as the conversion lists them, the array's last element first: the first of a
        // key is the one that key runs.
        addUserEvent(*g, 4, UserRotateSelection, 'd');
        addUserEvent(*g, 3, UserSelectColorRegion, 0, 3);
        addUserEvent(*g, 2, UserRemoveSelection, 'd');
        addUserEvent(*g, 1, UserRemoveSelection, '\r');
        return g;
    }
};

TEST_P(HowToPlayKeys, TheTableHasTheRuleSetsOwnKeys) {
    const std::unique_ptr<GameInfo> g = game();
    ASSERT_NE(g, nullptr);
    const std::string text = features::composeHowToPlay(g.get());
    EXPECT_EQ(text.rfind(g->gameName + "\n\n" + g->gameDescriptionText + "\n", 0), 0u) << text;
    for (const auto& [key, what] : GetParam().rows) EXPECT_EQ(rowOf(text, key), what) << key;
    // Every game's keys, whatever the rule set binds.
    EXPECT_EQ(rowOf(text, "F1"), "How to Play: this window");
    EXPECT_NE(rowOf(text, "Esc").find("New Board"), std::string::npos) << text;
    EXPECT_NE(rowOf(text, "Ctrl+Z").find("Undo"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(
    RuleSets, HowToPlayKeys,
    ::testing::Values(
        KeysCase{"Zorede",
                 {{"Click",
                   "Select Color Region: selects the colour region under the pointer when it "
                   "has at least 2 pieces; again, deselects it"},
                  {"Space", "Remove Selection: removes every selected piece"},
                  {"d", ""}}},
        KeysCase{"Other",
                 {{"Click",
                   "Select Color Region: selects the colour region under the pointer when it "
                   "has at least 3 pieces; again, deselects it"},
                  {"Space", ""},
                  {"Return", "Remove Selection: removes every selected piece"},
                  {"d", "Remove Selection: removes every selected piece"}}},
        KeysCase{"NoMoves", {{"Click", ""}, {"Space", ""}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HowToPlayKeys, ARuleSetWithoutMovesSaysSoAndAKeyOfNoEffectSaysThat) {
    auto g = makeGame(2, 2);
    EXPECT_NE(features::composeHowToPlay(g.get()).find("none: this game binds no click and no key"),
              std::string::npos);
    addUserEvent(*g, 1, UserFire, 'f');
    EXPECT_EQ(rowOf(features::composeHowToPlay(g.get()), "f"), "Fire (does nothing yet)");
    EXPECT_EQ(features::keyName(' '), "Space");
    EXPECT_EQ(features::keyName(1), "Character 1");
}

// The version CMake's project() gives, read from its file.
std::string projectVersion() {
    std::ifstream in(std::string(TARNEL_SOURCE_DIR) + "/CMakeLists.txt");
    std::stringstream s;
    s << in.rdbuf();
    std::smatch m;
    const std::string text = s.str();
    if (!std::regex_search(text, m, std::regex(R"(project\(tarnel VERSION ([0-9.]+))"))) return "?";
    return m[1];
}

class HelpItems : public ::testing::Test {
  protected:
    TempFolder folder;
    platform::HeadlessToolkit tk{folder.path()};
    TarnelAppDelegate game{tk};
    player::HeadlessPlayer play{game, tk};
};

TEST_F(HelpItems, HowToPlayShowsTheChosenGameThenTheRunningOneAndAboutTheBuild) {
    {
        player::QuietStdout quiet;
        play.launch();
    }
    // No game chosen yet: the keys every game has.
    tk.chooseHelp(platform::HelpCommand::HowToPlay);
    ASSERT_EQ(tk.textWindows.size(), 1u);
    EXPECT_EQ(tk.textWindows[0].title, "How to Play");
    EXPECT_EQ(tk.textWindows[0].text.rfind("No game is chosen yet", 0), 0u);
    EXPECT_NE(tk.textWindows[0].text.find("\nKeys of every game\n"), std::string::npos);
    EXPECT_EQ(rowOf(tk.textWindows[0].text, "Space"), "");
    tk.textWindows.clear();
    // Before Start: the game chosen in the selection window.
    ASSERT_TRUE(tk.selection.choose("Zorede"));
    tk.chooseHelp(platform::HelpCommand::HowToPlay);
    ASSERT_EQ(tk.textWindows.size(), 1u);
    EXPECT_EQ(tk.textWindows[0].text.rfind("Zorede\n\nSelect any number of color regions", 0), 0u)
        << tk.textWindows[0].text;
    EXPECT_EQ(rowOf(tk.textWindows[0].text, "Space"),
              "Remove Selection: removes every selected piece");
    // Reading the rule set for help binds no menu item: the Actions menu waits for Start.
    EXPECT_EQ(tk.menu.itemAt(1)->submenu()->itemAt(0)->title(), "Action 1");

    // A running game of other rules: its own keys.
    {
        player::QuietStdout quiet;
        ASSERT_TRUE(play.startZorede());
    }
    addUserEvent(*game.gameInfo, 9, UserRemoveSelection, 'x');
    tk.chooseHelp(platform::HelpCommand::HowToPlay);
    ASSERT_EQ(tk.textWindows.size(), 2u);
    EXPECT_EQ(rowOf(tk.textWindows[1].text, "x"), "Remove Selection: removes every selected piece");
    EXPECT_EQ(game.gameStarted, 0) << "the game goes on";

    tk.chooseHelp(platform::HelpCommand::About);
    ASSERT_EQ(tk.textWindows.size(), 3u);
    EXPECT_EQ(tk.textWindows[2].title, "About Tarnel");
    const std::string& about = tk.textWindows[2].text;
    EXPECT_EQ(about.rfind("Tarnel\nVersion " + projectVersion() + "\n", 0), 0u) << about;
    EXPECT_NE(about.find("Copyright (C) 2026 the Tarnel developers\nAll rights reserved.\n"),
              std::string::npos);
    EXPECT_NE(about.find("Files: " + folder.path() + "\n"), std::string::npos) << about;
}

}  // namespace
