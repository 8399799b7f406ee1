// A player for the headless toolkit: launches the game in a folder, starts "Zorede" from the
// selection window and plays it as a person would, with clicks at the window points of cells
// and key presses through the game window's input queue, the timers ticked in between.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "TarnelAppDelegate.h"
#include "board/Board.h"
#include "platform/HeadlessToolkit.h"

namespace player {

// Sends the game's diagnostic lines to /dev/null while it lives (a thousand games print a lot).
class QuietStdout {
  public:
    QuietStdout() {
        std::fflush(stdout);
        saved_ = dup(1);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        dup2(null, 1);
        close(null);
    }
    ~QuietStdout() {
        std::fflush(stdout);
        dup2(saved_, 1);
        close(saved_);
    }
    QuietStdout(const QuietStdout&) = delete;
    QuietStdout& operator=(const QuietStdout&) = delete;

  private:
    int saved_ = -1;
};

class HeadlessPlayer {
  public:
    HeadlessPlayer(TarnelAppDelegate& game, platform::HeadlessToolkit& toolkit)
        : game_(game), tk_(toolkit) {}

    // The game's own start: window, rules file, selection list.
    void launch() { game_.applicationDidFinishLaunching(); }

    // Picks "Zorede" in the selection window and presses Start; false when it is not offered
    // or no game came of it.
    bool startZorede() {
        if (!tk_.selection.choose("Zorede")) return false;
        tk_.selection.pressStart();
        if (!game_.gameInfo) return false;
        tk_.tick(0.033);  // the event timer announces the start
        return true;
    }

    // The middle of a cell on screen, by the board's own layout; false for a board without
    // cells or a point that the game maps to another cell.
    bool cellPoint(int x, int y, float& wx, float& wy) const {
        const GameInfo& g = *game_.gameInfo;
        const int w = g.boardSpec.boardWidth, h = g.boardSpec.boardHeight;
        if (w == 0 || h == 0) return false;
        const board::BoardLayout l = board::layoutFor(g, winWidth, winHeight);
        wx = l.leftEdge + (x + 0.5f) * l.cellWidth;
        wy = l.margin + (y + 0.5f) * l.cellHeight;
        BoardPiece* at = game_.getBoardPieceAtWindowX(wx, wy);
        return at && at->x == static_cast<uint32_t>(x) && at->y == static_cast<uint32_t>(y);
    }

    void click(float wx, float wy) {
        tk_.window()->postClick(wx, wy);
        tk_.tick(0.001);
    }
    void key(char c, uint16_t keyCode = 0) {
        tk_.window()->postKey(c, keyCode);
        tk_.tick(0.001);
    }
    void escape() { key(27, platform::kKeyCodeEscape); }
    void eventTick() { tk_.tick(0.033); }

    // The first region a click may select, scanning columns from the left; null when none.
    BoardPiece* findMove(uint32_t minimum = 2) {
        GameInfo& g = *game_.gameInfo;
        if (g.boardSpec.pieces.empty()) return nullptr;
        const int w = g.boardSpec.boardWidth, h = g.boardSpec.boardHeight;
        std::vector<int32_t> flags(static_cast<size_t>(w + 1) * h);
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y < h; ++y) {
                BoardPiece* p = game_.getBoardPieceAtX(x, y);
                if (p->pieceID == 0 || flags[p->pieceID] != 0) continue;
                if (game_.getRegionColorCountForPiece(p, flags.data()) >= minimum) return p;
            }
        }
        return nullptr;
    }

    // Plays until the game pauses for its best-score screen or no move is left: click a
    // region (of `minimum` pieces or more), press space, let the event timer run. Returns the
    // removals made, or -1 when a click on a region did not select it.
    int playToEnd(int maxMoves = 10000, uint32_t minimum = 2) {
        int moves = 0;
        while (!game_.gamePaused && moves < maxMoves) {
            BoardPiece* move = findMove(minimum);
            if (!move) break;
            float wx = 0, wy = 0;
            if (!cellPoint(move->x, move->y, wx, wy)) return -1;
            click(wx, wy);
            if (!move->selected) return -1;
            key(' ');
            eventTick();
            ++moves;
        }
        return moves;
    }

  private:
    TarnelAppDelegate& game_;
    platform::HeadlessToolkit& tk_;
};

}  // namespace player
