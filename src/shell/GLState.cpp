/*
 * Sets the fixed-function state in an order that matters: the matrices are reset first, because
 * OpenGL transforms a light's position by the modelview matrix current at that moment, and the
 * attribute push comes last, so that it saves the finished state. initWindow calls it right after
 * making the new window's context current. The constant arrays feed the lights, the light model
 * and the material.
 */
#include "shell/GLState.h"

#include <GL/gl.h>
#include <GL/glext.h>

namespace {
const GLfloat ambientLight[] = {0.15f, 0.15f, 0.15f, 1.0f};
const GLfloat specularLight[] = {0.75f, 0.75f, 0.75f, 1.0f};
const GLfloat specularReflection[] = {1.0f, 1.0f, 1.0f, 1.0f};
}  // namespace

void setupGameGLState(float width, float height) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Near 500 and far -500 turn the depth axis round: z maps to z / 500, so z = -500 lands at -1,
    // the near end, and z = 500 at 1. With GL_LEQUAL the smaller z wins.
    glOrtho(0, width, 0, height, 500, -500);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    glActiveTextureARB(GL_TEXTURE0);
    glEnable(GL_TEXTURE_RECTANGLE_ARB);
    glTexParameteri(GL_TEXTURE_RECTANGLE_ARB, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_RECTANGLE_ARB, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_RECTANGLE_ARB, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_RECTANGLE_ARB, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

    glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFlush();

    // Both lights are directional (w = 0); the quotients are taken in double precision.
    const GLfloat light0Position[] = {static_cast<GLfloat>(width / 4.0),
                                      static_cast<GLfloat>(height / 4.0), 100.0f, 0.0f};
    const GLfloat light1Position[] = {static_cast<GLfloat>(width / 2.0),
                                      static_cast<GLfloat>(height / 2.0), 70.0f, 0.0f};
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambientLight);
    glLightfv(GL_LIGHT0, GL_SPECULAR, specularLight);
    glLightfv(GL_LIGHT0, GL_POSITION, light0Position);
    glLightfv(GL_LIGHT1, GL_AMBIENT, ambientLight);
    glLightfv(GL_LIGHT1, GL_SPECULAR, specularLight);
    glLightfv(GL_LIGHT1, GL_POSITION, light1Position);

    glMaterialfv(GL_FRONT, GL_SPECULAR, specularReflection);
    glMaterialf(GL_FRONT, GL_SHININESS, 128.0f);

    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
    glEnable(GL_LIGHTING);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambientLight);
    glEnable(GL_COLOR_MATERIAL);
    // Ambient and diffuse now follow glColor, while specular and shininess stay as set by the
    // glMaterial calls above.
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_NORMALIZE);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);

    glFlush();
    glPushAttrib(GL_ALL_ATTRIB_BITS);
}
