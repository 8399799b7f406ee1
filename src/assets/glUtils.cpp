/*
 * Turns text into OpenGL textures and draws textures as flat quads with fixed-function calls. Text
 * is first drawn into a memory buffer whose sides are powers of two, then uploaded; the caller
 * owns the texture name that results. Both drawing functions share one static vertex array and the
 * same binding step, so a quad's corners are rewritten just before each draw. One of them sets up
 * its own screen projection, while the other works under the caller's matrices and makes and
 * deletes its texture within the call. All of it needs a current GL context, apart from the size
 * calculation.
 */
#include "assets/glUtils.h"

#include <GL/gl.h>

#include <cstdlib>
#include <cstring>

#include "platform/Image.h"

namespace {

// Doubles from 1 until the target is reached: 84 gives 128, and 64 stays 64. The negated test also
// sends NaN to 1.
int32_t powerOf2AtLeast(double v) {
    if (!(v > 1)) return 1;
    // Far beyond any texture; keeps the sums in range.
    if (v > 1073741824.0) return 1073741824;
    const int64_t target = static_cast<int64_t>(v);
    int32_t p = 1;
    while (p < target) p <<= 1;
    return p;
}

// The quad both drawing functions use: the texture's first row along its top edge. Kept in
// static storage, so the array pointers left enabled never dangle.
GLfloat quadVertices[8];
// Corners run lower left, upper left, lower right, upper right, the order a triangle strip needs;
// t is 0 at the upper two.
const GLfloat quadTexCoords[8] = {0, 1, 0, 0, 1, 1, 1, 0};

void drawQuad(float w, float h) {
    const GLfloat v[8] = {0, 0, 0, h, w, 0, w, h};
    memcpy(quadVertices, v, sizeof v);
    // An array left enabled by other drawing would be read for these four vertices too, and a
    // colour array would override the glColor4f tint.
    glDisableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 0, quadTexCoords);
    glVertexPointer(2, GL_FLOAT, 0, quadVertices);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void bindForQuad(uint32_t name) {
    glBindTexture(GL_TEXTURE_2D, name);
    // Modulating multiplies each texel by the current colour, which is how white text takes on a
    // tint.
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // The default minifying filter expects mipmaps; with only level 0 uploaded, the texture would
    // count as incomplete without this.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
}

void clearGLErrors() {
    // The cap ends the loop even if glGetError never reports GL_NO_ERROR.
    for (int i = 0; i < 64 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

}  // namespace

void textTextureSize(const char* text, float size, int32_t* width, int32_t* height) {
    const size_t bytes = text ? strlen(text) : 0;
    // Counts bytes, not characters, so multi-byte text gets a wider texture. Five bytes at size 24
    // give 120, then 84, so width 128; the height goes from 26 to 32.
    const float product = static_cast<float>(bytes) * size;
    *width = powerOf2AtLeast(static_cast<double>(static_cast<int64_t>(product * 0.7)));
    *height = powerOf2AtLeast(static_cast<double>(static_cast<int64_t>(size + 2.0)));
}

int32_t createTextureFromString(const char* text, const std::string& fontName, float size,
                                uint32_t* name, const uint8_t* background,
                                const uint8_t* textColour) {
    int32_t w = 0, h = 0;
    textTextureSize(text, size, &w, &h);
    const size_t rowBytes = static_cast<size_t>(w) * 4;
    // Multiplied in 64 bits and checked before allocating: at most 2^28 pixels, or 1 GiB at four
    // bytes each.
    if (static_cast<uint64_t>(w) * static_cast<uint64_t>(h) > (1ull << 28)) return 0;
    uint8_t* buffer = static_cast<uint8_t*>(malloc(rowBytes * h));
    if (!buffer) return 0;
    const uint8_t clear[4] = {0, 0, 0, 0};
    const uint8_t* fill = background ? background : clear;
    for (size_t i = 0; i < rowBytes * h; i += 4) memcpy(buffer + i, fill, 4);
    const uint8_t white[4] = {255, 255, 255, 255};
    // Failing here or earlier leaves *name unwritten, since no texture name has been generated
    // yet.
    if (!platform::drawText(buffer, w, h, static_cast<int>(rowBytes), text, fontName, size,
                            textColour ? textColour : white, false)) {
        free(buffer);
        return 0;
    }
    // Drops errors left by earlier calls, so that the check after the upload reports only on this
    // texture.
    clearGLErrors();
    glGenTextures(1, name);
    glBindTexture(GL_TEXTURE_2D, *name);
    // Tightly packed rows, the first row first, whatever an earlier upload left set.
    GLint rowLength = 0, alignment = 4;
    glGetIntegerv(GL_UNPACK_ROW_LENGTH, &rowLength);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, buffer);
    const GLenum error = glGetError();
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    free(buffer);
    // After a failed upload *name still holds the generated name, which the caller has to delete.
    return error == GL_NO_ERROR ? 1 : 0;
}

void drawTextureAtPoint(uint32_t name, const float* point, const float* rotation, int32_t width,
                        int32_t height, const float* colour) {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    float screenWidth = 0, screenHeight = 0;
    platform::mainScreenSize(screenWidth, screenHeight);
    glViewport(0, 0, static_cast<GLsizei>(screenWidth), static_cast<GLsizei>(screenHeight));
    glOrtho(0, screenWidth, 0, screenHeight, -1, 1);
    // The move goes on the projection and the turn on the modelview, so vertices are turned first
    // and the quad pivots on its own corner.
    glTranslatef(point[0], point[1], 0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    GLboolean culling = GL_FALSE;
    glGetBooleanv(GL_CULL_FACE, &culling);
    // The strip's first triangle runs clockwise, a back face under GL's default winding, so
    // culling could drop the quad.
    glDisable(GL_CULL_FACE);

    glRotatef(rotation[0], rotation[1], rotation[2], rotation[3]);
    glColor4f(colour[0], colour[1], colour[2], colour[3]);
    bindForQuad(name);
    drawQuad(static_cast<float>(width), static_cast<float>(height));

    if (culling) glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
}

void drawStringAtPoint(const char* text, const std::string& fontName, float size, float x, float y,
                       float angle, const float* colour) {
    uint32_t name = 0;
    const uint8_t background[4] = {0, 0, 0, 0};
    const uint8_t textColour[4] = {255, 255, 255, 255};
    int32_t w = 0, h = 0;
    // The same calculation sizes the texture, so the quad gets one unit per texel.
    textTextureSize(text, size, &w, &h);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    GLboolean culling = GL_FALSE;
    glGetBooleanv(GL_CULL_FACE, &culling);
    glDisable(GL_CULL_FACE);
    if (createTextureFromString(text, fontName, size, &name, background, textColour)) {
        // The point moves only this quad; the turn stays on the current matrix afterwards.
        glPushMatrix();
        glTranslatef(x, y, 0);
        if (angle != 0) glRotatef(angle, 0, 0, 1);
        glColor4f(colour[0], colour[1], colour[2], colour[3]);
        bindForQuad(name);
        drawQuad(static_cast<float>(w), static_cast<float>(h));
        glPopMatrix();
        if (angle != 0) glRotatef(angle, 0, 0, 1);
        // Back to white, or later modulated drawing would inherit this tint.
        glColor4f(1, 1, 1, 1);
    }
    // Also a name left by a failed upload.
    if (name != 0) glDeleteTextures(1, &name);
    if (culling) glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
}
