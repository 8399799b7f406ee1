// Image and text textures, and textures drawn over the scene, in a real OpenGL context. Each
// texture is read back with glGetTexImage and each drawing with glReadPixels.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "GLTestContext.h"
#include "assets/FileIO.h"
#include "assets/Textures.h"
#include "assets/glUtils.h"
#include "platform/HeadlessToolkit.h"

namespace fs = std::filesystem;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;
using testsupport::GLTestContext;

namespace {

// A picture whose every pixel tells where it came from: red = x, green = y, blue = x >> 8.
platform::Image gradient(int w, int h, bool alpha) {
    // Rows are packed without padding. The casts wrap at 256, which is why blue holds the high
    // part: x = 299 gives red 43 and blue 1, while x = 43 gives red 43 and blue 0.
    platform::Image im;
    const int samples = alpha ? 4 : 3;
    im.width = w, im.height = h, im.hasAlpha = alpha, im.bitsPerPixel = samples * 8;
    im.bytesPerRow = w * samples;
    im.pixels.resize(static_cast<size_t>(im.bytesPerRow) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &im.pixels[static_cast<size_t>(y) * im.bytesPerRow + x * samples];
            p[0] = static_cast<uint8_t>(x), p[1] = static_cast<uint8_t>(y);
            p[2] = static_cast<uint8_t>(x >> 8);
            // Alpha falls from 255 in the top row, so it tells rows apart as green does and a
            // flipped alpha channel would show.
            if (alpha) p[3] = static_cast<uint8_t>(255 - y);
        }
    return im;
}

struct TexInfo {
    GLint width = 0, height = 0, internalFormat = 0;
};

// Leaves the texture bound to GL_TEXTURE_2D. texels() relies on that, and a test that checks the
// binding must do so before calling this.
TexInfo info(uint32_t name) {
    TexInfo t;
    glBindTexture(GL_TEXTURE_2D, name);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &t.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &t.height);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &t.internalFormat);
    return t;
}

// The texture's texels as RGBA, row t = 0 first.
std::vector<uint8_t> texels(uint32_t name) {
    const TexInfo t = info(name);
    std::vector<uint8_t> out(static_cast<size_t>(t.width) * t.height * 4);
    // With tight packing GL writes exactly width x height x 4 bytes, the size of the vector. A
    // longer row length left over from elsewhere would make it write past the end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    return out;
}

// Fixture for the tests that need GL. The context lives for the whole suite, so a test has to put
// back GL state it changes that others depend on; the toolkit and the temporary folder are new for
// each test.
class Textures : public testing::Test {
  protected:
    static void SetUpTestSuite() { context = new GLTestContext(); }
    static void TearDownTestSuite() {
        delete context;
        context = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(gl.ok());
        platform::setSharedToolkit(&toolkit);
        char tmpl[] = "/tmp/tarnel-tex-XXXXXX";
        // mkdtemp writes the folder's real name over the X's, so the template has to be a writable
        // array and is read only afterwards.
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        glDisable(GL_LIGHTING);
    }
    void TearDown() override {
        // The toolkit is a member of the fixture and dies with it, so the shared pointer is
        // cleared first.
        platform::setSharedToolkit(nullptr);
        fs::remove_all(dir);
    }
    // Writes a picture file made by Qt: opaque RGB, or with an alpha channel.
    std::string picture(const std::string& name, int w, int h, bool alpha) {
        QImage im(w, h, alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
        // Red depends on x alone and green on y alone, so a mirrored or transposed picture can be
        // told from a correct one. Alpha 100 differs from the 255 that opaque pictures get.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                im.setPixelColor(x, y, QColor(x * 3 % 256, y * 5 % 256, 77, alpha ? 100 : 255));
        const std::string path = (dir / name).string();
        EXPECT_TRUE(im.save(QString::fromStdString(path)));
        return path;
    }
    // One window for the whole suite, made once the application exists.
    static GLTestContext* context;
    // Bound when each test's fixture object is built. SetUpTestSuite has run by then, so the
    // pointer is already set.
    GLTestContext& gl = *context;
    platform::HeadlessToolkit toolkit;
    fs::path dir;
};
GLTestContext* Textures::context = nullptr;

}  // namespace

TEST(TexturesMath, TruncPowerOf2) {
    // Rounds down to a power of two, so 1200 gives 1024 and an exact power such as 1024 stays.
    // Zero has no power of two below it and gives 1, which keeps a texture side from becoming
    // zero.
    const std::pair<uint32_t, int32_t> cases[] = {{0, 1},       {1, 1},       {2, 2},
                                                  {3, 2},       {1000, 512},  {1024, 1024},
                                                  {1025, 1024}, {1200, 1024}, {1920, 1024}};
    for (auto [n, want] : cases) EXPECT_EQ(truncPowerOf2(n), want) << n;
}

TEST(TexturesMath, TextSizeRule) {
    struct Case {
        const char* text;
        float size;
        int32_t w, h;
    };
    // Both sides come out as powers of two, and size 0 still gives 1 x 2. The width jumps for
    // "Hello" between sizes 18 and 20 while the height stays at 32. The last text is three letters
    // held in five bytes of UTF-8.
    const Case cases[] = {
        {"Hello", 18, 64, 32}, {"Hello", 20, 128, 32}, {"", 12, 1, 16},
        {"x", 1, 1, 4},        {"x", 0, 1, 2},         {"\xc3\xa9t\xc3\xa9", 10, 64, 16},
    };
    for (const Case& c : cases) {
        int32_t w = 0, h = 0;
        textTextureSize(c.text, c.size, &w, &h);
        EXPECT_EQ(w, c.w) << c.text << " at " << c.size;
        EXPECT_EQ(h, c.h) << c.text << " at " << c.size;
    }
}

// 300 x 200 opaque: a 256 x 128 RGB texture of the picture's bottom 128 rows and left 256
// columns, its bottom row first.
TEST_F(Textures, PictureGivesItsLowerLeftPartAtPowerOfTwoSizes) {
    const platform::Image im = gradient(300, 200, false);
    uint32_t name = 0;
    // Starting from -1 shows that the sizes were really written.
    int32_t w = -1, h = -1;
    TextureFromNSImage(&im, &name, &w, &h);
    ASSERT_NE(name, 0u);
    EXPECT_EQ(w, 256);
    EXPECT_EQ(h, 128);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    GLint bound = 0;
    // Read before info(), which binds the texture itself and would make this check pass whatever
    // the call had left bound.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<uint32_t>(bound), name);
    const TexInfo t = info(name);
    EXPECT_EQ(t.width, 256);
    EXPECT_EQ(t.height, 128);
    EXPECT_EQ(t.internalFormat, GL_RGB);
    const std::vector<uint8_t> tex = texels(name);
    // Mismatches are counted and checked once, so a wrong copy gives one failure and not up to
    // 32768 of them.
    int wrong = 0;
    for (int row = 0; row < 128; ++row)
        for (int x = 0; x < 256; ++x) {
            const uint8_t* p = &tex[(static_cast<size_t>(row) * 256 + x) * 4];
            // Row 0 matches y = 199 and row 127 matches y = 72, so the picture's top 72 rows are
            // the ones dropped. Blue must be 0 throughout, as the columns kept end at x = 255.
            const int y = 199 - row;  // texture row 0 is the picture's bottom row
            wrong += p[0] != static_cast<uint8_t>(x) || p[1] != y || p[2] != (x >> 8);
        }
    EXPECT_EQ(wrong, 0);
    glDeleteTextures(1, &name);
}

TEST_F(Textures, PictureWithAlphaIsTakenWholeAndANameIsReused) {
    uint32_t name = 0;
    int32_t w = 0, h = 0;
    // A smaller picture goes in first, so the second call meets a name that is not zero and has to
    // change the size of the texture behind it.
    const platform::Image small = gradient(16, 16, true);
    TextureFromNSImage(&small, &name, &w, &h);
    const uint32_t first = name;
    const platform::Image im = gradient(64, 64, true);
    TextureFromNSImage(&im, &name, &w, &h);
    EXPECT_EQ(name, first);  // the same texture, its picture replaced
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 64);
    const TexInfo t = info(name);
    EXPECT_EQ(t.internalFormat, GL_RGBA);
    EXPECT_EQ(t.width, 64);
    const std::vector<uint8_t> tex = texels(name);
    // Row 0 is the picture's row 63; alpha 255 - y.
    EXPECT_EQ(tex[0 * 4 + 1], 63);
    // Picture row 63 has alpha 255 - 63 = 192.
    EXPECT_EQ(tex[0 * 4 + 3], 255 - 63);
    // Texel 10 of the last texture row, which is the picture's top row: red 10, green 0 and alpha
    // 255.
    const size_t top = (63 * 64 + 10) * 4;
    EXPECT_EQ(tex[top + 0], 10);
    EXPECT_EQ(tex[top + 1], 0);
    EXPECT_EQ(tex[top + 3], 255);
    glDeleteTextures(1, &name);
}

TEST_F(Textures, UnsupportedLayoutsAndEmptyPicturesChangeNothing) {
    // Each picture below is refused for its own reason, and all of them go through the same checks
    // at the end.
    platform::Image rgbx = gradient(8, 8, true);
    rgbx.hasAlpha = false;  // 32 bits per pixel without alpha
    platform::Image grey;
    grey.width = grey.height = 8, grey.bitsPerPixel = 8, grey.bytesPerRow = 8;
    grey.pixels.assign(64, 128);
    platform::Image greyFile;
    QImage g(8, 8, QImage::Format_Grayscale8);
    g.fill(90);
    const std::string greyPath = (dir / "grey.png").string();
    ASSERT_TRUE(g.save(QString::fromStdString(greyPath)));
    // The same kind of grey picture as above, but as the decoder delivers it from a real file.
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(toolkit.readFile(greyPath, bytes));
    ASSERT_TRUE(platform::decodeImage(bytes.data(), bytes.size(), greyFile, true));
    // The flags describe a layout that is accepted, so the refusal has to come from the picture
    // having no size.
    platform::Image empty;
    empty.hasAlpha = true, empty.bitsPerPixel = 32;
    platform::Image shortRows = gradient(8, 8, false);
    // The header still promises 8 rows of 24 bytes, 192 in all, but only 10 are there. Copying by
    // width and height alone would read past the buffer.
    shortRows.pixels.resize(10);
    for (const platform::Image* im : {&rgbx, &grey, &greyFile, &empty, &shortRows}) {
        uint32_t name = 0;
        // A size of -7 cannot come from a picture, so finding it afterwards proves that the
        // outputs were left alone.
        int32_t w = -7, h = -7;
        TextureFromNSImage(im, &name, &w, &h);
        EXPECT_EQ(name, 0u);
        EXPECT_EQ(w, -7);
        EXPECT_EQ(h, -7);
    }
}

TEST_F(Textures, SquareImageFilesBecomeTextures) {
    struct Case {
        const char* file;
        int side;
        bool alpha;
    };
    // A side of 100 is kept as it is, unlike in TextureFromNSImage, which rounds down to a power
    // of two. At side 50 a row of RGB takes 150 bytes, which BMP pads to 152, so a reader that
    // ignored the padding would skew the picture.
    for (const Case c : {Case{"rgb.png", 64, false}, Case{"rgba.png", 64, true},
                         Case{"odd.png", 100, false}, Case{"narrow.bmp", 50, false}}) {
        SCOPED_TRACE(c.file);
        const std::string path = picture(c.file, c.side, c.side, c.alpha);
        const uint32_t name = createTextureFromFile(path.c_str());
        ASSERT_NE(name, 0xFFFFFFFFu);
        const TexInfo t = info(name);
        EXPECT_EQ(t.width, c.side);
        EXPECT_EQ(t.height, c.side);
        EXPECT_EQ(t.internalFormat, GL_RGBA);
        // Rows go up as the file holds them: texture row 0 is the file's top row.
        const std::vector<uint8_t> tex = texels(name);
        // The pixel lies off the diagonal and near one corner. It should read 21, 15, 77; with x
        // and y swapped it would read 9, 35, 77.
        const int x = 7, y = 3;
        const uint8_t* p = &tex[(static_cast<size_t>(y) * c.side + x) * 4];
        EXPECT_EQ(p[0], x * 3 % 256);
        EXPECT_EQ(p[1], y * 5 % 256);
        EXPECT_EQ(p[2], 77);
        EXPECT_EQ(p[3], c.alpha ? 100 : 255);
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
        glDeleteTextures(1, &name);
    }
}

TEST_F(Textures, ImageFilesThatCannotBeTextures) {
    const std::string wide = picture("wide.png", 64, 32, false);
    const std::string junk = (dir / "junk.png").string();
    FILE* f = fopen(junk.c_str(), "wb");
    fputs("not a picture", f);
    fclose(f);
    const std::string missing = (dir / "missing.png").string();
    // The three cases stop at different steps: the first decodes but is not square, the second
    // exists but does not decode, and the third is not there. All return 0xFFFFFFFF, so only the
    // printed message tells them apart.
    const std::pair<std::string, std::string> cases[] = {
        {wide, "Not a square texture.\n"},
        {junk, "Error opening image file " + junk + "\n"},
        {missing, "No file exists at " + missing + "\n"},
    };
    for (const auto& [path, message] : cases) {
        CaptureStdout();
        EXPECT_EQ(createTextureFromFile(path.c_str()), 0xFFFFFFFFu);
        EXPECT_EQ(GetCapturedStdout(), message);
    }
}

TEST_F(Textures, BmpResourceByName) {
    // The resource is registered under its full name with the extension, while the call below
    // passes the bare name and looks for type bmp.
    toolkit.resources["Tile.bmp"] = picture("tile.bmp", 32, 32, false);
    CaptureStdout();
    const uint32_t name = createTextureFromFileResource("Tile");
    EXPECT_EQ(GetCapturedStdout(), "resource: " + toolkit.resources["Tile.bmp"] + "\n");
    ASSERT_NE(name, 0xFFFFFFFFu);
    EXPECT_EQ(info(name).width, 32);
    glDeleteTextures(1, &name);
    CaptureStdout();
    EXPECT_EQ(createTextureFromFileResource("NoTile"), 0xFFFFFFFFu);
    // A failed lookup does not end the call. It goes on to the file loader, which reports a
    // missing file with no path, so both lines are expected.
    EXPECT_EQ(GetCapturedStdout(), "No resource NoTile of type bmp\nNo file exists at \n");
}

TEST_F(Textures, ImageResourceFoundAskedForOrReplaced) {
    // Found among the resources: no alert.
    uint32_t name = 0;
    int32_t w = 0, h = 0;
    // The picture is 1920 x 1200, and truncPowerOf2 brings each side down to 1024.
    TextureFromResource("Nebula", &name, &w, &h);
    EXPECT_TRUE(toolkit.alerts.empty());
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 1024);
    EXPECT_EQ(info(name).internalFormat, GL_RGB);

    // Missing: the player is asked, and the file chosen is used.
    toolkit.openPanelAnswer = picture("chosen.png", 64, 64, true);
    int32_t w2 = 0, h2 = 0;
    TextureFromResource("Starfield", &name, &w2, &h2);
    ASSERT_EQ(toolkit.alerts.size(), 1u);
    EXPECT_EQ(toolkit.alerts[0].title, "Alert");
    EXPECT_EQ(toolkit.alerts[0].message, "Please locate resource = Starfield");
    EXPECT_EQ(toolkit.alerts[0].button, "OK");
    EXPECT_EQ(toolkit.openPanelRuns, 1);
    EXPECT_EQ(w2, 64);
    EXPECT_EQ(info(name).width, 64);

    // Cancelled: the substitution warning and a 128 x 128 blue text placeholder; the sizes are
    // not written.
    toolkit.openPanelAnswer.reset();
    toolkit.alerts.clear();
    int32_t w3 = -1, h3 = -1;
    TextureFromResource("Starfield", &name, &w3, &h3);
    ASSERT_EQ(toolkit.alerts.size(), 2u);
    EXPECT_EQ(toolkit.alerts[1].message,
              "Warning: Substituting a different texture.  This may affect results.");
    EXPECT_EQ(w3, -1);
    EXPECT_EQ(h3, -1);
    const TexInfo t = info(name);
    EXPECT_EQ(t.width, 128);
    EXPECT_EQ(t.height, 128);
    const std::vector<uint8_t> tex = texels(name);
    // Ink is any texel more than half opaque. It must be close to pure blue: red and green at most
    // 40, blue at least 200.
    int ink = 0, wrongColour = 0;
    for (size_t i = 0; i < tex.size(); i += 4)
        if (tex[i + 3] > 128)
            ++ink, wrongColour += tex[i] > 40 || tex[i + 1] > 40 || tex[i + 2] < 200;
    EXPECT_GT(ink, 200) << "the placeholder shows its zeros";
    EXPECT_EQ(wrongColour, 0);
    glDeleteTextures(1, &name);
}

TEST_F(Textures, ResourceLookupDoesNotRunInsideItselfAndShortensLongNames) {
    uint32_t inner = 0;
    int32_t w = -1, h = -1;
    int innerAlerts = -1;
    // The callback runs while the outer call is still showing its first alert, so the call made
    // here is nested in the outer one. The function must return at once, with no alert and no
    // texture.
    toolkit.onAlert = [&](const platform::RecordedAlert&) {
        // innerAlerts stays at -1 until the nested call has been made, so it also serves as the
        // guard that limits this to the first alert.
        if (innerAlerts >= 0) return;
        const size_t before = toolkit.alerts.size();
        TextureFromResource("Other", &inner, &w, &h);
        innerAlerts = static_cast<int>(toolkit.alerts.size() - before);
    };
    const std::string longName(3000, 'n');
    uint32_t name = 0;
    TextureFromResource(longName.c_str(), &name, &w, &h);
    EXPECT_EQ(innerAlerts, 0);
    EXPECT_EQ(inner, 0u);
    ASSERT_FALSE(toolkit.alerts.empty());
    const std::string& message = toolkit.alerts[0].message;
    // The fixed words take 25 characters, so 2022 of the name's 3000 remain: 25 + 2022 = 2047.
    EXPECT_EQ(message.size(), 2047u);
    EXPECT_EQ(message, "Please locate resource = " + std::string(2022, 'n'));
    glDeleteTextures(1, &name);
    // The callback holds references to this test's local variables, while the toolkit outlives
    // them.
    toolkit.onAlert = nullptr;
    // The lock is released at the end of the call.
    toolkit.alerts.clear();
    TextureFromResource("Other", &name, &w, &h);
    // The question and then the substitution warning, as for any missing resource. A lock still
    // held would have given no alerts.
    EXPECT_EQ(toolkit.alerts.size(), 2u);
    glDeleteTextures(1, &name);
}

TEST_F(Textures, TextTextureHoldsItsTextFromTheTopLeft) {
    uint32_t name = 0;
    // A fully transparent background lets alpha alone tell ink from empty texels.
    const uint8_t background[4] = {0, 0, 0, 0};
    const uint8_t white[4] = {255, 255, 255, 255};
    ASSERT_EQ(createTextureFromString("Hello", "Helvetica", 18, &name, background, white), 1);
    const TexInfo t = info(name);
    EXPECT_EQ(t.width, 64);
    EXPECT_EQ(t.height, 32);
    const std::vector<uint8_t> tex = texels(name);
    // The starting values lie outside rows 0 to 31, so the first inked texel replaces both. If
    // nothing were drawn, firstRow would stay at 99 and fail the check below.
    int firstRow = 99, lastRow = -1, left = 0, right = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            if (tex[(static_cast<size_t>(y) * 64 + x) * 4 + 3] > 128) {
                firstRow = std::min(firstRow, y), lastRow = std::max(lastRow, y);
                (x < 32 ? left : right)++;
            }
    // Ink where one line of 18-point text goes: from the first rows (the top edge), from the
    // left, and no lower than the line's height.
    EXPECT_LT(firstRow, 10);
    EXPECT_GT(lastRow, firstRow + 8);
    EXPECT_LT(lastRow, 24);
    EXPECT_GT(left, right / 2);
    // A name already held is overwritten with a new one; the old texture stays.
    const uint32_t old = name;
    // TextureFromNSImage reuses a name that is not zero, but this call does not. A caller that
    // wants to be rid of the old texture has to keep its name and delete it.
    ASSERT_EQ(createTextureFromString("Hi", "Helvetica", 12, &name, background, white), 1);
    EXPECT_NE(name, old);
    EXPECT_TRUE(glIsTexture(old));
    // The background fills what the text leaves.
    const uint8_t teal[4] = {0, 128, 128, 255};
    uint32_t filled = 0;
    ASSERT_EQ(createTextureFromString("", "Helvetica", 12, &filled, teal, white), 1);
    const std::vector<uint8_t> plain = texels(filled);
    // One texel wide and 16 high, at four bytes each, as the size rule gives for no text at size
    // 12.
    ASSERT_EQ(plain.size(), 1u * 16 * 4);
    EXPECT_EQ(std::vector<uint8_t>(plain.begin(), plain.begin() + 4),
              std::vector<uint8_t>(teal, teal + 4));
    const GLuint names[] = {old, name, filled};
    glDeleteTextures(3, names);
}

TEST_F(Textures, StringToTextureLaysTheTextOutUpright) {
    uint32_t name = 0;
    StringToTexture("Tarnel", "Helvetica", 30, &name, 128, 64, 1.0f, 0.5f, 0.0f);
    ASSERT_NE(name, 0u);
    const TexInfo t = info(name);
    EXPECT_EQ(t.width, 128);
    EXPECT_EQ(t.height, 64);
    EXPECT_EQ(t.internalFormat, GL_RGBA);
    const std::vector<uint8_t> tex = texels(name);
    int upper = 0, lower = 0, offColour = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x) {
            const uint8_t* p = &tex[(static_cast<size_t>(y) * 128 + x) * 4];
            // Texels on the edges of letters are only partly covered and may have blended colours,
            // so only nearly opaque ones are judged.
            if (p[3] < 200) continue;
            (y >= 28 ? upper : y < 24 ? lower : upper)++;
            // The colour asked for, (1.0, 0.5, 0.0), is about (255, 128, 0) in bytes; the limits
            // leave room for rounding.
            offColour += p[0] < 240 || p[1] < 110 || p[1] > 145 || p[2] > 15;
        }
    // Laid out from the image's top, which the texture holds in its last rows.
    EXPECT_GT(upper, 100);
    // Rows 0 to 23 must be free of ink. createTextureFromString does the opposite and puts the top
    // of the text in row 0, so textures from the two need different texture coordinates to appear
    // upright.
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(offColour, 0);
    glDeleteTextures(1, &name);
}

TEST_F(Textures, TextureDrawnAtAPointInScreenUnits) {
    // A 2 x 2 texture: row 0 red, green; row 1 blue, white.
    const uint8_t px[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // An unpack row length left by an earlier upload would make GL step through px with the wrong
    // stride.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    for (bool cullOnEntry : {true, false}) {
        SCOPED_TRACE(cullOnEntry ? "culling on" : "culling off");
        cullOnEntry ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
        // Depth testing is switched on so that finding it off after the call shows that the call
        // did it. Culling is different: it must come back as it was, which is why both states are
        // tried.
        glEnable(GL_DEPTH_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // A turn is an angle in degrees followed by its axis.
        const float point[2] = {100, 200}, noTurn[4] = {0, 0, 0, 1}, white[4] = {1, 1, 1, 1};
        drawTextureAtPoint(name, point, noTurn, 64, 64, white);
        EXPECT_EQ(glIsEnabled(GL_CULL_FACE), cullOnEntry);
        EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        // Texture row 0 along the top edge: red at the top left, white at the bottom right.
        const auto tl = gl.pixel(116, 248), tr = gl.pixel(148, 248);
        // The quad covers 100 to 164 across and 200 to 264 up, so each texel fills 32 x 32 pixels.
        // The samples are taken in the middle of each, 16 and 48 pixels from the corner.
        const auto bl = gl.pixel(116, 216), br = gl.pixel(148, 216);
        EXPECT_EQ(tl.r, 255);
        EXPECT_EQ(tl.g, 0);
        EXPECT_EQ(tr.g, 255);
        EXPECT_EQ(tr.r, 0);
        EXPECT_EQ(bl.b, 255);
        EXPECT_EQ(bl.r, 0);
        EXPECT_EQ(br.r + br.g + br.b, 765);
        EXPECT_EQ(gl.pixel(98, 230).r + gl.pixel(166, 230).g, 0);  // nothing outside
    }
    // The viewport is the screen's, the projection selected and restored.
    GLint viewport[4], mode = 0, depth = 0;
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depth);
    float sw = 0, sh = 0;
    ASSERT_TRUE(platform::mainScreenSize(sw, sh));
    EXPECT_EQ(viewport[2], static_cast<int>(sw));
    EXPECT_EQ(viewport[3], static_cast<int>(sh));
    // The projection stays selected after the call, so code that goes on to change the modelview
    // has to select it first. A stack depth of 1 shows that the push was matched by a pop.
    EXPECT_EQ(mode, GL_PROJECTION);
    EXPECT_EQ(depth, 1);

    // Turned by 90 degrees about z around its corner: it now lies to the left of the point.
    glClear(GL_COLOR_BUFFER_BIT);
    // The quarter turn takes an offset (x, y) from the corner to (-y, x), so the square now covers
    // 236 to 300 across. Its middle is (268, 232), while (332, 232) is where the middle would be
    // without the turn.
    const float point[2] = {300, 200}, turn[4] = {90, 0, 0, 1}, white[4] = {1, 1, 1, 1};
    drawTextureAtPoint(name, point, turn, 64, 64, white);
    EXPECT_GT(gl.pixel(268, 232).r + gl.pixel(268, 232).g + gl.pixel(268, 232).b, 200);
    EXPECT_EQ(gl.pixel(332, 232).r + gl.pixel(332, 232).g + gl.pixel(332, 232).b, 0);
    glDeleteTextures(1, &name);
    // The context is shared, so the state the drawing left changed is set back for the tests that
    // follow.
    glViewport(0, 0, gl.width(), gl.height());
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
}

TEST_F(Textures, StringDrawnAtItsPointInItsColour) {
    // Starting from the identity lets the matrix left behind be read as the effect of the call
    // alone.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    const float yellow[4] = {1, 1, 0, 1};
    drawStringAtPoint("Score", "Helvetica", 24, 400, 300, 0, yellow);
    // The texture is 128 x 32 over (400, 300) .. (528, 332); the ink is yellow and inside.
    const std::vector<uint8_t> all = gl.readAll();
    int inside = 0, outside = 0, offColour = 0;
    for (int y = 0; y < gl.height(); ++y)
        for (int x = 0; x < gl.width(); ++x) {
            const uint8_t* p = &all[(static_cast<size_t>(y) * gl.width() + x) * 3];
            // Full yellow sums to 510. The limit of 300 skips the black background and the dimmest
            // edge pixels, which are too dark to judge by colour.
            if (p[0] + p[1] + p[2] < 300) continue;
            (x >= 400 && x < 528 && y >= 300 && y < 332 ? inside : outside)++;
            offColour += p[2] > 30 || std::abs(p[0] - p[1]) > 30;
        }
    EXPECT_GT(inside, 60);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(offColour, 0);
    // Angle 0 leaves the matrix alone; 90 leaves it turned by 90 degrees about z.
    float m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    EXPECT_FLOAT_EQ(m[0], 1);
    EXPECT_FLOAT_EQ(m[12], 0);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    drawStringAtPoint("Score", "Helvetica", 24, 400, 300, 90, yellow);
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    // In GL's column-major order a turn of 90 degrees about z has its cosine, 0, in element 0, its
    // sine, 1, in element 1 and the negated sine in element 4.
    EXPECT_NEAR(m[0], 0, 1e-6);
    EXPECT_NEAR(m[1], 1, 1e-6);
    EXPECT_NEAR(m[4], -1, 1e-6);
    EXPECT_FLOAT_EQ(m[12], 0);  // the point does not stay on the matrix
    // The turn stays on the modelview after the call, so without a reset later drawing would be
    // turned too.
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
}
