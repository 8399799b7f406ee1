// Numbered boards: a deal is random() seeded with the board's number, so the same number
// deals the same board on every machine that runs this build.
#pragma once

#include <cstdint>
#include <optional>

namespace features {

class BoardNumbers {
  public:
    // A number drawn from random(), short enough to read out to a friend (1 to 999999).
    static uint32_t fresh();

    // The number `--board N` asks for the first board.
    void askFirst(std::optional<uint32_t> number) { first_ = number; }
    std::optional<uint32_t> askedFirst() const { return first_; }
    // The number of a new game's first board: the one asked for, once, else a fresh one. A
    // fresh number is drawn either way, so the draws of random() are the same.
    uint32_t forNewGame();

    // The board on screen.
    void dealt(uint32_t number) { shown_ = number; }
    uint32_t shown() const { return shown_; }

  private:
    uint32_t shown_ = 0;
    std::optional<uint32_t> first_;
};

}  // namespace features
