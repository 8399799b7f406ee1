// Shared by the fuzz targets: quiet diagnostics and a scratch folder of the process's own.
#pragma once

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/Plist.h"

namespace fuzzsupport {

// The game prints a line per diagnostic; at fuzzing speed that is only noise.
inline void silenceStdout() {
    if (!std::getenv("TARNEL_FUZZ_VERBOSE")) std::freopen("/dev/null", "w", stdout);
}

inline const std::string& scratchFolder() {
    // Never destroyed, so that the clean-up at exit still finds it.
    static const std::string& folder = *new std::string([] {
        // In memory where there is such a folder: the game flushes every file it writes.
        // scripts/fuzz names a base of its own, which it removes when the run is over (a
        // worker stopped at the time limit leaves its folder behind).
        const char* base = std::getenv("TARNEL_FUZZ_SCRATCH");
        std::string pattern = base                            ? std::string(base)
                              : access("/dev/shm", W_OK) == 0 ? std::string("/dev/shm")
                                                              : std::string("/tmp");
        std::filesystem::create_directories(pattern);
        pattern += "/tarnel-fuzz-XXXXXX";
        const char* made = mkdtemp(pattern.data());
        if (!made) std::abort();
        std::atexit([] { std::filesystem::remove_all(scratchFolder()); });
        return std::string(made);
    }());
    return folder;
}

inline void writeFile(const std::string& path, const uint8_t* data, size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
}

// Value equality as far as an XML file can carry it: a NaN equals a NaN (a file may hold one,
// and it must read back) and dates count in whole seconds.
inline bool same(const plist::Value& a, const plist::Value& b) {
    if (a.type() != b.type()) return false;
    switch (a.type()) {
        case plist::Value::Type::Real:
            return a.asReal() == b.asReal() || (std::isnan(a.asReal()) && std::isnan(b.asReal()));
        case plist::Value::Type::Array: {
            const plist::Array &x = a.asArray(), &y = b.asArray();
            if (x.size() != y.size()) return false;
            for (size_t i = 0; i < x.size(); ++i)
                if (!same(x[i], y[i])) return false;
            return true;
        }
        case plist::Value::Type::Dictionary: {
            const plist::Dictionary &x = a.asDictionary(), &y = b.asDictionary();
            if (x.size() != y.size()) return false;
            for (size_t i = 0; i < x.size(); ++i)
                if (x[i].first != y[i].first || !same(x[i].second, y[i].second)) return false;
            return true;
        }
        case plist::Value::Type::Date:
            // An XML date holds whole seconds (libplist cuts the fraction toward 2001).
            return std::fabs(a.asDate().unixSeconds - b.asDate().unixSeconds) < 1.0;
        default:
            return a == b;
    }
}

}  // namespace fuzzsupport
