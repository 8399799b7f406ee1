// Viewpoint moves: turns act on the projection, shifts on the modelview, both along the
// viewer's own axes as the projection gives them.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "3DSpriteLib/3DSpriteLib.h"
#include "GLTestContext.h"

using testsupport::GLTestContext;

namespace {

void read(GLenum which, float m[16]) {
    glGetFloatv(which, m);
}

GLint matrixMode() {
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    return mode;
}

// The tolerance absorbs rounding in the matrix products. The index in the message is column-major,
// so elements 12 to 14 are the translation.
void expectSame(const float a[16], const float b[16], const char* what) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(a[i], b[i], 1e-5) << what << " element " << i;
}

// The projection the moves start from: a quarter turn about z, or none.
void startProjection(float zTurn) {
    // Both matrices are reset, so no case inherits a move from the one before. The modelview is
    // left selected, so a turn that forgot to select the projection would be caught.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (zTurn != 0) glRotatef(zTurn, 0, 0, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

TEST(ViewpointMoves, TurnsRotateTheProjectionAboutTheViewersAxis) {
    GLTestContext gl;
    ASSERT_TRUE(gl.ok());
    struct {
        const char* what;
        void (*move)(float);
        float zTurn;
        float axis[3];  // what glRotatef must have been given
    } cases[] = {
        {"pitchDown", pitchDown, 0, {1, 0, 0}},
        {"pitchUp", pitchUp, 0, {-1, 0, 0}},
        {"rollLeft", rollLeft, 0, {0, 0, 1}},
        {"rollRight", rollRight, 0, {0, 0, -1}},
        // The projection read row by row: (1, 0, 0) comes out as its first row, (0, -1, 0).
        {"pitchDown turned", pitchDown, 90, {0, -1, 0}},
        {"pitchUp turned", pitchUp, 90, {0, 1, 0}},
    };
    for (const auto& c : cases) {
        // GL itself builds the expected matrix, by one glRotatef on the same starting projection.
        // The move then has to match it from a fresh start, which also checks that it multiplies
        // onto the projection rather than replacing it.
        startProjection(c.zTurn);
        glMatrixMode(GL_PROJECTION);
        glRotatef(30, c.axis[0], c.axis[1], c.axis[2]);
        float expected[16], got[16];
        read(GL_PROJECTION_MATRIX, expected);

        startProjection(c.zTurn);
        c.move(30);
        EXPECT_EQ(matrixMode(), GL_PROJECTION) << c.what;
        read(GL_PROJECTION_MATRIX, got);
        expectSame(got, expected, c.what);
        // A turn that also touched the modelview would show here, since startProjection left it at
        // the identity.
        float modelview[16], identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        read(GL_MODELVIEW_MATRIX, modelview);
        expectSame(modelview, identity, c.what);
    }
}

TEST(ViewpointMoves, ShiftsMoveTheSceneTheOtherWay) {
    GLTestContext gl;
    ASSERT_TRUE(gl.ok());
    // The scene moves against the viewer, hence the signs. After the quarter turn the projection's
    // first two rows are (0, -1, 0) and (1, 0, 0): jogRight by 5 goes -5 along the first, giving
    // (0, 5, 0), and jogUp goes -5 along the second, giving (-5, 0, 0).
    struct {
        const char* what;
        void (*move)(float);
        float zTurn;
        float translation[3];
    } cases[] = {
        {"forward", forward, 0, {0, 0, -5}},
        {"backward", backward, 0, {0, 0, 5}},
        {"jogLeft", jogLeft, 0, {5, 0, 0}},
        {"jogRight", jogRight, 0, {-5, 0, 0}},
        {"jogUp", jogUp, 0, {0, -5, 0}},
        {"jogDown", jogDown, 0, {0, 5, 0}},
        {"jogRight turned", jogRight, 90, {0, 5, 0}},
        {"jogUp turned", jogUp, 90, {-5, 0, 0}},
    };
    for (const auto& c : cases) {
        startProjection(c.zTurn);
        float projection[16], afterProjection[16], modelview[16];
        read(GL_PROJECTION_MATRIX, projection);
        glMatrixMode(GL_PROJECTION);  // the shift selects the modelview itself
        c.move(5);
        EXPECT_EQ(matrixMode(), GL_MODELVIEW) << c.what;
        read(GL_MODELVIEW_MATRIX, modelview);
        EXPECT_NEAR(modelview[12], c.translation[0], 1e-5) << c.what;
        EXPECT_NEAR(modelview[13], c.translation[1], 1e-5) << c.what;
        EXPECT_NEAR(modelview[14], c.translation[2], 1e-5) << c.what;
        // A diagonal element still at 1 shows that the modelview was shifted and not turned as
        // well.
        EXPECT_NEAR(modelview[0], 1, 1e-6) << c.what;
        read(GL_PROJECTION_MATRIX, afterProjection);
        expectSame(afterProjection, projection, c.what);
    }
}

}  // namespace
