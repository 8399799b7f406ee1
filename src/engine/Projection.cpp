// The one place the engine touches OpenGL: the projection set again when a game restarts,
// because the best-score screen may leave another one behind.
#include <GL/gl.h>

#include "engine/Engine.h"

namespace engine {

void loadRestartProjection(float width, float height) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, width, 0, height, 600, -600);
}

}  // namespace engine
