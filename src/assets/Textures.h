// Pictures as OpenGL 2D textures: our decoded image record, image resources found by name
// (asking the player when one is missing), and text laid out in an image.
#pragma once

#include <cstdint>

#include "platform/Image.h"

// The largest power of two not greater than n; 1 for 0 and 1.
int32_t truncPowerOf2(uint32_t n);

// Uploads the picture's lower-left part, each side cut to a power of two, into the texture
// *name (0 asks for a new name) and leaves it bound with GL_TEXTURE_2D enabled. Sizes go to
// *width and *height. Only RGB at 24 and RGBA at 32 bits per pixel are taken: for any other
// layout (or an empty picture) nothing is changed.
void TextureFromNSImage(const platform::Image* image, uint32_t* name, int32_t* width,
                        int32_t* height);

// The image resource of that name as a texture; when there is none the player is asked to
// locate it, and failing that a 128 x 128 placeholder text texture takes its place.
void TextureFromResource(const char* resourceName, uint32_t* name, int32_t* width, int32_t* height);

// The text laid out in a width x height image (in the colour given, opaque) as a texture;
// *name 0 asks for a new name.
void StringToTexture(const char* text, const char* fontName, int32_t size, uint32_t* name,
                     uint32_t width, uint32_t height, float red, float green, float blue);
