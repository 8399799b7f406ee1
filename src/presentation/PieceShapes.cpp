#include "presentation/PieceShapes.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "presentation/Drawing.h"
#include "presentation/ViewScale.h"

namespace presentation {

namespace {

// Corners of the flat shapes, in double precision as the thirds and halves are taken.
void vertex(double x, double y) {
    glVertex2f(static_cast<float>(x), static_cast<float>(y));
}

// Below this width (drawing units) the model, 4 narrower than its piece, would shrink to a dot
// and then turn inside out: such pieces are drawn flat.
constexpr float kSmallestModelPiece = 6.0f;

// A piece too small for its shape: a square of its colour, unlit, over its cell with a gap of
// one unit to its neighbours (none where the cell is smaller than five units); a selected one
// framed one unit wide, one unit out. Quads only, so that a board's worth of them, selected or
// not, goes to the renderer between one glBegin and glEnd. A scale under 1 shrinks both about
// the middle of the piece's rectangle.
void flatSquareVertices(const BoardPiece& piece, float X, float Y, float w, float h, float scale);

void drawFlatSquare(const BoardPiece& piece, float X, float Y, float w, float h) {
    const GLboolean lighting = glIsEnabled(GL_LIGHTING);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glBegin(GL_QUADS);
    flatSquareVertices(piece, X, Y, w, h, 1);
    glEnd();
    glEnable(GL_DEPTH_TEST);
    if (lighting) glEnable(GL_LIGHTING);
}

void flatSquareVertices(const BoardPiece& piece, float X, float Y, float w, float h,
                        float scale) {
    const float cx = X + w / 2, cy = Y + h / 2;
    const auto quad = [&](float x0, float y0, float x1, float y1) {
        if (scale != 1) {
            x0 = cx + (x0 - cx) * scale, x1 = cx + (x1 - cx) * scale;
            y0 = cy + (y0 - cy) * scale, y1 = cy + (y1 - cy) * scale;
        }
        glVertex2f(x0, y0);
        glVertex2f(x1, y0);
        glVertex2f(x1, y1);
        glVertex2f(x0, y1);
    };
    const float grow = w < 2 ? 1.5f : 1.0f;
    quad(X - grow, Y - grow, X + w + grow, Y + h + grow);
    if (!piece.selected) return;
    // The frame: the sides of a one-unit line through the square's corners one unit out.
    glColor3f(0.5f, 0.1f, 0.1f);
    const float l = X - 1.5f, r = X + w + 1.5f, b = Y - 1.5f, t = Y + h + 1.5f;
    quad(l, b, r, b + 1);
    quad(l, t - 1, r, t);
    quad(l, b + 1, l + 1, t - 1);
    quad(r - 1, b + 1, r, t - 1);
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

// The model in the piece's colour, centred w/2 above the piece's lower-left corner. A model
// as it lies is drawn from its display list, placed by the modelview matrix. A turned one is
// turned on its vertices, which are put back after so that the next piece starts from the
// model as read: its normals stay as they lie, so its light does not turn with it, which a
// turn of the modelview matrix would change.
void drawModel(Sprite* model, const BoardPiece& piece, float X, float Y, float w,
               const ModelTurn* turn) {
    model->color[0] = piece.red;
    model->color[1] = piece.green;
    model->color[2] = piece.blue;
    if (!turn) {
        drawSpriteListAt(model, X + w / 2, Y + w / 2, 0);
        return;
    }
    setSpriteOrientation(model, 0, turn->yAngle, turn->zAngle, 0);
    setSpritePosition(model, X + w / 2, Y + w / 2, 0, 0);
    drawSprites(model);
    if (model->vertexCount > 0)
        memcpy(model->vertices, model->baseVertices, model->vertexCount * sizeof(Vector3));
}

// A mark's outline, in units of its half size around its centre; a mark is one or more
// convex polygons, or a ring.
using Outline = std::vector<std::pair<float, float>>;

std::vector<Outline> symbolPolygons(features::PieceSymbol symbol) {
    using S = features::PieceSymbol;
    const auto bar = [](float hx, float hy) {
        return Outline{{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    };
    // A bar from corner to corner, 0.3 thick either side of the diagonal.
    const auto diagonal = [](float sign) {
        const float d = 0.3f / std::sqrt(2.0f), e = 0.85f;
        return Outline{{-e + d, sign * (-e - d)},
                       {e + d, sign * (e - d)},
                       {e - d, sign * (e + d)},
                       {-e - d, sign * (-e + d)}};
    };
    const auto disc = [](float r) {
        Outline o;
        for (int i = 0; i < 24; ++i) {
            const float a = static_cast<float>(i) * 6.2831853f / 24;
            o.emplace_back(r * std::cos(a), r * std::sin(a));
        }
        return o;
    };
    switch (symbol) {
        case S::Dot:
            return {disc(0.6f)};
        case S::HorizontalBar:
            return {bar(1.0f, 0.3f)};
        case S::VerticalBar:
            return {bar(0.3f, 1.0f)};
        case S::Plus:
            return {bar(1.0f, 0.25f), bar(0.25f, 1.0f)};
        case S::Cross:
            return {diagonal(1), diagonal(-1)};
        case S::Triangle:  // its centroid in the middle
            return {{{-0.95f, -0.55f}, {0.95f, -0.55f}, {0.0f, 1.1f}}};
        case S::Square:
            return {bar(0.8f, 0.8f)};
        case S::Diamond:
            return {{{0.0f, -1.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {-1.0f, 0.0f}}};
        case S::InvertedTriangle:
            return {{{-0.95f, 0.55f}, {0.0f, -1.1f}, {0.95f, 0.55f}}};
        case S::Ring:
        case S::None:
            break;
    }
    return {};
}

void drawSymbolShape(features::PieceSymbol symbol, float cx, float cy, float r) {
    if (symbol == features::PieceSymbol::Ring) {
        glBegin(GL_QUAD_STRIP);
        for (int i = 0; i <= 32; ++i) {
            const float a = static_cast<float>(i % 32) * 6.2831853f / 32;
            glVertex2f(cx + 0.95f * r * std::cos(a), cy + 0.95f * r * std::sin(a));
            glVertex2f(cx + 0.55f * r * std::cos(a), cy + 0.55f * r * std::sin(a));
        }
        glEnd();
        return;
    }
    for (const Outline& polygon : symbolPolygons(symbol)) {
        glBegin(GL_POLYGON);
        for (const auto& [u, v] : polygon) glVertex2f(cx + u * r, cy + v * r);
        glEnd();
    }
}

}  // namespace

bool pieceShowsModel(float pieceWidth) {
    return pieceWidth >= kSmallestModelPiece;
}

// The software renderer sorts a whole draw into its tiles before it fills any pixel: the
// 65,025 squares of a 255 x 255 board in one draw took some 25 MiB more at the peak than in
// parts of this many.
constexpr unsigned kSquaresPerDraw = 4096;

bool FlatSquares::add(const BoardPiece& piece, float X, float Y, float w, float h, float scale) {
    if (piece.shape != 1 || pieceShowsModel(w)) return false;
    if (!open_) {
        // What drawPieceShape sets before each square, and what drawFlatSquare turns off.
        lineWidth(1.0f);
        lighting_ = glIsEnabled(GL_LIGHTING);
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
        glBegin(GL_QUADS);
        open_ = true;
    }
    if (++count_ % kSquaresPerDraw == 0) {
        // Handed to the renderer in parts, so that it never holds a whole board's squares.
        glEnd();
        glFlush();
        glBegin(GL_QUADS);
    }
    glColor3f(piece.red, piece.green, piece.blue);
    flatSquareVertices(piece, X, Y, w, h, scale);
    return true;
}

void FlatSquares::flush() {
    if (!open_) return;
    glEnd();
    glEnable(GL_DEPTH_TEST);
    if (lighting_) glEnable(GL_LIGHTING);
    open_ = false;
}

void drawPieceSymbol(const BoardPiece& piece, float X, float Y, float w, float h) {
    const features::PieceSymbol symbol = features::symbolFor(piece.color);
    if (symbol == features::PieceSymbol::None) return;
    // The model stands in a w x w square on the piece's bottom edge.
    const float cx = X + w / 2, cy = piece.shape == 1 ? Y + w / 2 : Y + h / 2;
    const float size = std::min(w, h), r = 0.22f * size;
    const float edge = std::max(1.5f, 0.04f * size);
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_TEXTURE_RECTANGLE_ARB);
    // The black edge: the mark drawn around its place, then the white mark over it.
    glColor3f(0, 0, 0);
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dx || dy) drawSymbolShape(symbol, cx + dx * edge, cy + dy * edge, r);
    glColor3f(1, 1, 1);
    drawSymbolShape(symbol, cx, cy, r);
    glPopAttrib();
}

void drawPieceShape(const BoardPiece& piece, float X, float Y, float w, float h, Sprite*& model,
                    const ModelTurn* turn) {
    glColor3f(piece.red, piece.green, piece.blue);
    lineWidth(1.0f);
    glEnable(GL_DEPTH_TEST);

    const double x = X, y = Y, pw = w, ph = h;
    switch (piece.shape) {
        case 1:
            if (!pieceShowsModel(w)) {
                // Framed already, when selected.
                drawFlatSquare(piece, X, Y, w, h);
                return;
            }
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
        // Thin on small pieces, so that the frame does not cover them.
        lineWidth(w < 8 ? 1.0f : 2.0f);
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
