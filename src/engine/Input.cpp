// Player input: the game window queues every press, release and key press; the poll takes
// them in arrival order and turns them into the rule set's user events.
#include <algorithm>
#include <optional>
#include <vector>

#include "TarnelAppDelegate.h"
#include "engine/Engine.h"

namespace {
constexpr double kUserEventInterval = 0.001;
}

void TarnelAppDelegate::inputArrived() {
    // The poll runs only while input waits, so an idle game costs nothing.
    if (userEventTimer && userEventTimer->isValid()) return;
    userEventTimer = toolkit.scheduleRepeatingTimer(
        kUserEventInterval, [this](platform::Timer& timer) { checkUserEvents(&timer); });
}

void TarnelAppDelegate::checkUserEvents(platform::Timer*) {
    if (!gameWindow) {
        userEventTimer.reset();
        return;
    }
    // Until the event timer has announced the start, input waits in the queue (and the poll
    // rests: the announcement wakes it).
    if (gameStarted) {
        userEventTimer.reset();
        return;
    }

    while (!gameStarted) {
        std::optional<platform::InputEvent> next = gameWindow->takeNextInput();
        if (!next) break;
        const platform::InputEvent& event = *next;
        const uint16_t keyCode =
            event.type == platform::InputEvent::KeyDown ? event.keyCode : uint16_t{1};

        if (gameInfo) {
            switch (event.type) {
                case platform::InputEvent::KeyDown: {
                    const int8_t character = event.characters.empty()
                                                 ? int8_t{0}
                                                 : static_cast<int8_t>(event.characters[0]);
                    UserEvent* userEvent = charIsUserAction(character);
                    if (userEvent && !gamePaused) {
                        processUserEvent(userEvent);
                        runQueuedEventsNow();
                    }
                    if (keyCode == platform::kKeyCodeEscape) {
                        // A new board of the same game, from the best-score screen as well.
                        gameInfo->boardSpec.pieces.clear();
                        gameInfo->boardSpec.pieces.shrink_to_fit();
                        downPiece = nullptr;
                        upPiece = nullptr;
                        gameInfo->score = 0;
                        gameInfo->scoreMultiplier = 1;
                        if (scoresTimer) {
                            scoresTimer->invalidate();
                            scoresTimer.reset();
                        }
                        if (gameWindow->glView().makeCurrent())
                            engine::loadRestartProjection(winWidth, winHeight);
                        setupGame();
                        drawBoard();
                        gameStarted = 1;
                        gamePaused = 0;
                        wakeEventTimer();
                    }
                    break;
                }
                case platform::InputEvent::LeftMouseUp:
                    upPiece = getBoardPieceAtWindowX(event.x, event.y);
                    if (upPiece && upPiece->pieceID != 0) {
                        if (UserEvent* userEvent = mouseUpIsUserAction()) {
                            processUserEvent(userEvent);
                            runQueuedEventsNow();
                        }
                    }
                    break;
                case platform::InputEvent::LeftMouseDown:
                    downPiece = getBoardPieceAtWindowX(event.x, event.y);
                    if (downPiece && downPiece->pieceID != 0) {
                        if (UserEvent* userEvent = mouseDownIsUserAction()) {
                            processUserEvent(userEvent);
                            runQueuedEventsNow();
                        }
                    }
                    break;
                default:
                    break;
            }
        }
        prevEventType = event.type;
        if (event.type == platform::InputEvent::KeyDown) prevKeyCode = keyCode;
    }
    if (gameStarted || !gameWindow->hasPendingInput()) userEventTimer.reset();
}

void TarnelAppDelegate::runQueuedEventsNow() {
    // What the player's action queued runs now, not at the next tick; the queue keeps its
    // order, and a drain in progress (an alert up) is never entered again.
    if (gameInfo && gameInfo->eventQueue && !drainingEvents) processEvents(nullptr);
}

void TarnelAppDelegate::processUserEvent(UserEvent* userEvent) {
    if (!userEvent || !engine::hasCells(gameInfo.get())) return;
    switch (userEvent->userEventType) {
        case UserSelectColorRegion: {
            // From a key or a menu item there may be no clicked piece, or only an empty cell.
            if (!upPiece || upPiece->pieceID == 0) return;
            const BoardSpec& board = gameInfo->boardSpec;
            std::vector<int32_t> flags(static_cast<size_t>(board.boardHeight + 1) *
                                       board.boardWidth);
            const uint32_t size = getRegionColorCountForPiece(upPiece, flags.data());
            if (size >= userEvent->minimumPieces) {
                std::fill(flags.begin(), flags.end(), 0);
                if (upPiece->selected)
                    deSelectRegionColorPieces(upPiece, flags.data());
                else
                    selectRegionColorPieces(upPiece, flags.data());
                drawBoard();
            }
            break;
        }
        case UserRemoveSelection: {
            // Only pieces go; an emptied cell forgets its selection, so a later press with
            // nothing selected removes nothing and costs nothing.
            const int32_t width = gameInfo->boardSpec.boardWidth;
            const int32_t height = gameInfo->boardSpec.boardHeight;
            bool removed = false;
            for (int32_t x = 0; x < width; ++x) {
                for (int32_t y = 0; y < height; ++y) {
                    BoardPiece* piece = getBoardPieceAtX(x, y);
                    if (piece->selected && piece->pieceID != 0) {
                        piece->pieceID = 0;
                        piece->selected = 0;
                        removed = true;
                    }
                }
            }
            if (removed) {
                requestFrame();
                queueEventOfType(EventSelectionRemoved);
            }
            break;
        }
        default:
            break;
    }
}
