// Rule-set conversion on any dictionary the reader yields, then a board built from it and
// a completion check on it: nothing malformed may crash, hang or divide by zero.
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "TarnelAppDelegate.h"
#include "platform/HeadlessToolkit.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::silenceStdout();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    plist::ReadResult read = plist::parse(std::vector<uint8_t>(data, data + size));
    if (!read.ok) return 0;
    platform::HeadlessToolkit toolkit(fuzzsupport::scratchFolder());
    TarnelAppDelegate game(toolkit);
    auto convertAndPlay = [&](const plist::Value& rules) {
        game.gameInfo = game.createStructsFromRulesDict(&rules);
        if (!game.gameInfo) return;
        game.setupGame();
        game.performActionCheckForGameCompletion();
        game.gameInfo.reset();
    };
    // The file holds rule sets by name; a rule set itself is fed in as well.
    convertAndPlay(read.value);
    if (read.value.isDictionary())
        for (const auto& [name, rules] : read.value.asDictionary()) convertAndPlay(rules);
    return 0;
}
