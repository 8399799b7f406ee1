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

int TarnelAppDelegate::checkRulesFile(const std::string& path) {
    plist::ReadResult read = plist::readFile(path);
    std::string why;
    if (!read.ok) {
        // The reason alone: the path is named once, below.
        why = !read.reason.empty()  ? read.reason
              : !read.error.empty() ? read.error
                                    : std::string("it is not a property list");
        if (why.rfind(path + ": ", 0) == 0) why.erase(0, path.size() + 2);
    } else if (!read.value.isDictionary()) {
        why = std::string("its top level is ") + read.value.typeName() +
              ", not a dictionary of rule sets";
    } else if (read.value.asDictionary().empty()) {
        why = "it holds no rule sets, so no game can be chosen";
    }
    if (!why.empty()) {
        std::printf("%s: %s\n", path.c_str(), why.c_str());
        std::printf("%s: 1 problem; no rule set checked\n", path.c_str());
        return 1;
    }

    size_t problems = 0, setsWithProblems = 0;
    const plist::Dictionary& sets = read.value.asDictionary();
    for (const auto& [name, rules] : sets) {
        const std::vector<RuleProblem> found = checkRuleSet(name, rules);
        for (const RuleProblem& p : found) std::printf("%s\n", lineOf(p).c_str());
        problems += found.size();
        setsWithProblems += !found.empty();
    }
    if (problems == 0) {
        std::printf("%s: no problems in %s\n", path.c_str(),
                    plural(sets.size(), "rule set", "rule sets").c_str());
        return 0;
    }
    std::printf("%s: %s in %zu of %s\n", path.c_str(),
                plural(problems, "problem", "problems").c_str(), setsWithProblems,
                plural(sets.size(), "rule set", "rule sets").c_str());
    return 1;
}
