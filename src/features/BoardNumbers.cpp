/*
 * Draws board numbers from random(), and lets a requested number replace one draw.
 */
#include "features/BoardNumbers.h"

#include <cstdlib>

namespace features {

namespace {
constexpr long kBoardNumbers = 999999;
}  // namespace

uint32_t BoardNumbers::fresh() {
    // The remainder is 0 to 999998, so 0 is never drawn.
    return static_cast<uint32_t>(random() % kBoardNumbers) + 1;
}

uint32_t BoardNumbers::forNewGame() {
    const uint32_t drawn = fresh();
    const uint32_t number = first_.value_or(drawn);
    first_.reset();
    return number;
}

}  // namespace features
