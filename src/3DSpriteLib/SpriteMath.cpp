// Vectors and matrices: the general product, vector and vertex transforms, distances, the
// diagnostic printers and the viewpoint moves.
#include <GL/gl.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "3DSpriteLib/3DSpriteLib.h"
#include "3DSpriteLib/SpriteInternal.h"

namespace {

// Integer products of narrow types wrap after every addition, as the element width dictates;
// the arithmetic itself is done unsigned so that the wrap is defined.
template <typename T>
void multiplyIntegers(const T* a, const T* b, int32_t rows, int32_t inner, int32_t columns,
                      T* out) {
    for (int32_t i = 0; i < rows; ++i) {
        for (int32_t j = 0; j < columns; ++j) {
            T sum = 0;
            for (int32_t k = 0; k < inner; ++k) {
                // The product of two 32-bit values fits in 64 bits, so it is exact before it is
                // added.
                const int64_t product =
                    static_cast<int64_t>(a[static_cast<size_t>(i) * inner + k]) *
                    static_cast<int64_t>(b[static_cast<size_t>(k) * columns + j]);
                // With 8-bit elements, 100 + 100 makes 200, which is kept as -56, and the next
                // product is added to that.
                sum = static_cast<T>(static_cast<uint64_t>(sum) + static_cast<uint64_t>(product));
            }
            out[static_cast<size_t>(i) * columns + j] = sum;
        }
    }
}

}  // namespace

namespace spritelib {

// Both inputs are packed row by row: row i of a starts at i * inner, and column j of b is read in
// strides of columns. out must not overlap either input, because their elements are read again
// after the first results are written. An inner size of 0 gives zeros.
void multiplyFloats(const float* a, const float* b, int32_t rows, int32_t inner, int32_t columns,
                    float* out) {
    for (int32_t i = 0; i < rows; ++i) {
        for (int32_t j = 0; j < columns; ++j) {
            float sum = 0.0f;
            for (int32_t k = 0; k < inner; ++k) {
                const float product =
                    a[static_cast<size_t>(i) * inner + k] * b[static_cast<size_t>(k) * columns + j];
                sum = sum + product;
            }
            out[static_cast<size_t>(i) * columns + j] = sum;
        }
    }
}

// in and out must be different matrices. In place, m[1] would be overwritten with m[4] before m[4]
// could take the old m[1].
void transposeMatrix(const Matrix4* in, Matrix4* out) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out->m[4 * r + c] = in->m[4 * c + r];
}

}  // namespace spritelib

// Multiplies row-by-row matrices into a new block that the caller releases with free. Null comes
// back for sizes that do not match, an unknown element type, a negative size or a failed
// allocation. Both inputs must hold elements of the type named by elementType, as nothing here can
// check it.
void* CreateMatrixMultResult(const void* first, const void* second, int32_t firstRows,
                             int32_t firstColumns, int32_t secondRows, int32_t secondColumns,
                             int32_t elementType) {
    if (firstColumns != secondRows) return nullptr;
    size_t elementSize;
    switch (elementType) {
        case MatrixElementInt8:
            elementSize = 1;
            break;
        case MatrixElementInt16:
            elementSize = 2;
            break;
        case MatrixElementInt32:
        case MatrixElementFloat:
            elementSize = 4;
            break;
        default:
            return nullptr;
    }
    // A negative size names no block at all.
    if (firstRows < 0 || firstColumns < 0 || secondColumns < 0) return nullptr;
    // A result without elements asks for 0 bytes, for which calloc may return null or a pointer
    // that still has to be freed.
    void* result =
        calloc(static_cast<size_t>(firstRows) * static_cast<size_t>(secondColumns), elementSize);
    if (!result) return nullptr;
    switch (elementType) {
        case MatrixElementInt8:
            multiplyIntegers(static_cast<const int8_t*>(first), static_cast<const int8_t*>(second),
                             firstRows, firstColumns, secondColumns, static_cast<int8_t*>(result));
            break;
        case MatrixElementInt16:
            multiplyIntegers(static_cast<const int16_t*>(first),
                             static_cast<const int16_t*>(second), firstRows, firstColumns,
                             secondColumns, static_cast<int16_t*>(result));
            break;
        case MatrixElementInt32:
            multiplyIntegers(static_cast<const int32_t*>(first),
                             static_cast<const int32_t*>(second), firstRows, firstColumns,
                             secondColumns, static_cast<int32_t*>(result));
            break;
        // Only the float type can arrive here, since the first switch has already turned unknown
        // types away.
        default:
            spritelib::multiplyFloats(static_cast<const float*>(first),
                                      static_cast<const float*>(second), firstRows, firstColumns,
                                      secondColumns, static_cast<float*>(result));
            break;
    }
    return result;
}

// The 4 x 4 by 4 x 1 product of the transforms runs on the stack: same sums, same order, as the
// general product, without a heap block per vector.
void vectorTransform(const Matrix4* matrix, Vector4* vector, int32_t transposeFlag) {
    // The product reads the matrix row by row, while OpenGL hands it out by columns, so a matrix
    // straight from glGetFloatv needs a nonzero transposeFlag. For example, a move of 5 along x
    // sits in m[12]; transposed it is in m[3], and the point (1, 0, 0, 1) becomes (6, 0, 0, 1).
    Matrix4 transposed;
    const Matrix4* used = matrix;
    if (transposeFlag) {
        spritelib::transposeMatrix(matrix, &transposed);
        used = &transposed;
    }
    const float in[4] = {vector->x, vector->y, vector->z, vector->w};
    float out[4];
    spritelib::multiplyFloats(used->m, in, 4, 4, 1, out);
    vector->x = out[0];
    vector->y = out[1];
    vector->z = out[2];
    vector->w = out[3];
}

void vertexTransform(const Matrix4* matrix, Vector3* vertex, int32_t transposeFlag) {
    // A w of 1 lets the matrix's translation act on the vertex; with 0 only its rotation and scale
    // would.
    Vector4 point = {vertex->x, vertex->y, vertex->z, 1.0f};
    vectorTransform(matrix, &point, transposeFlag);
    // No division by w: callers hand in affine matrices.
    vertex->x = point.x;
    vertex->y = point.y;
    vertex->z = point.z;
}

float calcDistance(float x1, float y1, float z1, float x2, float y2, float z2) {
    const float dx = x2 - x1;
    const float dy = y2 - y1;
    const float dz = z2 - z1;
    return sqrtf(dx * dx + dy * dy + dz * dz);
}

namespace {

// "%f " as the "C" locale prints it, whatever locale the process runs in.
void printNumber(float f) {
    char text[400];  // FLT_MAX has 39 digits; a double could have 309
    const auto [end, ec] = std::to_chars(text, text + sizeof text, static_cast<double>(f),
                                         std::chars_format::fixed, 6);
    if (ec == std::errc()) printf("%.*s ", static_cast<int>(end - text), text);
}

}  // namespace

void printMatrix(const Matrix4* matrix) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) printNumber(matrix->m[4 * r + c]);
        printf("\n");
    }
}

void printVector(const Vector4* vector) {
    printNumber(vector->x);
    printNumber(vector->y);
    printNumber(vector->z);
    printNumber(vector->w);
    printf("\n");
}

namespace {

// The direction seen through the projection read row by row: for a projection of pure
// rotations, the viewer's own axis.
Vector4 viewerDirection(float x, float y, float z) {
    // The projection matrix stays current after this returns. turn relies on that, and shift has
    // to switch away from it.
    glMatrixMode(GL_PROJECTION);
    Matrix4 projection;
    glGetFloatv(GL_PROJECTION_MATRIX, projection.m);
    // Reading the matrix untransposed multiplies by its transpose, which for pure rotations is the
    // inverse. The w of 0 keeps m[3], m[7] and m[11] out of the result.
    Vector4 direction = {x, y, z, 0.0f};
    vectorTransform(&projection, &direction, 0);
    return direction;
}

// The rotation is multiplied onto the projection matrix, so turns gather there while shifts gather
// in the modelview matrix. The projection matrix is still the current one when this returns.
void turn(float angle, float x, float y, float z) {
    const Vector4 axis = viewerDirection(x, y, z);
    glRotatef(angle, axis.x, axis.y, axis.z);
}

// The scene moves the opposite way to the viewer.
void shift(float x, float y, float z) {
    const Vector4 direction = viewerDirection(x, y, z);
    // This has to follow viewerDirection, which selects the projection matrix; without it the
    // translation would land there.
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(-direction.x, -direction.y, -direction.z);
}

}  // namespace

void pitchDown(float angle) {
    turn(angle, 1.0f, 0.0f, 0.0f);
}
void pitchUp(float angle) {
    // Negating the axis equals negating the angle, so pitchUp undoes a pitchDown of the same
    // angle, up to rounding, while the projection holds only rotations.
    turn(angle, -1.0f, 0.0f, 0.0f);
}
void rollLeft(float angle) {
    turn(angle, 0.0f, 0.0f, 1.0f);
}
void rollRight(float angle) {
    turn(angle, 0.0f, 0.0f, -1.0f);
}
// With an identity projection, forward(2) translates the modelview matrix by (0, 0, -2), and
// jogRight(3) by (-3, 0, 0).
void forward(float distance) {
    shift(0.0f, 0.0f, distance);
}
void backward(float distance) {
    shift(0.0f, 0.0f, -distance);
}
void jogLeft(float distance) {
    shift(-distance, 0.0f, 0.0f);
}
void jogRight(float distance) {
    shift(distance, 0.0f, 0.0f);
}
void jogUp(float distance) {
    shift(0.0f, distance, 0.0f);
}
void jogDown(float distance) {
    shift(0.0f, -distance, 0.0f);
}
