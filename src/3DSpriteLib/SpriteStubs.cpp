// TEMPORARY stand-ins; the sprite library's owner deletes this file.
#include "3DSpriteLib/3DSpriteLib.h"
#pragma GCC diagnostic ignored "-Wunused-parameter"

// These definitions share their names and C linkage with the library's other source files, so a
// program can link only one of the two sets. Here no product is ever allocated: the result is null
// for any input, and there is nothing to free.
void* CreateMatrixMultResult(const void* first, const void* second, int32_t firstRows, int32_t firstColumns, int32_t secondRows, int32_t secondColumns, int32_t elementType) { return nullptr; }
void vectorTransform(const Matrix4* matrix, Vector4* vector, int32_t transposeFlag) {}
void vertexTransform(const Matrix4* matrix, Vector3* vertex, int32_t transposeFlag) {}
// Any two points are 0 apart here.
float calcDistance(float x1, float y1, float z1, float x2, float y2, float z2) { return 0; }
void printMatrix(const Matrix4* matrix) {}
void printVector(const Vector4* vector) {}
void pitchDown(float angle) {}
void pitchUp(float angle) {}
void rollLeft(float angle) {}
void rollRight(float angle) {}
void forward(float distance) {}
void backward(float distance) {}
void jogLeft(float distance) {}
void jogRight(float distance) {}
void jogUp(float distance) {}
void jogDown(float distance) {}
// The placement calls leave the vertices, the position and both boxes as the caller set them.
void calcBoundingBox(Sprite* sprite, int32_t saveFlag) {}
void calcTextureCoords(Sprite* sprite) {}
void scaleSprite(Sprite* sprite, float xFactor, float yFactor, float zFactor) {}
void moveSpritePosition(Sprite* sprite, float dx, float dy, float dz, int32_t saveFlag) {}
void setSpritePosition(Sprite* sprite, float x, float y, float z, int32_t saveFlag) {}
void setSpriteOrientation(Sprite* sprite, float xAngle, float yAngle, float zAngle, int32_t saveFlag) {}
// 0 means no collision, and contact is not written, so a caller must not read it.
int32_t boundingBoxCollision(const Sprite* first, const Sprite* second, Vector3* contact) { return 0; }
int32_t vertexInBoxCollision(const Sprite* first, const Sprite* second, Vector3* contact) { return 0; }
void addSpriteToList(Sprite** head, Sprite* sprite) {}
void removeSpriteFromList(Sprite** head, Sprite* sprite) {}
// Nothing is freed even with freeFlag set, so the records and their arrays still belong to the
// caller.
void deleteSpriteList(Sprite* first, int32_t freeFlag) {}
void deleteSprite(Sprite* sprite, int32_t freeFlag) {}
void drawSprites(Sprite* first) {}
