// When and what the board frame draws: whatever changes what a frame shows says so in one
// of three words (kept by `frames`), and the event timer, which draws the frames, wakes for it.
// A piece of input draws its frame at its end; the event tick draws while a frame is due or a
// piece spins. Drawing itself only reads the game.
#include "TarnelAppDelegate.h"
#include "presentation/Drawing.h"
#include "presentation/PieceShapes.h"

namespace {
constexpr double kEventInterval = 0.033;
// While a removal is in motion (from its first frame on): a frame every 16 ms keeps it smooth.
constexpr double kMotionInterval = 0.016;
}  // namespace

bool TarnelAppDelegate::eventTimerHasWork() const {
    if (gameStarted || (gameInfo && gameInfo->eventQueue)) return true;
    return !gamePaused && (frames.due() || boardFrameIsAnimated());
}

void TarnelAppDelegate::wakeEventTimer() {
    const double interval = animation.settled() ? kMotionInterval : kEventInterval;
    if (!playTimersStarted ||
        (eventTimer && eventTimer->isValid() && eventTimer->interval() == interval))
        return;
    eventTimer = toolkit.scheduleRepeatingTimer(
        interval, [this](platform::Timer& timer) { processEvents(&timer); });
}

bool TarnelAppDelegate::boardFrameIsAnimated() const {
    if (!gameInfo) return false;
    if (animation.running()) return true;
    // Pieces too small for the model are flat: nothing turns.
    if (!presentation::pieceShowsModel(presentation::layoutFor(*gameInfo).pieceWidth)) return false;
    return pieceCounts.of(*gameInfo).spinning > 0;
}

void TarnelAppDelegate::frameChanged() {
    frames.changed();
    wakeEventTimer();
}

void TarnelAppDelegate::frameChangedAll() {
    // A new board, an alert over it, another palette: a removal in motion is over.
    finishMoveAnimation();
    // What changes all of it may have changed the pieces too (a new board, a game loaded).
    pieceCounts.changed();
    frames.changedAll();
    wakeEventTimer();
}

void TarnelAppDelegate::frameChangedAt(int32_t x, int32_t y) {
    frames.changedCell(x, y);
    wakeEventTimer();
}

void TarnelAppDelegate::drawFrameIfAsked(uint64_t asks) {
    if (!gamePaused && frames.due() && frames.asks() != asks) drawBoard();
}
