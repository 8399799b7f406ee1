// The game in a tight loop of file writes, for tests/CrashSafety_test.cpp to kill at random
// moments. After each completed write it reports the write's number (8 bytes) on a pipe.
//   tarnel_crash_child scores <folder> <fd>   game ends, each entering a new best score
//   tarnel_crash_child rules <folder> <fd>    the rules file, missing and written again
//   tarnel_crash_child launch <folder> <fd>   one launch's rules file (missing: written), once
//                                             a byte arrives on standard input; its lines
//                                             go to standard output
//   tarnel_crash_child rank <folder> <fd> <game> <count>
//                                             count game ends of that game, each a new best
//                                             score, once a byte arrives on standard input
// In the scores loop, write n leaves "Zorede" with n + 1 entries whose scores run from
// kFirstScore - n up to kFirstScore: a file with k entries is the table of write k - 1.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "TarnelAppDelegate.h"
#include "platform/HeadlessToolkit.h"

namespace {

constexpr uint64_t kFirstScore = 1000000;

void report(int fd, uint64_t n) {
    if (::write(fd, &n, sizeof n) != sizeof n) std::_Exit(3);
}

// Launches and starts Zorede as a player does; false when it does not start.
bool startZorede(platform::HeadlessToolkit& tk, TarnelAppDelegate& game) {
    game.applicationDidFinishLaunching();
    if (!tk.selection.choose("Zorede")) return false;
    tk.selection.pressStart();
    if (!game.gameInfo) return false;
    tk.tick(0.033);
    return true;
}

int scores(const std::string& folder, int fd) {
    platform::HeadlessToolkit tk(folder);
    TarnelAppDelegate game(tk);
    if (!startZorede(tk, game)) return 2;

    // Go on from the table a killed run left behind.
    uint64_t n = 0;
    const plist::ReadResult table = plist::readFile(game.bestScoresPath());
    if (table.ok)
        if (const plist::Value* list = table.value.find("Zorede"); list && list->isArray())
            n = list->asArray().size();
    for (;; ++n) {
        // A game end as the rule set has it (multiplier, remaining pieces, message, best
        // scores) on an emptied board, so that the final score is exactly the one set here.
        for (BoardPiece& p : game.gameInfo->boardSpec.pieces) p.pieceID = 0;
        game.gameInfo->scoreMultiplier = 1;
        game.gameInfo->score = kFirstScore - n;
        game.gamePaused = 0;
        game.forgetMoves();  // each game end is another board's: a board's game ends once
        if (!game.queueEventOfType(EventGameOver)) return 2;
        game.processEvents(nullptr);
        report(fd, n);
    }
}

int rank(const std::string& folder, int fd, const std::string& name, uint64_t count) {
    platform::HeadlessToolkit tk(folder);
    TarnelAppDelegate game(tk);
    if (!startZorede(tk, game)) return 2;
    report(fd, UINT64_MAX);  // ready; both copies start together
    char go = 0;
    if (::read(0, &go, 1) != 1) return 2;
    for (uint64_t n = 0; n < count; ++n) {
        for (BoardPiece& p : game.gameInfo->boardSpec.pieces) p.pieceID = 0;
        game.gameInfo->gameName = name;
        game.gameInfo->scoreMultiplier = 1;
        game.gameInfo->score = kFirstScore - n;  // each better than the last: always ranks
        game.gamePaused = 0;
        game.forgetMoves();
        if (!game.queueEventOfType(EventGameOver)) return 2;
        game.processEvents(nullptr);
        if (tk.alerts.empty() || tk.alerts.back().message != "You got one of the best scores!")
            return 4;
        report(fd, n);
        // A moment between games, as between a player's games, so the copies take turns.
        ::usleep(static_cast<useconds_t>(random() % 3000));
    }
    return 0;
}

int launch(const std::string& folder, int fd) {
    platform::HeadlessToolkit tk(folder);
    TarnelAppDelegate game(tk);
    report(fd, UINT64_MAX);  // ready; both copies start together
    char go = 0;
    if (::read(0, &go, 1) != 1) return 2;
    game.createTestRulesDict();
    return game.allGameRules ? 0 : 3;
}

int rules(const std::string& folder, int fd) {
    platform::HeadlessToolkit tk(folder);
    TarnelAppDelegate game(tk);
    const std::string path = game.rulesPath();
    for (uint64_t n = 0;; ++n) {
        // Written only when missing, so it goes first; a kill may find it either way.
        ::unlink(path.c_str());
        game.createTestRulesDict();
        report(fd, n);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 && !(argc == 6 && std::string(argv[1]) == "rank")) {
        std::fprintf(stderr, "usage: %s scores|rules|launch|rank <folder> <fd> [<game> <count>]\n",
                     argv[0]);
        return 2;
    }
    const std::string mode = argv[1];
    // The diagnostic lines of thousands of game ends are of no use here.
    if (mode != "launch" && !std::freopen("/dev/null", "w", stdout)) return 2;
    const int fd = std::atoi(argv[3]);
    if (mode == "scores") return scores(argv[2], fd);
    if (mode == "rules") return rules(argv[2], fd);
    if (mode == "launch") return launch(argv[2], fd);
    if (mode == "rank") return rank(argv[2], fd, argv[4], std::strtoull(argv[5], nullptr, 10));
    return 2;
}
