// Shared by the fuzz targets: quiet diagnostics and a scratch folder of the process's own.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzzsupport {

// The game prints a line per diagnostic; at fuzzing speed that is only noise.
inline void silenceStdout() {
    if (!std::getenv("TARNEL_FUZZ_VERBOSE")) std::freopen("/dev/null", "w", stdout);
}

inline const std::string& scratchFolder() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/tarnel-fuzz-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (!made) std::abort();
        return std::string(made);
    }();
    return folder;
}

inline void writeFile(const std::string& path, const uint8_t* data, size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
}

}  // namespace fuzzsupport
