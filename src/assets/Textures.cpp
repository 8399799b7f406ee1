/*
 * Makes OpenGL textures out of image resources and out of drawn text. Both routes fill a
 * platform::Image and end in TextureFromNSImage, the one place here that uploads pixels.
 * TextureFromResource falls back step by step: the named resource, then a file picked by the user,
 * then a texture from StringToTexture. The caller's texture name travels by pointer: 0 asks for a
 * new texture, another value has its picture replaced. An OpenGL context must be current during
 * these calls.
 */
#include "assets/Textures.h"

#include <GL/gl.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "platform/Toolkit.h"

namespace {

// Set only while TextureFromResource runs, so that its alerts cannot start it again.
int locked = 0;

constexpr size_t kMessageSize = 2048;
const char kLocatePrefix[] = "Please locate resource = ";

bool loadImage(const std::string& path, platform::Image& image) {
    platform::Toolkit* tk = platform::sharedToolkit();
    std::vector<uint8_t> bytes;
    if (!tk || path.empty() || !tk->readFile(path, bytes)) return false;
    return platform::decodeImage(bytes.data(), bytes.size(), image, true);
}

// An image resource by name, with or without its extension.
bool resourceImage(const std::string& name, platform::Image& image) {
    platform::Toolkit* tk = platform::sharedToolkit();
    if (!tk || name.empty()) return false;
    // The last dot splits the name: a.b.png is looked up as a.b of type png. A leading or trailing
    // dot does not count, and when the split finds nothing the whole name is tried with the types
    // below.
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0 && dot + 1 < name.size()) {
        const std::string path = tk->resourcePath(name.substr(0, dot), name.substr(dot + 1));
        if (!path.empty()) return loadImage(path, image);
    }
    // The order is the priority. The first path found decides, so a picture that fails to decode
    // is not looked for under another type.
    for (const char* type : {"png", "jpg", "jpeg", "bmp", "gif", "tiff", "tif"}) {
        const std::string path = tk->resourcePath(name, type);
        if (!path.empty()) return loadImage(path, image);
    }
    return false;
}

// The prefix and as much of the name as fits the message buffer, not cutting a character.
std::string locateMessage(const std::string& name) {
    // Message size without the terminating zero and the 25 characters of the prefix: 2048 - 1 - 25
    // = 2022 bytes for the name.
    const size_t room = kMessageSize - 1 - (sizeof kLocatePrefix - 1);
    size_t keep = std::min(room, name.size());
    // UTF-8 continuation bytes have the form 10xxxxxx; stepping back to a byte that starts a
    // character drops a cut one whole.
    if (keep < name.size())
        while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
    return kLocatePrefix + name.substr(0, keep);
}

uint8_t toByte(float v) {
    // Written as a negation so that NaN also gives 0.
    if (!(v > 0)) return 0;
    if (v >= 1) return 255;
    return static_cast<uint8_t>(v * 255.0f + 0.5f);
}

}  // namespace

int32_t truncPowerOf2(uint32_t n) {
    uint32_t count = 0;
    // Counts the halvings until n reaches 1: 300 takes 8, so the result is 256. Both 0 and 1 give
    // 1.
    for (n >>= 1; n != 0; n >>= 1) ++count;
    return static_cast<int32_t>(1u << count);
}

void TextureFromNSImage(const platform::Image* image, uint32_t* name, int32_t* width,
                        int32_t* height) {
    // The early returns in this function leave *name, *width and *height as they were.
    if (!image) return;
    GLenum format;
    int samples;
    if (image->hasAlpha) {
        if (image->bitsPerPixel != 32) return;
        format = GL_RGBA, samples = 4;
    } else {
        if (image->bitsPerPixel != 24) return;
        format = GL_RGB, samples = 3;
    }
    const int w = image->width, h = image->height, rowBytes = image->bytesPerRow;
    // A picture without pixels, or one whose rows do not hold it, has nothing to upload.
    if (w <= 0 || h <= 0 || rowBytes < w * samples ||
        image->pixels.size() < static_cast<size_t>(rowBytes) * h)
        return;
    uint8_t* buffer = static_cast<uint8_t*>(malloc(static_cast<size_t>(rowBytes) * h));
    if (!buffer) return;
    // OpenGL wants the bottom row first.
    for (int i = 0; i < h; ++i)
        memcpy(buffer + static_cast<size_t>(i) * rowBytes,
               image->pixels.data() + static_cast<size_t>(h - 1 - i) * rowBytes, rowBytes);
    // Row length counts pixels, not bytes. It lets OpenGL step over what lies right of the
    // uploaded width: of a 300 by 200 picture only 256 by 128 pixels go up, from the left edge and
    // the bottom.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowBytes / samples);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (*name == 0) glGenTextures(1, name);
    glBindTexture(GL_TEXTURE_2D, *name);
    *width = truncPowerOf2(static_cast<uint32_t>(w));
    *height = truncPowerOf2(static_cast<uint32_t>(h));
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), *width, *height, 0, format,
                 GL_UNSIGNED_BYTE, buffer);
    glEnable(GL_TEXTURE_2D);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // The default minification filter needs mipmaps; without this line the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    free(buffer);
}

void TextureFromResource(const char* resourceName, uint32_t* name, int32_t* width,
                         int32_t* height) {
    if (locked) return;
    // From here to the reset at the end there must be no return, or later calls would do nothing.
    locked = 1;
    const std::string resource = resourceName ? resourceName : "";
    platform::Toolkit* tk = platform::sharedToolkit();
    platform::Image image;
    bool found = resourceImage(resource, image);
    if (!found && tk) {
        tk->runAlert("Alert", locateMessage(resource), "OK");
        if (std::optional<std::string> path = tk->runOpenPanel()) found = loadImage(*path, image);
    }
    if (found) {
        TextureFromNSImage(&image, name, width, height);
    } else {
        if (tk)
            tk->runAlert("Alert",
                         "Warning: Substituting a different texture.  This may affect results.",
                         "OK");
        StringToTexture(" 0 0 0 0 0 0 0 0 0 0 0 0 0 0", "Helvetica", 36, name, 128, 128, 0.0f, 0.0f,
                        1.0f);
    }
    locked = 0;
}

void StringToTexture(const char* text, const char* fontName, int32_t size, uint32_t* name,
                     uint32_t width, uint32_t height, float red, float green, float blue) {
    platform::Image image;
    const size_t w = width, h = height;
    // Sides beyond what a texture can hold are not laid out at all.
    const bool drawable = w > 0 && h > 0 && w <= 32768 && h <= 32768;
    if (drawable) {
        try {
            image.pixels.assign(w * h * 4, 0);
        } catch (const std::bad_alloc&) {
            image.pixels.clear();
        }
    }
    if (!image.pixels.empty()) {
        image.width = static_cast<int>(w);
        image.height = static_cast<int>(h);
        image.hasAlpha = true;
        image.bitsPerPixel = 32;
        image.bytesPerRow = image.width * 4;
        const uint8_t colour[4] = {toByte(red), toByte(green), toByte(blue), 255};
        platform::drawText(image.pixels.data(), image.width, image.height, image.bytesPerRow, text,
                           fontName ? fontName : "", static_cast<float>(size), colour, true);
        // The picture is drawn premultiplied; textures here take straight alpha.
        for (size_t i = 0; i < image.pixels.size(); i += 4) {
            // Undoes the multiplication by alpha, rounding to nearest: alpha 128 and a stored 64
            // give (64 * 255 + 64) / 128 = 128. Alpha 0 is left out because it would divide by
            // zero, and 255 changes nothing.
            const unsigned a = image.pixels[i + 3];
            if (a == 0 || a == 255) continue;
            for (size_t c = 0; c < 3; ++c)
                image.pixels[i + c] =
                    static_cast<uint8_t>((image.pixels[i + c] * 255u + a / 2) / a);
        }
    }
    // Runs even when nothing was drawn, so the caller still gets a texture name.
    if (*name == 0) glGenTextures(1, name);
    glBindTexture(GL_TEXTURE_2D, *name);
    // The caller knows the size it asked for; these are not handed back.
    int32_t textureWidth = 0, textureHeight = 0;
    TextureFromNSImage(&image, name, &textureWidth, &textureHeight);
}
