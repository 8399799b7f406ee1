// Helpers the engine's files share. The controller's engine methods are declared in
// TarnelAppDelegate.h; this header holds only what they need among themselves.
#pragma once

#include <cstdint>
#include <string>

#include "board/Board.h"
#include "rules/GameModel.h"

namespace engine {

// The orthographic projection the game restarts with (near 600, far -600), left as the
// current matrix. Needs a current OpenGL context.
void loadRestartProjection(float width, float height);

// Moves an unreadable file (best scores, saved games) out of the way, so that writing a new
// one loses nothing; with keepOriginal the file stays and a copy goes aside. Returns the new
// name, or "" when it could not be put aside (a line says why).
std::string moveAside(const std::string& path, bool keepOriginal = false);

}  // namespace engine
