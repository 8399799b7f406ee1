// Measuring, scaling, placing and turning sprites, and the box collision test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "3DSpriteLib/3DSpriteLib.h"

namespace {

// A sprite as the model reader hands it out: vertices = baseVertices, normals filled.
Sprite* makeSprite(const std::vector<Vector3>& vertices) {
    // Heap memory from calloc, because SpriteDeleter hands the record and its arrays to
    // deleteSprite with the free flag. Fields not set below stay zero, and texCoords stays null
    // until calcTextureCoords fills it.
    Sprite* s = static_cast<Sprite*>(calloc(1, sizeof(Sprite)));
    s->vertexCount = static_cast<uint32_t>(vertices.size());
    s->primitive = 7;
    // An empty list leaves all array pointers null, which is the state the empty-sprite tests
    // depend on.
    if (!vertices.empty()) {
        const size_t bytes = vertices.size() * sizeof(Vector3);
        s->vertices = static_cast<Vector3*>(calloc(vertices.size(), sizeof(Vector3)));
        s->baseVertices = static_cast<Vector3*>(calloc(vertices.size(), sizeof(Vector3)));
        s->normals = static_cast<Vector3*>(calloc(vertices.size(), sizeof(Vector3)));
        // Two separate copies: vertices is what gets placed and turned, baseVertices is the model
        // that turns start from and restore copies back.
        memcpy(s->vertices, vertices.data(), bytes);
        memcpy(s->baseVertices, vertices.data(), bytes);
    }
    return s;
}

std::vector<Vector3> cube() {
    std::vector<Vector3> v;
    for (float x : {-1.0f, 1.0f})
        for (float y : {-1.0f, 1.0f})
            for (float z : {-1.0f, 1.0f}) v.push_back({x, y, z});
    return v;
}

// An off-centre box from (2, 4, -6) to (6, 10, -2).
std::vector<Vector3> offCentre() {
    // The upper corner (6, 10, -2) is not itself a vertex, so a right box must be gathered axis by
    // axis. The centre is (4, 7, -4), away from the origin, so turning or scaling about the origin
    // also moves it.
    return {{2, 4, -6}, {6, 4, -2}, {6, 10, -6}, {2, 10, -2}};
}

// Flag 1 releases the record along with its arrays, also when a failed assertion leaves the test
// early.
struct SpriteDeleter {
    void operator()(Sprite* s) const { deleteSprite(s, 1); }
};
using SpritePtr = std::unique_ptr<Sprite, SpriteDeleter>;

void expectVector(const Vector4& v, float x, float y, float z, float w) {
    EXPECT_EQ(v.x, x);
    EXPECT_EQ(v.y, y);
    EXPECT_EQ(v.z, z);
    EXPECT_EQ(v.w, w);
}

// Only the vertices go back; the box and position still describe the earlier placement.
void restore(Sprite* s) {
    memcpy(s->vertices, s->baseVertices, s->vertexCount * sizeof(Vector3));
}

TEST(CalcBoundingBox, EmptySpriteKeepsTheFarCornersAndCentresOnTheOrigin) {
    SpritePtr s(makeSprite({}));
    s->position = {7, 8, 9, 3};
    calcBoundingBox(s.get(), 0);
    // With no vertex to narrow it, the box keeps its inverted starting corners. Its centre still
    // comes out as 1e7 + (-2e7) / 2 = 0, which is what position receives once the flag is set.
    expectVector(s->boxMin, 1e7f, 1e7f, 1e7f, 1);
    expectVector(s->boxMax, -1e7f, -1e7f, -1e7f, 1);
    expectVector(s->position, 7, 8, 9, 3);

    calcBoundingBox(s.get(), 1);
    expectVector(s->position, 0, 0, 0, 3);  // w is not the box's business
    expectVector(s->savedBoxMin, 1e7f, 1e7f, 1e7f, 1);
    expectVector(s->savedBoxMax, -1e7f, -1e7f, -1e7f, 1);
}

TEST(CalcBoundingBox, SaveFlagDecidesWhetherPositionAndSavedBoxFollow) {
    SpritePtr s(makeSprite(offCentre()));
    calcBoundingBox(s.get(), 0);
    expectVector(s->boxMin, 2, 4, -6, 1);
    expectVector(s->boxMax, 6, 10, -2, 1);
    // The zeros are those from calloc: without the flag only boxMin and boxMax are written.
    expectVector(s->position, 0, 0, 0, 0);
    expectVector(s->savedBoxMax, 0, 0, 0, 0);

    calcBoundingBox(s.get(), 1);
    // The centre of x is 2 + (6 - 2) / 2 = 4. Position's w stays 0, as the measurement sets w only
    // on the corners.
    expectVector(s->position, 4, 7, -4, 0);
    expectVector(s->savedBoxMin, 2, 4, -6, 1);
    expectVector(s->savedBoxMax, 6, 10, -2, 1);
}

TEST(ScaleSprite, ZeroFactorLeavesItsAxisAndTheScaledModelBecomesTheModel) {
    SpritePtr s(makeSprite(offCentre()));
    // A factor of 0 means "leave this axis", not "flatten it". Only x changes, so its range 2 to 6
    // becomes 4 to 12 with the centre at 8.
    scaleSprite(s.get(), 2, 0, 0);
    for (uint32_t i = 0; i < s->vertexCount; ++i) {
        EXPECT_EQ(s->vertices[i].x, offCentre()[i].x * 2);
        EXPECT_EQ(s->vertices[i].y, offCentre()[i].y);
        EXPECT_EQ(s->vertices[i].z, offCentre()[i].z);
    }
    // Since baseVertices follows, later turns and restores start from the scaled shape.
    EXPECT_EQ(memcmp(s->vertices, s->baseVertices, s->vertexCount * sizeof(Vector3)), 0);
    // About the model origin, so the centre moves too.
    expectVector(s->boxMin, 4, 4, -6, 1);
    expectVector(s->savedBoxMax, 12, 10, -2, 1);
    expectVector(s->position, 8, 7, -4, 0);
}

TEST(CalcTextureCoords, SpanTheSavedBoxFromTheModelVertices) {
    SpritePtr s(makeSprite(cube()));
    // This must come first with the save flag, because the coordinates are measured against the
    // saved box, not the current one.
    calcBoundingBox(s.get(), 1);
    // The vertices now lie between 49 and 51, while the model and the saved box still span -1 to
    // 1. Coordinates taken from the moved vertices would be far outside 0 to 1.
    moveSpritePosition(s.get(), 50, 50, 50, 0);  // placement must not matter
    calcTextureCoords(s.get());
    ASSERT_NE(s->texCoords, nullptr);
    for (uint32_t i = 0; i < s->vertexCount; ++i) {
        const Vector3& b = s->baseVertices[i];
        EXPECT_EQ(s->texCoords[i].x, b.x > 0 ? 1 : 0);
        EXPECT_EQ(s->texCoords[i].y, b.y > 0 ? 1 : 0);
        EXPECT_EQ(s->texCoords[i].z, b.z > 0 ? 1 : 0);
    }

    // Flat in z: lo equals hi, and |z - lo| is 0.
    SpritePtr flat(makeSprite({{0, 0, 5}, {4, 0, 5}, {4, 2, 5}, {0, 2, 5}}));
    calcBoundingBox(flat.get(), 1);
    calcTextureCoords(flat.get());
    EXPECT_EQ(flat->texCoords[2].x, 1);
    EXPECT_EQ(flat->texCoords[2].y, 1);
    EXPECT_EQ(flat->texCoords[1].x, 1);
    EXPECT_EQ(flat->texCoords[1].y, 0);
    // Dividing by the zero extent would give 0 / 0, a NaN, which fails this comparison; the
    // expected result for a flat axis is 0.
    for (uint32_t i = 0; i < flat->vertexCount; ++i) EXPECT_EQ(flat->texCoords[i].z, 0);
}

TEST(MoveSpritePosition, ShiftsVerticesAndPositionAndSetsW) {
    SpritePtr s(makeSprite(offCentre()));
    // Deliberately not the box centre, so the test can tell a shift of the stored position (1 + 1
    // = 2) from a re-centring, which would give 5.
    s->position = {1, 2, 3, 0};
    moveSpritePosition(s.get(), 1, 0, 0, 0);
    for (uint32_t i = 0; i < s->vertexCount; ++i) EXPECT_EQ(s->vertices[i].x, offCentre()[i].x + 1);
    expectVector(s->position, 2, 2, 3, 1);
    expectVector(s->savedPosition, 0, 0, 0, 0);
    expectVector(s->boxMin, 3, 4, -6, 1);

    // With the flag the saved point is the moved one, and position becomes the box centre.
    moveSpritePosition(s.get(), 0, 1, 0, 1);
    expectVector(s->savedPosition, 2, 3, 3, 1);
    // The vertices now span x 3 to 7, y 5 to 11 and z -6 to -2, hence this centre. The saved point
    // must be taken before the measurement overwrites position.
    expectVector(s->position, 5, 8, -4, 1);
}

TEST(SetSpritePosition, CentresTheBoxOnThePoint) {
    SpritePtr s(makeSprite(offCentre()));
    calcBoundingBox(s.get(), 1);
    setSpritePosition(s.get(), 100.25f, -40, 7, 0);
    // Without the flag position is the requested point itself and compares exactly; the box has
    // gone through float additions, so its centre is only near.
    expectVector(s->position, 100.25f, -40, 7, 1);
    expectVector(s->savedPosition, 0, 0, 0, 0);
    EXPECT_NEAR(s->boxMin.x + (s->boxMax.x - s->boxMin.x) / 2, 100.25f, 1e-4);
    EXPECT_NEAR(s->boxMin.y + (s->boxMax.y - s->boxMin.y) / 2, -40, 1e-4);
    EXPECT_NEAR(s->boxMin.z + (s->boxMax.z - s->boxMin.z) / 2, 7, 1e-4);
    EXPECT_FLOAT_EQ(s->boxMax.x - s->boxMin.x, 4);

    setSpritePosition(s.get(), 512, 384, 0, 1);
    expectVector(s->savedPosition, 512, 384, 0, 1);
    // With the flag position is derived again from the measured box, so it carries rounding too,
    // while savedPosition keeps the exact request.
    EXPECT_NEAR(s->position.x, 512, 1e-4);
    EXPECT_NEAR(s->position.y, 384, 1e-4);
    EXPECT_EQ(s->savedBoxMin.x, s->boxMin.x);
}

TEST(SetSpritePosition, TwiceAtOnePointStaysPutAlsoAfterARestore) {
    SpritePtr s(makeSprite(offCentre()));
    calcBoundingBox(s.get(), 1);
    setSpritePosition(s.get(), 300, 200, 10, 0);
    const std::vector<Vector3> first(s->vertices, s->vertices + s->vertexCount);

    setSpritePosition(s.get(), 300, 200, 10, 0);
    for (uint32_t i = 0; i < s->vertexCount; ++i) {
        EXPECT_NEAR(s->vertices[i].x, first[i].x, 1e-4);
        EXPECT_NEAR(s->vertices[i].y, first[i].y, 1e-4);
        EXPECT_NEAR(s->vertices[i].z, first[i].z, 1e-4);
    }

    // The board copies the model back without re-measuring; the box on record is then stale.
    restore(s.get());
    // The recorded box is still centred on (300, 200, 10), but the vertices are back around (4, 7,
    // -4). A shift worked out from that record would be about zero and leave the sprite at the
    // model's place, so the call has to measure first.
    setSpritePosition(s.get(), 300, 200, 10, 0);
    for (uint32_t i = 0; i < s->vertexCount; ++i) {
        EXPECT_NEAR(s->vertices[i].x, first[i].x, 1e-4);
        EXPECT_NEAR(s->vertices[i].y, first[i].y, 1e-4);
        EXPECT_NEAR(s->vertices[i].z, first[i].z, 1e-4);
    }
}

TEST(SetSpriteOrientation, DegreeConstantIsTheExactFloat) {
    const float k = SPRITE_DEGREES_TO_RADIANS;
    uint32_t bits;
    memcpy(&bits, &k, sizeof bits);
    // The float nearest to pi/180 has the bits 0x3C8EFA35, 12 steps lower. The excess is about
    // 2.2e-8, which at 90 degrees adds up to about 2e-6 radians, enough to show in exact
    // comparisons.
    EXPECT_EQ(bits, 0x3C8EFA41u);
}

TEST(SetSpriteOrientation, NinetyAboutXUsesTheConstantNotPiOver180) {
    SpritePtr s(makeSprite({{0, 1, 0}, {0, 0, 2}}));
    setSpriteOrientation(s.get(), 90, 0, 0, 0);
    // Built from the same float expression as the turn, so the results can be compared exactly and
    // not just nearly.
    const float c = cosf(90.0f * SPRITE_DEGREES_TO_RADIANS);
    const float sn = sinf(90.0f * SPRITE_DEGREES_TO_RADIANS);
    // (x, y c + z s, z c - y s)
    EXPECT_EQ(s->vertices[0].x, 0);
    EXPECT_EQ(s->vertices[0].y, c);
    EXPECT_EQ(s->vertices[0].z, -sn);
    EXPECT_LT(s->vertices[0].y, -1e-6f);  // about -0.000002; pi/180 would give -0.00000004
    EXPECT_GT(s->vertices[0].y, -3e-6f);
    // The second vertex (0, 0, 2) turns to y = 2 * sin = 2 and z = 2 * cos, about 0.
    EXPECT_NEAR(s->vertices[1].y, 2, 1e-5);
    EXPECT_NEAR(s->vertices[1].z, 0, 1e-5);
    // The model is untouched without the save flag.
    EXPECT_EQ(s->baseVertices[0].y, 1);
}

// The two-angle cases fix the order. Turning (0, 0, 1) about z first would leave it alone and x
// would then end at (0, 1, 0), not the expected (1, 0, 0).
TEST(SetSpriteOrientation, TurnsAboutXThenYThenZ) {
    struct {
        float angles[3];
        Vector3 from, to;
    } cases[] = {
        {{0, 90, 0}, {1, 0, 0}, {0, 0, 1}},   // about y: (x c - z s, y, x s + z c)
        {{0, 0, 90}, {1, 0, 0}, {0, -1, 0}},  // about z: (x c + y s, y c - x s, z)
        {{90, 90, 0}, {0, 1, 0}, {1, 0, 0}},  // x first gives (0, 0, -1), then y
        {{90, 0, 90}, {0, 0, 1}, {1, 0, 0}},  // x first gives (0, 1, 0), then z
        {{0, 90, 90}, {0, 0, 1}, {0, 1, 0}},  // y first gives (-1, 0, 0), then z
    };
    for (const auto& c : cases) {
        SpritePtr s(makeSprite({c.from}));
        setSpriteOrientation(s.get(), c.angles[0], c.angles[1], c.angles[2], 0);
        EXPECT_NEAR(s->vertices[0].x, c.to.x, 1e-5) << c.angles[0] << c.angles[1] << c.angles[2];
        EXPECT_NEAR(s->vertices[0].y, c.to.y, 1e-5) << c.angles[0] << c.angles[1] << c.angles[2];
        EXPECT_NEAR(s->vertices[0].z, c.to.z, 1e-5) << c.angles[0] << c.angles[1] << c.angles[2];
    }
}

TEST(SetSpriteOrientation, AbsoluteFromTheModelAndRemeasured) {
    SpritePtr s(makeSprite(offCentre()));
    calcBoundingBox(s.get(), 1);
    setSpriteOrientation(s.get(), 30, 45, 60, 0);
    const std::vector<Vector3> once(s->vertices, s->vertices + s->vertexCount);
    setSpritePosition(s.get(), 500, 500, 0, 0);  // turning discards any placement
    setSpriteOrientation(s.get(), 30, 45, 60, 0);
    // Equal bytes are expected because both turns run the same arithmetic on the same
    // baseVertices; starting from the placed vertices would keep the 500s.
    EXPECT_EQ(memcmp(s->vertices, once.data(), once.size() * sizeof(Vector3)), 0);

    // Finds the lowest x independently, to show that the box was measured after the turn and not
    // left from the model.
    float lo = 1e9f;
    for (const Vector3& v : once) lo = std::min(lo, v.x);
    EXPECT_EQ(s->boxMin.x, lo);
}

TEST(SetSpriteOrientation, NoAnglesKeepsThePlacementAndOnlyMeasures) {
    SpritePtr s(makeSprite(offCentre()));
    // No box was measured before this call, yet the placement comes out centred on (100, 0, 0).
    // With half sizes 2, 3 and 2 the lower corner is (98, -3, -2).
    setSpritePosition(s.get(), 100, 0, 0, 0);
    const std::vector<Vector3> placed(s->vertices, s->vertices + s->vertexCount);
    // Wiped so that the check below passes only if the call measures again even with all angles
    // zero.
    s->boxMin = {};
    setSpriteOrientation(s.get(), 0, 0, 0, 0);
    EXPECT_EQ(memcmp(s->vertices, placed.data(), placed.size() * sizeof(Vector3)), 0);
    expectVector(s->boxMin, 98, -3, -2, 1);
}

TEST(SetSpriteOrientation, SaveFlagMakesTheTurnedModelTheModel) {
    SpritePtr s(makeSprite({{1, 0, 0}, {0, 1, 0}}));
    setSpriteOrientation(s.get(), 0, 0, 90, 1);
    EXPECT_EQ(memcmp(s->vertices, s->baseVertices, 2 * sizeof(Vector3)), 0);
    EXPECT_NEAR(s->baseVertices[0].y, -1, 1e-5);
    // The next turn starts from there: another 90 about z.
    setSpriteOrientation(s.get(), 0, 0, 90, 0);
    // The saved model is (0, -1, 0), and another quarter turn takes it to (-1, 0, 0). Starting
    // from the first model again would leave x near 0.
    EXPECT_NEAR(s->vertices[0].x, -1, 1e-5);
}

TEST(SetSpriteOrientation, EmptySpriteTurnsToNothing) {
    SpritePtr s(makeSprite({}));
    // The save flag is set as well, so the copy back to the model must also cope with zero
    // vertices and null arrays.
    setSpriteOrientation(s.get(), 10, 20, 30, 1);
    EXPECT_EQ(s->vertexCount, 0u);
    expectVector(s->boxMin, 1e7f, 1e7f, 1e7f, 1);
}

// The box test: only the ends of the first box are tried against the second's range.
struct BoxCase {
    const char* what;
    Vector3 lo1, hi1, lo2, hi2;
    int32_t hit;
    // An axis where neither end of the first box falls in the second's range keeps its 9, so the
    // value shows which axes were written.
    Vector3 contact;  // starting from (9, 9, 9)
};

// Range ends count as inside, as the shared corner shows. When both ends fit, the upper one is
// reported: equal boxes give 1, not 0. In "mixed ends" x takes its upper end 0.5, y its lower end
// 0.5 and z its upper end 1. The argument order matters: the enclosing box given first yields 0,
// given second it yields 1.
TEST(BoundingBoxCollision, Table) {
    const BoxCase cases[] = {
        {"equal boxes", {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {1, 1, 1}, 1, {1, 1, 1}},
        {"shared corner", {0, 0, 0}, {1, 1, 1}, {1, 1, 1}, {2, 2, 2}, 1, {1, 1, 1}},
        {"x and y only", {0, 0, 0}, {1, 1, 1}, {0.5f, 0.5f, 3}, {2, 2, 4}, 0, {1, 1, 9}},
        {"x only", {0, 0, 0}, {1, 1, 1}, {0.5f, 3, 3}, {2, 4, 4}, 0, {1, 9, 9}},
        {"apart", {0, 0, 0}, {1, 1, 1}, {3, 3, 3}, {4, 4, 4}, 0, {9, 9, 9}},
        {"first encloses", {-5, -5, -5}, {5, 5, 5}, {0, 0, 0}, {1, 1, 1}, 0, {9, 9, 9}},
        {"first enclosed", {0, 0, 0}, {1, 1, 1}, {-5, -5, -5}, {5, 5, 5}, 1, {1, 1, 1}},
        {"lower end inside",
         {0.5f, 0.25f, -1},
         {3, 3, 3},
         {0, 0, -2},
         {1, 1, 0},
         1,
         {0.5f, 0.25f, -1}},
        {"mixed ends", {-3, 0.5f, 0}, {0.5f, 3, 1}, {0, 0, 0}, {1, 1, 1}, 1, {0.5f, 0.5f, 1}},
    };
    for (const BoxCase& c : cases) {
        // Only the corners are filled in and there are no vertices, so the answer has to come from
        // the boxes as they stand.
        Sprite a{}, b{};
        a.boxMin = {c.lo1.x, c.lo1.y, c.lo1.z, 1};
        a.boxMax = {c.hi1.x, c.hi1.y, c.hi1.z, 1};
        b.boxMin = {c.lo2.x, c.lo2.y, c.lo2.z, 1};
        b.boxMax = {c.hi2.x, c.hi2.y, c.hi2.z, 1};
        // Reset for every case, since a miss can still write some axes, as "x only" does.
        Vector3 contact = {9, 9, 9};
        EXPECT_EQ(boundingBoxCollision(&a, &b, &contact), c.hit) << c.what;
        EXPECT_EQ(contact.x, c.contact.x) << c.what;
        EXPECT_EQ(contact.y, c.contact.y) << c.what;
        EXPECT_EQ(contact.z, c.contact.z) << c.what;
    }
}

}  // namespace
