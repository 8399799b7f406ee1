#include "presentation/FrameDiff.h"

#include <algorithm>

#include "presentation/BitmapFont.h"
#include "presentation/PieceShapes.h"

namespace presentation {

namespace {

// More rectangles than this cost more than the whole frame.
constexpr size_t kMostRectangles = 64;

// A selected 3D piece turns every frame and after the pointer.
bool spins(const ShownCell& c, const BoardLayout& l) {
    return c.pieceID != 0 && c.selected && c.shape == 1 && pieceShowsModel(l.pieceWidth);
}

}  // namespace

ShownCell shownCell(const BoardPiece& p) {
    ShownCell c;
    c.pieceID = p.pieceID != 0 ? 1u : 0u;  // which piece does not show, only that there is one
    if (p.pieceID != 0) {
        c.red = p.red, c.green = p.green, c.blue = p.blue;
        c.shape = p.shape;
        c.selected = p.selected ? 1 : 0;
    }
    return c;
}

Overhang overhangFor(const BoardLayout& l, float modelReach) {
    // Outlines and the selection frame (2 wide, one unit out) stay within 3 units, the hover
    // outline (5 wide, in the gap between pieces) within 5.
    Overhang o{5, 5, 5, 5};
    if (modelReach > 0) {
        // A 3D piece is centred w/2 above its bottom edge; turned any way, no vertex gets
        // farther from that centre than the model's reach.
        const float half = l.pieceWidth / 2, reach = modelReach + 2;
        o.left = std::max(o.left, reach - half);
        o.right = std::max(o.right, reach - half);
        o.bottom = std::max(o.bottom, reach - half);
        o.top = std::max(o.top, half + reach - l.pieceHeight);
    }
    return o;
}

std::optional<std::vector<Rect>> changedRects(const FrameCache& cache,
                                              const std::vector<std::pair<int32_t, int32_t>>& asked,
                                              const BoardLayout& l, uint32_t columns, uint32_t rows,
                                              const std::vector<ShownCell>& shown,
                                              const std::vector<uint32_t>& overlay,
                                              const std::string& score, float scoreX, float scoreY,
                                              float windowWidth, float windowHeight) {
    std::vector<Rect> dirty;
    const Overhang o = overhangFor(l, cache.modelReach);
    const auto cellRect = [&](int64_t x, int64_t y) {
        const float X = x * l.cellWidth + l.leftEdge, Y = y * l.cellHeight + l.margin;
        return Rect{X - o.left, Y - o.bottom, X + l.pieceWidth + o.right,
                    Y + l.pieceHeight + o.top};
    };
    const auto differs = [&](size_t i) {
        return !(shown[i] == cache.cells[i]) || spins(shown[i], l);
    };
    // Changed cells that follow each other up a column (what a removal's pieces fall through)
    // are one rectangle: a removal costs a span per column, not a rectangle per cell.
    for (size_t i = 0; i < shown.size(); ++i) {
        if (!differs(i)) continue;
        const auto x = static_cast<int64_t>(i / rows), y = static_cast<int64_t>(i % rows);
        size_t last = i;
        while (last + 1 < shown.size() && (last + 1) % rows != 0 && differs(last + 1)) ++last;
        dirty.push_back(cellRect(x, y).united(cellRect(x, static_cast<int64_t>(last % rows))));
        i = last;
    }
    // Pieces that fall change only where their colour differs from the one they land on, so on
    // a tall board a removal leaves many short runs up each column it touched: then each such
    // column is one span, from its lowest changed cell to its highest.
    if (dirty.size() > kMostRectangles && rows) {
        dirty.clear();
        for (size_t x = 0; x < columns && (x + 1) * rows <= shown.size(); ++x) {
            size_t lo = rows, hi = 0;
            for (size_t y = 0; y < rows; ++y)
                if (differs(x * rows + y)) lo = std::min(lo, y), hi = y;
            if (lo < rows)
                dirty.push_back(
                    cellRect(static_cast<int64_t>(x), static_cast<int64_t>(lo))
                        .united(cellRect(static_cast<int64_t>(x), static_cast<int64_t>(hi))));
        }
    }
    for (const auto& [x, y] : asked)
        if (x >= 0 && y >= 0 && static_cast<uint32_t>(x) < columns &&
            static_cast<uint32_t>(y) < rows)
            dirty.push_back(cellRect(x, y));
    // The overlays: every cell they covered and cover now (an edge of one may move when
    // the region around it changes).
    if (overlay != cache.overlay) {
        for (const std::vector<uint32_t>* cells :
             {static_cast<const std::vector<uint32_t>*>(&cache.overlay), &overlay})
            for (uint32_t at : *cells)
                if (rows) dirty.push_back(cellRect(at / rows, at % rows));
    }
    if (score != cache.score)
        dirty.push_back(
            textBounds(scoreX, scoreY, cache.score).united(textBounds(scoreX, scoreY, score)));
    return worthDrawingInParts(std::move(dirty), windowWidth, windowHeight);
}

std::optional<std::vector<Rect>> worthDrawingInParts(std::vector<Rect> dirty, float windowWidth,
                                                     float windowHeight) {
    // Many small rectangles cost more than one large one; half the window, the whole.
    float area = 0;
    for (const Rect& r : dirty) area += r.area();
    if (dirty.size() > kMostRectangles || area > windowWidth * windowHeight / 2)
        return std::nullopt;
    return dirty;
}

void joinNeighbours(std::vector<Rect>& rects) {
    std::erase_if(rects, [](const Rect& r) { return r.empty(); });
    // A grown rectangle may now join one it was passed over with: again until nothing joins.
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size();) {
                const Rect both = rects[i].united(rects[j]);
                if (both.area() > rects[i].area() + rects[j].area()) {
                    ++j;
                    continue;
                }
                rects[i] = both;
                rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                joined = true;
            }
    }
}

}  // namespace presentation
