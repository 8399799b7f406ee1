// Player input: the game window queues every press, release and key press; the poll takes
// them in arrival order and turns them into the rule set's user events.
#include <algorithm>
#include <optional>
#include <vector>

#include "TarnelAppDelegate.h"
#include "board/Board.h"
#include "engine/Engine.h"

namespace {
constexpr double kUserEventInterval = 0.001;
}

void TarnelAppDelegate::inputArrived() {
    // What waits may be a move: Undo stays choosable until the poll has run, so that its key
    // pressed right behind the move is not lost on a greyed item (the poll greys it again
    // when nothing was made).
    if (gameInfo && !history.movesClosed()) {
        platform::MenuItem* undo =
            toolkit.gameMenu().itemAt(static_cast<int>(platform::GameCommand::Undo));
        if (undo && !undo->isEnabled()) undo->setEnabled(true);
    }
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

    const uint64_t asks = frames.asks();
    while (!gameStarted) {
        std::optional<platform::InputEvent> next = gameWindow->takeNextInput();
        if (!next) break;
        const platform::InputEvent& event = *next;
        // A removal in motion ends before the input acts.
        finishMoveAnimation();
        const uint16_t keyCode =
            event.type == platform::InputEvent::KeyDown ? event.keyCode : uint16_t{1};

        if (gameInfo) {
            switch (event.type) {
                case platform::InputEvent::KeyDown: {
                    if (scoresFromMenu) {
                        // The best scores looked at in the middle of a game: escape goes back
                        // to the board, every other key waits for it.
                        if (keyCode == platform::kKeyCodeEscape) leaveBestScoresView();
                        break;
                    }
                    // Arrows, Home, F-keys and the like come without text: they are no
                    // character of the rule set (character 0 is its mouse gesture).
                    bool bound = false;
                    if (!event.characters.empty() && !gamePaused) {
                        const auto character = static_cast<int8_t>(event.characters[0]);
                        if (UserEvent* userEvent = charIsUserAction(character)) {
                            processUserEvent(userEvent);
                            runQueuedEventsNow();
                            bound = true;
                        }
                    }
                    if (!bound && !gamePaused) handleCursorKey(event);
                    // A new board of the same game, from the best-score screen as well.
                    if (keyCode == platform::kKeyCodeEscape) newBoard();
                    break;
                }
                case platform::InputEvent::LeftMouseUp:
                    if (scoresFromMenu) break;  // the board is not on screen
                    upPiece = getBoardPieceAtWindowX(event.x, event.y);
                    if (upPiece && upPiece->pieceID != 0) {
                        if (UserEvent* userEvent = mouseUpIsUserAction()) {
                            processUserEvent(userEvent);
                            runQueuedEventsNow();
                        }
                    }
                    break;
                case platform::InputEvent::LeftMouseDown:
                    if (scoresFromMenu) break;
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
    updateStatusLine();
    updateHover();
    if (!gameWindow->hasPendingInput()) updateGameMenu();
    // What the input changed is drawn once, after all of it.
    drawFrameIfAsked(asks);
}

void TarnelAppDelegate::runQueuedEventsNow() {
    // What the player's action queued runs now, not at the next tick; the queue keeps its
    // order, and a drain in progress (an alert up) is never entered again.
    if (gameInfo && gameInfo->eventQueue && !drainingEvents) processEvents(nullptr);
}

void TarnelAppDelegate::processUserEvent(UserEvent* userEvent) {
    if (!userEvent || !board::hasCells(gameInfo.get())) return;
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
            }
            break;
        }
        case UserRemoveSelection: {
            // Only pieces go; an emptied cell forgets its selection, so a later press with
            // nothing selected removes nothing and costs nothing.
            const int32_t width = gameInfo->boardSpec.boardWidth;
            const int32_t height = gameInfo->boardSpec.boardHeight;
            bool removed = false;
            uint64_t emptied = 0;
            const std::vector<BoardPiece>& cells = gameInfo->boardSpec.pieces;
            // A removal is a move: what it and its events change can be taken back.
            if (std::any_of(cells.begin(), cells.end(),
                            [](const BoardPiece& p) { return p.selected && p.pieceID != 0; })) {
                recordMove();
                beginMoveAnimation();
            }
            for (int32_t x = 0; x < width; ++x) {
                for (int32_t y = 0; y < height; ++y) {
                    BoardPiece* piece = getBoardPieceAtX(x, y);
                    if (piece->selected && piece->pieceID != 0) {
                        piece->pieceID = 0;
                        piece->selected = 0;
                        removed = true;
                        ++emptied;
                    }
                }
            }
            if (removed) {
                // Every selected piece went: none is left selected.
                pieceCounts.changed(*gameInfo, [&](features::PieceCounts& n) {
                    if (n.selected != emptied || n.left < emptied) return false;
                    n = {n.left - emptied, 0, 0, 0};
                    return true;
                });
                frameChanged();
                queueEventOfType(EventSelectionRemoved);
            }
            break;
        }
        default:
            break;
    }
}

bool TarnelAppDelegate::handleCursorKey(const platform::InputEvent& event) {
    if (!board::hasCells(gameInfo.get())) return false;
    const int32_t width = gameInfo->boardSpec.boardWidth;
    const int32_t height = gameInfo->boardSpec.boardHeight;
    using Move = features::BoardFocus::CursorMove;
    Move move;
    switch (event.keyCode) {
        case platform::kKeyCodeLeft:
            move = Move::Left;
            break;
        case platform::kKeyCodeRight:
            move = Move::Right;
            break;
        case platform::kKeyCodeDown:
            move = Move::Down;
            break;
        case platform::kKeyCodeUp:
            move = Move::Up;
            break;
        case platform::kKeyCodeHome:
            move = Move::Home;
            break;
        case platform::kKeyCodeEnd:
            move = Move::End;
            break;
        case platform::kKeyCodeReturn:
        case platform::kKeyCodeEnter:
            // Only on a cursor the player can see.
            if (!focus.cursorShown()) return false;
            clickCell(getBoardPieceAtX(std::clamp(focus.cursorX(), 0, width - 1),
                                       std::clamp(focus.cursorY(), 0, height - 1)));
            return true;
        default:
            return false;
    }
    focus.moveCursor(move, width, height);
    frameChanged();  // the cursor's cells are found and redrawn
    return true;
}

void TarnelAppDelegate::clickCell(BoardPiece* cell) {
    // The press and the release of a click, on one cell.
    downPiece = cell;
    if (cell && cell->pieceID != 0) {
        if (UserEvent* userEvent = mouseDownIsUserAction()) processUserEvent(userEvent);
    }
    upPiece = cell;
    if (cell && cell->pieceID != 0) {
        if (UserEvent* userEvent = mouseUpIsUserAction()) processUserEvent(userEvent);
    }
    runQueuedEventsNow();
}
