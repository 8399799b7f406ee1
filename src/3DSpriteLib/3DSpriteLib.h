// A small library of 3D sprites for OpenGL 1.x: vectors and matrices, the sprite record,
// placement, collision tests, sprite lists and drawing. Plain functions over plain records;
// blocks come from the C allocator and the caller frees what it is handed.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct Vector3 {
    float x, y, z;
} Vector3;

typedef struct Vector4 {
    float x, y, z, w;
} Vector4;

// Sixteen floats, column by column as OpenGL hands a matrix out: element 4c + r is row r,
// column c.
typedef struct Matrix4 {
    float m[16];
} Matrix4;

enum MatrixElementType {
    MatrixElementInt8 = 1,
    MatrixElementInt16 = 2,
    MatrixElementInt32 = 3,
    MatrixElementFloat = 4,
};

typedef struct Sprite {
    struct Sprite* next;
    struct Sprite* children;
    struct Sprite* currentFrame;
    struct Sprite* nextFrame;
    struct Sprite* frames;
    uint32_t primitive;
    uint32_t hidden;
    float spinAxis[3];
    float spinStep;
    float moveStep[3];
    float driftStep[3];
    Vector4 position;
    Vector4 savedPosition;
    Vector4 boxMin;
    Vector4 boxMax;
    Vector4 savedBoxMin;
    Vector4 savedBoxMax;
    float color[4];
    uint32_t drifting;
    uint32_t moving;
    uint32_t spinning;
    uint32_t animated;
    uint32_t colored;
    uint32_t textured;
    uint32_t texture;
    int32_t spriteID;
    int32_t step;
    uint32_t countDown;
    uint32_t vertexCount;
    Vector3* texCoords;
    Vector3* vertices;
    Vector3* baseVertices;
    Vector3* normals;
    // The OpenGL display list that drawSpriteListAt made of the vertices (0: none yet), and
    // the centre of their box when it was made.
    uint32_t displayList;
    Vector3 listCentre;
} Sprite;

// Degrees to radians for sprite orientation. Kept at this exact float (bit pattern 0x3C8EFA41,
// a little above pi/180) so that turned models land where they always have.
#define SPRITE_DEGREES_TO_RADIANS 0.017453315f

// Vectors and matrices.
void* CreateMatrixMultResult(const void* first, const void* second, int32_t firstRows,
                             int32_t firstColumns, int32_t secondRows, int32_t secondColumns,
                             int32_t elementType);
void vectorTransform(const Matrix4* matrix, Vector4* vector, int32_t transposeFlag);
void vertexTransform(const Matrix4* matrix, Vector3* vertex, int32_t transposeFlag);
float calcDistance(float x1, float y1, float z1, float x2, float y2, float z2);
void printMatrix(const Matrix4* matrix);
void printVector(const Vector4* vector);
void pitchDown(float angle);
void pitchUp(float angle);
void rollLeft(float angle);
void rollRight(float angle);
void forward(float distance);
void backward(float distance);
void jogLeft(float distance);
void jogRight(float distance);
void jogUp(float distance);
void jogDown(float distance);

// Placement.
void calcBoundingBox(Sprite* sprite, int32_t saveFlag);
void calcTextureCoords(Sprite* sprite);
void scaleSprite(Sprite* sprite, float xFactor, float yFactor, float zFactor);
void moveSpritePosition(Sprite* sprite, float dx, float dy, float dz, int32_t saveFlag);
void setSpritePosition(Sprite* sprite, float x, float y, float z, int32_t saveFlag);
void setSpriteOrientation(Sprite* sprite, float xAngle, float yAngle, float zAngle,
                          int32_t saveFlag);

// Collisions.
int32_t boundingBoxCollision(const Sprite* first, const Sprite* second, Vector3* contact);
int32_t vertexInBoxCollision(const Sprite* first, const Sprite* second, Vector3* contact);

// Lists and drawing.
void addSpriteToList(Sprite** head, Sprite* sprite);
void removeSpriteFromList(Sprite** head, Sprite* sprite);
void deleteSpriteList(Sprite* first, int32_t freeFlag);
void deleteSprite(Sprite* sprite, int32_t freeFlag);
void drawSprites(Sprite* first);
// One sprite from a display list of the current OpenGL context: its vertices as they are at
// the first call are compiled into the list, which is then drawn with their box's centre at
// (x, y, z) by the modelview matrix, in the sprite's colour when it is coloured. The vertex
// data and the box are left alone, so that placing costs nothing per vertex. The list stays
// until deleteSpriteDisplayList, with the context that made it current.
void drawSpriteListAt(Sprite* sprite, float x, float y, float z);
void deleteSpriteDisplayList(Sprite* sprite);

#ifdef __cplusplus
}
#endif
