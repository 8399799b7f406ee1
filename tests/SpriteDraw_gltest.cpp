// The drawing pass in a real context with the game's state: what reaches the screen, and what
// the pass leaves in the sprites and in OpenGL.
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <vector>

#include "3DSpriteLib/3DSpriteLib.h"
#include "GLTestContext.h"

using testsupport::GLTestContext;
using testsupport::RGB;

namespace {

// Draws short sprite chains in a real OpenGL context and checks the pixels read back, the fields
// the pass changes and the OpenGL state it leaves. The fixture clears to black and resets the
// modelview, so vertex coordinates can be read as pixel coordinates. Its helpers build zeroed
// sprites and record them in a list that TearDown deletes, so a sprite handed to another as child
// or frame must leave that list first. The motion table reuses the fixture without geometry and
// compares only numbers.
class SpriteDraw : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(gl.ok());
        glClearColor(0, 0, 0, 1);
        clear();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    // Runs before the fixture's members are destroyed, so the context still exists while the
    // sprites are deleted. Sprites linked through next each get their own call.
    void TearDown() override {
        for (Sprite* s : owned) deleteSprite(s, 1);
    }

    static void clear() { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); }

    Sprite* blank() {
        // Zeroed memory means flags off, step 0, no vertices and null links, so a test sets only
        // what it is about.
        Sprite* s = static_cast<Sprite*>(calloc(1, sizeof(Sprite)));
        // GL_POINTS has the value 0, so a zeroed primitive would draw points instead of a filled
        // square.
        s->primitive = GL_QUADS;
        owned.push_back(s);
        return s;
    }

    // A square at depth 0, counter-clockwise on screen, with the normal (0, 0, nz) everywhere.
    Sprite* square(float x, float y, float size, float r, float g, float b, float nz = 1) {
        Sprite* s = blank();
        const Vector3 corners[4] = {
            {x, y, 0}, {x + size, y, 0}, {x + size, y + size, 0}, {x, y + size, 0}};
        s->vertexCount = 4;
        s->vertices = static_cast<Vector3*>(calloc(4, sizeof(Vector3)));
        s->baseVertices = static_cast<Vector3*>(calloc(4, sizeof(Vector3)));
        s->normals = static_cast<Vector3*>(calloc(4, sizeof(Vector3)));
        for (int i = 0; i < 4; ++i) {
            s->vertices[i] = s->baseVertices[i] = corners[i];
            s->normals[i] = {0, 0, nz};
        }
        s->colored = 1;
        s->color[0] = r;
        s->color[1] = g;
        s->color[2] = b;
        s->color[3] = 1;
        calcBoundingBox(s, 1);
        return s;
    }

    // Links the sprites in the order given and returns the first: chain({a, b, c}) sets a->next to
    // b and b->next to c. The last one's next is left alone and stays null from blank(). The list
    // must not be empty, because its first element is read unconditionally.
    static Sprite* chain(std::initializer_list<Sprite*> sprites) {
        Sprite* before = nullptr;
        for (Sprite* s : sprites) {
            if (before) before->next = s;
            before = s;
        }
        return *sprites.begin();
    }

    static void expectMatrix(GLenum which, const float expected[16]) {
        float m[16];
        glGetFloatv(which, m);
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(m[i], expected[i], 1e-4) << "element " << i;
    }

    static GLint integer(GLenum what) {
        GLint v = 0;
        glGetIntegerv(what, &v);
        return v;
    }

    GLTestContext gl;
    std::vector<Sprite*> owned;
};

// The margin of 8 out of 255 absorbs rounding. With the black clear colour, true means that
// nothing visible reached the pixel.
bool isBlack(RGB p) {
    return p.r < 8 && p.g < 8 && p.b < 8;
}

TEST_F(SpriteDraw, LitColouredSquareLandsOnItsVertices) {
    Sprite* red = square(100, 100, 100, 1, 0, 0);
    Sprite* green = square(300, 100, 100, 0, 1, 0, -1);  // facing away from the lights
    drawSprites(chain({red, green}));

    // Ambient 0.45 plus light 0's diffuse 0.30 toward +z; only the ambient part away from it.
    const RGB lit = gl.pixel(150, 150);
    // 0.45 + 0.30 = 0.75, and 0.75 of 255 is about 191; the ambient part alone gives about 115.
    EXPECT_GE(lit.r, 180);
    EXPECT_LE(lit.r, 200);
    EXPECT_LT(lit.g, 8);
    EXPECT_LT(lit.b, 8);
    const RGB dim = gl.pixel(350, 150);
    EXPECT_GE(dim.g, 105);
    EXPECT_LE(dim.g, 125);
    EXPECT_LT(dim.r, 8);

    EXPECT_TRUE(isBlack(gl.pixel(250, 150)));
    EXPECT_TRUE(isBlack(gl.pixel(150, 210)));
    EXPECT_TRUE(isBlack(gl.pixel(90, 150)));
    EXPECT_EQ(red->step, 1);
    EXPECT_EQ(green->step, 1);
}

TEST_F(SpriteDraw, NullChainOnlySelectsTheModelview) {
    // With another matrix mode current first, the check below can only hold if the pass selects
    // the modelview itself, even with nothing to draw.
    glMatrixMode(GL_PROJECTION);
    drawSprites(nullptr);
    EXPECT_EQ(integer(GL_MATRIX_MODE), GL_MODELVIEW);
    EXPECT_TRUE(isBlack(gl.pixel(512, 384)));
}

TEST_F(SpriteDraw, ChainOrderOwnMatricesAndTheCallersCamera) {
    glTranslatef(10, 0, 0);  // the caller's camera: every sprite inherits it
    float camera[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, camera);
    const GLint depth = integer(GL_MODELVIEW_STACK_DEPTH);

    Sprite* mover = square(100, 100, 100, 1, 0, 0);
    mover->moving = 1;
    // The offset is moveStep times step, 100 * 2 = 200. With the camera's 10 the square spans x
    // 310 to 410, so 360 is its middle.
    mover->moveStep[0] = 100;
    mover->step = 2;
    Sprite* green = square(100, 100, 100, 0, 1, 0);
    Sprite* blue = square(100, 100, 100, 0, 0, 1);
    glMatrixMode(GL_PROJECTION);
    drawSprites(chain({mover, green, blue}));

    const RGB moved = gl.pixel(360, 150);
    EXPECT_GT(moved.r, 150);
    EXPECT_LT(moved.g, 8);
    // Green and blue share a place and a depth: the later one wins, and neither moved along.
    const RGB last = gl.pixel(160, 150);
    EXPECT_GT(last.b, 150);
    EXPECT_LT(last.g, 8);
    // The camera moves green and blue to x 110 to 210; without it they would cover 105.
    EXPECT_TRUE(isBlack(gl.pixel(105, 150)));

    EXPECT_EQ(mover->step, 3);
    EXPECT_EQ(green->step, 1);
    EXPECT_EQ(blue->step, 1);
    EXPECT_EQ(integer(GL_MATRIX_MODE), GL_MODELVIEW);
    // An unchanged depth means that pushes and pops balance; matrices left behind would overflow
    // the stack after enough passes.
    EXPECT_EQ(integer(GL_MODELVIEW_STACK_DEPTH), depth);
    expectMatrix(GL_MODELVIEW_MATRIX, camera);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

struct MotionCase {
    const char* what;
    uint32_t drifting, moving, spinning, countDown;
    float driftStep[3], moveStep[3], spinAxis[3], spinStep;
    // Step before the draw. It multiplies driftStep and moveStep: 3 steps of (1, 0, 0) move by (3,
    // 0, 0), and step 0 moves nothing.
    int32_t step;
    float camera[3];
    Vector3 point;   // where the saved point (10, 0, 0) lands
    Vector3 lo, hi;  // and the saved corners (-1, -2, -3) and (4, 5, 6)
    // One more than step, or one less with countDown set: 0 becomes -1, with no stop at zero.
    int32_t stepAfter;
};

void PrintTo(const MotionCase& c, std::ostream* os) {
    *os << c.what;
}

// WithParamInterface adds only the parameter, because SpriteDraw already derives from Test and
// TestWithParam would bring in a second copy of it.
class SpriteMotion : public SpriteDraw, public ::testing::WithParamInterface<MotionCase> {};

TEST_P(SpriteMotion, PositionAndBoxFollowWhatWasDrawn) {
    const MotionCase& c = GetParam();
    glTranslatef(c.camera[0], c.camera[1], c.camera[2]);
    Sprite* s = blank();
    s->drifting = c.drifting;
    s->moving = c.moving;
    s->spinning = c.spinning;
    s->countDown = c.countDown;
    for (int i = 0; i < 3; ++i) {
        s->driftStep[i] = c.driftStep[i];
        s->moveStep[i] = c.moveStep[i];
        s->spinAxis[i] = c.spinAxis[i];
    }
    s->spinStep = c.spinStep;
    s->step = c.step;
    // w = 1 makes this a point, so translations apply to it: in WithCamera, x becomes 10 + 5 + 3 *
    // 1 = 18.
    s->savedPosition = {10, 0, 0, 1};
    s->savedBoxMin = {-1, -2, -3, 1};
    s->savedBoxMax = {4, 5, 6, 1};
    s->position = {10, 0, 0, 1};
    s->boxMin = s->savedBoxMin;
    s->boxMax = s->savedBoxMax;
    drawSprites(s);

    EXPECT_NEAR(s->position.x, c.point.x, 1e-3);
    EXPECT_NEAR(s->position.y, c.point.y, 1e-3);
    EXPECT_NEAR(s->position.z, c.point.z, 1e-3);
    EXPECT_NEAR(s->position.w, 1, 1e-6);
    // The corners are transformed as points; no new axis-aligned box is formed.
    EXPECT_NEAR(s->boxMin.x, c.lo.x, 1e-3);
    EXPECT_NEAR(s->boxMin.y, c.lo.y, 1e-3);
    EXPECT_NEAR(s->boxMin.z, c.lo.z, 1e-3);
    // In DriftThenSpin the quarter turn takes the corner (4, 5) to (-5, 4), so boxMax.x is 100 - 5
    // = 95 while boxMin.x is 102. After a turn, boxMin can exceed boxMax.
    EXPECT_NEAR(s->boxMax.x, c.hi.x, 1e-3);
    EXPECT_NEAR(s->boxMax.y, c.hi.y, 1e-3);
    EXPECT_NEAR(s->boxMax.z, c.hi.z, 1e-3);
    EXPECT_NEAR(s->boxMin.w, 1, 1e-6);
    EXPECT_EQ(s->step, c.stepAfter);
}

// The generator at the end makes what a part of the test name, so it must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteMotion,
    ::testing::Values(MotionCase{"Moving",
                                 0,
                                 1,
                                 0,
                                 0,
                                 {},
                                 {1, 0, 0},
                                 {},
                                 0,
                                 3,
                                 {},
                                 {13, 0, 0},
                                 {2, -2, -3},
                                 {7, 5, 6},
                                 4},
                      MotionCase{"Drifting",
                                 1,
                                 0,
                                 0,
                                 0,
                                 {0, 2, 0},
                                 {},
                                 {},
                                 0,
                                 3,
                                 {},
                                 {10, 6, 0},
                                 {-1, 4, -3},
                                 {4, 11, 6},
                                 4},
                      MotionCase{"DriftAndMove",
                                 1,
                                 1,
                                 0,
                                 0,
                                 {0, 2, 0},
                                 {1, 0, -1},
                                 {},
                                 0,
                                 1,
                                 {},
                                 {11, 2, -1},
                                 {0, 0, -4},
                                 {5, 7, 5},
                                 2},
                      MotionCase{"WithCamera",
                                 0,
                                 1,
                                 0,
                                 0,
                                 {},
                                 {1, 0, 0},
                                 {},
                                 0,
                                 3,
                                 {5, 7, 0},
                                 {18, 7, 0},
                                 {7, 5, -3},
                                 {12, 12, 6},
                                 4},
                      MotionCase{"CountDownFromZero",
                                 0,
                                 1,
                                 0,
                                 1,
                                 {},
                                 {1, 0, 0},
                                 {},
                                 0,
                                 0,
                                 {},
                                 {10, 0, 0},
                                 {-1, -2, -3},
                                 {4, 5, 6},
                                 -1},
                      // Translation first, then the turn: (100, 0, 0) + (0, 10, 0).
                      MotionCase{"DriftThenSpin",
                                 1,
                                 0,
                                 1,
                                 0,
                                 {100, 0, 0},
                                 {},
                                 {0, 0, 1},
                                 90,
                                 1,
                                 {},
                                 {100, 10, 0},
                                 {102, -1, -3},
                                 {95, 4, 6},
                                 2}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(SpriteDraw, WithoutMotionPositionAndBoxStay) {
    Sprite* s = square(100, 100, 50, 1, 1, 1);
    // Current and saved values differ, so a refresh from the saved ones, or the camera's shift of
    // 30, would show in the checks below.
    s->position = {1, 2, 3, 4};
    s->savedPosition = {9, 9, 9, 1};
    s->savedBoxMin = {-9, -9, -9, 1};
    const Vector4 box = s->boxMin;
    glTranslatef(30, 0, 0);
    drawSprites(s);
    EXPECT_EQ(s->position.x, 1);
    EXPECT_EQ(s->position.w, 4);
    EXPECT_EQ(s->boxMin.x, box.x);
    EXPECT_EQ(s->step, 1);
}

TEST_F(SpriteDraw, DrawnWhereItsStepHasMovedIt) {
    Sprite* s = square(100, 100, 100, 1, 1, 0);
    s->moving = 1;
    s->moveStep[0] = 50;
    s->step = 2;
    drawSprites(s);
    EXPECT_TRUE(isBlack(gl.pixel(150, 150)));
    EXPECT_GT(gl.pixel(250, 150).r, 150);
    EXPECT_GT(gl.pixel(250, 150).g, 150);

    // Motion is a function of step, not of earlier draws: back to 0, back to the start.
    clear();
    // The first draw raised step to 3. At 0 the offset is 50 * 0 = 0, and the square covers x 100
    // to 200 again.
    s->step = 0;
    drawSprites(s);
    EXPECT_GT(gl.pixel(150, 150).r, 150);
    EXPECT_TRUE(isBlack(gl.pixel(250, 150)));
}

TEST_F(SpriteDraw, HiddenSpriteDrawsOnlyItsChildrenUnderItsMotion) {
    Sprite* parent = square(100, 100, 100, 1, 0, 0);
    parent->hidden = 1;
    parent->moving = 1;
    // 200 * 1 moves the child from x 100 to 200 over to x 300 to 400. The parent's own square
    // would land on the same place, so the low red value at 350 shows that it was not drawn.
    parent->moveStep[0] = 200;
    parent->step = 1;
    Sprite* child = square(100, 100, 100, 0, 1, 0);
    // Removes the child only because it was the last sprite created. Left in the list, it would be
    // deleted twice.
    owned.pop_back();  // the parent owns it now
    parent->children = child;
    drawSprites(parent);

    EXPECT_TRUE(isBlack(gl.pixel(150, 150)));
    EXPECT_GT(gl.pixel(350, 150).g, 150);
    EXPECT_LT(gl.pixel(350, 150).r, 8);
    // Hiding skips the parent's geometry but not its count: step still goes from 1 to 2.
    EXPECT_EQ(parent->step, 2);
    EXPECT_EQ(child->step, 1);
}

TEST_F(SpriteDraw, EmptySpriteStillSetsItsColour) {
    // A known current colour to compare with: an uncoloured sprite leaves it alone, while a
    // coloured one replaces it even without vertices.
    glColor4f(0.1f, 0.1f, 0.1f, 1);
    Sprite* plain = blank();
    drawSprites(plain);
    float current[4];
    glGetFloatv(GL_CURRENT_COLOR, current);
    EXPECT_FLOAT_EQ(current[0], 0.1f);

    Sprite* coloured = blank();
    coloured->colored = 1;
    coloured->color[0] = 0.25f;
    coloured->color[1] = 0.5f;
    coloured->color[2] = 0.75f;
    coloured->color[3] = 1;
    drawSprites(coloured);
    glGetFloatv(GL_CURRENT_COLOR, current);
    EXPECT_FLOAT_EQ(current[0], 0.25f);
    EXPECT_FLOAT_EQ(current[1], 0.5f);
    EXPECT_FLOAT_EQ(current[2], 0.75f);
    EXPECT_EQ(coloured->step, 1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(SpriteDraw, AnimatedSpriteShowsItsFramesInTurn) {
    Sprite* owner = blank();
    Sprite* f1 = square(100, 100, 100, 1, 0, 0);
    Sprite* f2 = square(100, 100, 100, 0, 1, 0);
    // Drops the last two entries, f1 and f2, so it has to come before another sprite is created.
    owned.resize(owned.size() - 2);  // frames belong to the owner
    // f2->nextFrame stays null, so after f2 the owner goes back to the start of frames.
    f1->next = f1->nextFrame = f2;
    f1->step = 5;
    // The unequal steps show the frames being kept level: drawing f1 takes its step from 5 to 6,
    // and f2's 40 becomes 6 too.
    f2->step = 40;
    owner->animated = 1;
    owner->frames = owner->currentFrame = f1;
    Sprite* after = square(300, 100, 100, 0, 0, 1);
    owner->next = after;

    drawSprites(owner);
    EXPECT_GT(gl.pixel(150, 150).r, 150);
    EXPECT_GT(gl.pixel(350, 150).b, 150);  // the pass goes on with the owner's next
    EXPECT_EQ(owner->currentFrame, f2);
    EXPECT_EQ(f1->step, 6);
    EXPECT_EQ(f2->step, 6);
    EXPECT_EQ(owner->step, 0);

    clear();
    drawSprites(owner);
    const RGB second = gl.pixel(150, 150);
    EXPECT_GT(second.g, 150);
    EXPECT_LT(second.r, 8);
    EXPECT_EQ(owner->currentFrame, f1);
    EXPECT_EQ(f1->step, 7);
    EXPECT_EQ(f2->step, 7);
    EXPECT_EQ(after->step, 2);
}

TEST_F(SpriteDraw, TexturedSpriteBindsItsTextureAndCarriesCoordinates) {
    // The game keeps rectangle textures on, and they outrank 2D ones: off for this scene.
    glDisable(GL_TEXTURE_RECTANGLE_ARB);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const unsigned char texels[] = {255, 0, 0, 255, 0, 255, 0, 255};  // red | green
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    // The default minifying filter expects mipmaps; with only level 0 loaded the texture would be
    // incomplete and have no effect. GL_NEAREST also keeps the two texels from blending.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);

    Sprite* textured = square(100, 100, 100, 1, 1, 1);
    textured->textured = 1;
    textured->texture = texture;
    calcTextureCoords(textured);
    Sprite* plain = square(300, 100, 100, 1, 1, 1);
    drawSprites(chain({textured, plain}));

    // The square spans x 100 to 200, so 120 is a fifth of the way across, in the red texel, and
    // 180 four fifths, in the green one.
    const RGB left = gl.pixel(120, 150), right = gl.pixel(180, 150), white = gl.pixel(350, 150);
    EXPECT_GT(left.r, 150);
    EXPECT_LT(left.g, 8);
    EXPECT_GT(right.g, 150);
    EXPECT_LT(right.r, 8);
    EXPECT_GT(white.r, 150);  // the next sprite is drawn without the texture
    EXPECT_GT(white.g, 150);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    // Only the enable is switched off after the sprite; the binding stays, so later code that uses
    // 2D textures has to bind its own.
    EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), static_cast<GLint>(texture));
    glDeleteTextures(1, &texture);
}

// A sprite drawn from its display list shows what placing its vertices there shows, in the
// colour it has at each draw, and leaves its vertices and box as they were.
TEST_F(SpriteDraw, ListDrawsWhatPlacingTheVerticesDraws) {
    Sprite* s = square(100, 100, 60, 1, 0, 0);
    const Vector4 boxMin = s->boxMin;
    // The change of colour would expose a list that had stored the first one, and the fractional
    // target tests positions between whole pixels.
    const struct { float x, y, r, g; } draws[] = {{400, 300, 1, 0}, {620.5f, 133.25f, 0, 1}};
    for (const auto& d : draws) {
        s->color[0] = d.r, s->color[1] = d.g;
        clear();
        setSpritePosition(s, d.x, d.y, 0, 0);
        drawSprites(s);
        const std::vector<uint8_t> placed = gl.readAll();
        // Undoes the placement, so that the list is drawn from the unmoved shape and the checks
        // below can tell whether drawing it changes the vertices.
        for (uint32_t i = 0; i < s->vertexCount; ++i) s->vertices[i] = s->baseVertices[i];
        calcBoundingBox(s, 0);

        clear();
        drawSpriteListAt(s, d.x, d.y, 0);
        // The frames must match byte for byte. EXPECT_TRUE on == keeps a failure from printing
        // both of them whole.
        EXPECT_TRUE(gl.readAll() == placed) << "at " << d.x << ", " << d.y;
        // Two empty pictures would be equal as well, so a pixel at the target must show colour.
        EXPECT_FALSE(isBlack(gl.pixel(static_cast<int>(d.x), static_cast<int>(d.y))));
        EXPECT_EQ(s->vertices[0].x, 100.0f);
        EXPECT_EQ(s->vertices[2].y, 160.0f);
        EXPECT_EQ(s->boxMin.x, boxMin.x);
        EXPECT_EQ(integer(GL_MATRIX_MODE), GL_MODELVIEW);
    }
    // Kept in a local because the deletion sets the field to 0, while glIsList still needs the old
    // name.
    const uint32_t list = s->displayList;
    ASSERT_NE(list, 0u);
    EXPECT_TRUE(glIsList(list));
    deleteSpriteDisplayList(s);
    EXPECT_EQ(s->displayList, 0u);
    EXPECT_FALSE(glIsList(list));
}

}  // namespace
