// The event queue and the action dispatch: the event timer drains the queue, running each
// event's actions in list order; events the actions queue run in the same drain.
#include <cstdio>

#include "TarnelAppDelegate.h"
#include "board/Board.h"
#include "engine/Engine.h"

namespace {
// A rule set whose events queue each other (a game over that checks for completion, say)
// would keep one drain going forever, its queue growing. No sound rule set comes near this
// many events in one tick; past it, what still waits is dropped, so the game stays alive.
constexpr int kMaxEventsPerTick = 1000;
}  // namespace

void TarnelAppDelegate::processEvents(platform::Timer* timer) {
    // An action may bring up a modal alert; a drain is never entered again from inside it.
    if (drainingEvents || !gameInfo) return;
    drainingEvents = true;
    checkForEvents();
    int processed = 0;
    while (GameEvent* head = gameInfo->eventQueue) {
        if (processed++ == kMaxEventsPerTick) {
            printf(
                "More than %d events in one tick: the rule set's events keep queueing each "
                "other; the rest are dropped.\n",
                kMaxEventsPerTick);
            gameInfo->clearEventQueue();
            break;
        }
        // A board's game ends once: a game-over event queued again (by a rule set whose
        // game over checks for completion, say) is dropped. From it on, the moves stay made.
        const bool again = head->eventType == EventGameOver && history.movesClosed();
        if (head->eventType == EventGameOver) history.closeMoves();
        if (!again) {
            printf("processing event %d\n", static_cast<int32_t>(head->eventID));
            processEvent(head);
        }
        // Read after the actions ran: they may have queued more behind this one.
        gameInfo->eventQueue = head->next;
        delete head;
    }
    drainingEvents = false;
    updateStatusLine();
    updateHover();
    updateGameMenu();
    // The tick draws: a frame identical to the one on screen is not drawn again. A drain run
    // at once by input or a command leaves the frame to the input's end or to the next tick,
    // so that a burst of them draws once.
    if (timer && !gamePaused && (frames.due() || boardFrameIsAnimated())) drawBoard();
    // Nothing left to do: the timer rests (waking 30 times a second costs more than all the
    // game's idle work) until a change wakes it again.
    if (timer && !eventTimerHasWork()) eventTimer.reset();
}

void TarnelAppDelegate::checkForEvents() {
    if (!gameStarted) return;
    if (const GameEvent* started = isEventSupported(EventGameStarted)) {
        // A start begins a fresh queue: whatever was still waiting belongs to the old board.
        auto* copy = new GameEvent(*started);
        copy->next = nullptr;
        gameInfo->clearEventQueue();
        gameInfo->eventQueue = copy;
    }
    gameStarted = 0;
    // Input that waited for the announcement is taken now.
    if (gameWindow && gameWindow->hasPendingInput()) inputArrived();
}

void TarnelAppDelegate::processEvent(GameEvent* event) {
    for (GameAction* action = event->actions; action; action = action->next) {
        printf("action %d\n", static_cast<int32_t>(action->actionID));
        // Amounts are widened with their sign; score arithmetic wraps modulo 2^64.
        const uint64_t amount = static_cast<uint64_t>(static_cast<int64_t>(action->amount));
        switch (action->actionType) {
            case ActionAddToScore:
                gameInfo->score += amount * gameInfo->scoreMultiplier;
                frameChanged();
                break;
            case ActionAddToMultiplier:
                gameInfo->scoreMultiplier += amount;
                break;
            case ActionCollapseInDirection:
                performActionCollapseInDirection(action->direction);
                frameChanged();
                break;
            case ActionCollapseEmptyRows:
                performActionCollapseEmptyRows(action->direction);
                frameChanged();
                break;
            case ActionCollapseFullRows:
                performActionCollapseFullRows(action->direction);
                frameChanged();
                break;
            case ActionCheckForGameCompletion:
                performActionCheckForGameCompletion();
                break;
            case ActionCheckBestScores:
                performActionCheckBestScores(action);
                break;
            case ActionShowMessage:
                // The player reads the message over the game as it is now (a removal in
                // motion shown as it ends).
                finishMoveAnimation();
                updateStatusLine();
                updateHover();
                if (frames.due()) drawBoard();
                // The rule set's text is shown as it is, never used as a format.
                toolkit.runAlert(" ", action->message.value_or(std::string()), "OK");
                // The alert lay over the window.
                frameChangedAll();
                break;
            case ActionAddVariableToScore:
                if (const GameVariable* v = getVariable(static_cast<int32_t>(action->variableID))) {
                    gameInfo->score += v->value * gameInfo->scoreMultiplier;
                    frameChanged();
                }
                break;
            case ActionGetRemainingPieceCount:
                if (GameVariable* v = getVariable(static_cast<int32_t>(action->variableID)))
                    performActionGetRemainingPieceCount(v);
                break;
            case 3:
            case 4:
            case 5:
            case 6:
            case 7:
            case 9:
            case 10:
            case 11:
            case 12:
            case 13:
            case 14:
            case 15:
            case 16:
            case 17:
            case 18:
                // Reserved types: accepted, and nothing happens.
                break;
            default:
                printf("unknown action specified.\n");
                break;
        }
    }
}

void TarnelAppDelegate::performActionGetRemainingPieceCount(GameVariable* variable) {
    const int32_t width = gameInfo->boardSpec.boardWidth;
    const int32_t height = gameInfo->boardSpec.boardHeight;
    uint64_t count = 0;
    if (board::hasCells(gameInfo.get())) {
        for (int32_t x = 0; x < width; ++x)
            for (int32_t y = 0; y < height; ++y)
                if (getBoardPieceAtX(x, y)->pieceID != 0) ++count;
    }
    if (variable) variable->value = count;
}
