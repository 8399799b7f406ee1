// Pictures and text for the asset loaders, decoded and drawn by Qt behind this small layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// A decoded picture: 8-bit samples, rows top first. Colour pictures are RGB (24 bits per
// pixel) or RGBA (32, straight alpha); grey ones, when kept as stored, 8 (or 16 with alpha).
struct Image {
    int width = 0, height = 0;
    bool hasAlpha = false;
    int bitsPerPixel = 0;
    int bytesPerRow = 0;
    std::vector<uint8_t> pixels;
};

// Decodes an encoded picture (PNG, BMP, JPEG, ...). With keepGrey a grey picture keeps its
// own layout; otherwise it is widened to RGB or RGBA. False when it cannot be decoded.
bool decodeImage(const uint8_t* bytes, size_t length, Image& out, bool keepGrey);

// Scales a colour picture (RGB or RGBA) to width x height by area averaging (each pixel the
// mean of the picture's pixels it covers). False, leaving it as it was, for any other layout.
bool scaleImage(Image& image, int width, int height);

// Size of the main screen; false (and 0 x 0) when there is none.
bool mainScreenSize(float& width, float& height);

// Draws UTF-8 text into a caller's premultiplied RGBA buffer (first row at the top), in a
// font of that name at `size` points (one point per pixel), from the top-left corner. With
// wrap the text is broken into lines within the width. colour: red, green, blue, alpha bytes.
bool drawText(uint8_t* rgba, int width, int height, int bytesPerRow, const char* text,
              const std::string& fontName, float size, const uint8_t colour[4], bool wrap);

// How far the font's glyphs rise above the baseline, in pixels, as drawText lays them out.
float fontAscent(const std::string& fontName, float size);

}  // namespace platform
