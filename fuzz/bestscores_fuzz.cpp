// The best-score table: any bytes as BestScores.dict, ranked with either order. It never
// crashes, and after a ranking the file is a table the reader accepts.
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "FuzzSupport.h"
#include "TarnelAppDelegate.h"
#include "platform/HeadlessToolkit.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::silenceStdout();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const std::string folder = fuzzsupport::scratchFolder();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    platform::HeadlessToolkit toolkit(folder);
    TarnelAppDelegate game(toolkit);
    const std::string path = game.bestScoresPath();
    fuzzsupport::writeFile(path, data + 2, size - 2);

    GameInfo* info = new GameInfo();
    info->gameName = (data[0] & 1) ? "Zorede" : "DeVoreva";
    info->score = static_cast<uint64_t>(static_cast<int8_t>(data[1])) * 977;
    info->scoreMultiplier = 1;
    game.gameInfo.reset(info);
    GameAction action;
    action.actionType = ActionCheckBestScores;
    action.lowerIsBetter = data[0] & 2;
    game.performActionCheckBestScores(&action);

    if (std::filesystem::exists(path) && !plist::readFile(path).ok) std::abort();
    return 0;
}
