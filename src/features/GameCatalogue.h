// Every game at hand beside the selection window's: the rule sets of the rules file, of the
// gallery's files and of the files the player opened, as Game > Other Games lists them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace features {

struct CatalogueEntry {
    std::string title;    // as the menu shows it
    std::string file;     // the file that holds the rule set; "" for the game's own rules file
    std::string ruleSet;  // its key in that file
};

class GameCatalogue {
  public:
    void clear() { entries_.clear(); }
    // Adds a rule set. Its title is its name; a name already listed from another file is
    // followed by the file's name, "Drift (Drift.dict)", so that each item says which it is.
    void add(const std::string& file, const std::string& ruleSet);
    const std::vector<CatalogueEntry>& entries() const { return entries_; }
    std::vector<std::string> titles() const;
    // Null past the end.
    const CatalogueEntry* at(size_t index) const;
    // The first entry of that file, or of that file and rule set.
    const CatalogueEntry* find(const std::string& file, const std::string& ruleSet = {}) const;

  private:
    std::vector<CatalogueEntry> entries_;
};

}  // namespace features
