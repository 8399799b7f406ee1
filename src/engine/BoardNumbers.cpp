// Numbered boards: a deal is random() seeded with the board's number, so the same number
// deals the same board on every machine that runs this build.
#include <cstdlib>

#include "TarnelAppDelegate.h"

uint32_t TarnelAppDelegate::freshBoardNumber() {
    return features::BoardNumbers::fresh();
}

void TarnelAppDelegate::dealBoard(uint32_t number) {
    boardNumbers.dealt(number);
    srandom(number);
    setupGame();
}
