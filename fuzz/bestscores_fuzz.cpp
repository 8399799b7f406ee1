// The best-score table: any bytes as BestScores.dict, ranked with either order. It never
// crashes, nothing that was in the file is lost (an unreadable file is kept aside byte for
// byte, a readable one keeps every game and entry it had), and what is written reads back.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "TarnelAppDelegate.h"
#include "platform/HeadlessToolkit.h"

namespace {

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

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
    const std::string original(reinterpret_cast<const char*>(data + 2), size - 2);
    const plist::ReadResult before = plist::readFile(path);
    const bool readable = before.ok && before.value.isDictionary();

    auto* info = new GameInfo();
    info->gameName = (data[0] & 1) ? "Zorede" : "DeVoreva";
    info->score = static_cast<uint64_t>(static_cast<int8_t>(data[1])) * 977;
    info->scoreMultiplier = 1;
    game.gameInfo.reset(info);
    GameAction action;
    action.actionType = ActionCheckBestScores;
    action.lowerIsBetter = data[0] & 2;
    game.performActionCheckBestScores(&action);

    const plist::ReadResult after = plist::readFile(path);
    if (std::filesystem::exists(path) && !after.ok) std::abort();
    if (!readable) {
        if (slurp(path + ".unreadable") != original) std::abort();
        return 0;
    }
    if (!after.ok) std::abort();
    // Every game of the old table is still there, with all its entries, in their order.
    for (const auto& [name, old] : before.value.asDictionary()) {
        const plist::Value* now = after.value.find(name);
        if (!now) std::abort();
        if (!old.isArray()) {
            // The game's own entry starts afresh, with the file as it was kept aside.
            if (name == info->gameName) {
                if (!now->isArray() || slurp(path + ".unreadable") != original) std::abort();
            } else if (!fuzzsupport::same(*now, old)) {
                std::abort();
            }
            continue;
        }
        if (!now->isArray()) std::abort();
        const plist::Array& a = old.asArray();
        const plist::Array& b = now->asArray();
        if (b.size() != a.size() && b.size() != a.size() + 1) std::abort();
        size_t j = 0;
        for (const plist::Value& entry : a) {
            while (j < b.size() && !fuzzsupport::same(b[j], entry)) ++j;
            if (j == b.size()) std::abort();
            ++j;
        }
    }
    return 0;
}
