// A check of a rules file for authors: every value the game could not use as written, with
// the rule set, the key path and (where the reader can tell) the line, then a summary.
#include <cstdio>
#include <string>

#include "TarnelAppDelegate.h"

namespace {

std::string plural(size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string lineOf(const RuleProblem& p) {
    std::string text = p.ruleSet + ": ";
    if (!p.keyPath.empty()) text += p.keyPath + ": ";
    text += p.what;
    if (p.line > 0) text += " (line " + std::to_string(p.line) + ")";
    return text;
}

}  // namespace

RulesFileCheck TarnelAppDelegate::checkRulesFileContents(const std::string& path) {
    RulesFileCheck check;
    plist::ReadResult read = plist::readFile(path);
    std::string why;
    if (!read.ok) {
        // The reason alone: the path is named once, below.
        why = !read.reason.empty()  ? read.reason
              : !read.error.empty() ? read.error
                                    : std::string("it is not a property list");
        // Searching back from position 0 matches only at the start; the 2 is the length of ": ".
        if (why.rfind(path + ": ", 0) == 0) why.erase(0, path.size() + 2);
    } else if (!read.value.isDictionary()) {
        why = std::string("its top level is ") + read.value.typeName() +
              ", not a dictionary of rule sets";
    } else if (read.value.asDictionary().empty()) {
        why = "it holds no rule sets, so no game can be chosen";
    }
    // An empty reason is what lets the check go on, so each failure above must set one.
    if (!why.empty()) {
        check.lines.push_back(path + ": " + why);
        check.summary = path + ": 1 problem; no rule set checked";
        return check;
    }

    size_t problems = 0, setsWithProblems = 0;
    const plist::Dictionary& sets = read.value.asDictionary();
    for (const auto& [name, rules] : sets) {
        // This runs the same conversion as a game start, but collects the problems and binds no
        // menu items.
        const std::vector<RuleProblem> found = checkRuleSet(name, rules);
        for (const RuleProblem& p : found) check.lines.push_back(lineOf(p));
        problems += found.size();
        // Adds 1 for a rule set with any problem, however many: two problems in one of three sets
        // give "2 problems in 1 of 3 rule sets".
        setsWithProblems += !found.empty();
    }
    if (problems == 0)
        check.summary = path + ": no problems in " + plural(sets.size(), "rule set", "rule sets");
    else
        check.summary = path + ": " + plural(problems, "problem", "problems") + " in " +
                        std::to_string(setsWithProblems) + " of " +
                        plural(sets.size(), "rule set", "rule sets");
    // Moved last, because sets refers into this value and the summary still needs its size.
    check.rules = std::move(read.value);
    return check;
}

// The result is 0 only when there is no problem line; the summary is printed either way.
int TarnelAppDelegate::checkRulesFile(const std::string& path) {
    const RulesFileCheck check = checkRulesFileContents(path);
    for (const std::string& line : check.lines) std::printf("%s\n", line.c_str());
    std::printf("%s\n", check.summary.c_str());
    return check.lines.empty() ? 0 : 1;
}
