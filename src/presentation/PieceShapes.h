// What a piece looks like: shape 1 is the lit piece model, 2 to 10 are flat solids and
// outlines (triangle, square, hexagon, octagon, cross), each over the piece's rectangle.
#pragma once

#include "3DSpriteLib/3DSpriteLib.h"
#include "features/PiecePalette.h"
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

// The colour-blind palette's mark of the piece's colour, over whatever the piece is: white
// edged in black, unlit and in front of the model, so that it reads on every face and every
// colour. It sits in the middle of the piece (of the model's square, for shape 1) and does
// not turn with a spinning model.
void drawPieceSymbol(const BoardPiece& piece, float X, float Y, float w, float h);

}  // namespace presentation
