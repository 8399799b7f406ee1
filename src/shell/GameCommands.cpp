// The Game menu's commands and the status line under the game window's view.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "TarnelAppDelegate.h"
#include "engine/Engine.h"

namespace {

constexpr int32_t kRankedPlaces = 20;

std::string ordinal(int32_t n) {
    // The last two digits decide first, so that 11, 12, 13 and 112 keep "th", while 21 gives
    // "21st" and 102 gives "102nd".
    const int32_t lastTwo = n % 100, last = n % 10;
    const char* suffix = "th";
    if (lastTwo < 11 || lastTwo > 13) {
        if (last == 1) suffix = "st";
        if (last == 2) suffix = "nd";
        if (last == 3) suffix = "rd";
    }
    return std::to_string(n) + suffix;
}

std::string counted(uint64_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

void TarnelAppDelegate::performGameCommand(platform::GameCommand command) {
    // Never from inside an action's alert: the drain that showed it is still running.
    if (drainingEvents) return;
    // Input that came before the command must take effect first: an undo run ahead of a waiting
    // click would act on the board before that click.
    settleBeforeCommand();
    using platform::GameCommand;
    // Choosing another game leaves the board where it is, and asking for the scores while they
    // show keeps them; the other commands need the board back first.
    if (command != GameCommand::BestScores && command != GameCommand::ChooseGame)
        leaveBestScoresView();
    switch (command) {
        case GameCommand::NewBoard:
            newBoard();
            break;
        case GameCommand::RestartBoard:
            restartBoard();
            break;
        case GameCommand::Undo:
            undoMove();
            break;
        case GameCommand::Redo:
            redoMove();
            break;
        case GameCommand::BestScores:
            showBestScores();
            break;
        case GameCommand::ChooseGame:
            chooseGame();
            break;
    }
    updateStatusLine();
}

void TarnelAppDelegate::settleBeforeCommand() {
    // A shortcut runs at once, while the clicks and keys before it may still wait for the
    // poll and their events for the next tick: let them go first.
    for (int round = 0; round < 4 && gameInfo && !drainingEvents; ++round) {
        if (gameStarted || gameInfo->eventQueue) processEvents(nullptr);
        // gameInfo is tested again because processEvents has run since the loop's own test. While
        // gameStarted is still set the input stays unread; otherwise checkUserEvents takes it in
        // and the next round processes the events it queued.
        if (!gameInfo || gameStarted || !gameWindow || !gameWindow->hasPendingInput()) break;
        checkUserEvents(nullptr);
    }
    // The fourth round may end with checkUserEvents, whose events no later round would process.
    if (gameInfo && gameInfo->eventQueue && !drainingEvents) processEvents(nullptr);
}

void TarnelAppDelegate::restartGame(uint32_t number) {
    if (!gameInfo) return;
    gameInfo->boardSpec.pieces.clear();
    gameInfo->boardSpec.pieces.shrink_to_fit();
    // Both point to cells of the vector just cleared and would dangle.
    downPiece = nullptr;
    upPiece = nullptr;
    gameInfo->score = 0;
    gameInfo->scoreMultiplier = 1;
    scoresFromMenu = false;
    if (scoresTimer) {
        scoresTimer->invalidate();
        scoresTimer.reset();
    }
    if (gameWindow && gameWindow->glView().makeCurrent())
        engine::loadRestartProjection(winWidth, winHeight);
    // The history goes before the deal, as in startGame: its moves belong to the old cells.
    forgetMoves();
    dealBoard(number);
    drawBoard();
    gameStarted = 1;
    gamePaused = 0;
    wakeEventTimer();
}

void TarnelAppDelegate::newBoard() {
    restartGame(freshBoardNumber());
}

void TarnelAppDelegate::restartBoard() {
    restartGame(boardNumber);
}

void TarnelAppDelegate::showBestScores() {
    if (!gameInfo) return;
    plist::Value list = plist::Value::array();
    const std::string path = bestScoresPath();
    // A run without a folder for its files keeps its table in memory.
    plist::ReadResult read;
    if (path.empty() && scoresInMemory) {
        read.ok = true;
        read.value = *scoresInMemory;
    } else if (!path.empty()) {
        read = plist::readFile(path);
    }
    if (read.ok && read.value.isDictionary()) {
        // A failed read, a table without this game or an entry that is not an array leaves list
        // empty, and the screen then shows no scores.
        if (const plist::Value* scores = read.value.find(gameInfo->gameName);
            scores && scores->isArray())
            list = *scores;
    }
    // From the middle of a game the board waits behind the screen; at a game's end the screen
    // is the one the end showed, and escape deals a new board as always.
    if (!gamePaused) scoresFromMenu = true;
    // Set after the test above, which needs the old value. Set earlier, scoresFromMenu would stay
    // false, and leaveBestScoresView would return at once with the board still paused.
    gamePaused = 1;
    displayScores(list, -1);
}

void TarnelAppDelegate::leaveBestScoresView() {
    if (!scoresFromMenu) return;
    scoresFromMenu = false;
    if (scoresTimer) {
        scoresTimer->invalidate();
        scoresTimer.reset();
    }
    gamePaused = 0;
    markFrameDirty();
    drawBoard();
}

void TarnelAppDelegate::chooseGame() {
    // The game goes on behind until Start replaces it.
    if (window_) window_->show();
}

std::string TarnelAppDelegate::statusLine() const {
    if (!engine::hasCells(gameInfo.get())) return {};
    const GameInfo& g = *gameInfo;
    const int32_t width = g.boardSpec.boardWidth, height = g.boardSpec.boardHeight;
    const std::vector<BoardPiece>& cells = g.boardSpec.pieces;

    uint64_t left = 0, selected = 0, regions = 0;
    std::vector<uint8_t> seen(cells.size());
    std::vector<size_t> stack;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (cells[i].pieceID == 0) continue;
        ++left;
        if (!cells[i].selected || seen[i]) continue;
        // A selected region is one colour, joined edge to edge.
        ++regions;
        // A cell is marked when it is pushed, not when it is popped, so two neighbours cannot push
        // it twice and selected counts it once.
        seen[i] = 1;
        stack.assign(1, i);
        while (!stack.empty()) {
            const size_t at = stack.back();
            stack.pop_back();
            ++selected;
            // Cells lie column by column: with a height of 8, index 19 is x = 2, y = 3, and its
            // right neighbour is index 27. The division relies on the hasCells test at the top.
            const int32_t x = static_cast<int32_t>(at) / height,
                          y = static_cast<int32_t>(at) % height;
            const int32_t next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& n : next) {
                // Without the range test, y = -1 in column 2 of a board 8 high would turn into
                // index 15, the far end of column 1.
                if (n[0] < 0 || n[0] >= width || n[1] < 0 || n[1] >= height) continue;
                const size_t j = static_cast<size_t>(n[0]) * height + n[1];
                if (seen[j] || cells[j].pieceID == 0 || !cells[j].selected ||
                    cells[j].color != cells[at].color)
                    continue;
                seen[j] = 1;
                stack.push_back(j);
            }
        }
    }

    std::string line = g.gameName + " \u00b7 Board " + std::to_string(boardNumber) + " \u00b7 ";
    const std::string piecesLeft = counted(left, "piece left", "pieces left");
    if (gameOverRan) {
        char score[32];
        snprintf(score, sizeof score, "%" PRId64, static_cast<int64_t>(g.score));
        line += piecesLeft + " \u00b7 Game over: " + score;
        // A score that was not saved is reported before its rank. finalRank counts from zero: 0
        // reads "1st of 20 best", a negative value "not among the 20 best", and no value adds
        // nothing.
        if (finalScoreNotSaved)
            line += ", not saved";
        else if (finalRank && *finalRank >= 0)
            line +=
                ", " + ordinal(*finalRank + 1) + " of " + std::to_string(kRankedPlaces) + " best";
        else if (finalRank)
            line += ", not among the " + std::to_string(kRankedPlaces) + " best";
        return line;
    }
    if (selected == 0)
        line += "nothing selected";
    else
        line += counted(selected, "piece", "pieces") + " selected in " +
                counted(regions, "region", "regions");
    return line + " \u00b7 " + piecesLeft;
}

void TarnelAppDelegate::updateStatusLine() {
    std::string line = statusLine();
    // The toolkit hears only of a changed text; the menu is brought up to date either way.
    if (line != statusShown) {
        statusShown = std::move(line);
        toolkit.setStatusText(statusShown);
    }
    updateGameMenu();
}
