// Where the player's attention is on the board: the keyboard cursor (a cell, shown once an
// arrow key moved it), the pointer over the view, and the hover outline (the colour region a
// click under the pointer would select). The frame draws the cursor and the outline over the
// board; the state is kept here only.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "board/Board.h"
#include "rules/GameModel.h"

namespace features {

class BoardFocus {
  public:
    enum class CursorMove { Left, Right, Down, Up, Home, End };

    // Moves the cursor on a board of width x height cells and shows it.
    void moveCursor(CursorMove move, int32_t width, int32_t height);
    // Puts the cursor on a cell without showing or hiding it, and shows or hides it there.
    void placeCursor(int32_t x, int32_t y);
    void showCursor(bool shown) { cursorShown_ = shown; }
    bool cursorShown() const { return cursorShown_; }
    int32_t cursorX() const { return cursorX_; }
    int32_t cursorY() const { return cursorY_; }

    // Another game (perhaps of another size): the cursor starts again, hidden, at the corner,
    // and nothing is outlined.
    void reset();

    // The pointer moved over the view (over: true) or left it; `under` is the cell under it.
    // The mouse takes over from the keyboard: the cursor hides, and the next arrow starts from
    // the cell under the pointer. True when that hid the cursor.
    bool pointerMoved(bool over, float x, float y, std::optional<board::Cell> under);
    bool pointerOver() const { return pointerOver_; }
    float pointerX() const { return pointerX_; }
    float pointerY() const { return pointerY_; }

    // The colour region under `under` (the pointer's cell) that `click` would select, as cell
    // indices in ascending order; none while the cursor shows, play is paused, the click is no
    // region selection, the region is selected already or is too small for it.
    std::vector<uint32_t> hoverRegion(const GameInfo* game, std::optional<board::Cell> under,
                                      const UserEvent* click, bool paused) const;
    // The outline as the game now is (set by whoever changed what it covers).
    void setHover(std::vector<uint32_t> cells) { hover_ = std::move(cells); }
    const std::vector<uint32_t>& hover() const { return hover_; }
    bool hoverCovers(uint32_t cell) const;

    // Every cell an overlay covers (the hover region and the shown cursor), ascending: what a
    // redraw must repaint when they move.
    std::vector<uint32_t> overlayCells(const std::vector<uint32_t>& hover,
                                       const GameInfo* game) const;

  private:
    int32_t cursorX_ = 0, cursorY_ = 0;
    bool cursorShown_ = false;
    bool pointerOver_ = false;
    float pointerX_ = 0, pointerY_ = 0;
    std::vector<uint32_t> hover_;
};

}  // namespace features
