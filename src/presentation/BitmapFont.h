// GLUT's bitmap font: the board's score and name and the best-score screen's lines.
#pragma once

#include <string>

#include "presentation/FrameCache.h"

namespace presentation {

// Sets GLUT up once, for its bitmap font; needs a display.
void ensureBitmapFont();

// Text in GLUT's 18-point Helvetica at the raster position (x, y), every byte of it, in the
// colour in force.
void drawText(float x, float y, const std::string& text);
// Where drawText(x, y, text) may put pixels.
Rect textBounds(float x, float y, const std::string& text);

}  // namespace presentation
