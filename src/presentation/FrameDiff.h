// What a new board frame must draw again: the rectangles around what differs from the frame
// the cache holds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "presentation/Drawing.h"
#include "presentation/FrameCache.h"

namespace presentation {

// What a cell's piece shows, as the frame cache keeps it.
ShownCell shownCell(const BoardPiece& piece);

// How far a piece's drawing may reach beyond its rectangle, on each side.
struct Overhang {
    float left, right, bottom, top;
};
// For pieces laid out by l, the 3D ones drawn with a model that reaches modelReach from its
// centre (0: no model).
Overhang overhangFor(const BoardLayout& l, float modelReach);

// The rectangles (drawing units) to draw again so that the frame in `cache` shows `shown`
// (a board of columns x rows, column by column), the overlays over the cells `overlay` and the
// score text `score` drawn at (scoreX, scoreY), and the cells (column, row) in `asked`; changed
// cells next to each other in a column make one rectangle. Spinning
// pieces are always drawn again. Nothing (draw the whole frame) when there are more than 64
// rectangles or they cover more than half the window. The cache holds a frame of as many
// cells, laid out the same.
std::optional<std::vector<Rect>> changedRects(const FrameCache& cache,
                                              const std::vector<std::pair<int32_t, int32_t>>& asked,
                                              const BoardLayout& l, uint32_t columns, uint32_t rows,
                                              const std::vector<ShownCell>& shown,
                                              const std::vector<uint32_t>& overlay,
                                              const std::string& score, float scoreX, float scoreY,
                                              float windowWidth, float windowHeight);

// The rectangles, or nothing when drawing the whole frame costs less: more than 64 of them, or
// more than half the window.
std::optional<std::vector<Rect>> worthDrawingInParts(std::vector<Rect> dirty, float windowWidth,
                                                     float windowHeight);

// Joins rectangles whose union is no larger than the two together (neighbouring cells, a cell
// inside a span): each piece reaching into both would otherwise be drawn once for each, and
// the renderer keeps every draw of a frame until the frame is done. Joined until no pair is
// left to join; the pixels covered stay covered, and no more area is drawn than before.
void joinNeighbours(std::vector<Rect>& rects);

}  // namespace presentation
