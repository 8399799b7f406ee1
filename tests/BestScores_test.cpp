// The best-score table in BestScores.dict: ranking, entering, keeping an unreadable file,
// and a file other property-list tools read.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "EngineFixtures.h"

using namespace enginetest;

namespace {

namespace fs = std::filesystem;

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

std::vector<int64_t> scoresOf(const plist::Value* list) {
    std::vector<int64_t> out;
    if (!list || !list->isArray()) return out;
    for (const plist::Value& e : list->asArray()) {
        const plist::Value* s = e.find("Score");
        out.push_back(s && s->isInteger() ? s->asInteger() : -999999);
    }
    return out;
}

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct BestScoresTest : EngineFixture {
    GameAction check;
    BestScoresTest() { game.gameInfo->gameName = "Zorede"; }

    std::string path() { return folder.path() + "/BestScores.dict"; }
    void store(const plist::Value& table) {
        ASSERT_EQ(plist::writeFileAtomically(path(), table), "");
    }
    void storeGame(const std::vector<int64_t>& scores) {
        plist::Value table = plist::Value::dictionary();
        table.set("Zorede", scoreList(scores));
        store(table);
    }
    plist::Value table() {
        plist::ReadResult r = plist::readFile(path());
        EXPECT_TRUE(r.ok) << r.error;
        return r.value;
    }
    // Runs the check for a score and returns what it printed.
    std::string rank(uint64_t score, bool lowerIsBetter) {
        game.gameInfo->score = score;
        check.lowerIsBetter = lowerIsBetter;
        game.currHighlight = -7;
        testing::internal::CaptureStdout();
        game.performActionCheckBestScores(&check);
        return testing::internal::GetCapturedStdout();
    }
};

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
    twentyAnd21.insert(twentyAnd21.begin() + 19, 19);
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
        fs::remove(path());
        if (!c.stored.empty()) storeGame(c.stored);
        const auto written =
            fs::exists(path()) ? fs::last_write_time(path()) : fs::file_time_type::min();
        toolkit.alerts.clear();
        game.gamePaused = 0;
        EXPECT_EQ(rank(c.score, c.lowerIsBetter), "");
        EXPECT_EQ(game.currHighlight, c.position);
        EXPECT_EQ(scoresOf(table().find("Zorede")), c.after);
        EXPECT_EQ(game.gamePaused, 1);
        if (c.position == -1) {
            EXPECT_TRUE(toolkit.alerts.empty());
            EXPECT_EQ(fs::last_write_time(path()), written) << "not written";
        } else {
            ASSERT_EQ(toolkit.alerts.size(), 1u);
            EXPECT_EQ(toolkit.alerts[0].title, " ");
            EXPECT_EQ(toolkit.alerts[0].message, "You got one of the best scores!");
            EXPECT_EQ(toolkit.alerts[0].button, "Sweet!");
        }
    }
}

TEST_F(BestScoresTest, FirstScoreCreatesTheFileAndGamesKeepTheirOwnLists) {
    toolkit.clock = plist::Date{1766000000.0};
    rank(12, true);
    EXPECT_EQ(game.currHighlight, 0);
    plist::Value t = table();
    ASSERT_EQ(t.asDictionary().size(), 1u);
    const plist::Value& first = t.find("Zorede")->asArray().at(0);
    EXPECT_EQ(first.find("Date")->asDate().unixSeconds, 1766000000.0);
    EXPECT_EQ(first.asDictionary().front().first, "Score");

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
    EXPECT_EQ(now[0], odd);
    EXPECT_EQ(scoresOf(t.find("Zorede")), (std::vector<int64_t>{-999999, 3, 5}));
    EXPECT_EQ(t.find("Other")->asString(), "kept as it is");
}

TEST_F(BestScoresTest, AnUnreadableFileIsMovedAsideNotOverwritten) {
    for (const char* aside : {".unreadable", ".unreadable.1", ".unreadable.2"}) {
        SCOPED_TRACE(aside);
        const std::string junk = std::string("not a property list ") + aside;
        { std::ofstream(path(), std::ios::binary) << junk; }
        const std::string out = rank(7, true);
        EXPECT_EQ(slurp(path() + aside), junk);
        EXPECT_NE(out.find(path()), std::string::npos) << out;
        EXPECT_NE(out.find(path() + aside), std::string::npos) << out;
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
        EXPECT_EQ(scoresOf(table().find("Zorede")), (std::vector<int64_t>{7}));
        EXPECT_EQ(game.currHighlight, 0);
    }
    // A property list that is not a dictionary cannot be a table either.
    plist::Value notATable = plist::Value::array();
    notATable.asArray().push_back(plist::Value::integer(1));
    store(notATable);
    rank(7, true);
    EXPECT_TRUE(fs::exists(path() + ".unreadable.3"));
}

TEST_F(BestScoresTest, AFailedWriteSaysWhy) {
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
    EXPECT_EQ(out, "Could not save the best score to " + where + "/BestScores.dict: " + why + "\n");
    // The player is told, and nothing on the screen is marked new.
    ASSERT_EQ(elsewhere.alerts.size(), 1u);
    EXPECT_EQ(elsewhere.alerts[0].message,
              "Your best score could not be saved to " + where + "/BestScores.dict: " + why + ".");
    EXPECT_EQ(elsewhere.alerts[0].button, "OK");
    EXPECT_EQ(other.currHighlight, -1);
    EXPECT_EQ(other.gamePaused, 1);
}

TEST_F(BestScoresTest, PlistlibReadsTheTable) {
    storeGame({-4, 10});  // -4 compares as the largest score of all
    toolkit.clock = plist::Date{1766000000.0};
    rank(12, false);
    const std::string script = folder.path() + "/check.py";
    {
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
    FILE* p = popen(("python3 '" + script + "' 2>&1").c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[512];
    std::string out;
    while (fgets(buf, sizeof buf, p)) out += buf;
    EXPECT_EQ(pclose(p), 0) << out;
    EXPECT_EQ(out, "ok\n");
}

}  // namespace
