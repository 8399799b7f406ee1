/*
 * Keeps a flat list of rule sets in the order they were added, and makes each title unique as it
 * goes in. Lookups return pointers into that list, so they hold only until the next add or clear.
 */
#include "features/GameCatalogue.h"

namespace features {

void GameCatalogue::add(const std::string& file, const std::string& ruleSet) {
    std::string title = ruleSet;
    auto taken = [this](const std::string& t) {
        for (const CatalogueEntry& e : entries_)
            if (e.title == t) return true;
        return false;
    };
    if (taken(title)) {
        const size_t slash = file.rfind('/');
        title += " (" + (slash == std::string::npos ? file : file.substr(slash + 1)) + ")";
        // The same name twice in one file cannot be (a dictionary's keys are unique), but the
        // same file name in two folders can.
        const std::string byPath = ruleSet + " (" + file + ")";
        if (taken(title)) title = byPath;
        // Numbers start at 2 and are appended to the title with the full path. If that title is
        // taken as well, the next tries are "Drift (a/Drift.dict) 2", then "Drift (a/Drift.dict)
        // 3", until one is free.
        for (int n = 2; taken(title); ++n) {
            title = byPath;
            title += ' ';
            title += std::to_string(n);
        }
    }
    entries_.push_back({title, file, ruleSet});
}

std::vector<std::string> GameCatalogue::titles() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const CatalogueEntry& e : entries_) out.push_back(e.title);
    return out;
}

const CatalogueEntry* GameCatalogue::at(size_t index) const {
    return index < entries_.size() ? &entries_[index] : nullptr;
}

const CatalogueEntry* GameCatalogue::find(const std::string& file,
                                          const std::string& ruleSet) const {
    // An empty rule set name matches the first entry of the file.
    for (const CatalogueEntry& e : entries_)
        if (e.file == file && (ruleSet.empty() || e.ruleSet == ruleSet)) return &e;
    return nullptr;
}

}  // namespace features
