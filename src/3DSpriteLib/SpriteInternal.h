// Helpers shared by the sprite library's own files; not part of its interface.
#pragma once

#include <stdint.h>

#include "3DSpriteLib/3DSpriteLib.h"

namespace spritelib {

// out = a (rows x inner) times b (inner x columns), single precision, sums in the order of k.
void multiplyFloats(const float* a, const float* b, int32_t rows, int32_t inner, int32_t columns,
                    float* out);

void transposeMatrix(const Matrix4* in, Matrix4* out);

// The sprite's per-step drift, move and spin on the current matrix, in that order.
void applyStepMotion(const Sprite* sprite);

// The box of the sprite's vertices as they are now (lo, hi), and its centre, as placing a
// sprite measures them. An empty sprite's box is inside out (lo far above hi).
void vertexBox(const Sprite* sprite, Vector4& lo, Vector4& hi);
Vector3 vertexBoxCentre(const Vector4& lo, const Vector4& hi);

}  // namespace spritelib
