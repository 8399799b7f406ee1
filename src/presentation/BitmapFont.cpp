#include "presentation/BitmapFont.h"

#include <GL/gl.h>
#include <GL/freeglut.h>
#include <GL/glut.h>

namespace presentation {

void ensureBitmapFont() {
    // GLUT opens a display connection of its own and exits the process when there is none;
    // text is only drawn into a real context, so a display exists by then. Set up with the
    // first text rather than at launch, which it would slow down.
    if (glutGet(GLUT_INIT_STATE)) return;
    static char name[] = "tarnel";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    glutInit(&argc, argv);
}

void drawText(float x, float y, const std::string& text) {
    ensureBitmapFont();
    glRasterPos2f(x, y);
    for (unsigned char c : text) glutBitmapCharacter(GLUT_BITMAP_HELVETICA_18, c);
}

Rect textBounds(float x, float y, const std::string& text) {
    ensureBitmapFont();
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.c_str());
    const float length = static_cast<float>(glutBitmapLength(GLUT_BITMAP_HELVETICA_18, bytes));
    // The font's glyphs rise at most 18 and fall at most 5 pixels from the baseline.
    return Rect{x - 2, y - 8, x + length + 4, y + 22};
}

}  // namespace presentation
