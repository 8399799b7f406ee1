// Small drawing helpers shared by the board and the best-score screen.
#pragma once

#include <cstdint>
#include <string>

#include "3DSpriteLib/3DSpriteLib.h"
#include "presentation/BitmapFont.h"
#include "board/Board.h"
#include "presentation/FrameCache.h"
#include "presentation/TextCodec.h"
#include "rules/GameModel.h"

namespace presentation {

// The board laid out over the game's drawing space (winWidth x winHeight).
using board::BoardLayout;
BoardLayout layoutFor(const GameInfo& game);

// The background picture stretched over the whole window in the plane z, addressed over
// texels (0, 0) to (texelWidth, texelHeight) of the rectangle texture.
void drawBackground(uint32_t texture, float texelWidth, float texelHeight, float z);

// A zero-filled sprite without vertices: the stand-in when a model cannot be read, so that
// callers measure, place and draw it as nothing instead of trying again every frame.
Sprite* emptySprite();

// Loads the piece model "Zorede" (never null; an empty sprite when it cannot be read).
Sprite* loadPieceModel();

}  // namespace presentation
