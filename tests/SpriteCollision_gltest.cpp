// The vertex collision test: vertices placed by the modelview and the sprite's own motion.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "3DSpriteLib/3DSpriteLib.h"
#include "GLTestContext.h"

using testsupport::GLTestContext;

namespace {

// The unit square (0, 0, 0) to (1, 1, 0), measured; the second box spans x 1 to 3.
struct Pair {
    // The zeroed sprites have no motion flag set and step 0, so a test switches on just the motion
    // it needs.
    Sprite first{}, second{};
    Vector3 vertices[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    Pair() {
        first.vertexCount = 4;
        first.vertices = vertices;
        // The vertices live inside this object, not on the heap, so a Pair must stay where it was
        // built: a copy's sprite would still point at the original's array.
        calcBoundingBox(&first, 1);
        second.boxMin = {1, 0, -1, 1};
        second.boxMax = {3, 1, 1, 1};
    }
};

// One row is one placement of the first sprite. The same step vector goes into both moveStep and
// driftStep, and the flags decide which of them counts.
struct VertexCase {
    const char* what;
    float camera[3];
    uint32_t moving, drifting, spinning;
    float step[3];  // moveStep or driftStep
    int32_t stepCount;
    int32_t hit;
    Vector3 contact;
};

// The box test reads the stored boxes, which neither the camera nor the step changes, so it
// succeeds in each row. A row that expects 0 therefore still gets the box contact (1, 1, 0), not
// the starting value.
TEST(VertexInBoxCollision, VerticesArePlacedAsTheyWouldBeDrawn) {
    GLTestContext gl;
    ASSERT_TRUE(gl.ok());
    const VertexCase cases[] = {
        // The box test alone gives contact (1, 1, 0); the first vertex inside replaces it.
        {"as placed", {}, 0, 0, 0, {}, 0, 1, {1, 0, 0}},
        {"moved by 2 along x", {}, 1, 0, 0, {1, 0, 0}, 2, 1, {2, 0, 0}},
        {"drifted by 2 along x", {}, 0, 1, 0, {1, 0, 0}, 2, 1, {2, 0, 0}},
        {"moved past the box", {}, 1, 0, 0, {1, 0, 0}, 5, 0, {1, 1, 0}},
        {"camera shift", {2, 0, 0}, 0, 0, 0, {}, 0, 1, {2, 0, 0}},
        {"camera takes it away", {0, 0, 5}, 0, 0, 0, {}, 0, 0, {1, 1, 0}},
        // A half turn about y flips x: the vertices end up at x 0 and -1, outside.
        {"spun away", {}, 0, 0, 1, {}, 1, 0, {1, 1, 0}},
    };
    for (const VertexCase& c : cases) {
        Pair p;
        p.first.moving = c.moving;
        p.first.drifting = c.drifting;
        for (int i = 0; i < 3; ++i) p.first.moveStep[i] = p.first.driftStep[i] = c.step[i];
        p.first.spinning = c.spinning;
        p.first.spinAxis[1] = 1;
        // Axis and angle are set for each row, but they count only where spinning is 1.
        p.first.spinStep = 180;
        p.first.step = c.stepCount;

        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(c.camera[0], c.camera[1], c.camera[2]);
        float before[16], after[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, before);
        GLint depthBefore = 0, depthAfter = 0, mode = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);
        // Leaving the projection selected shows that the call has to pick the modelview itself; it
        // stays selected afterwards.
        glMatrixMode(GL_PROJECTION);

        Vector3 contact = {9, 9, 9};
        EXPECT_EQ(vertexInBoxCollision(&p.first, &p.second, &contact), c.hit) << c.what;
        EXPECT_NEAR(contact.x, c.contact.x, 1e-5) << c.what;
        EXPECT_NEAR(contact.y, c.contact.y, 1e-5) << c.what;
        EXPECT_NEAR(contact.z, c.contact.z, 1e-5) << c.what;
        EXPECT_EQ(p.first.step, c.stepCount) << c.what << ": the test changes no sprite";

        glGetIntegerv(GL_MATRIX_MODE, &mode);
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
        glGetFloatv(GL_MODELVIEW_MATRIX, after);
        EXPECT_EQ(mode, GL_MODELVIEW) << c.what;
        EXPECT_EQ(depthAfter, depthBefore) << c.what;
        // The comparison is exact, so the camera matrix must come back unchanged, without rounding
        // differences.
        for (int i = 0; i < 16; ++i) EXPECT_EQ(after[i], before[i]) << c.what;
    }
}

// Both ways to get 0 are told apart by the contact: untouched when the boxes are apart, written
// when they meet.
TEST(VertexInBoxCollision, NoBoxHitOrNoVerticesGivesZero) {
    GLTestContext gl;
    ASSERT_TRUE(gl.ok());
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    Pair apart;
    apart.second.boxMin = {5, 5, 5, 1};
    apart.second.boxMax = {6, 6, 6, 1};
    Vector3 contact = {9, 9, 9};
    EXPECT_EQ(vertexInBoxCollision(&apart.first, &apart.second, &contact), 0);
    EXPECT_EQ(contact.x, 9);

    // Boxes that touch, but the sprite has no vertex to put inside.
    Pair empty;
    // The constructor has already measured the box, so it still spans 0 to 1 and touches the other
    // at x 1.
    empty.first.vertexCount = 0;
    contact = {9, 9, 9};
    EXPECT_EQ(vertexInBoxCollision(&empty.first, &empty.second, &contact), 0);
    EXPECT_EQ(contact.x, 1);
    EXPECT_EQ(contact.y, 1);
    EXPECT_EQ(contact.z, 0);
}

}  // namespace
