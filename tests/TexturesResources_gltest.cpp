// The game's own model and picture as the player sees them: the "Zorede" piece placed, scaled
// and lit as the board draws it, in front of the "Nebula" background. Saves a picture of the
// scene in the build folder to look at.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "GLTestContext.h"
#include "assets/DXFtoSprite.h"
#include "platform/HeadlessToolkit.h"

using testsupport::GLTestContext;
using testsupport::RGB;

namespace {

struct Model {
    std::vector<Vector3> v, n;
    Vector3 lo{1e7f, 1e7f, 1e7f}, hi{-1e7f, -1e7f, -1e7f};
};

Model loadModel() {
    Model m;
    testing::internal::CaptureStdout();
    Sprite* s = readDXFResourceFileintoSprite("Zorede");
    testing::internal::GetCapturedStdout();
    m.v.assign(s->vertices, s->vertices + s->vertexCount);
    m.n.assign(s->normals, s->normals + s->vertexCount);
    free(s->vertices);
    free(s->baseVertices);
    free(s->normals);
    free(s);
    for (const Vector3& p : m.v) {
        m.lo = {std::min(m.lo.x, p.x), std::min(m.lo.y, p.y), std::min(m.lo.z, p.z)};
        m.hi = {std::max(m.hi.x, p.x), std::max(m.hi.y, p.y), std::max(m.hi.z, p.z)};
    }
    return m;
}

// As the board draws a piece of width w at (X, Y): scaled to w - 4 across, centred on
// (X + w/2, Y + w/2, 0), optionally turned about the vertical axis first (a selected piece).
void drawPiece(const Model& m, float X, float Y, float w, const float colour[3], float yAngle = 0) {
    const float scale = (w - 4) / (m.hi.x - m.lo.x);
    const Vector3 c = {(m.lo.x + m.hi.x) / 2, (m.lo.y + m.hi.y) / 2, (m.lo.z + m.hi.z) / 2};
    const float a = yAngle * 0.017453315f, ca = std::cos(a), sa = std::sin(a);
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glBegin(GL_QUADS);
    glColor4f(colour[0], colour[1], colour[2], 1.0f);
    for (size_t i = 0; i < m.v.size(); ++i) {
        // The same row-vector turn as the sprite library's orientation about y.
        const Vector3 p = {(m.v[i].x - c.x) * scale, (m.v[i].y - c.y) * scale,
                           (m.v[i].z - c.z) * scale};
        const Vector3 q = {p.x * ca - p.z * sa, p.y, p.x * sa + p.z * ca};
        const Vector3& n = m.n[i];
        const Vector3 nq = {n.x * ca - n.z * sa, n.y, n.x * sa + n.z * ca};
        glNormal3f(nq.x, nq.y, nq.z);
        glVertex3f(q.x + X + w / 2, q.y + Y + w / 2, q.z);
    }
    glEnd();
}

float depthAt(int x, int y) {
    float d = -1;
    glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &d);
    return d;
}

int lum(RGB p) {
    return p.r + p.g + p.b;
}

class Resources : public testing::Test {
  protected:
    void SetUp() override { platform::setSharedToolkit(&toolkit); }
    void TearDown() override { platform::setSharedToolkit(nullptr); }
    platform::HeadlessToolkit toolkit;
};

}  // namespace

TEST_F(Resources, ZoredeIsASolidLitPieceFacingTheViewer) {
    GLTestContext gl;
    ASSERT_TRUE(gl.ok());
    const Model m = loadModel();
    ASSERT_FALSE(m.v.empty());

    glClearColor(0.05f, 0.05f, 0.08f, 1.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const float colours[][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {1, 0, 1}, {0, 1, 1}};
    // A row of board pieces (an 8 x 8 board's 90.5), then large ones, straight and turned.
    for (int i = 0; i < 6; ++i) drawPiece(m, 138 + i * 93.5f, 600, 90.5f, colours[i]);
    const float angles[] = {0, 35, 70, 110};
    for (int i = 0; i < 4; ++i) drawPiece(m, 20 + i * 250.0f, 250, 230, colours[i], angles[i]);
    for (int i = 0; i < 6; ++i) drawPiece(m, 138 + i * 93.5f, 60, 90.5f, colours[i], 180);

    const std::string dir = std::string(TARNEL_BINARY_DIR) + "/screenshots";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(gl.savePng((dir + "/zorede.png").c_str()));

    // The big red piece, straight on: centre at (135, 365). What shows at the centre is the
    // near table, in front of the board plane (a depth below one half), so the near faces
    // survived culling; with the winding reversed the far side would show instead.
    EXPECT_LT(depthAt(135, 365), 0.5f);
    // Lit and coloured: red dominates, and it is neither black nor washed out.
    const RGB centre = gl.pixel(135, 365);
    EXPECT_GT(centre.r, 80);
    EXPECT_LT(centre.g + centre.b, centre.r / 2);
    // Facets shade differently: the table, a left bevel, a right bevel, a lower one.
    const int samples[] = {lum(centre), lum(gl.pixel(135 - 100, 365)),
                           lum(gl.pixel(135 + 100, 365)), lum(gl.pixel(135, 365 - 100))};
    int lo = samples[0], hi = samples[0];
    for (int s : samples) lo = std::min(lo, s), hi = std::max(hi, s);
    EXPECT_GT(hi - lo, 60) << "facets look alike";
    // Turned half way round, the far side is still a whole lit piece.
    const RGB back = gl.pixel(138 + 45, 60 + 45);
    EXPECT_GT(back.r, 60);
    EXPECT_LT(depthAt(138 + 45, 60 + 45), 0.5f);
    // Outside the pieces the background stays.
    const RGB gap = gl.pixel(138 + 92, 600 + 45);
    EXPECT_LT(lum(gap), 60);
}
