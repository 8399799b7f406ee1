#include "assets/FileIO.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/Image.h"
#include "platform/Toolkit.h"

namespace {
constexpr uint32_t kNoTexture = 0xFFFFFFFFu;

// The resource paths getResourcePath handed out. Only these reach the compiled-in resources;
// every other path is the file system's, byte for byte, so a file named ":x.dxf" in the
// current folder is that file.
std::set<std::string>& handedOut() {
    static std::set<std::string> paths;
    return paths;
}

// The bytes at path; false when nothing is there. Something there that cannot be read (a
// folder, a FIFO) gives no bytes.
bool readAsset(const char* path, std::vector<uint8_t>& bytes) {
    bytes.clear();
    if (!path || !*path) return false;
    if (handedOut().count(path)) {
        platform::Toolkit* tk = platform::sharedToolkit();
        if (!tk || !tk->fileExists(path)) return false;
        if (!tk->readFile(path, bytes)) bytes.clear();
        return true;
    }
    bool missing = false;
    if (!platform::readFileBytes(path, bytes, &missing) && missing) return false;
    return true;
}
}  // namespace

void* getFileData(const char* path, size_t* length) {
    if (length) *length = 0;
    std::vector<uint8_t> bytes;
    if (!readAsset(path, bytes)) {
        printf("No file exists at %s\n", path ? path : "");
        return nullptr;
    }
    // Never a null block for an empty file: null means "no file".
    void* block = malloc(bytes.empty() ? 1 : bytes.size());
    if (!block) return nullptr;
    if (!bytes.empty()) std::memcpy(block, bytes.data(), bytes.size());
    if (length) *length = bytes.size();
    return block;
}

void getResourcePath(const char* resourceName, const char* resourceType, char* pathBuffer,
                     size_t bufferSize) {
    if (!pathBuffer || bufferSize == 0) return;
    pathBuffer[0] = '\0';
    const char* name = resourceName ? resourceName : "";
    const char* type = resourceType ? resourceType : "";
    platform::Toolkit* tk = platform::sharedToolkit();
    const std::string path = tk ? tk->resourcePath(name, type) : std::string();
    if (path.empty()) {
        printf("No resource %s of type %s\n", name, type);
        return;
    }
    // A cut path would name some other file: leave the buffer empty instead.
    if (path.size() >= bufferSize) {
        printf("Path of resource %s of type %s is too long\n", name, type);
        return;
    }
    std::memcpy(pathBuffer, path.c_str(), path.size() + 1);
    handedOut().insert(path);
    printf("resource: %s\n", pathBuffer);
}

uint32_t createTextureFromFile(const char* path) {
    uint32_t result = kNoTexture;
    std::vector<uint8_t> bytes;
    if (!readAsset(path, bytes)) {
        printf("No file exists at %s\n", path ? path : "");
        return result;
    }
    platform::Image image;
    if (bytes.empty() || !platform::decodeImage(bytes.data(), bytes.size(), image, false)) {
        printf("Error opening image file %s\n", path);
        return result;
    }
    if (image.width != image.height) {
        printf("Not a square texture.\n");
        return result;
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_2D);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    // Our rows are tightly packed; an earlier upload may have left other unpack settings.
    const int samples = image.hasAlpha ? 4 : 3;
    GLint rowLength = 0, alignment = 4;
    glGetIntegerv(GL_UNPACK_ROW_LENGTH, &rowLength);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, image.bytesPerRow / samples);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0,
                 image.hasAlpha ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE, image.pixels.data());
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    result = name;
    return result;
}

uint32_t createTextureFromFileResource(const char* resourceName) {
    char path[kResourcePathSize];
    getResourcePath(resourceName, "bmp", path, sizeof path);
    return createTextureFromFile(path);
}
