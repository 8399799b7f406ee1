/*
 * Copies a pattern in one pass, replacing marks with arguments; inserted text is not scanned
 * again, so a %2 inside an argument stays literal.
 */
#include "features/Translate.h"

namespace features {

std::string fillIn(std::string pattern, std::initializer_list<std::string> args) {
    std::string out;
    out.reserve(pattern.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            const size_t n = static_cast<size_t>(pattern[i + 1] - '1');
            // With two arguments %3 stays as written, and %12 is %1 followed by "2".
            if (n < args.size()) {
                out += *(args.begin() + n);
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

}  // namespace features
