// Collision tests between two sprites: boxes first, then the first sprite's vertices.
#include <GL/gl.h>

#include "3DSpriteLib/3DSpriteLib.h"
#include "3DSpriteLib/SpriteInternal.h"

namespace {

bool within(float value, float lo, float hi) {
    return lo <= value && value <= hi;
}

// Only the ends of the first box are tried against the second's range, so a first box that
// reaches past the second at both ends does not touch on that axis.
bool axisTouches(float firstLo, float firstHi, float secondLo, float secondHi, float* contact) {
    bool touches = false;
    if (within(firstLo, secondLo, secondHi)) {
        *contact = firstLo;
        touches = true;
    }
    if (within(firstHi, secondLo, secondHi)) {
        *contact = firstHi;
        touches = true;
    }
    return touches;
}

}  // namespace

int32_t boundingBoxCollision(const Sprite* first, const Sprite* second, Vector3* contact) {
    const bool x = axisTouches(first->boxMin.x, first->boxMax.x, second->boxMin.x, second->boxMax.x,
                               &contact->x);
    const bool y = axisTouches(first->boxMin.y, first->boxMax.y, second->boxMin.y, second->boxMax.y,
                               &contact->y);
    const bool z = axisTouches(first->boxMin.z, first->boxMax.z, second->boxMin.z, second->boxMax.z,
                               &contact->z);
    return x && y && z ? 1 : 0;
}

int32_t vertexInBoxCollision(const Sprite* first, const Sprite* second, Vector3* contact) {
    if (!boundingBoxCollision(first, second, contact)) return 0;

    // Place the vertices as the drawing pass would, camera included.
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    spritelib::applyStepMotion(first);
    Matrix4 modelview, transposed;
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview.m);
    spritelib::transposeMatrix(&modelview, &transposed);

    int32_t result = 0;
    const Vector4& lo = second->boxMin;
    const Vector4& hi = second->boxMax;
    for (uint32_t i = 0; i < first->vertexCount; ++i) {
        Vector3 v = first->vertices[i];
        vertexTransform(&transposed, &v, 0);
        if (within(v.x, lo.x, hi.x) && within(v.y, lo.y, hi.y) && within(v.z, lo.z, hi.z)) {
            *contact = v;
            result = 1;
            break;
        }
    }
    glPopMatrix();
    return result;
}
