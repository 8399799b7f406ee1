// Matrix products, vector and vertex transforms, distances and the diagnostic printers.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "3DSpriteLib/3DSpriteLib.h"
#include "DecimalComma.h"

namespace {

// Packs values into a block of the given element type.
std::vector<unsigned char> pack(const std::vector<double>& values, int type) {
    // int32 and float share the size 4. The values must fit the element type, because converting
    // an out-of-range double to an integer is undefined; the wrapping cases therefore use inputs
    // that fit and overflow only in the products and sums.
    const size_t size = type == MatrixElementInt8 ? 1 : type == MatrixElementInt16 ? 2 : 4;
    std::vector<unsigned char> block(values.size() * size);
    for (size_t i = 0; i < values.size(); ++i) {
        unsigned char* at = block.data() + i * size;
        switch (type) {
            case MatrixElementInt8:
                *reinterpret_cast<int8_t*>(at) = static_cast<int8_t>(values[i]);
                break;
            case MatrixElementInt16:
                *reinterpret_cast<int16_t*>(at) = static_cast<int16_t>(values[i]);
                break;
            case MatrixElementInt32:
                *reinterpret_cast<int32_t*>(at) = static_cast<int32_t>(values[i]);
                break;
            default:
                *reinterpret_cast<float*>(at) = static_cast<float>(values[i]);
                break;
        }
    }
    return block;
}

// int8, int16, int32 and float values all convert to double exactly, so the results can be
// compared without a tolerance.
double element(const void* block, size_t i, int type) {
    switch (type) {
        case MatrixElementInt8:
            return static_cast<const int8_t*>(block)[i];
        case MatrixElementInt16:
            return static_cast<const int16_t*>(block)[i];
        case MatrixElementInt32:
            return static_cast<const int32_t*>(block)[i];
        default:
            return static_cast<const float*>(block)[i];
    }
}

// The matrices are listed row by row: in Int32Rectangular the first result is 1*7 + 2*9 + 3*11 =
// 58. expected needs rowsA * colsB entries, because the test checks only as many results as it
// holds.
struct ProductCase {
    const char* name;
    int type;
    int32_t rowsA, colsA, rowsB, colsB;
    std::vector<double> a, b, expected;
};

void PrintTo(const ProductCase& c, std::ostream* os) {
    *os << c.name;
}

class MatrixProduct : public ::testing::TestWithParam<ProductCase> {};

// Integer results keep only the low bits of their type: in Int32Wraps, 2147483647 * 2 becomes -2,
// and adding 1 * 1 gives -1.
TEST_P(MatrixProduct, GivesTheWrappedOrRoundedSums) {
    const ProductCase& c = GetParam();
    const auto a = pack(c.a, c.type);
    const auto b = pack(c.b, c.type);
    void* result =
        CreateMatrixMultResult(a.data(), b.data(), c.rowsA, c.colsA, c.rowsB, c.colsB, c.type);
    ASSERT_NE(result, nullptr);
    for (size_t i = 0; i < c.expected.size(); ++i)
        EXPECT_EQ(element(result, i, c.type), c.expected[i]) << "element " << i;
    // The caller owns the returned block and releases it with free.
    free(result);
}

INSTANTIATE_TEST_SUITE_P(
    Types, MatrixProduct,
    ::testing::Values(
        // 200 wraps to -56, and -56 + 200 wraps to -112.
        ProductCase{"Int8Wraps", MatrixElementInt8, 1, 2, 2, 1, {100, 100}, {2, 2}, {-112}},
        ProductCase{"Int8Signed", MatrixElementInt8, 1, 2, 2, 1, {-3, 5}, {4, -2}, {-22}},
        // 40000 wraps to -25536; -25536 + 40000 = 14464.
        ProductCase{"Int16Wraps", MatrixElementInt16, 1, 2, 2, 1, {200, 200}, {200, 200}, {14464}},
        ProductCase{"Int32Wraps", MatrixElementInt32, 1, 2, 2, 1, {2147483647, 1}, {2, 1}, {-1}},
        ProductCase{"Int32Rectangular",
                    MatrixElementInt32,
                    2,
                    3,
                    3,
                    2,
                    {1, 2, 3, 4, 5, 6},
                    {7, 8, 9, 10, 11, 12},
                    {58, 64, 139, 154}},
        ProductCase{"FloatRectangular",
                    MatrixElementFloat,
                    2,
                    3,
                    3,
                    2,
                    {1, 2, 3, 4, 5, 6},
                    {0.5, -1, 0.25, 2, -1, 0},
                    {-2, 3, -2.75, 6}},
        // Summed in the order of k: 1e8 + 1 is still 1e8 in single precision.
        ProductCase{
            "FloatSumsInOrder", MatrixElementFloat, 1, 3, 3, 1, {1e8, 1, -1e8}, {1, 1, 1}, {0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MatrixProductRefuses, MismatchedSizesAndUnknownTypes) {
    const float m[16] = {};
    const float v[4] = {};
    // In the last case rowsA * colsB is -2 * -2 = 4, a plausible size, so a check of the product
    // alone would let it through.
    struct {
        int32_t rowsA, colsA, rowsB, colsB, type;
    } cases[] = {
        {4, 4, 3, 1, MatrixElementFloat},  // inner sizes differ
        {4, 4, 4, 1, 0},
        {4, 4, 4, 1, 5},
        {4, 4, 4, 1, -1},
        {-4, 4, 4, 1, MatrixElementFloat},  // negative sizes name no block
        {4, 4, 4, -1, MatrixElementInt8},
        {-2, 4, 4, -2, MatrixElementInt32},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CreateMatrixMultResult(m, v, c.rowsA, c.colsA, c.rowsB, c.colsB, c.type), nullptr)
            << c.rowsA << "x" << c.colsA << " by " << c.rowsB << "x" << c.colsB << " type "
            << c.type;
}

Matrix4 translation(float tx, float ty, float tz) {
    // Column by column, as OpenGL hands it out.
    return Matrix4{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, tx, ty, tz, 1}};
}

TEST(VectorTransform, IdentityLeavesTheVectorForEitherFlag) {
    const Matrix4 identity = translation(0, 0, 0);
    // The identity equals its own transpose, so reading it by rows or by columns gives the same
    // result. -7 covers a nonzero flag other than 1.
    for (int32_t flag : {0, 1, -7}) {
        Vector4 v = {1.5f, -2, 3, 0.5f};
        vectorTransform(&identity, &v, flag);
        EXPECT_EQ(v.x, 1.5f);
        EXPECT_EQ(v.y, -2);
        EXPECT_EQ(v.z, 3);
        EXPECT_EQ(v.w, 0.5f);
    }
}

TEST(VectorTransform, TranslationMovesAPointOnlyWhenReadColumnByColumn) {
    const Matrix4 m = translation(10, 20, 30);
    Vector4 moved = {1, 2, 3, 1};
    // Flag 1 reads the array as OpenGL stores it, so elements 12 to 14 are scaled by w and added
    // to x, y and z: 1 + 10 * 1 = 11.
    vectorTransform(&m, &moved, 1);
    EXPECT_EQ(moved.x, 11);
    EXPECT_EQ(moved.y, 22);
    EXPECT_EQ(moved.z, 33);
    EXPECT_EQ(moved.w, 1);

    // Read row by row, the translation lands in w: 10*1 + 20*2 + 30*3 + 1.
    Vector4 rowWise = {1, 2, 3, 1};
    vectorTransform(&m, &rowWise, 0);
    EXPECT_EQ(rowWise.x, 1);
    EXPECT_EQ(rowWise.y, 2);
    EXPECT_EQ(rowWise.z, 3);
    EXPECT_EQ(rowWise.w, 141);
}

TEST(VectorTransform, MatchesTheGeneralProductBitForBit) {
    // The fixed seed repeats the same values in repeated runs of one build, so a failure can be
    // reproduced.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> value(-1000.0f, 1000.0f);
    for (int round = 0; round < 200; ++round) {
        Matrix4 m;
        for (float& e : m.m) e = value(rng);
        const float in[4] = {value(rng), value(rng), value(rng), value(rng)};

        float* rows = static_cast<float*>(CreateMatrixMultResult(m.m, in, 4, 4, 4, 1, 4));
        // CreateMatrixMultResult reads its matrices row by row, so the product with this
        // transposed copy is what flag 1 has to match.
        Matrix4 t;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) t.m[4 * r + c] = m.m[4 * c + r];
        float* columns = static_cast<float*>(CreateMatrixMultResult(t.m, in, 4, 4, 4, 1, 4));
        ASSERT_NE(rows, nullptr);
        ASSERT_NE(columns, nullptr);

        Vector4 v0 = {in[0], in[1], in[2], in[3]};
        // Copied before the first transform, because vectorTransform overwrites its vector.
        Vector4 v1 = v0;
        vectorTransform(&m, &v0, 0);
        vectorTransform(&m, &v1, 1);
        // memcmp compares bits, so the terms must be summed in an order that rounds the same way,
        // and even 0 and -0 would count as different.
        EXPECT_EQ(memcmp(&v0, rows, sizeof v0), 0);
        EXPECT_EQ(memcmp(&v1, columns, sizeof v1), 0);
        free(rows);
        free(columns);
    }
}

TEST(VertexTransform, NeverDividesByW) {
    // Bottom row (0, 0, 2, 3): w would be 2z + 3, and x, y, z stay undivided.
    Matrix4 m = translation(1, 2, 3);
    // Read by columns, elements 11 and 15 belong to the row that gives w. For (1, 1, 1) w is 2 * 1
    // + 3 = 5, and dividing by it would turn 2, 3, 4 into 0.4, 0.6, 0.8.
    m.m[11] = 2;
    m.m[15] = 3;
    Vector3 v = {1, 1, 1};
    vertexTransform(&m, &v, 1);
    EXPECT_EQ(v.x, 2);
    EXPECT_EQ(v.y, 3);
    EXPECT_EQ(v.z, 4);

    // Row by row the vertex is (x, y, z, 1) too: the translation column never reaches it.
    Vector3 r = {1, 1, 1};
    vertexTransform(&m, &r, 0);
    EXPECT_EQ(r.x, 1);
    EXPECT_EQ(r.y, 1);
    EXPECT_EQ(r.z, 3);  // row 2 is (0, 0, 1, 2)
}

// The distances are roots of perfect squares, such as 9 + 16 + 144 = 169 = 13 * 13, so an exact
// comparison works.
TEST(CalcDistance, Table) {
    struct {
        float a[3], b[3], expected;
    } cases[] = {
        {{0, 0, 0}, {1, 2, 2}, 3},
        {{4, -5, 6}, {4, -5, 6}, 0},
        {{1, 1, 1}, {-2, 5, 13}, 13},
        {{0, 0, 0}, {0, 0, -7}, 7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(calcDistance(c.a[0], c.a[1], c.a[2], c.b[0], c.b[1], c.b[2]), c.expected);
}

// Takes a plain function pointer, so only lambdas without captures can be passed.
std::string captured(void (*print)()) {
    // Pushes out text still buffered from before, which would otherwise land in the capture. The
    // second flush moves the printer's own text there before it is read.
    fflush(stdout);
    ::testing::internal::CaptureStdout();
    print();
    fflush(stdout);
    return ::testing::internal::GetCapturedStdout();
}

TEST(Printers, PrintSixDecimalsEachFollowedByABlank) {
    EXPECT_EQ(captured([] {
                  const Vector4 v = {1, 0, -1.5f, 2};
                  printVector(&v);
              }),
              "1.000000 0.000000 -1.500000 2.000000 \n");

    // Storage order: for an OpenGL matrix each line is one column.
    EXPECT_EQ(captured([] {
                  const Matrix4 m = translation(10, -20, 0.25f);
                  printMatrix(&m);
              }),
              "1.000000 0.000000 0.000000 0.000000 \n"
              "0.000000 1.000000 0.000000 0.000000 \n"
              "0.000000 0.000000 1.000000 0.000000 \n"
              "10.000000 -20.000000 0.250000 1.000000 \n");
}

// Under a decimal comma the printers print what printf's "%f " prints in the "C" locale, down
// to the extremes of a float.
TEST(Printers, TheCLocalesDigitsUnderADecimalComma) {
    // Static, so that the captureless lambda below can read it. The values cover infinities, NaN,
    // negative zero, the largest and smallest floats and numbers close to the sixth decimal.
    static const Vector4 kVectors[] = {{FLT_MAX, -0.0f, 1e-7f, NAN},
                                       {-INFINITY, 0.1f, -123456.789f, 5e-7f},
                                       {FLT_TRUE_MIN, -FLT_MAX, 2.5f, -NAN}};
    std::string inC;
    {
        // The block limits this locale to building the expected text. That text comes from
        // snprintf, so the spelling of NaN and infinity follows the C library in use.
        testsupport::ScopedLocale c("C");
        for (const Vector4& v : kVectors) {
            for (float f : {v.x, v.y, v.z, v.w}) {
                char text[512];
                std::snprintf(text, sizeof text, "%f ", static_cast<double>(f));
                inC += text;
            }
            inC += "\n";
        }
    }
    testsupport::ScopedLocale comma(testsupport::kDecimalComma);
    // A system without such a locale skips the test, so a run without failures does not prove the
    // comma case there.
    if (!comma.ok()) GTEST_SKIP() << testsupport::noDecimalComma();
    EXPECT_EQ(captured([] {
                  for (const Vector4& v : kVectors) printVector(&v);
              }),
              inC);
    EXPECT_EQ(captured([] {
                  const Matrix4 m = translation(10, -20, 0.25f);
                  printMatrix(&m);
              }),
              "1.000000 0.000000 0.000000 0.000000 \n"
              "0.000000 1.000000 0.000000 0.000000 \n"
              "0.000000 0.000000 1.000000 0.000000 \n"
              "10.000000 -20.000000 0.250000 1.000000 \n");
}

}  // namespace
