// A thousand seeded games of Zorede played one after another through the controller and the
// headless toolkit, as a player plays them: clicks at the window points of cells, the space
// bar, the end of the game, escape for the next board. Memory must not grow from game to game,
// and the best-score file must hold the best of all of them, in order.
//   TARNEL_SOAK_GAMES=n   plays n games instead (at least 101)
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "EngineFixtures.h"
#include "HeadlessPlayer.h"

#if defined(__SANITIZE_ADDRESS__)
#define TARNEL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARNEL_ASAN 1
#endif
#endif
#ifdef TARNEL_ASAN
// From the sanitizer runtime (declared in clang's sanitizer/allocator_interface.h, which GCC
// does not ship).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

// Bytes the program holds on the heap right now. Under AddressSanitizer its own count: freed
// blocks wait in its quarantine, which the C library's figures would count as in use.
size_t heapInUse() {
#ifdef TARNEL_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

size_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

int gamesToPlay() {
    const char* n = std::getenv("TARNEL_SOAK_GAMES");
    return n ? std::max(101, std::atoi(n)) : 1000;
}

TEST(Soak, AThousandGamesWithoutGrowingAndWithTheBestScoresInOrder) {
    const int games = gamesToPlay();
    enginetest::TempFolder folder;
    platform::HeadlessToolkit tk(folder.path());
    TarnelAppDelegate game(tk);
    player::HeadlessPlayer play(game, tk);

    std::vector<int64_t> finalScores;
    size_t heapAt100 = 0, residentAt100 = 0;
    {
        player::QuietStdout quiet;
        play.launch();
        srandom(1);
        ASSERT_TRUE(play.startZorede());
    }
    for (int g = 1; g <= games; ++g) {
        int moves = 0;
        {
            player::QuietStdout quiet;
            moves = play.playToEnd();
        }
        ASSERT_GT(moves, 0) << "game " << g;
        ASSERT_EQ(game.gamePaused, 1) << "game " << g << " did not reach its end";
        ASSERT_EQ(tk.alerts.front().message,
                  "No more moves!  Press the 'esc' key to play again after clicking 'OK'.");
        finalScores.push_back(static_cast<int32_t>(game.gameInfo->score));
        // The toolkit keeps every alert for tests to read; a player's are gone once answered.
        tk.alerts.clear();
        srandom(static_cast<unsigned>(g + 1));
        {
            player::QuietStdout quiet;
            play.escape();
            play.eventTick();
        }
        ASSERT_EQ(game.gamePaused, 0);
        ASSERT_EQ(game.gameInfo->score, 0u);
        if (g == 100) {
            heapAt100 = heapInUse();
            residentAt100 = residentBytes();
        }
    }
    const size_t heapAtEnd = heapInUse(), residentAtEnd = residentBytes();
    const auto mib = [](double bytes) { return bytes / (1024.0 * 1024.0); };
    std::printf(
        "[ memory   ] heap in use: game 100 %.3f MiB, game %d %.3f MiB (%+.1f KiB); "
        "resident: %.1f MiB, %.1f MiB\n",
        mib(heapAt100), games, mib(heapAtEnd),
        (static_cast<double>(heapAtEnd) - static_cast<double>(heapAt100)) / 1024.0,
        mib(residentAt100), mib(residentAtEnd));
    EXPECT_LT(static_cast<double>(heapAtEnd), static_cast<double>(heapAt100) + 1024.0 * 1024.0)
        << "the heap grew by a MiB or more from game 100 to game " << games;

    // The file: every entry in order, its first twenty the twenty best games of the run.
    const plist::ReadResult table = plist::readFile(game.bestScoresPath());
    ASSERT_TRUE(table.ok) << table.error;
    const plist::Value* list = table.value.find("Zorede");
    ASSERT_TRUE(list && list->isArray());
    std::vector<int64_t> stored;
    for (const plist::Value& e : list->asArray()) {
        const plist::Value* score = e.find("Score");
        ASSERT_TRUE(score && score->isInteger());
        ASSERT_TRUE(e.find("Date") && e.find("Date")->isDate());
        stored.push_back(score->asInteger());
    }
    ASSERT_GE(stored.size(), 20u);
    EXPECT_TRUE(std::is_sorted(stored.begin(), stored.end()));
    std::vector<int64_t> best = finalScores;
    std::sort(best.begin(), best.end());
    EXPECT_EQ(std::vector<int64_t>(stored.begin(), stored.begin() + 20),
              std::vector<int64_t>(best.begin(), best.begin() + 20));
    std::printf("[ scores   ] %d games, best %lld, worst %lld; %zu entries on file\n", games,
                static_cast<long long>(best.front()), static_cast<long long>(best.back()),
                stored.size());
}

}  // namespace
