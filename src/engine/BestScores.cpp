// The best-score table: every game's twenty best scores (and those pushed below them), kept
// in BestScores.dict in the game's folder. Two copies of the game may end games at the same
// moment: each reads the file again under a lock, ranks its score into what is there now and
// writes the result, so neither drops the other's scores.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "TarnelAppDelegate.h"
#include "features/Translate.h"
#include "engine/Engine.h"

namespace {

// A score as the file holds it: a signed 32-bit number, widened with its sign so that it
// compares against the game's unsigned 64-bit score. Anything else in "Score" ranks as 0.
uint64_t storedScore(const plist::Value& entry) {
    const plist::Value* score = entry.find("Score");
    if (!score || !score->isInteger()) return 0;
    const auto low = static_cast<int32_t>(static_cast<uint32_t>(score->asInteger()));
    return static_cast<uint64_t>(static_cast<int64_t>(low));
}

// The table as the file holds it now. cannotSave names why this run must not write it: a file
// that is there but cannot be opened (no permission, a FIFO, a folder) stays as it is.
struct Table {
    plist::Value value = plist::Value::dictionary();
    std::string cannotSave;
};

Table readTable(const std::string& path) {
    Table t;
    plist::ReadResult read = plist::readFile(path);
    std::string unwritable;
    if (read.ok && read.value.isDictionary()) {
        // A table read that could never be written again (a binary list with a text XML
        // cannot hold, or too large as XML) would lose every later score: it goes aside too.
        std::string xml;
        if (plist::toXml(read.value, xml, unwritable)) {
            t.value = std::move(read.value);
            return t;
        }
    }
    if (read.missing) return t;  // the first score creates it
    if (read.cannotOpen) {
        t.cannotSave = read.reason;
        return t;
    }
    // Content that is not a table goes aside whole, and a new table starts. Through a link the
    // content is copied aside and the link stays, so the new table goes where it pointed.
    const std::string why = !read.ok                    ? read.reason
                            : read.value.isDictionary() ? "it cannot be written back: " + unwritable
                                                        : "its top level is not a dictionary";
    std::error_code ec;
    const std::string aside = engine::moveAside(path, std::filesystem::is_symlink(path, ec));
    if (aside.empty()) {
        t.cannotSave = "it cannot be read (" + why + ") and could not be moved aside";
    } else {
        printf("Best scores in %s could not be read (%s); moved it to %s and started a new table\n",
               path.c_str(), why.c_str(), aside.c_str());
    }
    return t;
}

// Ranks the entry into the game's list; its position, or -1 when it does not rank.
int32_t rank(plist::Value& table, const std::string& game, plist::Value entry, uint64_t score,
             bool lowerIsBetter) {
    plist::Value* scores = table.find(game);
    if (!scores || !scores->isArray()) {
        plist::Value list = plist::Value::array();
        list.asArray().push_back(std::move(entry));
        table.set(game, std::move(list));
        return 0;
    }
    plist::Array& list = scores->asArray();
    int32_t i = 0;
    for (; i < static_cast<int32_t>(list.size()) && i < kRankedPlaces; ++i) {
        // Equal scores never win: a new score goes below the older ones it ties with.
        const uint64_t stored = storedScore(list[i]);
        if (lowerIsBetter ? score < stored : score > stored) {
            list.insert(list.begin() + i, std::move(entry));
            return i;
        }
    }
    if (i < kRankedPlaces) {
        list.push_back(std::move(entry));
        return i;
    }
    return -1;
}

}  // namespace

std::string engine::moveAside(const std::string& path, bool keepOriginal) {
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

std::string TarnelAppDelegate::bestScoresPath() const {
    const std::string folder = toolkit.applicationFolder();
    return folder.empty() ? std::string() : folder + "/BestScores.dict";
}

void TarnelAppDelegate::performActionCheckBestScores(GameAction* action) {
    if (!gameInfo) return;
    const std::string& game = gameInfo->gameName;
    const bool lowerIsBetter = action && action->lowerIsBetter != 0;
    const uint64_t score = gameInfo->score;
    plist::Value entry = plist::Value::dictionary();
    entry.set("Score", plist::Value::integer(static_cast<int32_t>(static_cast<uint32_t>(score))));
    entry.set("Date", plist::Value::date(toolkit.now()));

    const std::string path = bestScoresPath();
    std::string where = path;  // the file the score should have gone to, as the player is told
    int32_t position = -1;
    std::string notSaved;  // why a score that ranks could not be saved
    plist::Value shown = plist::Value::array();
    if (path.empty()) {
        // No folder for the game's files: this run keeps its scores in memory, and a score
        // that ranks there is not saved, which the player hears as for a table that cannot be
        // written, with where the folder should have been and why it is not.
        if (!scoresInMemory) scoresInMemory = plist::Value::dictionary();
        position = rank(*scoresInMemory, game, std::move(entry), score, lowerIsBetter);
        shown = *scoresInMemory->find(game);
        if (position != -1) {
            const platform::FilesFolder folder = toolkit.applicationFolderDecision();
            if (!folder.tried.empty()) where = folder.tried + "/BestScores.dict";
            notSaved =
                (folder.problem.empty() ? std::string("there is no folder for the game's files")
                                        : folder.problem) +
                "; this run keeps its best scores in memory only";
        }
    } else {
        // Read, rank and write under the lock, so that another copy's write between our read
        // and ours cannot be lost; the player's alert comes after, with the lock released. A
        // lock file that cannot be made at all (a folder that takes no files) leaves the
        // write to say why it fails.
        plist::WriteLock lock(path);
        Table table = readTable(path);
        if (const plist::Value* list = table.value.find(game)) {
            if (list->isArray()) {
                shown = *list;
            } else if (table.cannotSave.empty()) {
                // A hand-edited list that is no longer a list may still hold the player's
                // scores: the file as it was goes aside before the game's entry starts afresh.
                const std::string aside = engine::moveAside(path, true);
                if (aside.empty()) {
                    table.cannotSave = "its best scores of \"" + game +
                                       "\" are not a list, and no copy of it could be kept";
                } else {
                    printf(
                        "Best scores of \"%s\" in %s are not a list (found %s); copied the file "
                        "to %s and started a new list\n",
                        game.c_str(), path.c_str(), list->typeName(), aside.c_str());
                }
            }
        }
        position = rank(table.value, game, std::move(entry), score, lowerIsBetter);
        if (position != -1) {
            if (!table.cannotSave.empty())
                notSaved = table.cannotSave;
            else if (lock.busy())
                notSaved = lock.error();  // writing now could drop the other copy's score
            else
                notSaved = plist::writeFileAtomically(path, table.value);
            if (notSaved.empty()) shown = *table.value.find(game);
        }
    }

    // Ranked (or not): this board's moves can no longer be taken back. A score that could not
    // be saved holds no place.
    history.closeMoves();
    status.ranked(notSaved.empty() ? position : -1, !notSaved.empty());
    updateStatusLine();
    updateGameMenu();
    // The table is safe on disk before the player sees anything: a logout during the alert
    // loses nothing.
    if (!notSaved.empty()) {
        const std::string to = where.empty() ? std::string() : " to " + where;
        printf("Could not save the best score%s: %s\n", to.c_str(), notSaved.c_str());
        // The screen shows the scores that are kept: on disk nothing is new, in memory this
        // run's table holds the score.
        displayScores(shown, path.empty() ? position : -1);
        toolkit.runAlert(
            " ",
            where.empty()
                ? features::fillIn(
                      toolkit.translate("Alerts", "Your best score could not be saved: %1."),
                      {notSaved})
                : features::fillIn(
                      toolkit.translate("Alerts", "Your best score could not be saved to %1: %2."),
                      {where, notSaved}),
            "OK");
    } else {
        displayScores(shown, position);
        if (position != -1) toolkit.runAlert(" ", "You got one of the best scores!", "Sweet!");
    }
    gamePaused = 1;
}
