// What a piece looks like: shape 1 is the lit piece model, 2 to 10 are flat solids and
// outlines (triangle, square, hexagon, octagon, cross), each over the piece's rectangle.
#pragma once

#include "3DSpriteLib/3DSpriteLib.h"
#include "rules/GameModel.h"

namespace presentation {

// Whether pieces pieceWidth wide show the piece model (shape 1): below that they are flat
// squares of their colour, which neither spin nor turn.
bool pieceShowsModel(float pieceWidth);

// How a selected piece model is turned, in degrees about the y and z axes.
struct ModelTurn {
    float yAngle, zAngle;
};

// The piece in its colour over the rectangle with lower-left corner (X, Y), w x h, framed
// when selected. Shape 1 draws `model` turned by `turn` (none: as it lies), reading and
// scaling the piece model into `model` first when there is none yet; an unknown shape draws
// only the frame.
void drawPieceShape(const BoardPiece& piece, float X, float Y, float w, float h, Sprite*& model,
                    const ModelTurn* turn);

}  // namespace presentation
