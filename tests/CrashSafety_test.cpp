// Files that survive the game being killed while it writes them, and a folder the game cannot
// write into. The child (tests/crash/CrashChild.cpp) writes BestScores.dict or RulesDict.dict
// in a tight loop; it is killed with SIGKILL at random moments, and after every kill the file
// must be the table before the last write or the one after it, never anything else.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "EngineFixtures.h"
#include "HeadlessPlayer.h"

namespace {

namespace fs = std::filesystem;
using plist::Value;

constexpr int64_t kFirstScore = 1000000;  // as in CrashChild.cpp
constexpr int kKills = 25;

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void spit(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A child writing in a loop, and the numbers of the writes it has finished.
class WritingChild {
  public:
    WritingChild(const char* mode, const std::string& folder) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            execl(TARNEL_CRASH_CHILD, TARNEL_CRASH_CHILD, mode, folder.c_str(),
                  std::to_string(fds[1]).c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        fd_ = fds[0];
    }
    ~WritingChild() {
        if (pid_ > 0) killNow();
        if (fd_ >= 0) close(fd_);
    }

    bool started() const { return pid_ > 0 && fd_ >= 0; }

    // Waits for the first finished write (so that the kill lands inside the loop).
    bool waitForFirstWrite(int ms) {
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, ms) != 1) return false;
        return readReport();
    }

    // SIGKILL, then every report the child managed to send before it.
    void killNow() {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        killedBySignal_ = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        pid_ = -1;
        while (readReport()) {
        }
    }

    std::optional<uint64_t> lastFinished() const { return last_; }
    bool killedBySignal() const { return killedBySignal_; }

  private:
    bool readReport() {
        uint64_t n = 0;
        if (read(fd_, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) return false;
        last_ = n;
        return true;
    }

    pid_t pid_ = -1;
    int fd_ = -1;
    std::optional<uint64_t> last_;
    bool killedBySignal_ = false;
};

// Left behind when a kill lands between creating the temporary file and renaming it:
// ".NAME.XXXXXX" (the lock file beside it is no temporary file).
int temporaryFiles(const std::string& folder, const std::string& name) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string file = e.path().filename().string();
        n += file.size() == name.size() + 8 && file.rfind("." + name + ".", 0) == 0;
    }
    return n;
}

// The number of entries of a best-score table the child wrote, if it is one: "Zorede" holds
// scores kFirstScore - k + 1 ... kFirstScore in order, each with its date.
::testing::AssertionResult childTable(const std::string& path, size_t& entries) {
    const plist::ReadResult read = plist::readFile(path);
    if (!read.ok) return ::testing::AssertionFailure() << "unreadable: " << read.error;
    if (!read.value.isDictionary() || read.value.asDictionary().size() != 1)
        return ::testing::AssertionFailure() << "not a table of one game";
    const Value* list = read.value.find("Zorede");
    if (!list || !list->isArray()) return ::testing::AssertionFailure() << "no list for Zorede";
    const plist::Array& a = list->asArray();
    for (size_t j = 0; j < a.size(); ++j) {
        const Value* score = a[j].find("Score");
        const Value* date = a[j].find("Date");
        const int64_t want = kFirstScore - static_cast<int64_t>(a.size() - 1 - j);
        if (!score || !score->isInteger() || score->asInteger() != want || !date || !date->isDate())
            return ::testing::AssertionFailure()
                   << "entry " << j << " of " << a.size() << " is not score " << want;
    }
    entries = a.size();
    return ::testing::AssertionSuccess();
}

TEST(CrashSafety, BestScoresAreTheOldTableOrTheNewOneAfterEveryKill) {
    enginetest::TempFolder folder;
    const std::string path = folder.path() + "/BestScores.dict";
    std::mt19937 random(20261201);
    size_t known = 0;  // entries of the table as the last kill left it
    int midWrite = 0;
    for (int round = 0; round < kKills; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round + 1));
        WritingChild child("scores", folder.path());
        ASSERT_TRUE(child.started());
        ASSERT_TRUE(child.waitForFirstWrite(30000)) << "the child wrote nothing";
        usleep(std::uniform_int_distribution<useconds_t>(0, 20000)(random));
        child.killNow();
        ASSERT_TRUE(child.killedBySignal());

        // Write n leaves n + 1 entries; the one after the last report may have finished too.
        const size_t finished = *child.lastFinished() + 1;
        size_t entries = 0;
        ASSERT_TRUE(childTable(path, entries));
        EXPECT_TRUE(entries == finished || entries == finished + 1)
            << entries << " entries after " << finished << " finished writes";
        EXPECT_GT(entries, known) << "a write was lost";
        known = entries;
        // The next write clears what a killed one left: never more than the last kill's file.
        const int litter = temporaryFiles(folder.path(), "BestScores.dict");
        EXPECT_LE(litter, 1);
        midWrite += litter;
    }
    std::cout << "[ stats    ] " << kKills << " kills, " << midWrite
              << " inside a write (temporary file left behind), " << known
              << " game ends on file\n";

    // What the game wrote is a table that other property-list tools read the same way.
    const std::string python =
        fs::exists("/usr/bin/python3") ? std::string("/usr/bin/python3") : std::string("python3");
    const std::string check =
        python +
        " -c 'import plistlib,sys; d=plistlib.load(open(sys.argv[1],\"rb\")); "
        "s=[e[\"Score\"] for e in d[\"Zorede\"]]; "
        "sys.exit(0 if s==sorted(s) and len(s)==int(sys.argv[2]) else 1)' '" +
        path + "' " + std::to_string(known);
    EXPECT_EQ(std::system(check.c_str()), 0) << "plistlib reads another table";
}

TEST(CrashSafety, RulesFileIsMissingOrWholeAfterEveryKill) {
    enginetest::TempFolder folder;
    const std::string path = folder.path() + "/RulesDict.dict";
    platform::HeadlessToolkit tk;
    TarnelAppDelegate builder(tk);
    Value builtIns = Value::dictionary();
    builtIns.set("Zorede", TarnelAppDelegate::createZoredeRules());
    builtIns.set("DeVoreva", builder.createTestGameTwo());

    std::mt19937 random(7);
    int whole = 0, missing = 0;
    for (int round = 0; round < kKills; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round + 1));
        WritingChild child("rules", folder.path());
        ASSERT_TRUE(child.started());
        ASSERT_TRUE(child.waitForFirstWrite(30000)) << "the child wrote nothing";
        usleep(std::uniform_int_distribution<useconds_t>(0, 20000)(random));
        child.killNow();
        ASSERT_TRUE(child.killedBySignal());
        if (!fs::exists(path)) {
            ++missing;  // killed between removing it and writing it again
            continue;
        }
        const plist::ReadResult read = plist::readFile(path);
        ASSERT_TRUE(read.ok) << read.error;
        EXPECT_EQ(read.value, builtIns) << "a rules file other than the built-in one";
        ++whole;
    }
    std::cout << "[ stats    ] " << kKills << " kills: " << whole << " whole files, " << missing
              << " between removal and write, " << temporaryFiles(folder.path(), "RulesDict.dict")
              << " temporary files left\n";
}

// --- Folders the game cannot write into ---

size_t count(const std::string& haystack, const std::string& needle) {
    size_t n = 0;
    for (size_t at = 0; (at = haystack.find(needle, at)) != std::string::npos; at += needle.size())
        ++n;
    return n;
}

// As root no permission stops a write; a "folder" that is a regular file stops it for anyone.
TEST(UnwritableFolder, TheGameRunsAndSaysOnceWhyEachWriteFails) {
    enginetest::TempFolder parent;
    const std::string folder = parent.path() + "/tarnel";
    spit(folder, "a regular file where the game's folder should be\n");
    platform::HeadlessToolkit tk(folder);
    TarnelAppDelegate game(tk);
    player::HeadlessPlayer play(game, tk);
    srandom(3);

    testing::internal::CaptureStdout();
    play.launch();
    ASSERT_TRUE(play.startZorede()) << "the built-in rule sets serve the run";
    ASSERT_GT(play.playToEnd(), 0);
    const std::string out = testing::internal::GetCapturedStdout();

    const std::string why = ": cannot create a temporary file in " + folder + ": Not a directory\n";
    EXPECT_EQ(count(out, "Could not write the rules file " + folder + "/RulesDict.dict" + why), 1u)
        << out.substr(0, 2000);
    EXPECT_EQ(count(out, "Could not save the best score to " + folder + "/BestScores.dict" + why),
              1u)
        << out.substr(out.size() > 2000 ? out.size() - 2000 : 0);
    // The game ended, and the player knows the score is not kept: the screen marks nothing.
    EXPECT_EQ(game.gamePaused, 1);
    EXPECT_EQ(tk.alerts.back().message, "Your best score could not be saved to " + folder +
                                            "/BestScores.dict: cannot create a temporary file "
                                            "in " +
                                            folder + ": Not a directory.");
    ASSERT_TRUE(game.scoresOnScreen.has_value());
    EXPECT_EQ(game.scoresOnScreen->asArray().size(), 0u);
    EXPECT_EQ(game.currHighlight, -1);
    EXPECT_EQ(slurp(folder), "a regular file where the game's folder should be\n");

    // And the next game plays on the same terms.
    testing::internal::CaptureStdout();
    play.escape();
    play.eventTick();
    EXPECT_GT(play.playToEnd(), 0);
    const std::string second = testing::internal::GetCapturedStdout();
    EXPECT_EQ(count(second, "Could not save the best score to"), 1u);
}

TEST(ReadOnlyFolder, KeepsEveryFileItHadAndSaysWhyItCannotWrite) {
    enginetest::TempFolder folder;
    const std::string scores = folder.path() + "/BestScores.dict";
    const std::string rules = folder.path() + "/RulesDict.dict";
    {
        platform::HeadlessToolkit tk(folder.path());
        TarnelAppDelegate writer(tk);
        testing::internal::CaptureStdout();
        writer.createTestRulesDict();  // the file a first launch leaves
        testing::internal::GetCapturedStdout();
    }
    Value table = Value::dictionary();
    table.set("Zorede", Value::array());
    for (int64_t s : {3, 5, 9}) {
        Value e = Value::dictionary();
        e.set("Date", Value::date({1766000000.0}));
        e.set("Score", Value::integer(s));
        table.find("Zorede")->asArray().push_back(e);
    }
    ASSERT_EQ(plist::writeFileAtomically(scores, table), "");
    const std::string rulesBytes = slurp(rules), scoresBytes = slurp(scores);
    ASSERT_EQ(chmod(folder.path().c_str(), 0555), 0);
    struct Restore {
        std::string path;
        ~Restore() { chmod(path.c_str(), 0755); }
    } restore{folder.path()};
    if (access(folder.path().c_str(), W_OK) == 0)
        GTEST_SKIP() << "root writes into read-only folders (UnwritableFolder covers root)";

    platform::HeadlessToolkit tk(folder.path());
    TarnelAppDelegate game(tk);
    player::HeadlessPlayer play(game, tk);
    srandom(5);
    testing::internal::CaptureStdout();
    play.launch();
    ASSERT_TRUE(play.startZorede());
    ASSERT_GT(play.playToEnd(), 0);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(count(out, "Could not save the best score to " + scores +
                             ": cannot create a temporary file in " + folder.path() +
                             ": Permission denied\n"),
              1u)
        << out.substr(out.size() > 2000 ? out.size() - 2000 : 0);
    ASSERT_TRUE(game.scoresOnScreen.has_value());
    EXPECT_EQ(game.scoresOnScreen->asArray().size(), 3u) << "the old three, which are kept";
    EXPECT_EQ(slurp(scores), scoresBytes);
    EXPECT_EQ(slurp(rules), rulesBytes);

    // An unreadable table that cannot be moved aside stays where it is, untouched.
    chmod(folder.path().c_str(), 0755);
    spit(scores, "not a table");
    chmod(folder.path().c_str(), 0555);
    testing::internal::CaptureStdout();
    play.escape();
    play.eventTick();
    ASSERT_GT(play.playToEnd(), 0);
    out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(count(out, "and could not be moved aside\n"), 1u) << out.substr(0, 2000);
    EXPECT_EQ(slurp(scores), "not a table");
    EXPECT_FALSE(fs::exists(scores + ".unreadable"));
}

}  // namespace
