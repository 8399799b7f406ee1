// The background picture "Nebula", once, into a rectangle texture behind every frame.
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "TarnelAppDelegate.h"
#include "platform/Image.h"

void TarnelAppDelegate::loadBGTexture() {
    if (!gameWindow || !gameWindow->glView().makeCurrent()) return;
    const std::string path = toolkit.resourcePath("Nebula", "png");
    std::vector<uint8_t> bytes;
    platform::Image picture;
    if (path.empty() || !toolkit.readFile(path, bytes) ||
        !platform::decodeImage(bytes.data(), bytes.size(), picture, false) || picture.width <= 0 ||
        picture.height <= 0 || (picture.bitsPerPixel != 24 && picture.bitsPerPixel != 32)) {
        // No picture: the frames clear to black instead.
        printf("The background picture Nebula.png could not be read (%s).\n",
               path.empty() ? "no such resource" : path.c_str());
        return;
    }
    bytes = {};
    // Every frame shows the picture at the view's size: scaled once here, with better
    // filtering than sampling the large picture each frame gives, it costs a third of the
    // memory and much less to draw.
    const float texelWidth = static_cast<float>(picture.width);
    const float texelHeight = static_cast<float>(picture.height);
    // At the view's pixels: on a screen of twice the density, twice the texels.
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const bool scaled = platform::scaleImage(
        picture, viewport[2] > winWidth ? viewport[2] : static_cast<int>(winWidth),
        viewport[3] > winHeight ? viewport[3] : static_cast<int>(winHeight));

    // The picture comes top row first; texel row 0 lies at the bottom of the window, so the
    // rows go up bottom first and the picture stands upright.
    const size_t row = static_cast<size_t>(picture.bytesPerRow);
    for (int top = 0, bottom = picture.height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(picture.pixels.begin() + top * row,
                         picture.pixels.begin() + (top + 1) * row,
                         picture.pixels.begin() + bottom * row);

    GLuint name = 0;
    glGenTextures(1, &name);
    const int bytesPerPixel = picture.bitsPerPixel / 8;
    glPixelStorei(GL_UNPACK_ROW_LENGTH, picture.bytesPerRow / bytesPerPixel);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glBindTexture(GL_TEXTURE_RECTANGLE_ARB, name);
    glTexParameteri(GL_TEXTURE_RECTANGLE_ARB, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_RECTANGLE_ARB, 0, GL_RGBA8, picture.width, picture.height, 0,
                 bytesPerPixel == 4 ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE, picture.pixels.data());
    // Later uploads of other widths must not inherit this row length.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);

    bgTexture = name;
    // Addressed over the texels it has (one per pixel of the view once scaled).
    bgTextureWidth = scaled ? static_cast<float>(picture.width) : texelWidth;
    bgTextureHeight = scaled ? static_cast<float>(picture.height) : texelHeight;
}
