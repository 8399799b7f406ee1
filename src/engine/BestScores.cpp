// The best-score table: every game's twenty best scores (and those pushed below them), kept
// in BestScores.dict beside the game.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "TarnelAppDelegate.h"

namespace {

constexpr int32_t kRankedPlaces = 20;

// A score as the file holds it: a signed 32-bit number, widened with its sign so that it
// compares against the game's unsigned 64-bit score. Anything else in "Score" ranks as 0.
uint64_t storedScore(const plist::Value& entry) {
    const plist::Value* score = entry.find("Score");
    if (!score || !score->isInteger()) return 0;
    const auto low = static_cast<int32_t>(static_cast<uint32_t>(score->asInteger()));
    return static_cast<uint64_t>(static_cast<int64_t>(low));
}

// Moves an unreadable table out of the way, so that writing a new one loses nothing; with
// keepOriginal the file stays and a copy goes aside. Returns the new name, or "" when it
// could not be put aside.
std::string moveAside(const std::string& path, bool keepOriginal = false) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string aside = path + ".unreadable";
    for (int n = 1; fs::exists(aside, ec) || fs::is_symlink(aside, ec); ++n)
        aside = path + ".unreadable." + std::to_string(n);
    if (keepOriginal)
        fs::copy_file(path, aside, fs::copy_options::none, ec);
    else
        fs::rename(path, aside, ec);
    if (ec) {
        printf("Could not %s %s aside to %s: %s\n", keepOriginal ? "copy" : "move", path.c_str(),
               aside.c_str(), ec.message().c_str());
        return {};
    }
    return aside;
}

}  // namespace

std::string TarnelAppDelegate::bestScoresPath() const {
    return toolkit.applicationFolder() + "/BestScores.dict";
}

void TarnelAppDelegate::performActionCheckBestScores(GameAction* action) {
    if (!gameInfo) return;
    const std::string path = bestScoresPath();
    plist::Value table = plist::Value::dictionary();
    bool mayWrite = true;
    if (toolkit.fileExists(path)) {
        plist::ReadResult read = plist::readFile(path);
        if (read.ok && read.value.isDictionary()) {
            table = std::move(read.value);
        } else {
            const std::string why =
                read.ok ? std::string("its top level is not a dictionary") : read.error;
            const std::string aside = moveAside(path);
            if (aside.empty()) {
                // Never write over a table that is still there.
                mayWrite = false;
                printf("Best scores in %s could not be read (%s); this score is not saved\n",
                       path.c_str(), why.c_str());
            } else {
                printf(
                    "Best scores in %s could not be read (%s); moved it to %s and started "
                    "a new table\n",
                    path.c_str(), why.c_str(), aside.c_str());
            }
        }
    }

    const bool lowerIsBetter = action && action->lowerIsBetter != 0;
    const uint64_t score = gameInfo->score;
    plist::Value entry = plist::Value::dictionary();
    entry.set("Score", plist::Value::integer(static_cast<int32_t>(static_cast<uint32_t>(score))));
    entry.set("Date", plist::Value::date(toolkit.now()));

    int32_t position = -1;
    plist::Value* scores = table.find(gameInfo->gameName);
    if (scores && !scores->isArray() && mayWrite) {
        // A hand-edited list that is no longer a list may still hold the player's scores:
        // the file as it was goes aside before the game's entry starts afresh.
        const std::string aside = moveAside(path, true);
        if (aside.empty()) {
            mayWrite = false;
            printf(
                "Best scores of \"%s\" in %s are not a list (found %s); this score is not saved\n",
                gameInfo->gameName.c_str(), path.c_str(), scores->typeName());
        } else {
            printf(
                "Best scores of \"%s\" in %s are not a list (found %s); copied the file to %s and "
                "started a new list\n",
                gameInfo->gameName.c_str(), path.c_str(), scores->typeName(), aside.c_str());
        }
    }
    if (scores && scores->isArray()) {
        plist::Array& list = scores->asArray();
        int32_t i = 0;
        for (; i < static_cast<int32_t>(list.size()) && i < kRankedPlaces; ++i) {
            const uint64_t stored = storedScore(list[i]);
            // Equal scores never win: a new score goes below the older ones it ties with.
            if (lowerIsBetter ? score < stored : score > stored) {
                list.insert(list.begin() + i, std::move(entry));
                position = i;
                break;
            }
        }
        if (position == -1 && i < kRankedPlaces) {
            list.push_back(std::move(entry));
            position = i;
        }
    } else {
        plist::Value list = plist::Value::array();
        list.asArray().push_back(std::move(entry));
        table.set(gameInfo->gameName, std::move(list));
        position = 0;
    }

    // Ranked (or not): this board's moves can no longer be taken back.
    gameOverRan = true;
    finalRank = position;
    updateStatusLine();
    displayScores(*table.find(gameInfo->gameName), position);
    if (position != -1) {
        toolkit.runAlert(" ", "You got one of the best scores!", "Sweet!");
        if (mayWrite) {
            const std::string error = plist::writeFileAtomically(path, table);
            if (!error.empty())
                printf("Could not write best scores to %s: %s\n", path.c_str(), error.c_str());
        }
    }
    gamePaused = 1;
}
