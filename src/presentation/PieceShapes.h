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

// Shape-1 pieces too small for the model, drawn as drawPieceShape draws them (flat squares of
// their colour, framed when selected) but thousands between one glBegin and glEnd: the state
// changes around each square otherwise make the renderer take it as a draw of its own, which
// costs more time than the square and some kilobytes of the renderer's memory (a selected
// region of thousands of pieces at 255 x 255 took tens of MiB). The caller adds pieces
// in drawing order and flushes before it draws anything else itself, so the order of everything
// drawn stays that of one by one.
class FlatSquares {
  public:
    // False for a piece the batch does not draw (of another shape, or big enough for the
    // model): nothing is kept, and the caller draws it, after flush(). A scale under 1 shrinks
    // the piece about the middle of its rectangle, as a piece drawn under that scale is.
    bool add(const BoardPiece& piece, float X, float Y, float w, float h, float scale = 1);
    // Draws what was added; the GL state is then what drawing them one by one leaves.
    void flush();

  private:
    bool open_ = false, lighting_ = false;
    unsigned count_ = 0;
};

// The colour-blind palette's mark of the piece's colour, over whatever the piece is: white
// edged in black, unlit and in front of the model, so that it reads on every face and every
// colour. It sits in the middle of the piece (of the model's square, for shape 1) and does
// not turn with a spinning model.
void drawPieceSymbol(const BoardPiece& piece, float X, float Y, float w, float h);

}  // namespace presentation
