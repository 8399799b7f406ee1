// Where the game keeps its files: the one decision, both ways the build can make it, and the
// executable's folder as the file system names it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "EngineFixtures.h"
#include "TarnelAppDelegate.h"
#include "platform/Files.h"
#include "platform/HeadlessToolkit.h"

namespace {

namespace fs = std::filesystem;

TEST(FilesFolder, BesideTheExecutableOrInTheDesktopsDataFolder) {
    enginetest::TempFolder t;
    const std::string base = t.path();
    fs::create_directories(base + "/home");
    std::ofstream(base + "/blocked") << "a file where a folder should be";
    struct Case {
        const char* what;
        bool xdg;
        std::optional<std::string> xdgDataHome;  // none: unset
        std::string home;
        std::string exe;
        std::string want;  // empty: no folder, and a reason
    };
    const std::string exe = base + "/caf\xe9/bin";
    const Case cases[] = {
        {"beside the executable", false, "/elsewhere", base + "/home", exe, exe},
        {"an executable folder that is not known", false, std::nullopt, base + "/home", "", ""},
        {"XDG_DATA_HOME", true, base + "/xdg", base + "/home", exe, base + "/xdg/tarnel"},
        {"XDG_DATA_HOME unset", true, std::nullopt, base + "/home", exe,
         base + "/home/.local/share/tarnel"},
        {"XDG_DATA_HOME empty", true, "", base + "/home", exe, base + "/home/.local/share/tarnel"},
        {"XDG_DATA_HOME not absolute", true, "relative/data", base + "/home", exe,
         base + "/home/.local/share/tarnel"},
        {"no home at all", true, std::nullopt, "", exe, ""},
        {"a file in the way", true, base + "/blocked", base + "/home", exe, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const platform::FilesFolder f = platform::decideFilesFolder(
            c.xdg, c.xdgDataHome ? c.xdgDataHome->c_str() : nullptr,
            c.home.empty() ? nullptr : c.home.c_str(), c.exe, "the exe is gone");
        EXPECT_EQ(f.path, c.want);
        if (c.want.empty()) {
            EXPECT_FALSE(f.problem.empty());
            continue;
        }
        EXPECT_EQ(f.problem, "");
        if (!c.xdg) continue;
        // Created, and private to the user as the desktop's data folders are.
        struct stat st {};
        ASSERT_EQ(stat(c.want.c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0700u);
    }
    // The folder that could not be made is named with the reason, for the player to be told.
    const platform::FilesFolder blocked =
        platform::decideFilesFolder(true, (base + "/blocked").c_str(), nullptr, exe, "");
    EXPECT_EQ(blocked.tried, base + "/blocked/tarnel");
    EXPECT_EQ(blocked.problem, "cannot create " + base + "/blocked/tarnel: Not a directory");
    // A folder that is there already is used as it is.
    chmod((base + "/xdg/tarnel").c_str(), 0755);
    const std::string again = base + "/xdg";
    EXPECT_EQ(platform::decideFilesFolder(true, again.c_str(), nullptr, "", "").path,
              base + "/xdg/tarnel");
    struct stat st {};
    ASSERT_EQ(stat((base + "/xdg/tarnel").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);
}

// The files behave the same wherever the decision puts them: the rules written once there, a
// best score saved there.
TEST(FilesFolder, TheGamesFilesLiveInTheDecidedFolder) {
    enginetest::TempFolder t;
    const std::string home = t.path() + "/home";
    fs::create_directories(home);
    for (bool xdg : {false, true}) {
        SCOPED_TRACE(xdg ? "desktop data folder" : "beside the executable");
        const std::string exe = t.path() + "/bin";
        fs::create_directories(exe);
        const platform::FilesFolder f =
            platform::decideFilesFolder(xdg, nullptr, home.c_str(), exe, "");
        ASSERT_EQ(f.path, xdg ? home + "/.local/share/tarnel" : exe);
        platform::HeadlessToolkit tk(f.path);
        TarnelAppDelegate game(tk);
        testing::internal::CaptureStdout();
        game.setupGameSelections();
        game.gameInfo = std::make_unique<GameInfo>();
        game.gameInfo->gameName = "Zorede";
        game.gameInfo->score = 12;
        GameAction check;
        check.lowerIsBetter = 1;
        game.performActionCheckBestScores(&check);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(game.rulesPath(), f.path + "/RulesDict.dict");
        EXPECT_TRUE(plist::readFile(f.path + "/RulesDict.dict").ok);
        const plist::ReadResult scores = plist::readFile(f.path + "/BestScores.dict");
        ASSERT_TRUE(scores.ok) << scores.error;
        EXPECT_EQ(scores.value.find("Zorede")->asArray().size(), 1u);
    }
}

TEST(FilesFolder, TheExecutablesFolderAsTheFileSystemNamesIt) {
    std::string problem;
    // The kernel names the executable with every link on the way resolved.
    const std::string here = fs::canonical(TARNEL_BINARY_DIR "/tests").string();
    EXPECT_EQ(platform::executableFolder(&problem), here);
    EXPECT_EQ(problem, "");
    // This build's choice is one of the two above.
    const platform::FilesFolder& f = platform::filesFolder();
    if (platform::filesInXdgData()) {
        EXPECT_NE(f.path.find("/tarnel"), std::string::npos) << f.path;
    } else {
        EXPECT_EQ(f.path, here);
    }
}

}  // namespace

TEST(GalleryFolder, BesideTheProgramFirstThenTheInstalledDataFolderAndOnlyRuleSetFiles) {
    enginetest::TempFolder root;
    const std::string r = root.path();
    fs::create_directories(r + "/build/gallery");
    fs::create_directories(r + "/usr/games");
    fs::create_directories(r + "/usr/share/tarnel/gallery");
    const std::string fromBin = "../share/tarnel/gallery";
    // The build's copy beside its program; an installed program's data folder; neither.
    EXPECT_EQ(platform::decideGalleryFolder(r + "/build", fromBin), r + "/build/gallery");
    EXPECT_EQ(platform::decideGalleryFolder(r + "/usr/games", fromBin),
              r + "/usr/games/../share/tarnel/gallery");
    EXPECT_EQ(platform::decideGalleryFolder(r + "/usr", fromBin), "");
    EXPECT_EQ(platform::decideGalleryFolder("", fromBin), "");

    // Regular *.dict files, by name; no folder, hidden file or other ending.
    const std::string g = r + "/build/gallery";
    for (const char* name : {"b.dict", "a.dict", ".hidden.dict", "notes.txt", "dict"})
        std::ofstream(g + "/" + name) << "x";
    fs::create_directories(g + "/folder.dict");
    EXPECT_EQ(platform::ruleSetFilesIn(g),
              (std::vector<std::string>{g + "/a.dict", g + "/b.dict"}));
    EXPECT_TRUE(platform::ruleSetFilesIn(r + "/none").empty());
}
