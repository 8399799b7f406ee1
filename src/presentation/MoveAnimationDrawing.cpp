// A removal shown in motion (features::MoveAnimation keeps what moves where): the board's state
// has changed at once, and the frames of the next fifth of a second draw the columns the
// removal crossed from the animation instead of from the board. The frame after the last one
// draws those columns from the board again, exactly as a frame without the animation would.
#include <GL/gl.h>

#include <algorithm>
#include <utility>

#include "TarnelAppDelegate.h"
#include "presentation/Drawing.h"
#include "presentation/FrameDiff.h"
#include "presentation/PieceShapes.h"

namespace {
// A cell of a column in motion, as the frame cache keeps it: no cell of the board looks like
// this (a shown piece is 0 or 1), so the first frame after the motion redraws the column.
presentation::ShownCell inMotion() {
    presentation::ShownCell c;
    c.pieceID = 2;
    return c;
}
}  // namespace

void TarnelAppDelegate::beginMoveAnimation() {
    if (!animateMoves || !board::hasCells(gameInfo.get())) return;
    animation.begin(gameInfo->boardSpec.pieces, gameInfo->boardSpec.boardWidth,
                    gameInfo->boardSpec.boardHeight, toolkit.now().unixSeconds);
}

bool TarnelAppDelegate::finishMoveAnimation() {
    if (!animation.running()) return false;
    animation.finish();
    // The columns it drew are drawn from the board again.
    frameChanged();
    return true;
}

void TarnelAppDelegate::advanceMoveAnimation() {
    if (!animation.running() || !gameInfo) return;
    const double now = toolkit.now().unixSeconds;
    if (!animation.settled()) {
        // The first frame: the motion is worked out, and the event timer draws the next ones
        // at the motion's pace.
        animation.settle(gameInfo->boardSpec.pieces, gameInfo->boardSpec.boardWidth,
                         gameInfo->boardSpec.boardHeight);
        wakeEventTimer();
        if (!animation.settled()) return;
        animation.firstShownAt(now);
    }
    if (animation.over(now)) {
        // This frame is drawn from the board: the last of the motion.
        animation.finish();
        wakeEventTimer();
        return;
    }
    animationShown = animation.progress(now);
}

std::vector<presentation::ShownCell> TarnelAppDelegate::showMovingColumns(
    std::vector<presentation::ShownCell>& shown, const std::vector<presentation::ShownCell>& cached,
    uint32_t rows) const {
    // What the frame is compared by: the cache's own cells in the columns in motion, where
    // what to redraw comes from the motion (withMovingColumns), not from the cells.
    std::vector<presentation::ShownCell> compared = shown;
    for (const auto& [first, last] : animation.crossedRuns())
        for (size_t i = static_cast<size_t>(first) * rows;
             i < static_cast<size_t>(last + 1) * rows && i < shown.size(); ++i) {
            shown[i] = inMotion();
            compared[i] = i < cached.size() ? cached[i] : inMotion();
        }
    return compared;
}

std::optional<std::vector<presentation::Rect>> TarnelAppDelegate::withMovingColumns(
    std::vector<presentation::Rect> dirty, const GameInfo& game,
    const presentation::FrameCache& cache) const {
    const presentation::BoardLayout l = presentation::layoutFor(game);
    const presentation::Overhang o = presentation::overhangFor(l, cache.modelReach);
    const uint32_t columns = game.boardSpec.boardWidth, rows = game.boardSpec.boardHeight;
    const auto& runs = animation.crossedRuns();
    // Which frame the cache holds: this motion at an earlier moment, the board before it (the
    // cells of the crossed columns are the board's), or anything else (a motion that ended
    // without its columns drawn again): then the columns in motion are drawn whole.
    const bool showsThis = cache.motion == animation.serial();
    bool showsBoard = !showsThis;
    for (const auto& [first, last] : runs)
        for (size_t i = static_cast<size_t>(first) * rows;
             showsBoard && i < static_cast<size_t>(last + 1) * rows; ++i)
            showsBoard = i < cache.cells.size() && cache.cells[i].pieceID <= 1;
    if (!showsThis && !showsBoard) {
        for (const auto& [first, last] : runs)
            dirty.push_back({first * l.cellWidth + l.leftEdge - o.left, l.margin - o.bottom,
                             last * l.cellWidth + l.leftEdge + l.pieceWidth + o.right,
                             (rows - 1) * l.cellHeight + l.margin + l.pieceHeight + o.top});
        return presentation::worthDrawingInParts(std::move(dirty), winWidth, winHeight);
    }
    // Otherwise, in each run of crossed columns, one rectangle around every piece that moved,
    // shrank or grew since that frame, where it was and where it is, and around every piece
    // that spins. What did not change since the frame is not drawn again.
    std::vector<int32_t> runOf(columns, -1);
    for (size_t r = 0; r < runs.size(); ++r)
        for (uint32_t x = runs[r].first; x <= runs[r].second && x < columns; ++x)
            runOf[x] = static_cast<int32_t>(r);
    const auto around = [&](const features::PiecePlace& at) {
        const float X = at.x * l.cellWidth + l.leftEdge, Y = at.y * l.cellHeight + l.margin;
        return presentation::Rect{X - o.left, Y - o.bottom, X + l.pieceWidth + o.right,
                                  Y + l.pieceHeight + o.top};
    };
    const bool models = presentation::pieceShowsModel(l.pieceWidth);
    std::vector<presentation::Rect> moved(runs.size());
    for (const features::PieceMotion& m : animation.motions()) {
        const features::PiecePlace now = features::placeAt(m, animationShown);
        const features::PiecePlace was = features::placeAt(m, showsThis ? cache.motionAt : 0.0);
        bool changed = !(now == was) || (models && m.piece.selected && m.piece.shape == 1);
        if (!showsThis && m.kind != features::PieceMotion::Kind::Comes) {
            // The frame shows the board before: the piece at its first cell as it looked there.
            const size_t from = static_cast<size_t>(m.fromX) * rows + static_cast<size_t>(m.fromY);
            changed = changed || from >= cache.cells.size() ||
                      !(presentation::shownCell(m.piece) == cache.cells[from]);
        }
        const int32_t run = m.fromX >= 0 && static_cast<uint32_t>(m.fromX) < columns
                                ? runOf[static_cast<size_t>(m.fromX)]
                                : -1;
        if (!changed || run < 0) continue;
        presentation::Rect& r = moved[static_cast<size_t>(run)];
        if (now.scale > 0) r = r.united(around(now));
        if (was.scale > 0) r = r.united(around(was));
    }
    for (const presentation::Rect& r : moved)
        if (!r.empty()) dirty.push_back(r);
    // As for any frame: many rectangles, or more than half the window, and it is drawn whole.
    return presentation::worthDrawingInParts(std::move(dirty), winWidth, winHeight);
}

void TarnelAppDelegate::drawMovingPieces(const GameInfo& game, Sprite*& model,
                                         const presentation::Rect* clip, float modelReach) {
    const presentation::BoardLayout l = presentation::layoutFor(game);
    const presentation::Overhang o = presentation::overhangFor(l, modelReach);
    // Flat squares go in batches, as on the board at rest (thousands of pieces fall on a
    // 255-high board).
    presentation::FlatSquares flat;
    // What goes first, under what falls and slides over its cell.
    for (int pass = 0; pass < 2; ++pass)
        for (const features::PieceMotion& m : animation.motions()) {
            if ((m.kind == features::PieceMotion::Kind::Goes) != (pass == 0)) continue;
            const features::PiecePlace at = features::placeAt(m, animationShown);
            if (at.scale <= 0) continue;
            const float X = at.x * l.cellWidth + l.leftEdge, Y = at.y * l.cellHeight + l.margin;
            if (clip && !clip->intersects({X - o.left, Y - o.bottom, X + l.pieceWidth + o.right,
                                           Y + l.pieceHeight + o.top}))
                continue;
            if (!colourBlindPieces &&
                flat.add(m.piece, X, Y, l.pieceWidth, l.pieceHeight, std::min(at.scale, 1.0f)))
                continue;
            flat.flush();
            if (at.scale >= 1) {
                drawPiece(m.piece, X, Y, l.pieceWidth, l.pieceHeight, model);
                continue;
            }
            // Shrinking (or growing) about the middle of its cell, lit as a whole piece is.
            const float cx = X + l.pieceWidth / 2, cy = Y + l.pieceHeight / 2;
            glPushAttrib(GL_ENABLE_BIT);
            glEnable(GL_NORMALIZE);
            glPushMatrix();
            glTranslatef(cx, cy, 0);
            glScalef(at.scale, at.scale, at.scale);
            glTranslatef(-cx, -cy, 0);
            drawPiece(m.piece, X, Y, l.pieceWidth, l.pieceHeight, model);
            glPopMatrix();
            glPopAttrib();
        }
    flat.flush();
}

void TarnelAppDelegate::setAnimateMoves(bool on) {
    if (on == animateMoves) return;
    animateMoves = on;
    if (!on) finishMoveAnimation();
    updateGameMenu();
    settingsChanged();
}
