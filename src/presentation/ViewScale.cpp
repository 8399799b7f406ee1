/*
 * Keeps the number of pixels one drawing unit covers and runs the background on into the parts of
 * a drawable outside the viewport. The scale is shared: measurePixelScale sets it from the current
 * GL state, and the line and point sizes use it, so it has to be measured again after the viewport
 * or projection changes. The margins are worked out from the viewport alone, without that scale.
 */
#include "presentation/ViewScale.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include "platform/Toolkit.h"

namespace presentation {

namespace {
float pixelScale = 1;
}

void measurePixelScale() {
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLfloat projection[16] = {};
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    // An orthographic projection maps its width to 2; the viewport maps 2 to its pixels.
    const float scale = projection[0] * static_cast<float>(viewport[2]) / 2;
    // A projection 400 units wide has 2 / 400 = 0.005 here; with an 800 pixel viewport that makes
    // 2 pixels a unit. A result of 0 or less falls back to 1.
    pixelScale = scale > 0 ? scale : 1;
}

float pixelsPerUnit() {
    return pixelScale;
}

void lineWidth(float units) {
    glLineWidth(units * pixelScale);
}

void pointSize(float units) {
    glPointSize(units * pixelScale);
}

void drawBackgroundMargins(const platform::GLView& view, uint32_t texture, float texelWidth,
                           float texelHeight, float spaceWidth, float spaceHeight, float z) {
    int width = 0, height = 0;
    if (!view.drawableSize(width, height)) return;
    GLint vp[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, vp);
    // The viewport already covers the drawable, so there is no margin.
    if (vp[0] == 0 && vp[1] == 0 && vp[2] >= width && vp[3] >= height) return;
    if (vp[2] <= 0 || vp[3] <= 0) return;
    if (texture == 0) {
        // Black, as a frame without its picture clears.
        const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
        glDisable(GL_SCISSOR_TEST);
        // A clear ignores the viewport and wipes the middle too, so this function has to run
        // before the frame's other drawing.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        if (scissor) glEnable(GL_SCISSOR_TEST);
        return;
    }
    // The whole drawable in the drawing space's units: the space where it is, the margin
    // beyond its edges.
    const double sx = vp[2] / static_cast<double>(spaceWidth);
    const double sy = vp[3] / static_cast<double>(spaceHeight);
    // With a drawable 1000 wide, a viewport 800 wide starting at 100 and a space of 400, sx is 2
    // and the edges are -50, 0, 400 and 450.
    const double edgeX[4] = {-vp[0] / sx, 0, spaceWidth, spaceWidth + (width - vp[0] - vp[2]) / sx};
    const double edgeY[4] = {-vp[1] / sy, 0, spaceHeight,
                             spaceHeight + (height - vp[1] - vp[3]) / sy};
    // The picture mirrored at each edge of the space, so that it runs on without a seam.
    const auto mirrored = [](double at, double space, double texels) {
        // For 800 texels over 400 units, -50 reads texel 100, as 50 does, and 450 reads 700, as
        // 350 does.
        if (at < 0) return -at * texels / space;
        if (at > space) return texels - (at - space) * texels / space;
        return at * texels / space;
    };
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(edgeX[0], edgeX[3], edgeY[0], edgeY[3], 500, -500);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glEnable(GL_TEXTURE_RECTANGLE_ARB);
    glBindTexture(GL_TEXTURE_RECTANGLE_ARB, texture);
    glBegin(GL_QUADS);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // The middle cell is the space itself, left as drawn; cells without width or height
            // are margins that do not exist.
            if ((i == 1 && j == 1) || !(edgeX[i + 1] > edgeX[i]) || !(edgeY[j + 1] > edgeY[j]))
                continue;
            const double x[2] = {edgeX[i], edgeX[i + 1]}, y[2] = {edgeY[j], edgeY[j + 1]};
            const int corner[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (const auto& c : corner) {
                glTexCoord2d(mirrored(x[c[0]], spaceWidth, texelWidth),
                             mirrored(y[c[1]], spaceHeight, texelHeight));
                glVertex3d(x[c[0]], y[c[1]], z);
            }
        }
    }
    glEnd();
    glDisable(GL_TEXTURE_RECTANGLE_ARB);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glViewport(vp[0], vp[1], vp[2], vp[3]);
}

}  // namespace presentation
