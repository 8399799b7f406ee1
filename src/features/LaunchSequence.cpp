/*
 * Keeps a Start pressed while the context is made as a phase, which contextMade reads before
 * overwriting it.
 */
#include "features/LaunchSequence.h"

namespace features {

bool LaunchSequence::contextMade() {
    const bool startAsked = phase_ == Phase::StartWaiting;
    phase_ = Phase::Finishing;
    return startAsked;
}

bool LaunchSequence::deferStart() {
    if (phase_ != Phase::MakingContext && phase_ != Phase::StartWaiting) return false;
    phase_ = Phase::StartWaiting;
    return true;
}

}  // namespace features
