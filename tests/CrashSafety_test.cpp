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
#include <functional>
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

// --- Two copies of the game in one folder ---

// Two real processes end games of their own at the same time, each writing BestScores.dict
// after every game: each write is a read-merge-write under the lock, so neither drops the
// other's scores however their writes interleave.
TEST(TwoCopies, GameEndsAtTheSameTimeKeepEveryScore) {
    enginetest::TempFolder folder;
    constexpr int kGames = 120;
    struct Copy {
        pid_t pid = -1;
        int go = -1, reports = -1;
    };
    auto start = [&](const char* name) {
        Copy c;
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return c;
        c.pid = fork();
        if (c.pid == 0) {
            dup2(in[0], 0);
            close(in[1]);
            close(out[0]);
            execl(TARNEL_CRASH_CHILD, TARNEL_CRASH_CHILD, "rank", folder.path().c_str(),
                  std::to_string(out[1]).c_str(), name, std::to_string(kGames).c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        c.go = in[1];
        c.reports = out[0];
        return c;
    };
    Copy copies[2] = {start("Zorede"), start("DeVoreva")};
    for (const Copy& c : copies) {
        ASSERT_GT(c.pid, 0);
        pollfd ready{c.reports, POLLIN, 0};
        uint64_t n = 0;
        ASSERT_EQ(poll(&ready, 1, 60000), 1);
        ASSERT_EQ(read(c.reports, &n, sizeof n), static_cast<ssize_t>(sizeof n));
        ASSERT_EQ(n, UINT64_MAX) << "not ready";
    }
    for (const Copy& c : copies) ASSERT_EQ(write(c.go, "g", 1), 1);

    // Who finished a game when: the reports of both arrive as the writes happen.
    std::string order;
    int open = 2;
    pollfd fds[2] = {{copies[0].reports, POLLIN, 0}, {copies[1].reports, POLLIN, 0}};
    while (open > 0) {
        ASSERT_GT(poll(fds, 2, 60000), 0) << "a copy hangs";
        for (int i = 0; i < 2; ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP))) continue;
            uint64_t n = 0;
            if (read(fds[i].fd, &n, sizeof n) == static_cast<ssize_t>(sizeof n)) {
                order += static_cast<char>('A' + i);
            } else {
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (const Copy& c : copies) {
        int status = 0;
        ASSERT_EQ(waitpid(c.pid, &status, 0), c.pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        close(c.go);
        close(c.reports);
    }
    size_t switches = 0;
    for (size_t i = 1; i < order.size(); ++i) switches += order[i] != order[i - 1];
    std::cout << "[ stats    ] " << order.size() << " game ends, the writer changed " << switches
              << " times\n";

    const plist::ReadResult table = plist::readFile(folder.path() + "/BestScores.dict");
    ASSERT_TRUE(table.ok) << table.error;
    for (const char* name : {"Zorede", "DeVoreva"}) {
        SCOPED_TRACE(name);
        const Value* list = table.value.find(name);
        ASSERT_TRUE(list && list->isArray());
        ASSERT_EQ(list->asArray().size(), static_cast<size_t>(kGames)) << "scores were lost";
        for (size_t j = 0; j < list->asArray().size(); ++j)
            EXPECT_EQ(list->asArray()[j].find("Score")->asInteger(),
                      kFirstScore - kGames + 1 + static_cast<int64_t>(j));
    }
}

// Two copies launched together in a fresh folder (a double-click twice): one writes the rules
// file, the other finds it; neither reports a failure, and nothing is left beside the file.
TEST(TwoCopies, LaunchedTogetherWriteTheRulesFileOnceAndQuietly) {
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        enginetest::TempFolder folder;
        struct Copy {
            pid_t pid = -1;
            int go = -1, ready = -1;
            std::string out;
        } copies[2];
        for (int i = 0; i < 2; ++i) {
            Copy& c = copies[i];
            c.out =
                folder.path() + "/../launch-" + std::to_string(getpid()) + "-" + std::to_string(i);
            int in[2], rep[2];
            ASSERT_EQ(pipe(in), 0);
            ASSERT_EQ(pipe(rep), 0);
            c.pid = fork();
            if (c.pid == 0) {
                dup2(in[0], 0);
                const int fd = open(c.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                dup2(fd, 1);
                close(in[1]);
                close(rep[0]);
                execl(TARNEL_CRASH_CHILD, TARNEL_CRASH_CHILD, "launch", folder.path().c_str(),
                      std::to_string(rep[1]).c_str(), static_cast<char*>(nullptr));
                _exit(127);
            }
            close(in[0]);
            close(rep[1]);
            c.go = in[1];
            c.ready = rep[0];
            uint64_t n = 0;
            ASSERT_EQ(read(c.ready, &n, sizeof n), static_cast<ssize_t>(sizeof n));
        }
        for (Copy& c : copies) ASSERT_EQ(write(c.go, "g", 1), 1);
        for (Copy& c : copies) {
            int status = 0;
            ASSERT_EQ(waitpid(c.pid, &status, 0), c.pid);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
            close(c.go);
            close(c.ready);
            EXPECT_EQ(slurp(c.out).find("Could not"), std::string::npos) << slurp(c.out);
            unlink(c.out.c_str());
        }
        EXPECT_EQ(temporaryFiles(folder.path(), "RulesDict.dict"), 0);
        const plist::ReadResult rules = plist::readFile(folder.path() + "/RulesDict.dict");
        ASSERT_TRUE(rules.ok) << rules.error;
        EXPECT_NE(rules.value.find("Zorede"), nullptr);
    }
}

// --- The real game, launched where a player's files may be ---

// The game, copied into a folder of the test's (its files go beside it), running on an X
// server of its own, its standard output in a file.
class RealGame {
  public:
    // prefix: a command that runs the game (for example in a mount namespace of its own).
    RealGame(const std::string& folder, const std::vector<std::string>& prefix = {})
        : exe_(folder + "/tarnel"),
          out_(folder + "/../game-output-" + std::to_string(reinterpret_cast<uintptr_t>(this))) {
        fs::copy_file(TARNEL_GAME, exe_, fs::copy_options::overwrite_existing);
        std::vector<std::string> args = prefix;
        args.push_back(TARNEL_WITH_XVFB);
        args.push_back(exe_);
        pid_ = fork();
        if (pid_ == 0) {
            setpgid(0, 0);  // one group: the X server goes with the game
            const int fd = open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0) _exit(126);
            dup2(fd, 1);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 2);
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execvp(argv[0], argv.data());
            _exit(127);
        }
        setpgid(pid_, pid_);
    }
    ~RealGame() {
        if (pid_ > 0) {
            kill(-pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        unlink(out_.c_str());
    }
    std::string output() const { return slurp(out_); }
    // Waits (up to 30 s) until the condition holds; false when it never did.
    bool waitFor(const std::function<bool()>& condition) const {
        for (int i = 0; i < 600; ++i) {
            if (condition()) return true;
            usleep(50000);
        }
        return condition();
    }
    bool running() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }

  private:
    std::string exe_, out_;
    pid_t pid_ = -1;
};

// Launches that used to go wrong: a folder whose name is not UTF-8 (the files went to "/"),
// a FIFO for the rules (the game hung before its window painted), a link to a file that is
// not there yet (it became a regular file).
TEST(RealGame, LaunchesWhereAPlayersFilesMayBe) {
    enginetest::TempFolder t;
    const bool rootHadRules = fs::exists("/RulesDict.dict");
    struct Case {
        const char* what;
        std::string folder;
        std::function<void(const std::string& folder)> make;
        std::function<bool(const RealGame& game, const std::string& folder)> done;
    };
    const Case cases[] = {
        {"a folder whose name is not UTF-8", t.path() + "/caf\xe9", [](const std::string&) {},
         [](const RealGame&, const std::string& folder) {
             return fs::exists(folder + "/RulesDict.dict");
         }},
        {"the rules file is a FIFO", t.path() + "/fifo",
         [](const std::string& folder) {
             ASSERT_EQ(mkfifo((folder + "/RulesDict.dict").c_str(), 0644), 0);
         },
         [](const RealGame& game, const std::string& folder) {
             return game.output().find("Cannot read the rules file " + folder +
                                       "/RulesDict.dict: it is a FIFO, not a file\n") !=
                    std::string::npos;
         }},
        {"the rules file links to a synced folder", t.path() + "/linked",
         [](const std::string& folder) {
             fs::create_directory(folder + "/synced");
             fs::create_symlink("synced/RulesDict.dict", folder + "/RulesDict.dict");
         },
         [](const RealGame&, const std::string& folder) {
             return fs::exists(folder + "/synced/RulesDict.dict");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::create_directory(c.folder);
        c.make(c.folder);
        RealGame game(c.folder);
        ASSERT_TRUE(game.waitFor([&] { return c.done(game, c.folder); })) << game.output();
        EXPECT_TRUE(game.running()) << "the game goes on: " << game.output();
    }
    // Each file where it belongs.
    const plist::ReadResult rules = plist::readFile(t.path() + "/caf\xe9/RulesDict.dict");
    ASSERT_TRUE(rules.ok) << rules.error;
    EXPECT_NE(rules.value.find("Zorede"), nullptr);
    EXPECT_TRUE(fs::is_symlink(t.path() + "/linked/RulesDict.dict"));
    EXPECT_TRUE(plist::readFile(t.path() + "/linked/synced/RulesDict.dict").ok);
    struct stat st {};
    ASSERT_EQ(lstat((t.path() + "/fifo/RulesDict.dict").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    if (!rootHadRules) {
        EXPECT_FALSE(fs::exists("/RulesDict.dict")) << "written to the root";
    }
}

// When the game cannot tell where it is (no /proc), it says so and keeps its files in memory.
TEST(RealGame, WithoutItsFolderItSaysSoAndWritesNothing) {
    if (std::system("unshare -m true 2>/dev/null") != 0)
        GTEST_SKIP() << "no mount namespace to hide /proc in";
    enginetest::TempFolder t;
    const std::string folder = t.path() + "/game";
    fs::create_directory(folder);
    RealGame game(folder,
                  {"unshare", "-m", "sh", "-c", "mount -t tmpfs none /proc && exec \"$0\" \"$@\""});
    const std::string line =
        "No folder for the game's files (cannot read /proc/self/exe: No such file or "
        "directory): rules and best scores are kept in memory only\n";
    ASSERT_TRUE(game.waitFor([&] { return game.output().find(line) != std::string::npos; }))
        << game.output();
    usleep(300000);
    EXPECT_TRUE(game.running()) << game.output();
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(folder)) files.push_back(e.path().filename());
    EXPECT_EQ(files, std::vector<std::string>{"tarnel"});
}

}  // namespace
