// Reaching files and the application's resources: whole files into memory, resource paths,
// square image files as OpenGL textures.
#pragma once

#include <cstddef>
#include <cstdint>

// Every caller hands getResourcePath a buffer of this size.
inline constexpr size_t kResourcePathSize = 4096;

// The whole file as one heap block (the caller frees it); no terminating zero is added. The
// block's length goes to *length when it is given. Null when nothing exists at the path.
// Paths are file-system bytes; only paths that getResourcePath handed out name compiled-in
// resources.
void* getFileData(const char* path, size_t* length = nullptr);

// Full path of the resource name.type into the caller's buffer; an empty string when there is
// no such resource or its path does not fit the buffer.
void getResourcePath(const char* resourceName, const char* resourceType, char* pathBuffer,
                     size_t bufferSize = kResourcePathSize);

// A square image file as a 2D texture (left bound, GL_TEXTURE_2D enabled); 0xFFFFFFFF when no
// texture was made.
uint32_t createTextureFromFile(const char* path);
// The same for the resource of that name and type "bmp".
uint32_t createTextureFromFileResource(const char* resourceName);
