// The application on Qt: the command line, the display, the signals that end a run, Qt's set-up
// and its event loop. The game on top reaches the loop only through Application.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

class Toolkit;

// What the loop asks of the game it runs.
class Application {
  public:
    virtual ~Application() = default;
    // --check: checks the rules file at path ("" for the game's own) on a toolkit that needs no
    // display, and gives the exit status.
    virtual int checkRulesFile(Toolkit& toolkit, const std::string& path) = 0;
    // Builds the game on the toolkit before the loop runs: game is the rule set to start at once
    // (--game), board the first board's number (--board).
    virtual void buildGame(Toolkit& toolkit, const std::optional<std::string>& game,
                           std::optional<uint32_t> board) = 0;
    // `tarnel FILE`: the game plays that rules file's rule sets (told before buildGame).
    virtual void playRulesFile(const std::string& /*path*/) {}
    // --size WxHxC: the board size of this run ("" when it is one; else what is wrong with it,
    // and the run ends). Told before buildGame.
    virtual std::string askBoardSize(const std::string& /*size*/) { return {}; }
    // Called once the loop runs: launching is complete.
    virtual void finishLaunching() = 0;
    // The loop has ended: the game goes, while the toolkit is still there.
    virtual void destroyGame() = 0;
};

// Runs the application: reads the command line, builds the toolkit (menu bar, selection
// window), has the game built on it, tells the game once launching is complete, and runs the
// main loop. Gives the exit status.
int runApplication(int argc, char** argv, Application& application);

// Ends the running loop (an alert's too) with status as the application's exit status.
void exitApplication(int status);
// True once the run is ending (a signal, or exitApplication): alerts asked for from then on are
// not shown, so that an action list of them cannot keep an ending game alive.
bool applicationEnding();

}  // namespace platform
