// The game waits for the player: at quit the game in progress is kept in SavedGame.dict beside
// the best scores, one entry per game, and the next start of that game continues it. Save
// Game and Load Game write and read the same format in files the player names. Whatever is
// read back is checked whole before anything of it is played; what does not read back is set
// aside and the player is told.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "TarnelAppDelegate.h"
#include "features/Translate.h"
#include "engine/Engine.h"

namespace {

size_t variableCount(const GameInfo& game) {
    size_t n = 0;
    for (const GameVariable* v = game.variables; v; v = v->next) ++n;
    return n;
}

savedgame::Expected expectedOf(const GameInfo& game) {
    return {game.boardSpec.boardWidth, game.boardSpec.boardHeight, variableCount(game)};
}

// SavedGame.dict as it is now: a dictionary of games by name. A file that cannot be opened
// (no permission, a folder) is left as it is and cannotSave says why; content that is not a
// dictionary goes aside whole and the table starts empty.
struct Entries {
    plist::Value value = plist::Value::dictionary();
    std::string cannotSave;
    std::string unreadable;  // why the file went aside, when it did
};

Entries readEntries(const std::string& path) {
    Entries e;
    plist::ReadResult read = plist::readFile(path);
    if (read.ok && read.value.isDictionary()) {
        e.value = std::move(read.value);
        return e;
    }
    if (read.missing) return e;
    if (read.cannotOpen) {
        e.cannotSave = read.reason;
        return e;
    }
    const std::string why = !read.ok ? read.reason : "its top level is not a dictionary";
    std::error_code ec;
    const std::string aside = engine::moveAside(path, std::filesystem::is_symlink(path, ec));
    if (aside.empty()) {
        e.cannotSave = "it cannot be read (" + why + ") and could not be moved aside";
    } else {
        printf("Saved games in %s could not be read (%s); moved it to %s\n", path.c_str(),
               why.c_str(), aside.c_str());
        e.unreadable = why;
    }
    return e;
}

// Nothing there (not even a link): nothing to continue or remove, and no lock to take.
bool nothingAt(const std::string& path) {
    std::error_code ec;
    return !std::filesystem::exists(path, ec) && !std::filesystem::is_symlink(path, ec);
}

bool eraseEntry(plist::Value& table, const std::string& game) {
    plist::Dictionary& d = table.asDictionary();
    const auto it =
        std::find_if(d.begin(), d.end(), [&](const auto& entry) { return entry.first == game; });
    if (it == d.end()) return false;
    d.erase(it);
    return true;
}

}  // namespace

std::string TarnelAppDelegate::savedGamesPath() const {
    const std::string folder = toolkit.applicationFolder();
    return folder.empty() ? std::string() : folder + "/SavedGame.dict";
}

savedgame::SavedGame TarnelAppDelegate::savedGameOfPlay() const {
    savedgame::SavedGame s;
    const GameInfo& g = *gameInfo;
    s.gameName = g.gameName;
    s.rulesFingerprint = playFingerprint;
    s.boardNumber = boardNumbers.shown();
    s.boardWidth = g.boardSpec.boardWidth;
    s.boardHeight = g.boardSpec.boardHeight;
    s.pieces = g.boardSpec.pieces;
    s.score = g.score;
    s.scoreMultiplier = g.scoreMultiplier;
    for (const GameVariable* v = g.variables; v; v = v->next) s.variables.push_back(v->value);
    s.history = history.exportSteps();
    return s;
}

void TarnelAppDelegate::restoreSavedGame(const savedgame::SavedGame& saved) {
    GameInfo& g = *gameInfo;
    boardNumbers.dealt(saved.boardNumber);
    // The colour components come from the palette in use, as a deal gives them.
    const auto coloured = [this](BoardPiece p) {
        setPieceColor(&p);
        return p;
    };
    downPiece = upPiece = nullptr;
    g.boardSpec.pieces.clear();
    for (const BoardPiece& p : saved.pieces) g.boardSpec.pieces.push_back(coloured(p));
    g.score = saved.score;
    g.scoreMultiplier = saved.scoreMultiplier;
    size_t i = 0;
    for (GameVariable* v = g.variables; v && i < saved.variables.size(); v = v->next)
        v->value = saved.variables[i++];
    features::MoveHistory::Steps steps = saved.history;
    if (steps.open)
        for (BoardPiece& p : steps.open->pieces) p = coloured(p);
    for (auto* list : {&steps.undo, &steps.redo})
        for (features::UndoStep& s : *list)
            for (features::UndoStep::Cell& c : s.cells) {
                c.before = coloured(c.before);
                c.after = coloured(c.after);
            }
    history.importSteps(std::move(steps));
    status.forgetOutcome();
    frameChangedAll();
}

void TarnelAppDelegate::applicationWillTerminate() {
    if (!gameInfo || playFingerprint.empty()) return;
    const std::string path = savedGamesPath();
    if (path.empty()) return;  // no folder for the game's files: nothing is kept
    const std::string& game = gameInfo->gameName;
    const bool inProgress = !history.movesClosed() && (history.canUndo() || history.canRedo());
    if (!inProgress && nothingAt(path)) return;

    plist::WriteLock lock(path);
    Entries entries = readEntries(path);
    bool changed = false;
    if (inProgress) {
        const plist::Value entry = savedgame::encode(savedGameOfPlay());
        entries.value.set(game, entry);
        changed = true;
    } else {
        changed = eraseEntry(entries.value, game);
    }
    if (!changed) return;
    std::string notSaved = entries.cannotSave;
    if (notSaved.empty() && lock.busy()) notSaved = lock.error();
    if (notSaved.empty()) notSaved = plist::writeFileAtomically(path, entries.value);
    // The run is ending: there is no one left to show an alert to.
    if (!notSaved.empty())
        printf("Could not save the game in progress to %s: %s\n", path.c_str(), notSaved.c_str());
}

bool TarnelAppDelegate::resumeSavedGame() {
    if (!gameInfo || playFingerprint.empty()) return false;
    const std::string game = gameInfo->gameName;
    if (std::find(resumeLookedAt.begin(), resumeLookedAt.end(), game) != resumeLookedAt.end())
        return false;
    resumeLookedAt.push_back(game);
    const std::string path = savedGamesPath();
    if (path.empty() || nothingAt(path)) return false;

    std::string problem;
    bool resumed = false;
    {
        plist::WriteLock lock(path);
        Entries entries = readEntries(path);
        // A file that went aside whole held nothing to continue, but the player hears of it.
        problem = entries.unreadable;
        if (const plist::Value* entry = entries.value.find(game)) {
            const auto [name, print] = savedgame::identify(*entry);
            savedgame::Decoded read;
            if (print != playFingerprint) {
                problem = "it was saved with another version of its rule set";
            } else {
                read = savedgame::decode(*entry, expectedOf(*gameInfo));
                problem = read.problem;
            }
            if (problem.empty()) {
                restoreSavedGame(*read.game);
                resumed = true;
            } else {
                // Never trusted, never lost: a copy of the file goes aside, the entry goes.
                const std::string aside =
                    entries.cannotSave.empty() ? engine::moveAside(path, true) : std::string();
                if (!aside.empty() && !lock.busy()) {
                    eraseEntry(entries.value, game);
                    const std::string notWritten = plist::writeFileAtomically(path, entries.value);
                    if (!notWritten.empty())
                        printf("Could not write %s: %s\n", path.c_str(), notWritten.c_str());
                }
                const std::string copied = aside.empty() ? "" : "; copied the file to " + aside;
                printf(
                    "The saved game of \"%s\" in %s could not be continued (%s)%s; dealt a "
                    "fresh board\n",
                    game.c_str(), path.c_str(), problem.c_str(), copied.c_str());
            }
        }
    }
    if (!problem.empty())
        toolkit.runAlert(" ",
                         features::fillIn(toolkit.translate("Alerts",
                                                            "The saved game of \"%1\" could not "
                                                            "be continued: %2. A fresh board is "
                                                            "dealt."),
                                          {game, problem}),
                         "OK");
    return resumed;
}

std::string TarnelAppDelegate::saveGameTo(const std::string& path) {
    if (!gameInfo) return "there is no game in play";
    std::string notSaved;
    {
        plist::WriteLock lock(path);
        if (lock.busy())
            notSaved = lock.error();
        else
            notSaved = plist::writeFileAtomically(path, savedgame::encode(savedGameOfPlay()));
    }
    if (!notSaved.empty()) {
        printf("Could not save the game to %s: %s\n", path.c_str(), notSaved.c_str());
        toolkit.runAlert(
            " ",
            features::fillIn(toolkit.translate("Alerts", "The game could not be saved to %1: %2."),
                             {path, notSaved}),
            "OK");
    }
    return notSaved;
}

std::string TarnelAppDelegate::loadGameFrom(const std::string& path) {
    std::string problem;
    const plist::Value* rules = nullptr;
    std::optional<savedgame::SavedGame> game;
    const plist::ReadResult read = plist::readFile(path);
    if (!read.ok) {
        problem = read.reason;
    } else {
        const auto [name, print] = savedgame::identify(read.value);
        // The rule set it was saved with, from the rules file, the gallery or a file opened:
        // the one whose fingerprint it holds, whatever the list calls it.
        const auto findIn = [&](const plist::Value& sets) {
            if (rules || !sets.isDictionary()) return;
            for (const auto& [title, r] : sets.asDictionary())
                if (r.isDictionary() && savedgame::rulesFingerprint(r) == print) {
                    rules = &r;
                    return;
                }
        };
        if (allGameRules) findIn(*allGameRules);
        for (const auto& [file, sets] : otherRuleFiles) findIn(sets);
        if (name.empty()) {
            problem = "it is not a saved game";
        } else if (!rules) {
            problem = "its rule set \"" + name +
                      "\" is in none of the games at hand (the rules file, the gallery, the files "
                      "opened), or has changed since";
        } else if (std::unique_ptr<GameInfo> model = convertQuietly(*rules); !model) {
            problem = "its rule set makes no game";
        } else {
            savedgame::Decoded decoded = savedgame::decode(read.value, expectedOf(*model));
            problem = decoded.problem;
            game = std::move(decoded.game);
        }
    }
    if (!problem.empty()) {
        printf("Could not load the game in %s: %s\n", path.c_str(), problem.c_str());
        toolkit.runAlert(
            " ",
            features::fillIn(toolkit.translate("Alerts", "The game in %1 could not be loaded: %2."),
                             {path, problem}),
            "OK");
        return problem;
    }
    currentRules = rules;
    gameToLoad = std::move(game);
    startGame();
    gameToLoad.reset();
    return {};
}

void TarnelAppDelegate::chooseSaveGameFile() {
    if (!gameInfo) return;
    if (const std::optional<std::string> path = toolkit.runSavePanel(
            gameInfo->gameName + ".dict", toolkit.translate("Dialogs", "Save Game")))
        saveGameTo(*path);
}

void TarnelAppDelegate::chooseLoadGameFile() {
    if (const std::optional<std::string> path =
            toolkit.runOpenPanel(toolkit.translate("Dialogs", "Load Game")))
        loadGameFrom(*path);
}
