// A frame of a made-up board drawn before the first real one, so that the renderer has
// compiled its paths by the time the player starts a game.
#include <GL/gl.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "TarnelAppDelegate.h"
#include "presentation/Drawing.h"
#include "presentation/FrameCache.h"

namespace {

// A cube `size` across, its faces quads with outward normals, coloured like a piece model.
Sprite* warmUpModel(float size) {
    Sprite* s = presentation::emptySprite();
    if (!s) return nullptr;
    const float h = size / 2;
    const float faces[6][4][3] = {
        {{-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}},
        {{-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}},
        {{-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}},
        {{h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}},
        {{-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}},
        {{-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}},
    };
    const float normals[6][3] = {{0, 0, 1}, {0, 0, -1}, {-1, 0, 0},
                                 {1, 0, 0}, {0, 1, 0},  {0, -1, 0}};
    s->primitive = GL_QUADS;
    s->vertexCount = 24;
    s->vertices = static_cast<Vector3*>(calloc(24, sizeof(Vector3)));
    s->baseVertices = static_cast<Vector3*>(calloc(24, sizeof(Vector3)));
    s->normals = static_cast<Vector3*>(calloc(24, sizeof(Vector3)));
    if (!s->vertices || !s->baseVertices || !s->normals) {
        deleteSprite(s, 1);
        return nullptr;
    }
    for (int f = 0; f < 6; ++f) {
        for (int k = 0; k < 4; ++k) {
            s->vertices[f * 4 + k] = Vector3{faces[f][k][0], faces[f][k][1], faces[f][k][2]};
            s->normals[f * 4 + k] = Vector3{normals[f][0], normals[f][1], normals[f][2]};
        }
    }
    memcpy(s->baseVertices, s->vertices, 24 * sizeof(Vector3));
    calcBoundingBox(s, 1);
    s->spriteID = 1;
    s->color[3] = 1.0f;
    s->colored = 1;
    return s;
}

}  // namespace

void TarnelAppDelegate::warmUpRenderer() {
    if (!gameWindow || !gameWindow->glView().makeCurrent() || gameInfo) return;
    // A board made up here, not converted from a rule set (which would bind the Actions menu)
    // nor dealt (which would draw from random()): the built-in game's layout, its lit models,
    // two of them selected and turning, the texts.
    auto board = std::make_unique<GameInfo>();
    board->boardSpec.boardWidth = board->boardSpec.boardHeight = 8;
    board->pieceSpec.squareShapes = 1;
    board->gameName = "Zorede";
    board->boardSpec.pieces.resize(64);
    const float palette[4][3] = {{1, 0, 0}, {0, 0.75f, 0}, {0, 0, 0.75f}, {1, 1, 0}};
    for (uint32_t i = 0; i < 64; ++i) {
        BoardPiece& p = board->boardSpec.pieces[i];
        p.pieceID = i + 1;
        p.x = static_cast<int32_t>(i / 8);
        p.y = static_cast<int32_t>(i % 8);
        p.shape = 1;
        p.color = static_cast<uint8_t>(i % 4 + 1);
        p.red = palette[i % 4][0], p.green = palette[i % 4][1], p.blue = palette[i % 4][2];
        p.selected = i < 2;
    }
    // A cube of lit quads stands in for the piece model: drawn by the same calls, it needs
    // the same of the renderer, and reading the real one would print its lines at launch.
    Sprite* model = warmUpModel(90.0f);
    const int32_t rot = rotValue;
    // A whole frame, then one that redraws a few cells: both ways a frame is made. Without
    // the overlays, which follow the pointer over the player's board, not this one.
    std::vector<std::array<int, 4>> changed;
    drawBoardFrame(*board, model, false, &changed);
    board->boardSpec.pieces[9].selected = 1;
    drawBoardFrame(*board, model, false, &changed);
    glFinish();
    rotValue = rot;
    // Its model goes with it, without a word: it was never a board of the player's.
    if (model) {
        deleteSpriteDisplayList(model);
        deleteSprite(model, 1);
    }
    frameCache->frameValid = false;
    frameCache->model = nullptr;
}
