#include "presentation/BitmapFont.h"

#include <GL/gl.h>
#include <GL/freeglut.h>
#include <GL/glut.h>

#include <cmath>
#include <map>
#include <utility>

#include "assets/glUtils.h"
#include "platform/Image.h"
#include "presentation/ViewScale.h"

namespace presentation {

namespace {

// The bitmap font's glyphs have a fixed size in pixels; from this scale on, text is drawn from
// textures made at the view's scale instead, as sharp as the rest.
constexpr float kTextureTextScale = 1.5f;
constexpr float kFontSize = 18;

struct TextTexture {
    uint32_t name = 0;
    int32_t width = 0, height = 0;
};

// Texts drawn lately, by text, pixel size and colour. Few differ from frame to frame (the
// score, the game's name, the best-score screen's lines).
std::map<std::pair<std::string, int>, TextTexture>& textTextures() {
    static std::map<std::pair<std::string, int>, TextTexture> textures;
    return textures;
}

const TextTexture* textTexture(const std::string& text, int pixels, const uint8_t* colour) {
    auto& textures = textTextures();
    const std::string key = text + '\0' + std::string(reinterpret_cast<const char*>(colour), 4);
    auto found = textures.find({key, pixels});
    // A texture of another context (one that is gone) is made again.
    if (found != textures.end() && glIsTexture(found->second.name)) return &found->second;
    if (found != textures.end()) textures.erase(found);
    if (textures.size() >= 64) {
        for (auto& [k, t] : textures) glDeleteTextures(1, &t.name);
        textures.clear();
    }
    TextTexture t;
    const uint8_t clear[4] = {0, 0, 0, 0};
    const float size = static_cast<float>(pixels);
    if (!createTextureFromString(text.c_str(), "Helvetica", size, &t.name, clear, colour)) {
        if (t.name != 0) glDeleteTextures(1, &t.name);
        return nullptr;
    }
    textTextureSize(text.c_str(), size, &t.width, &t.height);
    return &textures.emplace(std::make_pair(key, pixels), t).first->second;
}

int texturePixels() {
    return static_cast<int>(std::lround(kFontSize * pixelsPerUnit()));
}

// A unit position on the pixel grid (the viewport starts on one), so that texels meet pixels.
float onPixel(float units) {
    const float s = pixelsPerUnit();
    return std::round(units * s) / s;
}

}  // namespace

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

bool drawsTextTextures() {
    return pixelsPerUnit() >= kTextureTextScale;
}

bool drawTextTexture(float x, float y, const std::string& text, const uint8_t* colour,
                     const float* tint) {
    const int pixels = texturePixels();
    const TextTexture* t = textTexture(text, pixels, colour);
    if (!t) return false;
    const float s = pixelsPerUnit();
    const float left = onPixel(x);
    // The text's top row sits the font's ascent above the baseline.
    const float top =
        onPixel(y + platform::fontAscent("Helvetica", static_cast<float>(pixels)) / s);
    const float right = left + t->width / s, bottom = top - t->height / s;
    const GLboolean rectangle = glIsEnabled(GL_TEXTURE_RECTANGLE_ARB);
    glDisable(GL_TEXTURE_RECTANGLE_ARB);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, t->name);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glEnable(GL_BLEND);
    // The text is drawn premultiplied; the tint multiplies it, alpha too.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(tint[0], tint[1], tint[2], 1);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 1);
    glVertex2f(left, bottom);
    glTexCoord2f(1, 1);
    glVertex2f(right, bottom);
    glTexCoord2f(1, 0);
    glVertex2f(right, top);
    glTexCoord2f(0, 0);
    glVertex2f(left, top);
    glEnd();
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    if (rectangle) glEnable(GL_TEXTURE_RECTANGLE_ARB);
    glColor4f(tint[0], tint[1], tint[2], tint[3]);
    return true;
}

Rect textTextureBounds(float x, float y, const std::string& text) {
    const int pixels = texturePixels();
    int32_t w = 0, h = 0;
    textTextureSize(text.c_str(), static_cast<float>(pixels), &w, &h);
    const float s = pixelsPerUnit();
    const float top = y + platform::fontAscent("Helvetica", static_cast<float>(pixels)) / s;
    // Two pixels more on each side, for the snap to the pixel grid and the edge pixels.
    return Rect{x - 2 / s - 1, top - h / s - 2 / s - 1, x + w / s + 2 / s + 1, top + 2 / s + 1};
}

void drawText(float x, float y, const std::string& text) {
    if (drawsTextTextures()) {
        GLfloat colour[4] = {1, 1, 1, 1};
        glGetFloatv(GL_CURRENT_COLOR, colour);
        const uint8_t white[4] = {255, 255, 255, 255};
        drawTextTexture(x, y, text, white, colour);
        return;
    }
    ensureBitmapFont();
    glRasterPos2f(x, y);
    for (unsigned char c : text) glutBitmapCharacter(GLUT_BITMAP_HELVETICA_18, c);
}

Rect textBounds(float x, float y, const std::string& text) {
    if (drawsTextTextures()) return textTextureBounds(x, y, text);
    ensureBitmapFont();
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.c_str());
    const float length = static_cast<float>(glutBitmapLength(GLUT_BITMAP_HELVETICA_18, bytes));
    // The font's glyphs rise at most 18 and fall at most 5 pixels from the baseline; in a view
    // scaled down they cover more units.
    const float s = pixelsPerUnit();
    return Rect{x - 2 / s, y - 8 / s, x + (length + 4) / s, y + 22 / s};
}

}  // namespace presentation
