// Measuring and placing sprites: everything here rewrites the vertex data itself; the matrix
// stack only comes in when a sprite is drawn.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "3DSpriteLib/3DSpriteLib.h"
#include "3DSpriteLib/SpriteInternal.h"

namespace {

// Start value of the box search, so coordinates have to stay within 10000000 either side of 0 to
// be measured.
const float kFarCorner = 10000000.0f;

// The test for 0 matters because memcpy may not be given null pointers, even for no bytes. The two
// arrays must not overlap.
void copyVertices(Vector3* to, const Vector3* from, uint32_t count) {
    if (count > 0) memcpy(to, from, static_cast<size_t>(count) * sizeof(Vector3));
}

float boxCentre(float lo, float hi) {
    return lo + (hi - lo) / 2.0f;
}

// Maps lo to 0 and hi to 1: b = 3 between 2 and 6 gives 0.25. An axis without extent would divide
// by zero, so there the plain distance from lo is used, which is 0 for a vertex in that plane.
float textureCoordinate(float b, float lo, float hi) {
    if (hi == lo) return fabsf(b - lo);
    return fabsf((b - lo) / (hi - lo));
}

}  // namespace

namespace spritelib {

void vertexBox(const Sprite* sprite, Vector4& lo, Vector4& hi) {
    // The w of 1 makes the corners points, so that translations reach them when drawSprites
    // transforms the box.
    lo = {kFarCorner, kFarCorner, kFarCorner, 1.0f};
    hi = {-kFarCorner, -kFarCorner, -kFarCorner, 1.0f};
    for (uint32_t i = 0; i < sprite->vertexCount; ++i) {
        const Vector3& v = sprite->vertices[i];
        // Both ends are tested for each vertex, without else, because the first vertex has to
        // replace both start values. A NaN coordinate fails both tests and leaves the box as it
        // is.
        if (lo.x > v.x) lo.x = v.x;
        if (v.x > hi.x) hi.x = v.x;
        if (lo.y > v.y) lo.y = v.y;
        if (v.y > hi.y) hi.y = v.y;
        if (lo.z > v.z) lo.z = v.z;
        if (v.z > hi.z) hi.z = v.z;
    }
}

Vector3 vertexBoxCentre(const Vector4& lo, const Vector4& hi) {
    return Vector3{boxCentre(lo.x, hi.x), boxCentre(lo.y, hi.y), boxCentre(lo.z, hi.z)};
}

}  // namespace spritelib

// Without saveFlag only the current box changes. With it the centre becomes the position and the
// box becomes the saved one, which calcTextureCoords and drawSprites start from; savedPosition is
// left to the callers.
void calcBoundingBox(Sprite* sprite, int32_t saveFlag) {
    Vector4 lo, hi;
    spritelib::vertexBox(sprite, lo, hi);
    sprite->boxMin = lo;
    sprite->boxMax = hi;
    if (saveFlag) {
        const Vector3 centre = spritelib::vertexBoxCentre(lo, hi);
        sprite->position.x = centre.x;
        sprite->position.y = centre.y;
        sprite->position.z = centre.z;
        sprite->savedBoxMin = lo;
        sprite->savedBoxMax = hi;
    }
}

// Relies on savedBoxMin and savedBoxMax, so a calcBoundingBox with saveFlag has to come first. An
// array that exists is reused and must already hold vertexCount entries.
void calcTextureCoords(Sprite* sprite) {
    if (!sprite->texCoords) {
        sprite->texCoords = static_cast<Vector3*>(calloc(sprite->vertexCount, sizeof(Vector3)));
        if (!sprite->texCoords) return;  // out of memory: the sprite simply stays untextured
    }
    const Vector4& lo = sprite->savedBoxMin;
    const Vector4& hi = sprite->savedBoxMax;
    for (uint32_t i = 0; i < sprite->vertexCount; ++i) {
        const Vector3& b = sprite->baseVertices[i];
        Vector3& t = sprite->texCoords[i];
        t.x = textureCoordinate(b.x, lo.x, hi.x);
        t.y = textureCoordinate(b.y, lo.y, hi.y);
        t.z = textureCoordinate(b.z, lo.z, hi.z);
    }
}

// Scales about the origin, so the centre moves as well: one at x = 10 goes to 20 with a factor of
// 2. The result becomes the new model in baseVertices, so repeated calls multiply up.
void scaleSprite(Sprite* sprite, float xFactor, float yFactor, float zFactor) {
    // A factor of 0 means "leave this axis alone", not "flatten it".
    for (uint32_t i = 0; i < sprite->vertexCount; ++i) {
        Vector3& v = sprite->vertices[i];
        if (xFactor != 0.0f) v.x *= xFactor;
        if (yFactor != 0.0f) v.y *= yFactor;
        if (zFactor != 0.0f) v.z *= zFactor;
    }
    copyVertices(sprite->baseVertices, sprite->vertices, sprite->vertexCount);
    calcBoundingBox(sprite, 1);
}

// The model in baseVertices does not move, so a later turn by setSpriteOrientation starts from the
// unmoved place.
void moveSpritePosition(Sprite* sprite, float dx, float dy, float dz, int32_t saveFlag) {
    for (uint32_t i = 0; i < sprite->vertexCount; ++i) {
        Vector3& v = sprite->vertices[i];
        v.x += dx;
        v.y += dy;
        v.z += dz;
    }
    sprite->position.x += dx;
    sprite->position.y += dy;
    sprite->position.z += dz;
    sprite->position.w = 1.0f;
    // Taken before the box is measured: savedPosition keeps the added-up position, while a saving
    // calcBoundingBox then sets position to the measured centre.
    if (saveFlag) sprite->savedPosition = sprite->position;
    calcBoundingBox(sprite, saveFlag);
}

void setSpritePosition(Sprite* sprite, float x, float y, float z, int32_t saveFlag) {
    // Owners copy baseVertices back after drawing without re-measuring, so the box on record
    // may be stale: measure the vertices as they are now.
    calcBoundingBox(sprite, 0);
    // The offset runs from the measured centre to the target: a box from 2 to 6 has its centre at
    // 4, so x = 10 adds 6 to each vertex.
    const float dx = x - boxCentre(sprite->boxMin.x, sprite->boxMax.x);
    const float dy = y - boxCentre(sprite->boxMin.y, sprite->boxMax.y);
    const float dz = z - boxCentre(sprite->boxMin.z, sprite->boxMax.z);
    for (uint32_t i = 0; i < sprite->vertexCount; ++i) {
        Vector3& v = sprite->vertices[i];
        v.x += dx;
        v.y += dy;
        v.z += dz;
    }
    sprite->position = Vector4{x, y, z, 1.0f};
    if (saveFlag) sprite->savedPosition = sprite->position;
    calcBoundingBox(sprite, saveFlag);
}

// Turns about x, then y, then z, through the origin and not the sprite's centre. Each turn puts a
// new heap block in sprite->vertices, so pointers into the old array do not survive the call.
void setSpriteOrientation(Sprite* sprite, float xAngle, float yAngle, float zAngle,
                          int32_t saveFlag) {
    const float angles[3] = {xAngle, yAngle, zAngle};
    // Turns always start from the model, so they are absolute, never accumulated.
    const Vector3* source = sprite->baseVertices;
    for (int axis = 0; axis < 3; ++axis) {
        if (angles[axis] == 0.0f) continue;  // NaN is not 0: it turns (into NaN)
        const float radians = angles[axis] * SPRITE_DEGREES_TO_RADIANS;
        const float c = cosf(radians);
        const float s = sinf(radians);
        float rotation[9];
        switch (axis) {
            case 0: {
                // Vertices are the rows of the left factor, so a row of this matrix is where that
                // axis ends up: 90 degrees about x takes +y to -z, the opposite sense to
                // glRotatef.
                const float r[9] = {1, 0, 0, 0, c, -s, 0, s, c};
                memcpy(rotation, r, sizeof r);
                break;
            }
            case 1: {
                const float r[9] = {c, 0, s, 0, 1, 0, -s, 0, c};
                memcpy(rotation, r, sizeof r);
                break;
            }
            default: {
                const float r[9] = {c, -s, 0, s, c, 0, 0, 0, 1};
                memcpy(rotation, r, sizeof r);
                break;
            }
        }
        void* product =
            CreateMatrixMultResult(source, rotation, static_cast<int32_t>(sprite->vertexCount), 3,
                                   3, 3, MatrixElementFloat);
        if (!product) continue;  // keep what we have; the next axis turns the same source
        // Freed only after the product is made, because from the second turn on the source is this
        // very array; source then has to follow to the new block.
        free(sprite->vertices);
        sprite->vertices = static_cast<Vector3*>(product);
        source = sprite->vertices;
    }
    calcBoundingBox(sprite, saveFlag);
    // Saving makes the turned vertices the model for later turns: 30 degrees about x saved, then
    // 30 more, ends at 60.
    if (saveFlag) copyVertices(sprite->baseVertices, sprite->vertices, sprite->vertexCount);
}
