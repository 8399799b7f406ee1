// Helpers the engine's files share. The controller's engine methods are declared in
// TarnelAppDelegate.h; this header holds only what they need among themselves.
#pragma once

#include <cstdint>

#include "rules/GameModel.h"

namespace engine {

// True when the game has a board of boardWidth x boardHeight cells, at least one.
inline bool hasCells(const GameInfo* game) {
    return game && !game->boardSpec.pieces.empty() &&
           game->boardSpec.pieces.size() ==
               static_cast<size_t>(game->boardSpec.boardWidth) * game->boardSpec.boardHeight;
}

// The orthographic projection the game restarts with (near 600, far -600), left as the
// current matrix. Needs a current OpenGL context.
void loadRestartProjection(float width, float height);

}  // namespace engine
