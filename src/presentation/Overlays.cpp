// What is drawn over the finished board: the outline of the region under the pointer and the
// keyboard cursor. Each is redrawn only when the cells it covers change.
#include <GL/gl.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "TarnelAppDelegate.h"
#include "board/Board.h"
#include "engine/Engine.h"
#include "presentation/Drawing.h"

namespace {

// Each segment (all of them run along x or y) a rectangle `width` across that reaches width / 2
// past both its ends: where two meet, at a corner or where one cell's side goes on into the
// next one's, they overlap exactly, with neither a notch nor a bump at any scale. (Wide lines
// would leave a notch at corners, and square points to fill it sit half a pixel off the lines
// wherever a width comes to an even number of pixels.)
void drawBands(const std::vector<float>& segments, float width) {
    const float h = width / 2;
    glBegin(GL_QUADS);
    for (size_t i = 0; i + 3 < segments.size(); i += 4) {
        const float x0 = std::min(segments[i], segments[i + 2]) - h;
        const float x1 = std::max(segments[i], segments[i + 2]) + h;
        const float y0 = std::min(segments[i + 1], segments[i + 3]) - h;
        const float y1 = std::max(segments[i + 1], segments[i + 3]) + h;
        glVertex2f(x0, y0);
        glVertex2f(x1, y0);
        glVertex2f(x1, y1);
        glVertex2f(x0, y1);
    }
    glEnd();
}

// Edges drawn as a dark band with a light line on it, so that they show over every piece
// colour and over the background.
void drawEdges(const std::vector<float>& segments, float dark, float light, const float* colour) {
    glColor3f(0, 0, 0);
    drawBands(segments, dark);
    glColor3f(colour[0], colour[1], colour[2]);
    drawBands(segments, light);
}

void addRectangle(std::vector<float>& s, float x0, float y0, float x1, float y1) {
    s.insert(s.end(), {x0, y0, x1, y0, x1, y0, x1, y1, x1, y1, x0, y1, x0, y1, x0, y0});
}

}  // namespace

std::vector<uint32_t> TarnelAppDelegate::hoverRegionCells() const {
    if (!gameInfo) return {};
    auto* self = const_cast<TarnelAppDelegate*>(this);  // the lookups only read
    std::optional<board::Cell> under =
        board::cellAt(*gameInfo, winWidth, winHeight, focus.pointerX(), focus.pointerY());
    return focus.hoverRegion(gameInfo.get(), under, self->mouseUpIsUserAction(), gamePaused != 0);
}

std::vector<uint32_t> TarnelAppDelegate::overlayCells() const {
    return focus.overlayCells(focus.hover(), gameInfo.get());
}

void TarnelAppDelegate::updateHover() {
    std::vector<uint32_t> hover = hoverRegionCells();
    if (hover == focus.hover()) return;
    focus.setHover(std::move(hover));
    frameChanged();  // the frame finds the cells whose outline changed
}

void TarnelAppDelegate::pointerMoved(bool over, float x, float y) {
    if (!board::hasCells(gameInfo.get())) {
        focus.pointerMoved(over, x, y, std::nullopt);
        return;
    }
    const std::optional<board::Cell> under =
        over ? board::cellAt(*gameInfo, winWidth, winHeight, x, y) : std::nullopt;
    const bool cursorHid = focus.pointerMoved(over, x, y, under);
    // Still inside the region outlined: nothing to draw.
    if (!cursorHid && under &&
        focus.hoverCovers(board::cellIndex(gameInfo->boardSpec, under->x, under->y)))
        return;
    const uint64_t asks = frames.asks();
    updateHover();
    if (cursorHid) frameChanged();  // the cursor's cell is drawn without it
    drawFrameIfAsked(asks);
}

void TarnelAppDelegate::drawOverlays() {
    if (!board::hasCells(gameInfo.get())) return;
    const std::vector<uint32_t>& hoverCells = focus.hover();
    const bool cursorShown = focus.cursorShown();
    if (hoverCells.empty() && !cursorShown) return;
    const board::BoardLayout l = board::layoutFor(*gameInfo, winWidth, winHeight);
    const int32_t height = gameInfo->boardSpec.boardHeight;
    const float halfGap = 1.5f;  // half the 3 units between two pieces
    // Over everything, and the state the next frame starts from left as it was.
    const GLboolean depthTest = glIsEnabled(GL_DEPTH_TEST);
    const GLboolean lighting = glIsEnabled(GL_LIGHTING);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);

    if (!hoverCells.empty()) {
        // The region's outer edge: every side of a cell whose neighbour is not in it.
        auto inside = [&](int32_t x, int32_t y) {
            if (x < 0 || y < 0 || x >= gameInfo->boardSpec.boardWidth || y >= height) return false;
            return std::binary_search(hoverCells.begin(), hoverCells.end(),
                                      static_cast<uint32_t>(x * height + y));
        };
        std::vector<float> s;
        for (uint32_t at : hoverCells) {
            const int32_t x = static_cast<int32_t>(at) / height,
                          y = static_cast<int32_t>(at) % height;
            const float x0 = x * l.cellWidth + l.leftEdge - halfGap;
            const float y0 = y * l.cellHeight + l.margin - halfGap;
            const float x1 = x0 + l.pieceWidth + 2 * halfGap, y1 = y0 + l.pieceHeight + 2 * halfGap;
            if (!inside(x - 1, y)) s.insert(s.end(), {x0, y0, x0, y1});
            if (!inside(x + 1, y)) s.insert(s.end(), {x1, y0, x1, y1});
            if (!inside(x, y - 1)) s.insert(s.end(), {x0, y0, x1, y0});
            if (!inside(x, y + 1)) s.insert(s.end(), {x0, y1, x1, y1});
        }
        const float gold[3] = {1.0f, 0.85f, 0.0f};
        // As wide as the gap between pieces allows, thinner on small cells.
        drawEdges(s, std::clamp(l.cellWidth / 8, 1.0f, 5.0f),
                  std::clamp(l.cellWidth / 20, 1.0f, 2.0f), gold);
    }
    if (cursorShown) {
        // Inside the piece; around the cell where the piece is too small to hold it.
        const float inset = l.pieceWidth < 6 ? -1.5f : std::min(4.0f, l.pieceWidth / 6);
        const float x0 = focus.cursorX() * l.cellWidth + l.leftEdge + inset;
        const float y0 = focus.cursorY() * l.cellHeight + l.margin + inset;
        std::vector<float> s;
        addRectangle(s, x0, y0, x0 + l.pieceWidth - 2 * inset, y0 + l.pieceHeight - 2 * inset);
        const float white[3] = {1.0f, 1.0f, 1.0f};
        drawEdges(s, std::clamp(l.cellWidth / 7, 1.0f, 6.0f),
                  std::clamp(l.cellWidth / 16, 1.0f, 3.0f), white);
    }
    if (depthTest) glEnable(GL_DEPTH_TEST);
    if (lighting) glEnable(GL_LIGHTING);
}
