// The game's application: the controller, built on the toolkit and run by its loop.
#pragma once

namespace app {

// Runs the game as the command line asks; gives the exit status.
int run(int argc, char** argv);

}  // namespace app
