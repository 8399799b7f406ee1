// The background picture: decoded, uploaded upright into a rectangle texture and stretched
// over the window behind the board.
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include <string>

#include "PresentationTestWindow.h"

using testsupport::DrawingRig;
using testsupport::RGB;

namespace {

// The margins let filtering blur a colour a little, while an even mix such as (128,0,127) counts
// as neither red nor blue.
bool isRed(RGB p) {
    return p.r > 200 && p.g < 40 && p.b < 40;
}
bool isBlue(RGB p) {
    return p.b > 200 && p.r < 40 && p.g < 40;
}

std::string str(RGB p) {
    char text[32];
    snprintf(text, sizeof text, "(%d,%d,%d)", p.r, p.g, p.b);
    return text;
}

// A blue picture whose top-left tenth (in each direction) is red.
std::string writeMarkedPicture(int w, int h, bool alpha, const std::string& name) {
    QImage image(w, h, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    image.fill(QColor(0, 0, 255));
    // The divisions are exact for both sizes used: 1920 x 1200 gives a 192 x 120 mark and 640 x
    // 480 a 64 x 48 one, and each covers about 102 x 77 pixels once stretched to 1024 x 768.
    for (int y = 0; y < h / 10; ++y)
        for (int x = 0; x < w / 10; ++x) image.setPixelColor(x, y, QColor(255, 0, 0));
    const std::string path = std::string(TARNEL_BINARY_DIR) + "/" + name;
    EXPECT_TRUE(image.save(QString::fromStdString(path)));
    return path;
}

class Background : public ::testing::Test {
  protected:
    // A fatal failure in SetUp keeps the test body from running, so no test draws without a
    // working context.
    void SetUp() override { ASSERT_TRUE(rig.gl.ok()); }
    // A one-piece board in the middle, so the window's corners show the picture.
    void drawEmptyBoard() {
        auto game = std::make_unique<GameInfo>();
        game->boardSpec.boardWidth = 1;
        game->boardSpec.boardHeight = 1;
        game->pieceSpec.squareShapes = 1;
        game->boardSpec.pieces.resize(1);
        rig.controller.gameInfo = std::move(game);
        rig.controller.drawBoard();
    }
    // y counts from the bottom, as in OpenGL: in the 768-pixel window the top row is 767.
    RGB px(int x, int y) { return rig.gl.pixel(x, y); }
    DrawingRig rig;
};

struct PictureSize {
    int width, height;
    bool alpha;
};

class BackgroundSizes : public Background, public ::testing::WithParamInterface<PictureSize> {};

TEST_P(BackgroundSizes, PictureStandsUprightAndFillsTheWindow) {
    const auto [w, h, alpha] = GetParam();
    // The redirection must be in place before loadBGTexture asks for the picture. The file name
    // carries just the width, so sizes added to this test need different widths.
    rig.toolkit.resources["Nebula.png"] =
        writeMarkedPicture(w, h, alpha, "marked-" + std::to_string(w) + ".png");
    rig.controller.loadBGTexture();
    ASSERT_NE(rig.controller.bgTexture, 0u);

    // rowLength starts at -1 so that a query that writes nothing cannot pass for the expected 0.
    GLint texW = 0, texH = 0, rowLength = -1;
    glBindTexture(GL_TEXTURE_RECTANGLE_ARB, rig.controller.bgTexture);
    glGetTexLevelParameteriv(GL_TEXTURE_RECTANGLE_ARB, 0, GL_TEXTURE_WIDTH, &texW);
    glGetTexLevelParameteriv(GL_TEXTURE_RECTANGLE_ARB, 0, GL_TEXTURE_HEIGHT, &texH);
    glGetIntegerv(GL_UNPACK_ROW_LENGTH, &rowLength);
    // Scaled once to the view's size: one texel per pixel.
    EXPECT_EQ(texW, 1024);
    EXPECT_EQ(texH, 768);
    EXPECT_EQ(rowLength, 0) << "later uploads must not inherit the picture's row length";

    drawEmptyBoard();
    // The red tenth lands in the window's top-left tenth, whatever the picture's size.
    EXPECT_TRUE(isRed(px(50, 740))) << str(px(50, 740));
    // The mark ends near x = 102 and y = 691: this point lies just inside its corner, and the next
    // two lie just outside, one to the right and one below.
    EXPECT_TRUE(isRed(px(95, 700))) << str(px(95, 700));
    EXPECT_TRUE(isBlue(px(110, 740))) << str(px(110, 740));
    EXPECT_TRUE(isBlue(px(50, 660))) << str(px(50, 660));
    // An upside-down picture would show red here, and one mirrored left to right would show red at
    // the top right.
    EXPECT_TRUE(isBlue(px(50, 30))) << "bottom left " << str(px(50, 30));
    EXPECT_TRUE(isBlue(px(1000, 740))) << "top right " << str(px(1000, 740));
}

INSTANTIATE_TEST_SUITE_P(Sizes, BackgroundSizes,
                         ::testing::Values(PictureSize{1920, 1200, false},
                                           PictureSize{640, 480, true}));

TEST_F(Background, MissingPictureLeavesNoTextureAndABlackWindow) {
    rig.toolkit.resources["Nebula.png"] = std::string(TARNEL_BINARY_DIR) + "/no-such-picture.png";
    testing::internal::CaptureStdout();
    rig.controller.loadBGTexture();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(rig.controller.bgTexture, 0u);
    EXPECT_NE(out.find("no-such-picture.png"), std::string::npos) << out;
    glBindTexture(GL_TEXTURE_RECTANGLE_ARB, 0);
    drawEmptyBoard();
    const RGB corner = px(50, 740);
    EXPECT_EQ(corner.r + corner.g + corner.b, 0) << str(corner);
}

TEST_F(Background, TheGamesOwnPicture) {
    const QImage nebula(":/Nebula.png");
    ASSERT_FALSE(nebula.isNull());
    rig.controller.loadBGTexture();
    ASSERT_NE(rig.controller.bgTexture, 0u);
    EXPECT_EQ(rig.controller.bgTextureWidth, 1024);
    EXPECT_EQ(rig.controller.bgTextureHeight, 768);
    drawEmptyBoard();
    // Kept before the texture is swapped below, for the comparison at the end.
    const std::vector<uint8_t> scaled = rig.gl.readAll();
    rig.screenshot("background-nebula");
    // The window's top-left pixel is the picture's top-left one (both in the same place).
    const QColor topLeft = nebula.pixelColor(0, 0);
    const RGB p = px(0, 767);
    EXPECT_NEAR(p.r, topLeft.red(), 8);
    EXPECT_NEAR(p.g, topLeft.green(), 8);
    EXPECT_NEAR(p.b, topLeft.blue(), 8);

    // The same picture as the whole 1920 x 1200 texture sampled over the window, as every
    // frame drew it before: the player sees the same picture, a little smoother.
    const QImage upright = nebula.convertToFormat(QImage::Format_RGBA8888).mirrored();
    GLuint full = 0;
    glGenTextures(1, &full);
    glBindTexture(GL_TEXTURE_RECTANGLE_ARB, full);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_RECTANGLE_ARB, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_RECTANGLE_ARB, 0, GL_RGBA8, upright.width(), upright.height(), 0,
                 GL_RGBA, GL_UNSIGNED_BYTE, upright.constBits());
    rig.controller.bgTexture = full;
    // Rectangle textures are addressed in texels rather than from 0 to 1, so the size must change
    // together with the texture.
    rig.controller.bgTextureWidth = static_cast<float>(upright.width());
    rig.controller.bgTextureHeight = static_cast<float>(upright.height());
    drawEmptyBoard();
    const std::vector<uint8_t> sampled = rig.gl.readAll();
    double sum = 0;
    size_t far = 0;
    for (size_t i = 0; i < sampled.size(); ++i) {
        // The bytes widen to int before the subtraction, so 10 - 250 gives 240 after abs instead
        // of wrapping round.
        const int d = std::abs(sampled[i] - scaled[i]);
        sum += d;
        far += d > 48;
    }
    const double mean = sum / static_cast<double>(sampled.size());
    EXPECT_LT(mean, 3.0) << "mean difference per channel";
    // Shrinking averages single bright stars, which sampling may hit or miss, so up to half a
    // percent of the channels may differ by more than 48.
    EXPECT_LT(far, sampled.size() / 200) << "channels far apart (single stars)";
    glDeleteTextures(1, &full);
}

}  // namespace
