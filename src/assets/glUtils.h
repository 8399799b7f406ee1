// Text textures sized for their text, and textures drawn as flat quads over the scene.
#pragma once

#include <cstdint>
#include <string>

// Size of the texture a text gets at a font size: height the smallest power of two not less
// than size + 2, width the smallest not less than 0.7 x bytes x size; 1 at the least.
void textTextureSize(const char* text, float size, int32_t* width, int32_t* height);

// A new texture (its name written into *name, whatever it held) holding the text from the
// top-left corner in `textColour` (red, green, blue, alpha bytes) over `background`. 1 when
// the texture was made, 0 when not.
int32_t createTextureFromString(const char* text, const std::string& fontName, float size,
                                uint32_t* name, const uint8_t* background,
                                const uint8_t* textColour);

// Draws the texture as a width x height quad whose lower-left corner sits on point (x, y) in
// screen units, turned by rotation (degrees, then the axis x, y, z) about that corner and
// tinted by colour (red, green, blue, alpha). Leaves the viewport at the screen's size, the
// depth test off, 2D texturing and the vertex and texture-coordinate arrays on.
void drawTextureAtPoint(uint32_t name, const float* point, const float* rotation, int32_t width,
                        int32_t height, const float* colour);

// Draws the text at (x, y) of the current matrices in colour, turned by angle degrees about z.
// A non-zero angle is left on the current matrix.
void drawStringAtPoint(const char* text, const std::string& fontName, float size, float x, float y,
                       float angle, const float* colour);
