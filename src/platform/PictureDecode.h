// Decoding a picture file (PNG and the other formats Qt reads) into plain RGBA pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Straight (not premultiplied) 8-bit RGBA, rows top first, 4 * width bytes a row.
struct DecodedPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

// Decodes the file or resource at path (":/..." paths included). False when it cannot be read
// or decoded.
bool decodePicture(const std::string& path, DecodedPicture& out);

}  // namespace platform
