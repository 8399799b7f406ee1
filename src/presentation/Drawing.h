// Small drawing helpers shared by the board and the best-score screen.
#pragma once

#include <cstdint>
#include <string>

#include "3DSpriteLib/3DSpriteLib.h"
#include "presentation/BitmapFont.h"
#include "presentation/FrameCache.h"
#include "presentation/TextCodec.h"
#include "rules/GameModel.h"

namespace presentation {

// Where the board lies in the window: the piece in column x, row y has its lower-left corner
// at (x * cellWidth + leftEdge, y * cellHeight + margin) and is pieceWidth x pieceHeight.
struct BoardLayout {
    float margin, cellWidth, cellHeight, pieceWidth, pieceHeight, leftEdge;
};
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
