#include "presentation/PieceShapes.h"

#include <GL/gl.h>

#include <cstring>

#include "presentation/Drawing.h"
#include "presentation/ViewScale.h"

namespace presentation {

namespace {

// Corners of the flat shapes, in double precision as the thirds and halves are taken.
void vertex(double x, double y) {
    glVertex2f(static_cast<float>(x), static_cast<float>(y));
}

// The piece model, scaled so that it is 4 narrower than a piece w wide.
Sprite* loadScaledPieceModel(float w) {
    Sprite* model = loadPieceModel();
    calcBoundingBox(model, 1);
    // An empty model (no width) or a flat one is left at its own size.
    const float modelWidth = model->boxMax.x - model->boxMin.x;
    if (modelWidth > 0) {
        const float scale = (w - 4) / modelWidth;
        scaleSprite(model, scale, scale, scale);
    }
    model->spriteID = 1;
    model->color[3] = 1.0f;
    model->colored = 1;
    return model;
}

// The model in the piece's colour, centred w/2 above the piece's lower-left corner; its
// vertices are put back after, so that the next piece starts from the model as read.
void drawModel(Sprite* model, const BoardPiece& piece, float X, float Y, float w,
               const ModelTurn* turn) {
    model->color[0] = piece.red;
    model->color[1] = piece.green;
    model->color[2] = piece.blue;
    if (turn) setSpriteOrientation(model, 0, turn->yAngle, turn->zAngle, 0);
    setSpritePosition(model, X + w / 2, Y + w / 2, 0, 0);
    drawSprites(model);
    if (model->vertexCount > 0)
        memcpy(model->vertices, model->baseVertices, model->vertexCount * sizeof(Vector3));
}

}  // namespace

void drawPieceShape(const BoardPiece& piece, float X, float Y, float w, float h, Sprite*& model,
                    const ModelTurn* turn) {
    glColor3f(piece.red, piece.green, piece.blue);
    lineWidth(1.0f);
    glEnable(GL_DEPTH_TEST);

    const double x = X, y = Y, pw = w, ph = h;
    switch (piece.shape) {
        case 1:
            if (!model) model = loadScaledPieceModel(w);
            drawModel(model, piece, X, Y, w, turn);
            break;
        case 2:
            glBegin(GL_TRIANGLES);
            vertex(x, y);
            vertex(x + pw, y);
            vertex(x + pw / 2, y + ph);
            glEnd();
            break;
        case 3:
            glBegin(GL_LINE_STRIP);
            vertex(x, y);
            vertex(x + pw, y);
            vertex(x + pw, y + ph);
            vertex(x, y + ph);
            vertex(x, y);
            glEnd();
            break;
        case 4:
            glBegin(GL_LINE_STRIP);
            vertex(x, y);
            vertex(x + pw, y);
            vertex(x + pw / 2, y + ph);
            vertex(x, y);
            glEnd();
            break;
        case 5:
            // Counter-clockwise, so that back-face culling keeps it.
            glBegin(GL_POLYGON);
            vertex(x, y + ph / 3);
            vertex(x + pw / 2, y);
            vertex(x + pw, y + ph / 3);
            vertex(x + pw, y + 2 * ph / 3);
            vertex(x + pw / 2, y + ph);
            vertex(x, y + 2 * ph / 3);
            vertex(x, y + ph / 3);
            glEnd();
            break;
        case 6:
            glBegin(GL_LINE_STRIP);
            vertex(x, y + ph / 3);
            vertex(x, y + 2 * ph / 3);
            vertex(x + pw / 2, y + ph);
            vertex(x + pw, y + 2 * ph / 3);
            vertex(x + pw, y + ph / 3);
            vertex(x + pw / 2, y);
            vertex(x, y + ph / 3);
            glEnd();
            break;
        case 7:
            // Counter-clockwise, so that back-face culling keeps it.
            glBegin(GL_POLYGON);
            vertex(x, y + ph / 3);
            vertex(x + pw / 3, y);
            vertex(x + 2 * pw / 3, y);
            vertex(x + pw, y + ph / 3);
            vertex(x + pw, y + 2 * ph / 3);
            vertex(x + 2 * pw / 3, y + ph);
            vertex(x + pw / 3, y + ph);
            vertex(x, y + 2 * ph / 3);
            vertex(x, y + ph / 3);
            glEnd();
            break;
        case 8:
            glBegin(GL_LINE_STRIP);
            vertex(x, y + ph / 3);
            vertex(x, y + 2 * ph / 3);
            vertex(x + pw / 3, y + ph);
            vertex(x + 2 * pw / 3, y + ph);
            vertex(x + pw, y + 2 * ph / 3);
            vertex(x + pw, y + ph / 3);
            vertex(x + 2 * pw / 3, y);
            vertex(x + pw / 3, y);
            vertex(x, y + ph / 3);
            glEnd();
            break;
        case 9:
            // Both bars counter-clockwise, so that back-face culling keeps them.
            glBegin(GL_QUADS);
            vertex(x, y + ph / 3);
            vertex(x + pw, y + ph / 3);
            vertex(x + pw, y + 2 * ph / 3);
            vertex(x, y + 2 * ph / 3);
            vertex(x + pw / 3, y);
            vertex(x + 2 * pw / 3, y);
            vertex(x + 2 * pw / 3, y + ph);
            vertex(x + pw / 3, y + ph);
            glEnd();
            break;
        case 10:
            glBegin(GL_LINE_STRIP);
            vertex(x, y + ph / 3);
            vertex(x + pw, y + ph / 3);
            vertex(x + pw, y + 2 * ph / 3);
            vertex(x, y + 2 * ph / 3);
            vertex(x, y + ph / 3);
            glEnd();
            glBegin(GL_LINE_STRIP);
            vertex(x + pw / 3, y);
            vertex(x + pw / 3, y + ph);
            vertex(x + 2 * pw / 3, y + ph);
            vertex(x + 2 * pw / 3, y);
            vertex(x + pw / 3, y);
            glEnd();
            break;
        default:
            break;
    }

    if (piece.selected) {
        lineWidth(2.0f);
        glColor3f(0.5f, 0.1f, 0.1f);
        glBegin(GL_LINE_STRIP);
        glVertex2f(X - 1, Y - 1);
        glVertex2f(X + w + 1, Y - 1);
        glVertex2f(X + w + 1, Y + h + 1);
        glVertex2f(X - 1, Y + h + 1);
        glVertex2f(X - 1, Y - 1);
        glEnd();
        glLineWidth(1.0f);
    }
}

}  // namespace presentation
