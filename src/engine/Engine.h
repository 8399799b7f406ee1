// Helpers the engine's files share. The controller's engine methods are declared in
// TarnelAppDelegate.h; this header holds only what they need among themselves.
#pragma once

#include <cstdint>

#include "board/Board.h"
#include "rules/GameModel.h"

namespace engine {

// The orthographic projection the game restarts with (near 600, far -600), left as the
// current matrix. Needs a current OpenGL context.
void loadRestartProjection(float width, float height);

}  // namespace engine
