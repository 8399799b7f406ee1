// The fixed OpenGL state of the game window, read back from a real context.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "GLTestContext.h"

using testsupport::GLTestContext;

TEST(GLState, ProjectionLightsAndMaterialAsTheGameExpects) {
    GLTestContext gl;
    ASSERT_TRUE(gl.ok());

    // Lights are stored in eye coordinates; the modelview was the identity when they were set.
    GLfloat p0[4], p1[4];
    glGetLightfv(GL_LIGHT0, GL_POSITION, p0);
    glGetLightfv(GL_LIGHT1, GL_POSITION, p1);
    EXPECT_FLOAT_EQ(p0[0], 256.0f);
    EXPECT_FLOAT_EQ(p0[1], 192.0f);
    EXPECT_FLOAT_EQ(p0[2], 100.0f);
    EXPECT_FLOAT_EQ(p0[3], 0.0f);
    EXPECT_FLOAT_EQ(p1[0], 512.0f);
    EXPECT_FLOAT_EQ(p1[1], 384.0f);
    EXPECT_FLOAT_EQ(p1[2], 70.0f);

    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_COLOR_MATERIAL));
    GLint depthFunc = 0, attribDepth = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &attribDepth);
    EXPECT_EQ(depthFunc, GL_LEQUAL);
    EXPECT_EQ(attribDepth, 1);

    // One unit is one pixel, origin at the bottom left: a point at (10, 20) lands there.
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(1, 0, 0);
    glBegin(GL_QUADS);
    glVertex2f(10, 20);
    glVertex2f(14, 20);
    glVertex2f(14, 24);
    glVertex2f(10, 24);
    glEnd();
    EXPECT_EQ(gl.pixel(12, 22).r, 255);
    EXPECT_EQ(gl.pixel(12, 26).r, 0);
    EXPECT_EQ(gl.pixel(8, 22).r, 0);
}
