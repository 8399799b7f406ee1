// Rule-set conversion on any dictionary the reader yields, then a board built from it and
// played a little: the start event, clicks and every user event, the events they queue and a
// completion check. Nothing malformed may crash, overflow or divide by zero.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "TarnelAppDelegate.h"
#include "platform/HeadlessToolkit.h"

namespace {

// The event timer's drain, with a bound: a rule set whose events queue each other forever is
// a rule set's own loop, and the fuzzer is here for the code's faults, not for those.
void drain(TarnelAppDelegate& game) {
    game.checkForEvents();
    for (int n = 0; n < 16 && game.gameInfo->eventQueue; ++n) {
        GameEvent* head = game.gameInfo->eventQueue;
        game.processEvent(head);
        game.gameInfo->eventQueue = head->next;
        delete head;
    }
    game.gameInfo->clearEventQueue();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::silenceStdout();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    plist::ReadResult read = plist::parse(std::vector<uint8_t>(data, data + size));
    if (!read.ok) return 0;
    const std::string folder = fuzzsupport::scratchFolder();
    platform::HeadlessToolkit toolkit(folder);
    platform::HeadlessMenuItem& actions = toolkit.menu.add("Actions");
    for (int i = 1; i <= 4; ++i) actions.makeSubmenu().add("Action " + std::to_string(i));
    TarnelAppDelegate game(toolkit);
    game.gameWindow = toolkit.createGameWindow(1024, 768);
    const uint64_t seed =
        std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(data), size));

    auto convertAndPlay = [&](const plist::Value& rules) {
        game.gameInfo = game.createStructsFromRulesDict(&rules);
        if (!game.gameInfo) return;
        srandom(static_cast<unsigned>(seed));
        game.setupGame();
        game.gameStarted = 1;
        drain(game);
        const BoardSpec& board = game.gameInfo->boardSpec;
        uint64_t r = seed;
        for (int move = 0; move < 6; ++move) {
            r = r * 6364136223846793005ull + 1442695040888963407ull;
            // Window points on and around the board.
            const float x = static_cast<float>((r >> 16) % 1100) - 40.0f;
            const float y = static_cast<float>((r >> 32) % 840) - 40.0f;
            game.upPiece = game.getBoardPieceAtWindowX(x, y);
            game.downPiece = game.upPiece;
            for (UserEvent* u = game.gameInfo->supportedUserEvents; u; u = u->next)
                game.processUserEvent(u);
            drain(game);
            if (board.pieces.empty()) break;
        }
        game.performActionCheckForGameCompletion();
        drain(game);
        game.gameInfo.reset();
        game.upPiece = game.downPiece = nullptr;
    };
    // The file holds rule sets by name; a rule set itself is fed in as well.
    convertAndPlay(read.value);
    if (read.value.isDictionary())
        for (const auto& [name, rules] : read.value.asDictionary()) convertAndPlay(rules);
    return 0;
}
