// Where the game keeps its files (RulesDict.dict, BestScores.dict), and reading a file by the
// bytes of its path. Paths here are file-system bytes, never converted to text: a folder whose
// name is not UTF-8 is as good as any other.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct FilesFolder {
    std::string path;     // empty when there is no folder: the files stay in memory
    std::string problem;  // why there is none
    std::string tried;    // the folder that could not be made, when it got that far
};

// The one decision of where the files live. With xdgData: $XDG_DATA_HOME/tarnel, or
// HOME/.local/share/tarnel when XDG_DATA_HOME is unset, empty or not absolute, created when
// missing. Without: the executable's folder (exeProblem says why that is empty).
FilesFolder decideFilesFolder(bool xdgData, const char* xdgDataHome, const char* home,
                              const std::string& exeFolder, const std::string& exeProblem);

// The running executable's folder, from /proc/self/exe; empty (with the reason in *problem)
// when it cannot be found.
std::string executableFolder(std::string* problem);

// True when this build keeps its files in the desktop's data folder (CMake TARNEL_XDG_DATA).
bool filesInXdgData();

// This run's folder, decided once. The first call prints one line when there is none.
const FilesFolder& filesFolder();

// The folder of the games shipped beside the rules file (the gallery): "gallery" beside the
// executable for the build in build/ (or a copy of it), else the installed data folder, found
// from the executable's folder so that an installed tree may move. Empty when neither is there.
std::string galleryFolder();
// The decision itself, for a program in exeFolder whose installed gallery is at fromBin
// relative to it.
std::string decideGalleryFolder(const std::string& exeFolder, const std::string& fromBin);

// The rule-set files (*.dict) in a folder, by name, as paths; only regular files count.
std::vector<std::string> ruleSetFilesIn(const std::string& folder);

// The whole file at path into out. Opens without blocking (a FIFO does not hang) and reads
// only a regular file. False when that fails; *missing then tells whether nothing is there.
bool readFileBytes(const std::string& path, std::vector<uint8_t>& out, bool* missing = nullptr);

}  // namespace platform
