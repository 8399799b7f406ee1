// Numbered boards: a deal is random() seeded with the board's number, so the same number
// deals the same board on every machine that runs this build.
#include <cstdlib>

#include "TarnelAppDelegate.h"

namespace {
// Short enough to read out to a friend.
constexpr long kBoardNumbers = 999999;
}  // namespace

uint32_t TarnelAppDelegate::freshBoardNumber() {
    return static_cast<uint32_t>(random() % kBoardNumbers) + 1;
}

void TarnelAppDelegate::dealBoard(uint32_t number) {
    boardNumber = number;
    srandom(number);
    setupGame();
}
