#pragma once

namespace platform {
// Runs the application: builds the toolkit (menu bar, selection window), creates the game
// controller, calls its launch sequence once launching is complete, and runs the main loop.
int runApplication(int argc, char** argv);
}  // namespace platform
