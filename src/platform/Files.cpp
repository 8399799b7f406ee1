/*
 * Finds the folders the program uses and reads files through POSIX calls. The two decide functions
 * work from their arguments and the file system alone; filesFolder and galleryFolder gather the
 * surroundings, call them once and keep the answer for the rest of the run. Failures come back as
 * empty paths, empty lists, false or a problem text.
 */
#include "platform/Files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

bool isAbsolute(const char* p) {
    return p && p[0] == '/';
}

// mkdir -p, with new folders private to the user as the desktop's data folders are.
std::string makeFolders(const std::string& path) {
    // Starting at 1 skips the leading slash: "/a/b" makes "/a", then "/a/b" when `at` reaches the
    // end.
    for (size_t at = 1; at <= path.size(); ++at) {
        if (at != path.size() && path[at] != '/') continue;
        const std::string part = path.substr(0, at);
        // An existing name is no failure here, since parents usually exist. It may still be a
        // plain file, which the checks after the loop catch for the last part.
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return "cannot create " + part + ": " + std::strerror(errno);
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return "cannot use " + path + ": " + std::strerror(errno);
    if (!S_ISDIR(st.st_mode)) return "cannot use " + path + ": it is not a folder";
    return {};
}

}  // namespace

// On return either path or problem is set, not both; callers test path. `tried` is filled only
// when making the folder failed.
FilesFolder decideFilesFolder(bool xdgData, const char* xdgDataHome, const char* home,
                              const std::string& exeFolder, const std::string& exeProblem) {
    FilesFolder f;
    if (!xdgData) {
        f.path = exeFolder;
        if (f.path.empty())
            f.problem = exeProblem.empty() ? "the game's folder is not known" : exeProblem;
        return f;
    }
    std::string base;
    if (isAbsolute(xdgDataHome)) {
        base = xdgDataHome;
    } else if (isAbsolute(home)) {
        base = std::string(home) + "/.local/share";
    } else {
        f.problem = "there is no home folder (HOME is not set)";
        return f;
    }
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    // "/data//" leads to "/data/tarnel", and a base of "/" to "/tarnel" instead of "//tarnel".
    const std::string folder = (base == "/" ? std::string() : base) + "/tarnel";
    f.problem = makeFolders(folder);
    if (f.problem.empty())
        f.path = folder;
    else
        f.tried = folder;
    return f;
}

std::string executableFolder(std::string* problem) {
    // The link's bytes as they are: no conversion that could lose a name that is not UTF-8.
    std::string target(256, '\0');
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", target.data(), target.size());
        if (n < 0) {
            if (problem)
                *problem = std::string("cannot read /proc/self/exe: ") + std::strerror(errno);
            return {};
        }
        // readlink cuts a long target without an error, so a result that fills the buffer may be
        // incomplete. Only a shorter one is accepted; otherwise the buffer doubles and the link is
        // read again.
        if (static_cast<size_t>(n) < target.size()) {
            target.resize(static_cast<size_t>(n));
            break;
        }
        // 1 MiB is not over the bound and doubles once more, so 2 MiB is the last size tried.
        if (target.size() > (1u << 20)) {
            if (problem) *problem = "the path of the executable is too long";
            return {};
        }
        target.resize(target.size() * 2);
    }
    const size_t slash = target.rfind('/');
    if (target.empty() || target[0] != '/' || slash == std::string::npos) {
        if (problem) *problem = "the executable's path is not a path";
        return {};
    }
    // "/opt/game/tarnel" gives "/opt/game"; "/tarnel" gives "/", not an empty string, which would
    // mean failure.
    return slash == 0 ? std::string("/") : target.substr(0, slash);
}

bool filesInXdgData() {
#ifdef TARNEL_XDG_DATA
    return true;
#else
    return false;
#endif
}

const FilesFolder& filesFolder() {
    // The lambda runs on the first call only, so later changes to the environment have no effect.
    static const FilesFolder folder = [] {
        std::string exeProblem;
        const std::string exe = filesInXdgData() ? std::string() : executableFolder(&exeProblem);
        const char* home = std::getenv("HOME");
        // A HOME that is unset or relative gives way to the user's entry in the password database.
        // Without an entry it stays as it was, and decideFilesFolder refuses it.
        if (!isAbsolute(home))
            if (const passwd* pw = ::getpwuid(::getuid())) home = pw->pw_dir;
        FilesFolder f = decideFilesFolder(filesInXdgData(), std::getenv("XDG_DATA_HOME"), home, exe,
                                          exeProblem);
        if (f.path.empty())
            std::printf(
                "No folder for the game's files (%s): rules and best scores are kept in memory "
                "only\n",
                f.problem.c_str());
        return f;
    }();
    return folder;
}

#ifndef TARNEL_GALLERY_FROM_BIN
// From /usr/bin this leads to /usr/share/tarnel/gallery, unless the build defines another path.
#define TARNEL_GALLERY_FROM_BIN "../share/tarnel/gallery"
#endif

namespace {
bool isFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
}  // namespace

// The folder beside the executable wins when both exist.
std::string decideGalleryFolder(const std::string& exeFolder, const std::string& fromBin) {
    if (exeFolder.empty()) return std::string();
    const std::string base = exeFolder == "/" ? std::string() : exeFolder;
    for (const std::string& candidate : {base + "/gallery", base + "/" + fromBin})
        if (isFolder(candidate)) return candidate;
    return std::string();
}

std::string galleryFolder() {
    static const std::string folder =
        decideGalleryFolder(executableFolder(nullptr), TARNEL_GALLERY_FROM_BIN);
    return folder;
}

std::vector<std::string> ruleSetFilesIn(const std::string& folder) {
    std::vector<std::string> names;
    if (folder.empty()) return names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        // The length test comes first so that size() - 5 cannot wrap below zero; it also drops a
        // bare ".dict". Hidden files are skipped.
        if (name.size() <= 5 || name[0] == '.' || name.compare(name.size() - 5, 5, ".dict") != 0)
            continue;
        struct stat st {};
        if (::stat((folder + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode))
            names.push_back(name);
    }
    ::closedir(dir);
    // readdir promises no order. Names sort by bytes, so "B.dict" comes before "a.dict".
    std::sort(names.begin(), names.end());
    for (std::string& name : names) name = folder + "/" + name;
    return names;
}

bool readFileBytes(const std::string& path, std::vector<uint8_t>& out, bool* missing) {
    if (missing) *missing = false;
    out.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // Only a failed open can set *missing; a folder or an unreadable file leaves it false.
        if (missing) *missing = errno == ENOENT || errno == ENOTDIR;
        return false;
    }
    struct stat st {};
    // Checking the open descriptor, not the path again, makes sure the file examined is the file
    // read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    // The size is only a hint for the reservation: the loop reads until read returns 0, so a file
    // that grows meanwhile is still taken to its end.
    if (st.st_size > 0) out.reserve(static_cast<size_t>(st.st_size));
    uint8_t buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            out.clear();
            return false;
        }
        if (n == 0) break;
        out.insert(out.end(), buf, buf + n);
    }
    ::close(fd);
    return true;
}

}  // namespace platform
