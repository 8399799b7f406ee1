// The drawing space at the view's scale: how many pixels a drawing unit covers, line widths
// given in drawing units, and the view's margin where its drawable is not of the space's shape.
#pragma once

#include <cstdint>

namespace platform {
class GLView;
}

namespace presentation {

// Takes the scale from the viewport and projection in force; each drawing entry point does
// it first. 1 until then, and in a view of the drawing space's own size.
void measurePixelScale();
float pixelsPerUnit();

// glLineWidth and glPointSize, in drawing units.
void lineWidth(float units);
void pointSize(float units);

// Fills the view's margin around the viewport (none in a view of the drawing space's shape)
// as the background fills the drawing space: the picture, mirrored at the space's edges, at
// depth z; black without one. Leaves the viewport and the projection as they were.
void drawBackgroundMargins(const platform::GLView& view, uint32_t texture, float texelWidth,
                           float texelHeight, float spaceWidth, float spaceHeight, float z);

}  // namespace presentation
