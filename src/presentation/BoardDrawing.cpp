// One frame of the running game: background, board frame, pieces, score and game name. A
// frame redraws only what changed since the one before: the board frame keeps what it showed
// (cells, score, name) and compares.
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <array>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "TarnelAppDelegate.h"
#include "assets/DXFtoSprite.h"
#include "assets/glUtils.h"
#include "engine/Engine.h"
#include "platform/Image.h"
#include "presentation/Drawing.h"
#include "presentation/FrameCache.h"
#include "presentation/FrameDiff.h"
#include "presentation/PieceShapes.h"
#include "presentation/ViewScale.h"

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
    return board::layoutFor(game, winWidth, winHeight);
}

}  // namespace presentation

namespace {

using presentation::BoardLayout;
using presentation::layoutFor;
using presentation::Overhang;
using presentation::overhangFor;
using presentation::Rect;

std::string scoreText(const GameInfo& game) {
    char score[32];
    snprintf(score, sizeof score, "%04" PRId64, static_cast<int64_t>(game.score));
    return score;
}

float textTop(const BoardLayout& l) {
    return winHeight - l.margin - 9;
}

// The farthest any vertex of the model lies from the centre of its box.
float reachOf(const Sprite* model) {
    if (!model || model->vertexCount == 0 || !model->baseVertices) return 0;
    float lo[3] = {model->baseVertices[0].x, model->baseVertices[0].y, model->baseVertices[0].z};
    float hi[3] = {lo[0], lo[1], lo[2]};
    for (uint32_t i = 0; i < model->vertexCount; ++i) {
        const Vector3& v = model->baseVertices[i];
        const float c[3] = {v.x, v.y, v.z};
        for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], c[k]), hi[k] = std::max(hi[k], c[k]);
    }
    double farthest = 0;
    for (uint32_t i = 0; i < model->vertexCount; ++i) {
        const Vector3& v = model->baseVertices[i];
        const double dx = v.x - (lo[0] + hi[0]) / 2.0, dy = v.y - (lo[1] + hi[1]) / 2.0,
                     dz = v.z - (lo[2] + hi[2]) / 2.0;
        farthest = std::max(farthest, dx * dx + dy * dy + dz * dz);
    }
    const double reach = std::sqrt(farthest);
    // A model beyond any window reaches everywhere.
    return std::isfinite(reach) ? static_cast<float>(std::min(reach, 1e6)) : 1e6f;
}

// A name that the bitmap font cannot show (a character beyond Latin-1) goes through a text
// texture; any other is handed over as the font's bytes.
bool nameNeedsTexture(const std::string& name, std::string& bytes) {
    if (presentation::toLatin1(name, bytes)) return false;
    if (presentation::isUtf8(name)) return true;
    bytes = name;  // not text at all: the bytes as they are
    return false;
}

constexpr float kTextSize = 18;

}  // namespace

presentation::Rect TarnelAppDelegate::nameBounds(float x, float y, const std::string& name) {
    if (presentation::drawsTextTextures()) return presentation::textTextureBounds(x, y, name);
    std::string bytes;
    if (!nameNeedsTexture(name, bytes)) return presentation::textBounds(x, y, bytes);
    int32_t w = 0, h = 0;
    textTextureSize(name.c_str(), kTextSize, &w, &h);
    const float top = y + platform::fontAscent("Helvetica", kTextSize);
    return Rect{x - 2, top - h - 2, x + w + 2, top + 2};
}

void TarnelAppDelegate::drawGameName(float x, float y, const std::string& name) {
    if (presentation::drawsTextTextures()) {
        // At the view's scale, in the name's colour.
        const uint8_t purple[4] = {128, 0, 128, 255};
        const float white[4] = {1, 1, 1, 1};
        if (presentation::drawTextTexture(x, y, name, purple, white))
            glColor4f(0.5f, 0.0f, 0.5f, 1.0f);
        return;
    }
    std::string bytes;
    if (!nameNeedsTexture(name, bytes)) {
        presentation::drawText(x, y, bytes);
        return;
    }
    if (nameTexture == 0 || nameTextureText != name) {
        if (nameTexture != 0) glDeleteTextures(1, &nameTexture);
        nameTexture = 0;
        nameTextureText.clear();
        const uint8_t clear[4] = {0, 0, 0, 0}, purple[4] = {128, 0, 128, 255};
        if (!createTextureFromString(name.c_str(), "Helvetica", kTextSize, &nameTexture, clear,
                                     purple)) {
            if (nameTexture != 0) glDeleteTextures(1, &nameTexture);
            nameTexture = 0;
            return;
        }
        nameTextureText = name;
    }
    int32_t w = 0, h = 0;
    textTextureSize(name.c_str(), kTextSize, &w, &h);
    // The text's top row sits the font's ascent above the baseline the bitmap font uses.
    const float top = y + platform::fontAscent("Helvetica", kTextSize), bottom = top - h;
    const GLboolean rectangle = glIsEnabled(GL_TEXTURE_RECTANGLE_ARB);
    glDisable(GL_TEXTURE_RECTANGLE_ARB);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, nameTexture);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glEnable(GL_BLEND);
    // The text is drawn premultiplied.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1, 1, 1, 1);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 1);
    glVertex2f(x, bottom);
    glTexCoord2f(1, 1);
    glVertex2f(x + w, bottom);
    glTexCoord2f(1, 0);
    glVertex2f(x + w, top);
    glTexCoord2f(0, 0);
    glVertex2f(x, top);
    glEnd();
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    if (rectangle) glEnable(GL_TEXTURE_RECTANGLE_ARB);
    glColor4f(0.5f, 0.0f, 0.5f, 1.0f);
}

void TarnelAppDelegate::drawBoard() {
    // Whatever this frame shows is the game as it is now (or, with no context, nothing can
    // be shown at all): the frame is up to date either way.
    frames.drawing();
    if (!gameWindow || !gameWindow->glView().makeCurrent()) {
        // Nothing can be shown, a removal in motion neither.
        animation.finish();
        return;
    }
    if (!gameInfo) return;
    // A removal in motion moves on to this frame's moment (or ends).
    advanceMoveAnimation();
    std::vector<std::array<int, 4>> changed;
    const bool inParts = drawBoardFrame(*gameInfo, pieceSprites[1], true, &changed);
    glFlush();
    platform::GLView& view = gameWindow->glView();
    if (inParts) {
        // Only what changed goes to the screen.
        view.flushBufferRects(changed.empty() ? nullptr : changed.front().data(), changed.size());
    } else {
        view.flushBuffer();
    }
    frameCache->presentedAfter = view.framesPresented();
    // Wraps instead of overflowing after years of frames; only its value mod 360 is read.
    rotValue = static_cast<int32_t>(static_cast<uint32_t>(rotValue) + 3u);
}

void TarnelAppDelegate::drawStaticLayer(const GameInfo& game) {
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
    // The view's margin (a partial frame never reaches into it).
    if (gameWindow && !glIsEnabled(GL_SCISSOR_TEST))
        presentation::drawBackgroundMargins(gameWindow->glView(), bgTexture, bgTextureWidth,
                                            bgTextureHeight, winWidth, winHeight, 200);

    glColor3f(0.5f, 0.25f, 0.0f);
    presentation::lineWidth(3.0f);
    glBegin(GL_LINE_STRIP);
    glVertex2f(l.leftEdge - 6, l.margin - 3);
    glVertex2f(l.leftEdge - 6, winHeight - l.margin + 6);
    glVertex2f(rightEdge + 6, winHeight - l.margin + 6);
    glVertex2f(rightEdge + 6, l.margin - 3);
    glVertex2f(l.leftEdge - 6, l.margin - 3);
    glEnd();
}

void TarnelAppDelegate::drawPiecesAndTexts(const GameInfo& game, Sprite*& model,
                                           const presentation::Rect* clip, float modelReach,
                                           bool overlays) {
    const BoardLayout l = layoutFor(game);
    const uint32_t width = game.boardSpec.boardWidth, height = game.boardSpec.boardHeight;

    glEnable(GL_LIGHTING);
    const bool moving = animation.settled() && &game == gameInfo.get();
    if (board::hasCells(&game)) {
        // Only the columns and rows whose pieces may reach into the clip; one more on each
        // side, so that rounding never leaves one out.
        int64_t x0 = 0, x1 = width - 1, y0 = 0, y1 = height - 1;
        const Overhang o = overhangFor(l, modelReach);
        if (clip && l.cellWidth > 0 && l.cellHeight > 0) {
            const auto lowest = [](double v) { return static_cast<int64_t>(std::floor(v)) - 1; };
            const auto highest = [](double v) { return static_cast<int64_t>(std::ceil(v)) + 1; };
            x0 = std::max<int64_t>(
                x0, lowest((clip->x0 - o.right - l.pieceWidth - l.leftEdge) / l.cellWidth));
            x1 = std::min<int64_t>(x1, highest((clip->x1 + o.left - l.leftEdge) / l.cellWidth));
            y0 = std::max<int64_t>(
                y0, lowest((clip->y0 - o.top - l.pieceHeight - l.margin) / l.cellHeight));
            y1 = std::min<int64_t>(y1, highest((clip->y1 + o.bottom - l.margin) / l.cellHeight));
        }
        // Flat squares go in batches; a mark over each piece keeps them one by one.
        presentation::FlatSquares flat;
        for (int64_t x = x0; x <= x1; ++x) {
            for (int64_t y = y0; y <= y1; ++y) {
                const BoardPiece& piece = game.boardSpec.pieces[x * height + y];
                if (piece.pieceID == 0 || (moving && animation.crosses(static_cast<uint32_t>(x))))
                    continue;
                const float X = x * l.cellWidth + l.leftEdge, Y = y * l.cellHeight + l.margin;
                // Within the rows and columns, only a piece whose reach (a unit more, for
                // rounding) meets the clip: a model drawn outside it costs the renderer all the
                // same.
                if (clip && !clip->intersects({X - o.left - 1, Y - o.bottom - 1,
                                               X + l.pieceWidth + o.right + 1,
                                               Y + l.pieceHeight + o.top + 1}))
                    continue;
                if (!colourBlindPieces && flat.add(piece, X, Y, l.pieceWidth, l.pieceHeight))
                    continue;
                flat.flush();
                drawPiece(piece, X, Y, l.pieceWidth, l.pieceHeight, model);
            }
        }
        flat.flush();
        if (moving) drawMovingPieces(game, model, clip, modelReach);
    }

    glDisable(GL_LIGHTING);
    glColor4f(0.5f, 0.0f, 0.5f, 1.0f);
    const float rightEdge = winWidth - l.leftEdge, top = textTop(l);
    const std::string score = scoreText(game);
    if (!clip || clip->intersects(presentation::textBounds(rightEdge + 10, top, score)))
        presentation::drawText(rightEdge + 10, top, score);
    if (!clip || clip->intersects(nameBounds(2, top, game.gameName)))
        drawGameName(2, top, game.gameName);
    // Over everything: the hover outline and the keyboard cursor (clipped like the rest).
    if (overlays) drawOverlays();
}

bool TarnelAppDelegate::drawBoardFrame(const GameInfo& game, Sprite*& pieceModel, bool overlays,
                                       std::vector<std::array<int, 4>>* changed) {
    const BoardLayout l = layoutFor(game);
    presentation::FrameCache& cache = *frameCache;
    const Sprite* model = pieceModel;
    platform::GLView& view = gameWindow->glView();
    // Where presenting never swaps, the back buffer keeps the last frame; elsewhere a copy of
    // it is kept in a framebuffer object.
    const bool keeps = view.presentsInParts();
    const bool moving = animation.settled() && &game == gameInfo.get();

    // The drawing space is shown in the viewport; the drawable may be larger (a margin
    // around a scaled view). Pixel rectangles are the drawable's.
    presentation::measurePixelScale();
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    int width = viewport[0] + viewport[2], height = viewport[1] + viewport[3];
    view.drawableSize(width, height);
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    if (directFrames || (!keeps && !cache.prepare(width, height, samples))) {
        // The whole frame, straight into the window.
        drawStaticLayer(game);
        drawPiecesAndTexts(game, pieceModel, nullptr, 0, overlays);
        return false;
    }
    const std::array<int, 4> all{0, 0, width, height};
    const std::array<int, 6> shownIn{viewport[0], viewport[1], viewport[2],
                                     viewport[3], width,       height};

    const presentation::StaticKey key{game.boardSpec.boardWidth,
                                      game.boardSpec.boardHeight,
                                      game.boardSpec.hasLauncher != 0,
                                      game.pieceSpec.squareShapes != 0,
                                      bgTexture,
                                      bgTextureWidth,
                                      bgTextureHeight};
    const uint32_t columns = game.boardSpec.boardWidth, rows = game.boardSpec.boardHeight;
    const size_t cellCount = static_cast<size_t>(columns) * rows;
    std::vector<presentation::ShownCell> shown = std::move(cache.spare);
    shown.resize(board::hasCells(&game) ? cellCount : 0);
    bool needsModel = false;
    for (size_t i = 0; i < shown.size(); ++i) {
        shown[i] = presentation::shownCell(game.boardSpec.pieces[i]);
        needsModel = needsModel || (shown[i].pieceID && shown[i].shape == 1);
    }
    // Pieces too small for the model are drawn flat: no model to wait for.
    needsModel = needsModel && presentation::pieceShowsModel(l.pieceWidth);
    const std::string score = scoreText(game);
    const std::vector<uint32_t> overlay = overlays ? overlayCells() : std::vector<uint32_t>{};
    const std::vector<presentation::ShownCell> compared =
        moving ? showMovingColumns(shown, cache.cells, rows)
               : std::vector<presentation::ShownCell>{};

    // What to draw again: everything, or the rectangles of what changed. Something else
    // presenting in between (the best-score screen) leaves a back buffer that is not ours.
    bool whole = !cache.frameValid || frames.wholeAsked() || !cache.staticValid ||
                 !(cache.staticKey == key) || cache.cells.size() != shown.size() ||
                 cache.name != game.gameName || model != cache.model || (needsModel && !model) ||
                 cache.symbols != colourBlindPieces ||
                 (keeps && cache.presentedAfter != view.framesPresented()) ||
                 cache.shownIn != shownIn;
    std::vector<Rect> dirty;
    if (!whole) {
        auto rects = presentation::changedRects(
            cache, frames.cellsAsked(), l, columns, rows, moving ? compared : shown, overlay, score,
            winWidth - l.leftEdge + 10, textTop(l), winWidth, winHeight);
        if (rects && moving) rects = withMovingColumns(std::move(*rects), game, cache);
        if (rects) {
            dirty = std::move(*rects);
            presentation::joinNeighbours(dirty);
        } else {
            whole = true;
        }
    }

    changed->clear();
    if (whole) {
        drawStaticLayer(game);
        drawPiecesAndTexts(game, pieceModel, nullptr, 0, overlays);
        changed->push_back(all);
        if (!keeps) cache.saveFrame(0, 0, width, height);
    } else {
        // The last frame (copied back where a swap took it), then each changed rectangle
        // drawn again: the unchanging part under it, and every piece and text that reaches
        // into it, clipped to it, in the order of a whole frame.
        if (!keeps) cache.restoreFrame();
        // Drawing units to the viewport's pixels, whole pixels outward; nothing of the
        // drawing space reaches beyond the viewport.
        const int vx = viewport[0], vy = viewport[1];
        const float sx = static_cast<float>(viewport[2]) / winWidth;
        const float sy = static_cast<float>(viewport[3]) / winHeight;
        const auto pixel = [](float units, float scale, bool up) {
            return static_cast<int>(up ? std::ceil(units * scale) : std::floor(units * scale));
        };
        glEnable(GL_SCISSOR_TEST);
        for (const Rect& r : dirty) {
            const int px0 = vx + std::clamp(pixel(r.x0, sx, false), 0, viewport[2]);
            const int py0 = vy + std::clamp(pixel(r.y0, sy, false), 0, viewport[3]);
            const int px1 = vx + std::clamp(pixel(r.x1, sx, true), 0, viewport[2]);
            const int py1 = vy + std::clamp(pixel(r.y1, sy, true), 0, viewport[3]);
            if (px1 <= px0 || py1 <= py0) continue;
            changed->push_back({px0, py0, px1, py1});
            glScissor(px0, py0, px1 - px0, py1 - py0);
            drawStaticLayer(game);
            const Rect clip{(px0 - vx) / sx, (py0 - vy) / sy, (px1 - vx) / sx, (py1 - vy) / sy};
            drawPiecesAndTexts(game, pieceModel, &clip, cache.modelReach, overlays);
        }
        glDisable(GL_SCISSOR_TEST);
        if (!keeps && !changed->empty()) {
            // Kept in one copy (each copy makes the renderer finish what it was given first).
            std::array<int, 4> box = changed->front();
            for (const auto& p : *changed)
                box = {std::min(box[0], p[0]), std::min(box[1], p[1]), std::max(box[2], p[2]),
                       std::max(box[3], p[3])};
            cache.saveFrame(box[0], box[1], box[2], box[3]);
        }
        // After an expose all of the frame goes to the screen again, redrawn or not.
        if (frames.showAllAsked()) changed->assign(1, all);
    }
    presentation::FrameCache::bindWindow();

    cache.spare = std::move(cache.cells);
    cache.cells = std::move(shown);
    cache.score = score;
    cache.overlay = overlay;
    cache.name = game.gameName;
    cache.symbols = colourBlindPieces;
    cache.staticKey = key;
    cache.shownIn = shownIn;
    cache.staticValid = true;
    cache.motion = moving ? animation.serial() : 0;
    cache.motionAt = animationShown;
    // Measured again with every whole frame: a new board's model may reuse the old address.
    if (whole || cache.model != pieceModel) {
        cache.model = pieceModel;
        cache.modelReach = reachOf(pieceModel);
    }
    cache.frameValid = true;
    frames.asksServed();
    return keeps;
}

void TarnelAppDelegate::drawPiece(BoardPiece* piece, float X, float Y, float w, float h) {
    drawPiece(*piece, X, Y, w, h, pieceSprites[1]);
}

void TarnelAppDelegate::drawPiece(const BoardPiece& piece, float X, float Y, float w, float h,
                                  Sprite*& model) {
    // A selected model spins with the frames and turns after the pointer.
    presentation::ModelTurn turn{};
    const bool turned = piece.shape == 1 && piece.selected && presentation::pieceShowsModel(w);
    if (turned) {
        float mx = 0, my = 0;
        gameWindow->mouseLocationOnScreen(mx, my);
        turn = {static_cast<float>(rotValue % 360) + (X - mx), Y - my};
    }
    presentation::drawPieceShape(piece, X, Y, w, h, model, turned ? &turn : nullptr);
    if (colourBlindPieces) presentation::drawPieceSymbol(piece, X, Y, w, h);
}

void TarnelAppDelegate::clearPieceSprites(int32_t forget) {
    if (forget) {
        for (Sprite*& s : pieceSprites) s = nullptr;
    }
    for (int i = 0; i < 11; ++i) {
        if (!pieceSprites[i]) continue;
        printf("Deleting sprite %d\n", i);
        deleteSpriteDisplayList(pieceSprites[i]);
        deleteSprite(pieceSprites[i], 1);
        pieceSprites[i] = nullptr;
    }
}
