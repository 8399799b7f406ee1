// One frame of the running game: background, board frame, pieces, score and game name.
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/freeglut.h>
#include <GL/glut.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "TarnelAppDelegate.h"
#include "assets/DXFtoSprite.h"
#include "presentation/Drawing.h"

int32_t rotValue = 0;

namespace presentation {

void drawBackground(uint32_t texture, float texelWidth, float texelHeight, float z) {
    glEnable(GL_TEXTURE_RECTANGLE_ARB);
    glBindTexture(GL_TEXTURE_RECTANGLE_ARB, texture);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex3f(0, 0, z);
    glTexCoord2f(texelWidth, 0);
    glVertex3f(winWidth, 0, z);
    glTexCoord2f(texelWidth, texelHeight);
    glVertex3f(winWidth, winHeight, z);
    glTexCoord2f(0, texelHeight);
    glVertex3f(0, winHeight, z);
    glEnd();
    glDisable(GL_TEXTURE_RECTANGLE_ARB);
}

void ensureBitmapFont() {
    // GLUT opens a display connection of its own and exits the process when there is none;
    // text is only drawn into a real context, so a display exists by then. Set up with the
    // first text rather than at launch, which it would slow down.
    if (glutGet(GLUT_INIT_STATE)) return;
    static char name[] = "tarnel";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    glutInit(&argc, argv);
}

void drawText(float x, float y, const std::string& text) {
    ensureBitmapFont();
    glRasterPos2f(x, y);
    for (unsigned char c : text) glutBitmapCharacter(GLUT_BITMAP_HELVETICA_18, c);
}

Sprite* emptySprite() {
    return static_cast<Sprite*>(calloc(1, sizeof(Sprite)));
}

Sprite* loadPieceModel() {
    Sprite* model = readDXFResourceFileintoSprite("Zorede");
    return model ? model : emptySprite();
}

}  // namespace presentation

namespace presentation {

BoardLayout layoutFor(const GameInfo& game) {
    BoardLayout l{};
    l.margin = game.boardSpec.hasLauncher ? 50.0f : 10.0f;
    l.cellHeight = (winHeight - 2 * l.margin) / game.boardSpec.boardHeight;
    l.cellWidth = (winHeight - 2 * l.margin) / game.boardSpec.boardWidth;
    l.pieceHeight = l.cellHeight - 3;
    if (game.pieceSpec.squareShapes) {
        l.pieceWidth = l.pieceHeight;
        l.cellWidth = l.cellHeight;
        l.leftEdge = static_cast<float>(
            (static_cast<double>(winWidth) - game.boardSpec.boardWidth * l.cellWidth) / 2.0);
    } else {
        l.pieceWidth = l.cellWidth - 3;
        l.leftEdge = (winWidth - winHeight) / 2 + l.margin;
    }
    return l;
}

}  // namespace presentation

namespace {

using presentation::BoardLayout;
using presentation::layoutFor;

// Corners of the flat shapes, in double precision as the thirds and halves are taken.
void vertex(double x, double y) {
    glVertex2f(static_cast<float>(x), static_cast<float>(y));
}

}  // namespace

bool TarnelAppDelegate::boardFrameIsAnimated() const {
    if (!gameInfo) return false;
    for (const BoardPiece& piece : gameInfo->boardSpec.pieces)
        if (piece.pieceID != 0 && piece.selected && piece.shape == 1) return true;
    return false;
}

void TarnelAppDelegate::markFrameDirty() {
    frameDirty = true;
    wakeEventTimer();
}

void TarnelAppDelegate::drawBoard() {
    updateStatusLine();
    // Whatever this frame shows is the game as it is now (or, with no context, nothing can
    // be shown at all): the frame is up to date either way.
    frameDirty = false;
    if (!gameWindow || !gameWindow->glView().makeCurrent()) return;
    if (!gameInfo || gameInfo->boardSpec.pieces.empty()) return;
    const GameInfo& game = *gameInfo;
    const BoardLayout l = layoutFor(game);
    const float rightEdge = winWidth - l.leftEdge;

    // Clear depth 200 is clamped to 1.0: the farthest.
    glClearDepth(200.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_LIGHTING);
    glColor4f(1, 1, 1, 1);

    if (bgTexture != 0) {
        presentation::drawBackground(bgTexture, bgTextureWidth, bgTextureHeight, 200);
    } else {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    glColor3f(0.5f, 0.25f, 0.0f);
    glLineWidth(3.0f);
    glBegin(GL_LINE_STRIP);
    glVertex2f(l.leftEdge - 6, l.margin - 3);
    glVertex2f(l.leftEdge - 6, winHeight - l.margin + 6);
    glVertex2f(rightEdge + 6, winHeight - l.margin + 6);
    glVertex2f(rightEdge + 6, l.margin - 3);
    glVertex2f(l.leftEdge - 6, l.margin - 3);
    glEnd();

    glEnable(GL_LIGHTING);
    const uint32_t width = game.boardSpec.boardWidth, height = game.boardSpec.boardHeight;
    for (uint32_t x = 0; x < width; ++x) {
        for (uint32_t y = 0; y < height; ++y) {
            BoardPiece* piece = &gameInfo->boardSpec.pieces[x * height + y];
            if (piece->pieceID == 0) continue;
            drawPiece(piece, x * l.cellWidth + l.leftEdge, y * l.cellHeight + l.margin,
                      l.pieceWidth, l.pieceHeight);
        }
    }

    glDisable(GL_LIGHTING);
    glColor4f(0.5f, 0.0f, 0.5f, 1.0f);
    char score[32];
    snprintf(score, sizeof score, "%04" PRId64, static_cast<int64_t>(game.score));
    presentation::drawText(rightEdge + 10, winHeight - l.margin - 9, score);
    presentation::drawText(2, winHeight - l.margin - 9, game.gameName);
    drawOverlays();

    glFlush();
    gameWindow->glView().flushBuffer();
    // Wraps instead of overflowing after years of frames; only its value mod 360 is read.
    rotValue = static_cast<int32_t>(static_cast<uint32_t>(rotValue) + 3u);
}

void TarnelAppDelegate::drawPiece(BoardPiece* piece, float X, float Y, float w, float h) {
    glColor3f(piece->red, piece->green, piece->blue);
    glLineWidth(1.0f);
    glEnable(GL_DEPTH_TEST);

    const double x = X, y = Y, pw = w, ph = h;
    switch (piece->shape) {
        case 1: {
            Sprite*& model = pieceSprites[1];
            if (!model) {
                model = presentation::loadPieceModel();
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
            }
            model->color[0] = piece->red;
            model->color[1] = piece->green;
            model->color[2] = piece->blue;
            if (piece->selected) {
                float mx = 0, my = 0;
                gameWindow->mouseLocationOnScreen(mx, my);
                setSpriteOrientation(model, 0, static_cast<float>(rotValue % 360) + (X - mx),
                                     Y - my, 0);
            }
            setSpritePosition(model, X + w / 2, Y + w / 2, 0, 0);
            drawSprites(model);
            if (model->vertexCount > 0)
                memcpy(model->vertices, model->baseVertices, model->vertexCount * sizeof(Vector3));
            break;
        }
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

    if (piece->selected) {
        glLineWidth(2.0f);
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

void TarnelAppDelegate::clearPieceSprites(int32_t forget) {
    if (forget) {
        for (Sprite*& s : pieceSprites) s = nullptr;
    }
    for (int i = 0; i < 11; ++i) {
        if (!pieceSprites[i]) continue;
        printf("Deleting sprite %d\n", i);
        deleteSprite(pieceSprites[i], 1);
        pieceSprites[i] = nullptr;
    }
}
