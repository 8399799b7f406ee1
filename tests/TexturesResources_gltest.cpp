// The game's own model and picture as the player sees them: "Zorede" pieces measured, scaled,
// placed and drawn with the sprite library as the board draws them, in front of the "Nebula"
// background. Saves pictures of the scene in the build folder to look at.
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "GLTestContext.h"
#include "assets/DXFtoSprite.h"
#include "assets/FileIO.h"
#include "platform/HeadlessToolkit.h"
#include "platform/Image.h"

using testsupport::GLTestContext;
using testsupport::RGB;

namespace {

int lum(RGB p) {
    return p.r + p.g + p.b;
}

float depthAt(int x, int y) {
    float d = -1;
    glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &d);
    return d;
}

std::string screenshot(const char* name) {
    const std::string dir = std::string(TARNEL_BINARY_DIR) + "/screenshots";
    std::filesystem::create_directories(dir);
    return dir + "/" + name;
}

class Resources : public testing::Test {
  protected:
    void SetUp() override { platform::setSharedToolkit(&toolkit); }
    void TearDown() override {
        if (piece) deleteSprite(piece, 1);
        platform::setSharedToolkit(nullptr);
    }

    // As the board loads its shape-1 model for pieces of width w.
    void loadPiece(float w) {
        testing::internal::CaptureStdout();
        piece = readDXFResourceFileintoSprite("Zorede");
        testing::internal::GetCapturedStdout();
        ASSERT_GT(piece->vertexCount, 0u);
        calcBoundingBox(piece, 1);
        const float scale = (w - 4) / (piece->boxMax.x - piece->boxMin.x);
        scaleSprite(piece, scale, scale, scale);
        piece->spriteID = 1;
        piece->color[3] = 1.0f;
        piece->colored = 1;
    }
    // As the board draws one piece at (X, Y) of width w; a selected one is turned first.
    void drawPiece(float X, float Y, float w, const float rgb[3], float yAngle = 0,
                   float zAngle = 0) {
        memcpy(piece->color, rgb, 3 * sizeof(float));
        glEnable(GL_LIGHTING);
        glEnable(GL_DEPTH_TEST);
        if (yAngle != 0 || zAngle != 0) setSpriteOrientation(piece, 0, yAngle, zAngle, 0);
        setSpritePosition(piece, X + w / 2, Y + w / 2, 0, 0);
        drawSprites(piece);
        memcpy(piece->vertices, piece->baseVertices, piece->vertexCount * sizeof(Vector3));
    }
    // The background as the board shows it: a rectangle texture on a quad at depth 200.
    void drawBackground(int w, int h) {
        char path[kResourcePathSize];
        testing::internal::CaptureStdout();
        getResourcePath("Nebula", "png", path);
        testing::internal::GetCapturedStdout();
        std::vector<uint8_t> bytes;
        platform::Image im;
        ASSERT_TRUE(toolkit.readFile(path, bytes));
        ASSERT_TRUE(platform::decodeImage(bytes.data(), bytes.size(), im, false));
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_RECTANGLE_ARB, name);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glTexImage2D(GL_TEXTURE_RECTANGLE_ARB, 0, GL_RGB, im.width, im.height, 0, GL_RGB,
                     GL_UNSIGNED_BYTE, im.pixels.data());
        glClearDepth(1.0);
        glClear(GL_DEPTH_BUFFER_BIT);
        glDisable(GL_LIGHTING);
        glEnable(GL_TEXTURE_RECTANGLE_ARB);
        glColor4f(1, 1, 1, 1);
        const float W = static_cast<float>(im.width), H = static_cast<float>(im.height);
        // Upright: the picture's top row at the top of the window.
        glBegin(GL_QUADS);
        glTexCoord2f(0, H), glVertex3f(0, 0, 200);
        glTexCoord2f(W, H), glVertex3f(static_cast<float>(w), 0, 200);
        glTexCoord2f(W, 0), glVertex3f(static_cast<float>(w), static_cast<float>(h), 200);
        glTexCoord2f(0, 0), glVertex3f(0, static_cast<float>(h), 200);
        glEnd();
        glDisable(GL_TEXTURE_RECTANGLE_ARB);
        glDeleteTextures(1, &name);
    }

    platform::HeadlessToolkit toolkit;
    Sprite* piece = nullptr;
};

const float kColours[][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {1, 0, 1}, {0, 1, 1}};

}  // namespace

TEST_F(Resources, ZoredeIsASolidLitPieceFacingTheViewer) {
    GLTestContext gl;
    ASSERT_TRUE(gl.ok());
    glClearColor(0.05f, 0.05f, 0.08f, 1.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    loadPiece(230);
    const float angles[] = {0, 35, 70, 180};
    for (int i = 0; i < 4; ++i) drawPiece(20 + i * 250.0f, 250, 230, kColours[i], angles[i]);
    EXPECT_TRUE(gl.savePng(screenshot("zorede.png").c_str()));

    // The red piece, straight on, centred at (135, 365). What shows at its centre is the near
    // table, in front of the board plane (depth below one half): the near faces survived
    // culling. With the winding reversed the far side would show instead.
    EXPECT_LT(depthAt(135, 365), 0.5f);
    const RGB centre = gl.pixel(135, 365);
    EXPECT_GT(centre.r, 80);
    EXPECT_LT(centre.g + centre.b, centre.r / 2);
    // Facets shade differently: the table, the left, right and lower bevels.
    const int samples[] = {lum(centre), lum(gl.pixel(35, 365)), lum(gl.pixel(235, 365)),
                           lum(gl.pixel(135, 265))};
    int lo = samples[0], hi = samples[0];
    for (int s : samples) lo = std::min(lo, s), hi = std::max(hi, s);
    EXPECT_GT(hi - lo, 60) << "facets look alike";
    // Turned half way round (the yellow one), its far side is a whole lit piece too.
    const RGB back = gl.pixel(770 + 115, 365);
    EXPECT_GT(back.r, 60);
    EXPECT_GT(back.g, 60);
    EXPECT_LT(depthAt(770 + 115, 365), 0.5f);
    // Between the pieces the background stays.
    EXPECT_LT(lum(gl.pixel(258, 365)), 60);
}

// An 8 x 8 board's worth of pieces (90.5 wide, 93.5 apart from x = 138) over the background:
// the picture is dark and every piece stands out from it.
TEST_F(Resources, PiecesStayReadableInFrontOfTheNebula) {
    GLTestContext gl;
    ASSERT_TRUE(gl.ok());
    drawBackground(gl.width(), gl.height());
    loadPiece(90.5f);
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y)
            if ((x * 3 + y * 5) % 7 != 0)  // a few empty cells show the background
                drawPiece(138 + x * 93.5f, 10 + y * 93.5f, 90.5f, kColours[(x + 2 * y) % 6],
                          (x == 3 && y == 3) ? 40.0f : 0.0f, (x == 3 && y == 3) ? 15.0f : 0.0f);
    EXPECT_TRUE(gl.savePng(screenshot("zorede-on-nebula.png").c_str()));

    // The picture alone (the margins left and right of the board) is dark.
    const std::vector<uint8_t> all = gl.readAll();
    double sum = 0;
    int count = 0;
    for (int y = 0; y < gl.height(); ++y)
        for (int x = 0; x < 130; ++x) {
            const uint8_t* p = &all[(static_cast<size_t>(y) * gl.width() + x) * 3];
            sum += p[0] + p[1] + p[2];
            ++count;
        }
    EXPECT_LT(sum / count / 3, 50.0) << "the background is too bright";
    EXPECT_GT(sum / count / 3, 5.0) << "the background is missing";
    // Each piece's table is much brighter than the picture around it.
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y) {
            if ((x * 3 + y * 5) % 7 == 0 || (x == 3 && y == 3)) continue;
            const int cx = static_cast<int>(138 + x * 93.5f + 45),
                      cy = static_cast<int>(10 + y * 93.5f + 45);
            EXPECT_GT(lum(gl.pixel(cx, cy)), 150) << x << "," << y;
        }
}

TEST(ResourceFiles, NebulaIsALargeDarkPictureUnderTwoMegabytes) {
    platform::HeadlessToolkit toolkit;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(toolkit.readFile(":/Nebula.png", bytes));
    EXPECT_LT(bytes.size(), 2u * 1024 * 1024);
    platform::Image im;
    ASSERT_TRUE(platform::decodeImage(bytes.data(), bytes.size(), im, false));
    EXPECT_EQ(im.width, 1920);
    EXPECT_EQ(im.height, 1200);
    EXPECT_FALSE(im.hasAlpha);
}
