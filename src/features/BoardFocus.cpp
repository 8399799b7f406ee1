/*
 * Tracks the keyboard cursor and the pointer, and works out which cells the outline and the cursor
 * cover. The two inputs take turns: moving the cursor shows it, which suppresses the hover region,
 * and moving the pointer over a cell hides it again. hoverRegion only computes a region; it
 * becomes the stored outline when the caller passes it to setHover.
 */
#include "features/BoardFocus.h"

#include <algorithm>

namespace features {

void BoardFocus::moveCursor(CursorMove move, int32_t width, int32_t height) {
    int32_t x = cursorX_, y = cursorY_;
    switch (move) {
        case CursorMove::Left:
            --x;
            break;
        case CursorMove::Right:
            ++x;
            break;
        case CursorMove::Down:
            --y;
            break;
        case CursorMove::Up:
            ++y;
            break;
        case CursorMove::Home:
            x = 0;
            break;
        case CursorMove::End:
            x = width - 1;
            break;
    }
    // Stops the cursor at the edges: Right from column 5 on a board 6 wide gives 6, clamped back
    // to 5. Both sides must be at least 1, since std::clamp needs its upper bound not below its
    // lower one.
    cursorX_ = std::clamp(x, 0, width - 1);
    cursorY_ = std::clamp(y, 0, height - 1);
    cursorShown_ = true;
}

void BoardFocus::placeCursor(int32_t x, int32_t y) {
    cursorX_ = x;
    cursorY_ = y;
}

void BoardFocus::reset() {
    cursorShown_ = false;
    cursorX_ = cursorY_ = 0;
    hover_.clear();
}

bool BoardFocus::pointerMoved(bool over, float x, float y, std::optional<board::Cell> under) {
    pointerOver_ = over;
    pointerX_ = x;
    pointerY_ = y;
    // Off the cells only the pointer's own state changes; a shown cursor stays where it is.
    if (!over || !under) return false;
    const bool hid = cursorShown_;
    cursorShown_ = false;
    cursorX_ = static_cast<int32_t>(under->x);
    cursorY_ = static_cast<int32_t>(under->y);
    return hid;
}

std::vector<uint32_t> BoardFocus::hoverRegion(const GameInfo* game,
                                              std::optional<board::Cell> under,
                                              const UserEvent* click, bool paused) const {
    if (!pointerOver_ || cursorShown_ || paused || !board::hasCells(game) || !under) return {};
    if (!click || click->userEventType != UserSelectColorRegion) return {};
    const BoardSpec& board = game->boardSpec;
    const uint32_t start = board::cellIndex(board, under->x, under->y);
    // A click on a selection deselects it: an outline there would only hide its frame.
    if (board.pieces[start].selected) return {};
    std::vector<uint32_t> region = board::colourRegion(board, start);
    // Too small to select: a click would do nothing, so nothing is promised.
    if (region.size() < click->minimumPieces) return {};
    return region;
}

bool BoardFocus::hoverCovers(uint32_t cell) const {
    // The binary search relies on the ascending order of the stored cells.
    return std::binary_search(hover_.begin(), hover_.end(), cell);
}

std::vector<uint32_t> BoardFocus::overlayCells(const std::vector<uint32_t>& hover,
                                               const GameInfo* game) const {
    std::vector<uint32_t> cells = hover;
    if (cursorShown_ && board::hasCells(game)) {
        const uint32_t height = game->boardSpec.boardHeight;
        // Cells are numbered column by column: with height 10, column 2 and row 3 give 2 * 10 + 3
        // = 23.
        cells.push_back(static_cast<uint32_t>(cursorX_) * height + static_cast<uint32_t>(cursorY_));
    }
    // The cursor's cell was appended last and may already be in the region, so the list is sorted
    // before unique, which drops only neighbouring duplicates.
    std::sort(cells.begin(), cells.end());
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    return cells;
}

}  // namespace features
