#pragma once

// The fixed OpenGL state every drawing relies on: the orthographic projection over the
// window, rectangle textures, two lights, the material, culling and depth test. It needs a
// current context. It ends with one glPushAttrib that stays for the whole run.
void setupGameGLState(float width, float height);
