// The best-score table in BestScores.dict: ranking, entering, keeping an unreadable file,
// and a file other property-list tools read.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "EngineFixtures.h"

using namespace enginetest;

namespace {

namespace fs = std::filesystem;

// Builds one stored score in the table's own shape. The default date is fixed, so tables made by
// different tests differ in their scores and not in the time of the run.
plist::Value entry(int64_t score, double when = 1700000000.0) {
    plist::Value e = plist::Value::dictionary();
    e.set("Score", plist::Value::integer(score));
    e.set("Date", plist::Value::date({when}));
    return e;
}

plist::Value scoreList(const std::vector<int64_t>& scores) {
    plist::Value list = plist::Value::array();
    for (int64_t s : scores) list.asArray().push_back(entry(s));
    return list;
}

// Reduces a stored list to its scores so that a whole ranking can be compared at once. A null
// pointer or a value that is not an array gives an empty vector, so a game with no list reads the
// same as one with an empty list.
std::vector<int64_t> scoresOf(const plist::Value* list) {
    std::vector<int64_t> out;
    if (!list || !list->isArray()) return out;
    for (const plist::Value& e : list->asArray()) {
        const plist::Value* s = e.find("Score");
        // An entry with a missing or non-integer score still takes its place in the result, as
        // -999999, so the positions of the entries after it do not shift.
        out.push_back(s && s->isInteger() ? s->asInteger() : -999999);
    }
    return out;
}

// Binary mode keeps the bytes unchanged for exact comparison. A file that cannot be opened gives
// an empty string, so a test that cares whether the file exists has to check that separately.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct BestScoresTest : EngineFixture {
    GameAction check;
    // The game's name is the key its score list is stored under, so the tests look for "Zorede" in
    // the table unless they change the name.
    BestScoresTest() { game.gameInfo->gameName = "Zorede"; }

    std::string path() { return folder.path() + "/BestScores.dict"; }
    void store(const plist::Value& table) {
        ASSERT_EQ(plist::writeFileAtomically(path(), table), "");
    }
    // Replaces the whole file with a table holding this one game. Lists stored earlier for other
    // games are gone afterwards.
    void storeGame(const std::vector<int64_t>& scores) {
        plist::Value table = plist::Value::dictionary();
        table.set("Zorede", scoreList(scores));
        store(table);
    }
    plist::Value table() {
        plist::ReadResult r = plist::readFile(path());
        // EXPECT and not ASSERT, because a failed ASSERT returns without a value and that does not
        // compile in a function that returns one.
        EXPECT_TRUE(r.ok) << r.error;
        return r.value;
    }
    // Runs the check for a score and returns what it printed.
    std::string rank(uint64_t score, bool lowerIsBetter) {
        game.gameInfo->score = score;
        check.lowerIsBetter = lowerIsBetter;
        // Neither an index nor the -1 used for no position, so a check that leaves the highlight
        // untouched cannot pass for a right answer.
        game.currHighlight = -7;
        // The capture has to be ended before another one starts, so nothing between these lines
        // may return early.
        testing::internal::CaptureStdout();
        game.performActionCheckBestScores(&check);
        return testing::internal::GetCapturedStdout();
    }
};

// Each case stores a list, ranks one score and checks the highlight, the list read back from disk,
// the pause flag and the alert. A new ranking rule can be covered by adding a row.
TEST_F(BestScoresTest, RankingTable) {
    struct Case {
        const char* what;
        bool lowerIsBetter;
        std::vector<int64_t> stored;
        uint64_t score;
        int position;
        std::vector<int64_t> after;
    };
    std::vector<int64_t> twenty;
    for (int i = 1; i <= 20; ++i) twenty.push_back(i);
    std::vector<int64_t> twentyOne = twenty;
    twentyOne.push_back(100);
    std::vector<int64_t> twentyAnd21 = twenty;
    // Puts a second 19 in front of the 20, giving 1 to 19, 19, 20. That is 21 entries, because the
    // old last one is pushed down and not dropped.
    twentyAnd21.insert(twentyAnd21.begin() + 19, 19);
    // A score takes the place of the first entry it strictly beats. With lower better, 5 against
    // 3, 5, 5, 9 fails three times and beats 9, so it lands at 3. In the 21-entry row, 50 would
    // beat the 100 at index 20, yet the result is -1: an entry past the first twenty is not
    // compared. Stored -5 read as unsigned is huge, so 7 beats it. The low 32 bits of ~2 are -3
    // when signed, and those of 2^32 + 5 are 5.
    const Case cases[] = {
        {"ties go below", true, {3, 5, 5, 9}, 5, 3, {3, 5, 5, 5, 9}},
        {"best goes first", true, {3, 5, 5, 9}, 2, 0, {2, 3, 5, 5, 9}},
        {"higher is better", false, {9, 5, 3}, 4, 2, {9, 5, 4, 3}},
        {"worst of a short list is appended", false, {9, 5, 3}, 1, 3, {9, 5, 3, 1}},
        {"twenty better or equal: nothing entered", true, twenty, 20, -1, twenty},
        {"better than the last of twenty: the list grows to 21", true, twenty, 19, 19, twentyAnd21},
        {"the 21st is never ranked again", true, twentyOne, 50, -1, twentyOne},
        {"a negative stored score ranks above every other one (unsigned)",
         true,
         {-5},
         7,
         0,
         {7, -5}},
        {"a negative score ranks last when lower is better",
         true,
         {1, 2},
         ~uint64_t{2},
         2,
         {1, 2, -3}},
        {"only the low 32 bits are kept", false, {}, (uint64_t{1} << 32) + 5, 0, {5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the table of the case before would remain, and the row with an empty stored
        // list would not start from a missing file.
        fs::remove(path());
        if (!c.stored.empty()) storeGame(c.stored);
        // Taken after the table is stored and before the check runs, so a row that enters nothing
        // can show that the file was not written again. The minimum time merely fills in where no
        // file exists.
        const auto written =
            fs::exists(path()) ? fs::last_write_time(path()) : fs::file_time_type::min();
        // The toolkit and the game are shared by all rows, so alerts and the pause flag are reset
        // to make sure what is checked below came from this row.
        toolkit.alerts.clear();
        game.gamePaused = 0;
        EXPECT_EQ(rank(c.score, c.lowerIsBetter), "");
        EXPECT_EQ(game.currHighlight, c.position);
        EXPECT_EQ(scoresOf(table().find("Zorede")), c.after);
        // Checked for every row: the game is paused even when the score does not make the list and
        // no alert appears.
        EXPECT_EQ(game.gamePaused, 1);
        if (c.position == -1) {
            EXPECT_TRUE(toolkit.alerts.empty());
            EXPECT_EQ(fs::last_write_time(path()), written) << "not written";
        } else {
            // ASSERT, because the lines below index the first alert and must not run on an empty
            // list.
            ASSERT_EQ(toolkit.alerts.size(), 1u);
            EXPECT_EQ(toolkit.alerts[0].title, " ");
            EXPECT_EQ(toolkit.alerts[0].message, "You got one of the best scores!");
            EXPECT_EQ(toolkit.alerts[0].button, "Sweet!");
        }
    }
}

TEST_F(BestScoresTest, FirstScoreCreatesTheFileAndGamesKeepTheirOwnLists) {
    // The toolkit's clock supplies the date of a new entry, so setting it makes the stored date
    // predictable.
    toolkit.clock = plist::Date{1766000000.0};
    rank(12, true);
    EXPECT_EQ(game.currHighlight, 0);
    plist::Value t = table();
    ASSERT_EQ(t.asDictionary().size(), 1u);
    // Refers into t, so it must not be used once t is assigned again further down.
    const plist::Value& first = t.find("Zorede")->asArray().at(0);
    EXPECT_EQ(first.find("Date")->asDate().unixSeconds, 1766000000.0);
    // The order of keys is part of what is checked: a new entry has Score as its first key.
    EXPECT_EQ(first.asDictionary().front().first, "Score");

    // From here the same file gets a second list. With higher better, 40 goes ahead of 30, while
    // the first game's 12 has to survive both rewrites.
    game.gameInfo->gameName = "DeVoreva";
    rank(30, false);
    rank(40, false);
    t = table();
    EXPECT_EQ(scoresOf(t.find("Zorede")), (std::vector<int64_t>{12}));
    EXPECT_EQ(scoresOf(t.find("DeVoreva")), (std::vector<int64_t>{40, 30}));
}

TEST_F(BestScoresTest, AScoreThatIsNotANumberRanksAsZeroAndStaysAsItWas) {
    plist::Value list = scoreList({5});
    plist::Value odd = plist::Value::dictionary();
    odd.set("Score", plist::Value::string("lots"));
    odd.set("Date", plist::Value::string("yesterday"));
    // Placed at the front so that it is compared first. As zero it is not beaten by 3 when lower
    // is better, and the search goes on to the 5 at index 1.
    list.asArray().insert(list.asArray().begin(), odd);
    plist::Value t = plist::Value::dictionary();
    t.set("Zorede", list);
    t.set("Other", plist::Value::string("kept as it is"));
    store(t);

    rank(3, true);  // 3 < 0 fails, 3 < 5 wins
    EXPECT_EQ(game.currHighlight, 1);
    t = table();
    const plist::Array& now = t.find("Zorede")->asArray();
    ASSERT_EQ(now.size(), 3u);
    // Compares the whole entry, so its text score and text date must come through the rewrite
    // without being turned into numbers or dropped.
    EXPECT_EQ(now[0], odd);
    EXPECT_EQ(scoresOf(t.find("Zorede")), (std::vector<int64_t>{-999999, 3, 5}));
    EXPECT_EQ(t.find("Other")->asString(), "kept as it is");
}

TEST_F(BestScoresTest, AnUnreadableFileIsMovedAsideNotOverwritten) {
    // The files set aside in earlier rounds stay in the folder, so each round has to find the next
    // free name: first no number, then 1, then 2.
    for (const char* aside : {".unreadable", ".unreadable.1", ".unreadable.2"}) {
        SCOPED_TRACE(aside);
        // The text differs in each round, so finding it under the new name proves that this
        // round's file was kept and not an earlier one.
        const std::string junk = std::string("not a property list ") + aside;
        { std::ofstream(path(), std::ios::binary) << junk; }
        const std::string out = rank(7, true);
        EXPECT_EQ(slurp(path() + aside), junk);
        EXPECT_NE(out.find(path()), std::string::npos) << out;
        EXPECT_NE(out.find(path() + aside), std::string::npos) << out;
        // One newline means the player's two paths are reported in a single line of output.
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
        // Nothing can be carried over from the unreadable file, so the new table starts with this
        // score alone, at index 0.
        EXPECT_EQ(scoresOf(table().find("Zorede")), (std::vector<int64_t>{7}));
        EXPECT_EQ(game.currHighlight, 0);
    }
    // A property list that is not a dictionary cannot be a table either.
    plist::Value notATable = plist::Value::array();
    notATable.asArray().push_back(plist::Value::integer(1));
    store(notATable);
    rank(7, true);
    // The three names before it were used up by the loop, so this fourth file gets the number 3.
    EXPECT_TRUE(fs::exists(path() + ".unreadable.3"));
}

TEST_F(BestScoresTest, AFailedWriteSaysWhy) {
    // The folder does not exist, so the write already fails at creating its temporary file and the
    // system's own reason has to reach both messages.
    platform::HeadlessToolkit elsewhere(folder.path() + "/no/such/folder");
    TarnelAppDelegate other(elsewhere);
    other.gameInfo = makeGame(1, 1);
    GameAction a;
    testing::internal::CaptureStdout();
    other.performActionCheckBestScores(&a);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string where = folder.path() + "/no/such/folder";
    const std::string why =
        "cannot create a temporary file in " + where + ": No such file or directory";
    // The printed line and the alert carry the same path and reason. They differ in their wording
    // and in the full stop that ends the alert.
    EXPECT_EQ(out, "Could not save the best score to " + where + "/BestScores.dict: " + why + "\n");
    // The player is told, and nothing on the screen is marked new.
    ASSERT_EQ(elsewhere.alerts.size(), 1u);
    EXPECT_EQ(elsewhere.alerts[0].message,
              "Your best score could not be saved to " + where + "/BestScores.dict: " + why + ".");
    EXPECT_EQ(elsewhere.alerts[0].button, "OK");
    EXPECT_EQ(other.currHighlight, -1);
    EXPECT_EQ(other.gamePaused, 1);
}

// Lets Python's plistlib parse the file, so the format is checked by a reader that shares no code
// with the one that wrote it.
TEST_F(BestScoresTest, PlistlibReadsTheTable) {
    storeGame({-4, 10});  // -4 compares as the largest score of all
    toolkit.clock = plist::Date{1766000000.0};
    // With higher better, 12 does not beat -4 read as unsigned but does beat 10, so it lands at
    // index 1, where the script looks for its date.
    rank(12, false);
    const std::string script = folder.path() + "/check.py";
    {
        // The stream is a temporary, closed at the end of this statement, so the script is
        // complete on disk before Python starts. plistlib gives a date without a time zone; the
        // script marks it as UTC, since timestamp() would otherwise take it as local time.
        std::ofstream(script)
            << "import plistlib, datetime\n"
               "t = plistlib.load(open('" +
                   path() +
                   "', 'rb'))\n"
                   "s = t['Zorede']\n"
                   "assert [e['Score'] for e in s] == [-4, 12, 10], s\n"
                   "d = s[1]['Date'].replace(tzinfo=datetime.timezone.utc).timestamp()\n"
                   "assert d == 1766000000, d\n"
                   "print('ok')\n";
    }
    // Error output is joined to the normal output, so a failed Python assertion shows up in the
    // test's message.
    FILE* p = popen(("python3 '" + script + "' 2>&1").c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[512];
    std::string out;
    while (fgets(buf, sizeof buf, p)) out += buf;
    // The status is not zero when an assertion in the script fails, and also when python3 cannot
    // be run at all.
    EXPECT_EQ(pclose(p), 0) << out;
    EXPECT_EQ(out, "ok\n");
}

}  // namespace

namespace {

// A small tmpfs of our own (the suite runs as root); empty when this machine allows no mount.
struct SmallDisk {
    // Set only after a successful mount. The destructor unmounts, and the cases decide whether to
    // skip, by whether this is empty.
    std::string path;
    explicit SmallDisk(const std::string& at) {
        fs::create_directory(at);
        // The size is kept small so that a test can fill the disk quickly. The command's own
        // complaints are dropped because a refused mount is an expected outcome here.
        if (std::system(
                ("mount -t tmpfs -o size=64k tarnel-test '" + at + "' 2>/dev/null").c_str()) == 0)
            path = at;
    }
    ~SmallDisk() {
        if (!path.empty()) std::system(("umount '" + path + "' 2>/dev/null").c_str());
    }
};

}  // namespace

// The file systems a player's machine has: a full disk, a read-only file or mount, a FIFO, a
// link into a synced folder. A score that cannot be saved leaves the old file as it was, and
// the player is told where and why; nothing on the screen is marked new.
TEST_F(BestScoresTest, WhereTheTableCannotBeWrittenThePlayerIsToldAndNothingIsLost) {
    struct Case {
        const char* what;
        // Makes the folder's table (scores 3, 5, 9) or whatever stands in its place; returns
        // the folder, or "" when this machine cannot set it up.
        std::function<std::string(const std::string& base)> make;
        const char* reason;  // empty: saved
    };
    // The one table that every case with a file starts from. It is also what the list on the
    // screen is compared with after a failed save.
    const plist::Value old = [] {
        plist::Value t = plist::Value::dictionary();
        t.set("Zorede", scoreList({3, 5, 9}));
        return t;
    }();
    auto withTable = [&](const std::string& folder) {
        EXPECT_EQ(plist::writeFileAtomically(folder + "/BestScores.dict", old), "");
    };
    // Held by pointer, because a growing vector would otherwise copy the disks and destroy the old
    // ones, and each destructor would unmount a disk still in use.
    std::vector<std::unique_ptr<SmallDisk>> disks;
    const Case cases[] = {
        {"a full disk",
         [&](const std::string& base) {
             disks.push_back(std::make_unique<SmallDisk>(base + "/disk"));
             const std::string at = disks.back()->path;
             if (at.empty()) return std::string();
             // The table has to be written before the filler, while there is still room for it.
             withTable(at);
             std::ofstream filler(at + "/filler", std::ios::binary);
             const std::string block(4096, 'x');
             // Writes until the stream fails, which is the sign that the disk is full.
             while (filler.write(block.data(), block.size())) {
             }
             return at;
         },
         "No space left on device"},
        {"a read-only mount",
         [&](const std::string& base) {
             disks.push_back(std::make_unique<SmallDisk>(base + "/ro"));
             const std::string at = disks.back()->path;
             if (at.empty()) return std::string();
             withTable(at);
             // The table is written while the mount still accepts writes; only then is it made
             // read-only. If that is refused, the case is skipped.
             if (std::system(("mount -o remount,ro '" + at + "'").c_str()) != 0)
                 return std::string();
             return at;
         },
         "Read-only file system"},
        {"a read-only file",
         [&](const std::string& base) {
             withTable(base);
             // Mode 0444 by itself stops neither root nor a rename over the file, so the expected
             // refusal depends on the mode being looked at.
             chmod((base + "/BestScores.dict").c_str(), 0444);
             return base;
         },
         "the file is read-only"},
        {"a FIFO",
         [&](const std::string& base) {
             EXPECT_EQ(mkfifo((base + "/BestScores.dict").c_str(), 0644), 0);
             return base;
         },
         "it is a FIFO, not a file"},
        {"a link to a file in a synced folder",
         [&](const std::string& base) {
             fs::create_directory(base + "/synced");
             withTable(base + "/synced");
             // The target is relative, so it is resolved from the folder that holds the link and
             // not from the working directory.
             fs::create_symlink("synced/BestScores.dict", base + "/BestScores.dict");
             return base;
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder base;
        // Declared after base and therefore destroyed before it, on continue and on a failed
        // ASSERT too. The temporary folder can then be removed without a mount still sitting
        // inside it.
        struct Unmount {  // before the folder goes
            std::vector<std::unique_ptr<SmallDisk>>& disks;
            ~Unmount() { disks.clear(); }
        } unmount{disks};
        const std::string at = c.make(base.path());
        if (at.empty()) {
            // GTEST_SKIP would end the whole test, including the cases that need no mount, so a
            // case that cannot be set up is only reported.
            std::printf("[ skipped  ] %s: this machine allows no tmpfs mount\n", c.what);
            continue;
        }
        const std::string file = at + "/BestScores.dict";
        struct stat st {};
        // lstat looks at the name itself and does not follow a link.
        ASSERT_EQ(lstat(file.c_str(), &st), 0);
        const bool fifo = S_ISFIFO(st.st_mode);
        // Reading a FIFO that has no writer would block, so its content is not read here or later.
        const std::string before = fifo ? std::string() : slurp(file);

        platform::HeadlessToolkit tk(at);
        TarnelAppDelegate other(tk);
        other.gameInfo = std::make_unique<GameInfo>();
        other.gameInfo->gameName = "Zorede";
        // With lower better, 4 belongs at index 1 of 3, 5, 9. It would make the list in each case
        // with a table, so a missing highlight means the save failed and not that the score was
        // too poor.
        other.gameInfo->score = 4;
        GameAction a;
        a.lowerIsBetter = 1;
        testing::internal::CaptureStdout();
        other.performActionCheckBestScores(&a);
        const std::string out = testing::internal::GetCapturedStdout();
        ASSERT_EQ(tk.alerts.size(), 1u);
        // The list is read through this optional further down, so the test stops here if it was
        // not filled.
        ASSERT_TRUE(other.scoresOnScreen.has_value());

        if (!*c.reason) {
            // Written where the link points; the link stays a link.
            EXPECT_EQ(tk.alerts[0].message, "You got one of the best scores!");
            // Index 1 of 3, 4, 5, 9, which is also the list expected at the link's target.
            EXPECT_EQ(other.currHighlight, 1);
            EXPECT_TRUE(fs::is_symlink(file));
            const plist::ReadResult now = plist::readFile(at + "/synced/BestScores.dict");
            ASSERT_TRUE(now.ok) << now.error;
            EXPECT_EQ(scoresOf(now.value.find("Zorede")), (std::vector<int64_t>{3, 4, 5, 9}));
            continue;
        }
        const std::string why = file + ": " + c.reason;
        EXPECT_EQ(out, "Could not save the best score to " + why + "\n");
        EXPECT_EQ(tk.alerts[0].message, "Your best score could not be saved to " + why + ".");
        EXPECT_EQ(other.currHighlight, -1);
        // After a failed save the screen shows the old list without the 4. No list can come out of
        // a FIFO, so there the screen is empty.
        const std::vector<int64_t> kept =
            fifo ? std::vector<int64_t>() : scoresOf(old.find("Zorede"));
        EXPECT_EQ(scoresOf(&*other.scoresOnScreen), kept);
        // The old file (or FIFO) is where it was, as it was, with nothing beside it.
        ASSERT_EQ(lstat(file.c_str(), &st), 0);
        if (fifo) {
            EXPECT_TRUE(S_ISFIFO(st.st_mode));
        } else {
            EXPECT_EQ(slurp(file), before);
            // Turned into a string first, because comparing two const char pointers would compare
            // addresses and not text.
            if (std::string(c.what) == "a read-only file") {
                EXPECT_EQ(st.st_mode & 0777, 0444u);
            }
        }
        // Only the table, the filler and the lock file may remain. A temporary file or a copy set
        // aside by the failed save would fail here.
        for (const auto& e : fs::directory_iterator(at)) {
            const std::string name = e.path().filename().string();
            EXPECT_TRUE(name == "BestScores.dict" || name == "filler" ||
                        name == ".BestScores.dict.lock")
                << name;
        }
    }
}

// An unreadable table behind a link: its content is kept aside, the link stays, and the new
// table goes where the link points.
TEST_F(BestScoresTest, AnUnreadableTableBehindALinkIsCopiedAsideAndTheLinkStays) {
    fs::create_directory(folder.path() + "/synced");
    const std::string target = folder.path() + "/synced/scores.dict";
    { std::ofstream(target) << "not a table"; }
    fs::create_symlink("synced/scores.dict", path());
    rank(7, true);
    EXPECT_TRUE(fs::is_symlink(path()));
    // The copy is named after the link and lies beside it, not beside the file in the synced
    // folder.
    EXPECT_EQ(slurp(path() + ".unreadable"), "not a table");
    // Read by the target's own path, so a table written anywhere else would not be found.
    const plist::ReadResult now = plist::readFile(target);
    ASSERT_TRUE(now.ok) << now.error;
    EXPECT_EQ(scoresOf(now.value.find("Zorede")), (std::vector<int64_t>{7}));
}

// The table is on disk before the alert is up: a logout while it is up loses nothing.
TEST_F(BestScoresTest, TheScoreIsSavedBeforeThePlayerIsToldOfIt) {
    storeGame({3, 9});
    std::vector<int64_t> onDiskDuringAlert;
    // Reads the file from inside the alert. If the alert never came, the vector would stay empty
    // and the comparison below would fail.
    toolkit.onAlert = [&](const platform::RecordedAlert&) {
        onDiskDuringAlert = scoresOf(table().find("Zorede"));
    };
    rank(5, true);
    ASSERT_EQ(toolkit.alerts.size(), 1u);
    EXPECT_EQ(toolkit.alerts[0].message, "You got one of the best scores!");
    EXPECT_EQ(onDiskDuringAlert, (std::vector<int64_t>{3, 5, 9}));
    EXPECT_EQ(game.currHighlight, 1);
}

// A table the player may not open (another user's, mode 0600) is left where it is and not
// written over; said once. Run as an ordinary user: root opens anything.
TEST_F(BestScoresTest, ATableThatCannotBeOpenedIsLeftInPlace) {
    storeGame({3, 5, 9});
    // The folder is open to everyone, so the file's own mode is the one thing that keeps the other
    // user out. Writing a new file beside it and renaming would be possible.
    chmod(folder.path().c_str(), 0777);
    chmod(path().c_str(), 0600);
    const std::string before = slurp(path());
    // Giving up root cannot be undone, so it happens in a child process and the rest of the suite
    // keeps its rights.
    const pid_t child = fork();
    // The child leaves by _exit on every path, so it runs none of the fixture's clean-up on files
    // the parent still needs. A failed EXPECT here would not reach the parent, so the result
    // travels as the exit code: 10 and 11 mean the test cannot be shown, 12 and 13 mean it failed.
    if (child == 0) {
        // The group is changed first, because after setuid the process no longer has the right to
        // change it.
        if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
        // Also true when the suite is run by the ordinary user who owns the file, since mode 0600
        // lets the owner read it.
        if (access(path().c_str(), R_OK) == 0) _exit(11);  // nothing to show as this user
        platform::HeadlessToolkit tk(folder.path());
        TarnelAppDelegate other(tk);
        other.gameInfo = std::make_unique<GameInfo>();
        other.gameInfo->gameName = "Zorede";
        other.gameInfo->score = 4;
        GameAction a;
        a.lowerIsBetter = 1;
        if (!std::freopen("/dev/null", "w", stdout)) _exit(12);
        other.performActionCheckBestScores(&a);
        const std::string want =
            "Your best score could not be saved to " + path() + ": Permission denied.";
        _exit(tk.alerts.size() == 1 && tk.alerts[0].message == want && other.currHighlight == -1
                  ? 0
                  : 13);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The exit code has a meaning only if the child ended by itself and not by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 10 || WEXITSTATUS(status) == 11)
        GTEST_SKIP() << "no ordinary user to run as";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(slurp(path()), before);
    // A file that cannot be opened is treated differently from one that opens but does not parse:
    // it is not moved aside.
    EXPECT_FALSE(fs::exists(path() + ".unreadable"));
}

// Temporary files a killed write left behind go with the next write of that file: only names
// of exactly that pattern.
TEST_F(BestScoresTest, LeftoverTemporaryFilesGoWithTheNextWrite) {
    storeGame({3});
    // The pattern is a dot, the table's file name, another dot and exactly six letters or digits.
    const std::vector<std::string> leftovers = {".BestScores.dict.a1B2c3",
                                                ".BestScores.dict.ZZZZZZ"};
    // Each name misses the pattern in one way: three characters, seven, a hyphen among the six,
    // another file's name, no leading dot.
    const std::vector<std::string> kept = {".BestScores.dict.abc", ".BestScores.dict.abcdefg",
                                           ".BestScores.dict.ab-cde", ".RulesDict.dict.a1B2c3",
                                           "BestScores.dict.a1B2c3"};
    for (const auto& n : leftovers) std::ofstream(folder.path() + "/" + n) << "cut short";
    for (const auto& n : kept) std::ofstream(folder.path() + "/" + n) << "someone else's";
    // "Folder" has six letters, so this name does fit the pattern; it has to stay because it is a
    // directory.
    fs::create_directory(folder.path() + "/.BestScores.dict.Folder");
    // 1 beats 3 and is entered, which causes the write that clears the leftovers. A score that is
    // not entered writes nothing.
    rank(1, true);
    EXPECT_EQ(scoresOf(table().find("Zorede")), (std::vector<int64_t>{1, 3}));
    for (const auto& n : leftovers) EXPECT_FALSE(fs::exists(folder.path() + "/" + n)) << n;
    for (const auto& n : kept) EXPECT_TRUE(fs::exists(folder.path() + "/" + n)) << n;
    EXPECT_TRUE(fs::is_directory(folder.path() + "/.BestScores.dict.Folder"));
}
