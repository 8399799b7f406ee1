// The texts drawn into the view: the board's score and name and the best-score screen's
// lines. GLUT's bitmap font at the view's own scale and below; text textures made at the
// view's scale above it.
#pragma once

#include <cstdint>
#include <string>

#include "presentation/FrameCache.h"

namespace presentation {

// Sets GLUT up once, for its bitmap font; needs a display.
void ensureBitmapFont();

// Text in 18-point Helvetica at the raster position (x, y), every byte of it, in the colour
// in force: GLUT's bitmap font, or a text texture where the view's scale is too large for it.
void drawText(float x, float y, const std::string& text);
// Where drawText(x, y, text) may put pixels.
Rect textBounds(float x, float y, const std::string& text);

// True when the view's scale draws texts from textures (presentation::pixelsPerUnit).
bool drawsTextTextures();
// The text (UTF-8) from a texture made at the view's scale in `colour` (RGBA bytes), its
// baseline at (x, y), tinted by `tint` (RGBA); the tint is the colour in force after. False
// when no texture could be made. textTextureBounds: where it may put pixels.
bool drawTextTexture(float x, float y, const std::string& text, const uint8_t* colour,
                     const float* tint);
Rect textTextureBounds(float x, float y, const std::string& text);

}  // namespace presentation
