// Game > Other Games and Game > Open Rules File...: every rule set at hand, not only the one the
// selection window offers, and the rule sets of any file the player names.
#include <algorithm>
#include <cstdio>

#include "TarnelAppDelegate.h"
#include "features/Translate.h"

namespace {

// An alert of hundreds of lines would not fit on the screen; --check lists them all.
constexpr size_t kProblemsShown = 25;

}  // namespace

void TarnelAppDelegate::listOtherGames() {
    catalogue.clear();
    if (allGameRules)
        for (const auto& entry : allGameRules->asDictionary()) catalogue.add("", entry.first);
    auto addFile = [this](const std::string& path) {
        const auto found = otherRuleFiles.find(path);
        if (found == otherRuleFiles.end()) return;
        for (const auto& entry : found->second.asDictionary()) catalogue.add(path, entry.first);
    };
    const std::vector<std::string> gallery = toolkit.galleryFiles();
    for (const std::string& path : gallery) {
        if (!otherRuleFiles.count(path)) {
            plist::ReadResult read = plist::readFile(path);
            if (!read.ok || !read.value.isDictionary()) {
                std::printf("Cannot read the gallery's file %s: %s\n", path.c_str(),
                            read.ok ? "its top level is not a dictionary" : read.reason.c_str());
                continue;
            }
            otherRuleFiles.emplace(path, std::move(read.value));
        }
        addFile(path);
    }
    for (const std::string& path : openedFiles)
        if (std::find(gallery.begin(), gallery.end(), path) == gallery.end()) addFile(path);
    toolkit.setOtherGames(catalogue.titles());
}

void TarnelAppDelegate::startOtherGame(size_t index) {
    // Never from inside an action's alert: the drain that showed it is still running.
    if (drainingEvents) return;
    const features::CatalogueEntry* entry = catalogue.at(index);
    if (!entry) return;
    const plist::Value* file = nullptr;
    if (entry->file.empty()) {
        if (allGameRules) file = &*allGameRules;
    } else if (const auto found = otherRuleFiles.find(entry->file); found != otherRuleFiles.end()) {
        file = &found->second;
    }
    const plist::Value* rules = file ? file->find(entry->ruleSet) : nullptr;
    if (!rules) return;
    currentRules = rules;
    startGame();
    updateHover();
}

void TarnelAppDelegate::alertRulesProblems(const RulesFileCheck& check, bool print) {
    if (check.lines.empty()) return;
    std::string text;
    for (size_t i = 0; i < check.lines.size() && i < kProblemsShown; ++i)
        text += check.lines[i] + "\n";
    if (print) {
        for (const std::string& line : check.lines) std::printf("%s\n", line.c_str());
        std::printf("%s\n", check.summary.c_str());
    }
    if (check.lines.size() > kProblemsShown)
        text += features::fillIn(
                    toolkit.translate("Alerts", "... and %1 more (tarnel --check lists them all)"),
                    {std::to_string(check.lines.size() - kProblemsShown)}) +
                "\n";
    text += "\n" + check.summary;
    toolkit.runAlert(check.rules ? toolkit.translate("Alerts", "Problems in the rules file")
                                 : toolkit.translate("Alerts", "Cannot open the rules file"),
                     text, "OK");
}

int TarnelAppDelegate::openRulesFile(const std::string& path, const std::string& name) {
    RulesFileCheck check = checkRulesFileContents(path);
    alertRulesProblems(check, true);
    if (!check.rules) return 1;

    // A game of this file may be running: its rules were converted when it started, and
    // currentRules is pointed into the new copy below.
    otherRuleFiles[path] = std::move(*check.rules);
    if (std::find(openedFiles.begin(), openedFiles.end(), path) == openedFiles.end())
        openedFiles.push_back(path);
    listOtherGames();

    const plist::Value& sets = otherRuleFiles[path];
    const std::string chosen = name.empty() ? sets.asDictionary().front().first : name;
    const plist::Value* rules = sets.find(chosen);
    if (!rules) {
        std::string names;
        for (const auto& entry : sets.asDictionary()) names += "\n  " + entry.first;
        std::fprintf(stderr, "tarnel: there is no rule set named \"%s\" in %s. Its rule sets:%s\n",
                     chosen.c_str(), path.c_str(), names.c_str());
        return 2;
    }
    currentRules = rules;
    startGame();
    if (!gameInfo) {
        std::fprintf(stderr, "tarnel: cannot start \"%s\" of %s: its rule set makes no game.\n",
                     chosen.c_str(), path.c_str());
        return 1;
    }
    return 0;
}

void TarnelAppDelegate::chooseRulesFile() {
    const std::optional<std::string> path =
        toolkit.runOpenPanel(toolkit.translate("Dialogs", "Open Rules File"));
    if (path) openRulesFile(*path);
}

int TarnelAppDelegate::reloadRules() {
    // Never from inside an action's alert: the drain that showed it is still running.
    if (drainingEvents) return 1;
    // Which file the running (or chosen) rule set came from, and its key there.
    if (currentRules)
        for (const auto& [path, sets] : otherRuleFiles)
            for (const auto& [name, rules] : sets.asDictionary())
                if (&rules == currentRules) {
                    const std::string file = path, ruleSet = name;  // the map is about to change
                    if (!gameInfo) {
                        // Nothing runs: the file is read again for the next start.
                        RulesFileCheck check = checkRulesFileContents(file);
                        alertRulesProblems(check, true);
                        if (!check.rules) return 1;
                        otherRuleFiles[file] = std::move(*check.rules);
                        currentRules = otherRuleFiles[file].find(ruleSet);
                        listOtherGames();
                        return currentRules ? 0 : 2;
                    }
                    return openRulesFile(file, ruleSet);
                }

    // The game's own rules file. Without a folder its rule sets are the built-in ones, in
    // memory: there is nothing to read again.
    const std::string path = rulesPath();
    std::string ruleSet;
    if (allGameRules && currentRules)
        for (const auto& [name, rules] : allGameRules->asDictionary())
            if (&rules == currentRules) ruleSet = name;
    if (!path.empty()) {
        RulesFileCheck check = checkRulesFileContents(path);
        alertRulesProblems(check, true);
        if (!check.rules) return 1;
        const bool chosen = currentRules != nullptr;
        allGameRules = std::move(*check.rules);
        currentRules = chosen ? allGameRules->find(ruleSet) : nullptr;
        listOtherGames();
        if (chosen && !currentRules) {
            toolkit.runAlert(
                toolkit.translate("Alerts", "The game is gone from the rules file"),
                features::fillIn(toolkit.translate("Alerts",
                                                   "The rules file %1 no longer holds the rule set "
                                                   "\"%2\"."),
                                 {path, ruleSet}),
                "OK");
            return 2;
        }
    }
    if (!gameInfo || !currentRules) return 0;
    startGame();
    updateHover();
    return gameInfo ? 0 : 1;
}
