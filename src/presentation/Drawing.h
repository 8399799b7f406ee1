// Small drawing helpers shared by the board and the best-score screen.
#pragma once

#include <cstdint>
#include <string>

#include "3DSpriteLib/3DSpriteLib.h"
#include "board/Board.h"
#include "presentation/FrameCache.h"
#include "rules/GameModel.h"

namespace presentation {

// The board laid out over the game's drawing space (winWidth x winHeight).
using board::BoardLayout;
BoardLayout layoutFor(const GameInfo& game);

// The background picture stretched over the whole window in the plane z, addressed over
// texels (0, 0) to (texelWidth, texelHeight) of the rectangle texture.
void drawBackground(uint32_t texture, float texelWidth, float texelHeight, float z);

// Sets GLUT up once, for its bitmap font; needs a display.
void ensureBitmapFont();

// Text in GLUT's 18-point Helvetica at the raster position (x, y), every byte of it, in the
// colour in force.
void drawText(float x, float y, const std::string& text);
// Where drawText(x, y, text) may put pixels.
Rect textBounds(float x, float y, const std::string& text);

// UTF-8 text as Latin-1 bytes (the bitmap font's own encoding); false when it holds a
// character beyond Latin-1 or is not UTF-8.
bool toLatin1(const std::string& utf8, std::string& latin1);
bool isUtf8(const std::string& text);

// A zero-filled sprite without vertices: the stand-in when a model cannot be read, so that
// callers measure, place and draw it as nothing instead of trying again every frame.
Sprite* emptySprite();

// Loads the piece model "Zorede" (never null; an empty sprite when it cannot be read).
Sprite* loadPieceModel();

}  // namespace presentation
