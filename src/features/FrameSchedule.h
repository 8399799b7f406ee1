// When the board frame must be drawn again, and how much of it. Whatever changes what a frame
// shows says so here, in one of three words; the event tick draws a frame while one is due,
// and the frame asks here what it must repaint besides what it finds by comparing.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace features {

class FrameSchedule {
  public:
    // Something the frame shows changed: the frame finds what by comparing the game with
    // what it shows.
    void changed() {
        due_ = true;
        ++asks_;
    }
    // All of it must be drawn again (an alert lay over it, a new board, an expose).
    void changedAll() {
        due_ = true;
        ++asks_;
        whole_ = true;
    }
    // Cell (column, row) shows something new that the board's pieces do not tell.
    void changedCell(int32_t x, int32_t y) {
        due_ = true;
        ++asks_;
        cells_.emplace_back(x, y);
    }

    // What the screen showed is gone (an expose), though the frame drawn last still holds: it
    // is shown whole again, and only what changed is drawn anew.
    void shownAgain() {
        due_ = true;
        ++asks_;
        showAll_ = true;
    }

    // A frame is due: the one on screen no longer shows the game.
    bool due() const { return due_; }
    // How many times a frame was asked for: a piece of work that asked draws its frame at
    // its end, one that changed nothing leaves the frame to the next tick.
    uint64_t asks() const { return asks_; }
    // A frame is being drawn from the game as it is now (or none can be): none is due.
    void drawing() { due_ = false; }

    // What the next frame must repaint beyond what differs: all of it, or these cells; and
    // whether it must show all of it again.
    bool wholeAsked() const { return whole_; }
    bool showAllAsked() const { return showAll_; }
    const std::vector<std::pair<int32_t, int32_t>>& cellsAsked() const { return cells_; }
    // A frame repainted what was asked.
    void asksServed() {
        whole_ = false;
        showAll_ = false;
        cells_.clear();
    }

  private:
    bool due_ = true;
    uint64_t asks_ = 0;
    bool whole_ = true;
    bool showAll_ = false;
    std::vector<std::pair<int32_t, int32_t>> cells_;
};

}  // namespace features
