// The DXF model reader: keyword spotting, faces read as group-code pairs, line ends, the end of
// the data, and files written by another DXF tool.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DecimalComma.h"
#include "assets/DXFtoSprite.h"
#include "platform/HeadlessToolkit.h"

namespace fs = std::filesystem;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

namespace {

struct V {
    float x, y, z;
};

void freeSprite(Sprite* s) {
    if (s) deleteSprite(s, 1);
}

// Lines joined with a line end; every line, the last one too, is ended.
std::string join(const std::vector<std::string>& lines, const std::string& eol = "\n") {
    std::string out;
    for (const auto& l : lines) out += l + eol;
    return out;
}

// One 3DFACE entity as group-code lines; corners given as texts so a test can spoil one.
std::vector<std::string> face(const std::vector<std::string>& values,
                              const std::vector<std::string>& before = {"8", "0"}) {
    static const char* codes[] = {"10", "20", "30", "11", "21", "31",
                                  "12", "22", "32", "13", "23", "33"};
    std::vector<std::string> out = {"0", "3DFACE"};
    out.insert(out.end(), before.begin(), before.end());
    for (size_t i = 0; i < values.size() && i < 12; ++i) {
        out.push_back(codes[i]);
        out.push_back(values[i]);
    }
    return out;
}

const std::vector<std::string> kUnitSquare = {"0.0", "0.0", "0.0", "1.0", "0.0", "0.0",
                                              "1.0", "1.0", "0.0", "0.0", "1.0", "0.0"};

std::vector<std::string> document(const std::vector<std::vector<std::string>>& entities,
                                  bool withEOF = true) {
    std::vector<std::string> out = {"0", "SECTION", "2", "ENTITIES"};
    for (const auto& e : entities) out.insert(out.end(), e.begin(), e.end());
    out.insert(out.end(), {"0", "ENDSEC"});
    if (withEOF) out.insert(out.end(), {"0", "EOF"});
    return out;
}

class DXF : public testing::Test {
  protected:
    void SetUp() override {
        platform::setSharedToolkit(&toolkit);
        char tmpl[] = "/tmp/tarnel-dxf-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        platform::setSharedToolkit(nullptr);
        fs::remove_all(dir);
    }
    std::string write(const std::string& name, const std::string& text) {
        const std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // Reads the text as a model file; the printed lines go to `out`.
    Sprite* read(const std::string& text, std::string* out = nullptr) {
        const std::string path = write("model.dxf", text);
        CaptureStdout();
        Sprite* s = readDXFintoSprite(path.c_str());
        const std::string printed = GetCapturedStdout();
        if (out) *out = printed;
        sprites.push_back(s);
        return s;
    }
    ~DXF() override {
        for (Sprite* s : sprites) freeSprite(s);
    }

    platform::HeadlessToolkit toolkit;
    fs::path dir;
    std::vector<Sprite*> sprites;
};

void expectVertices(const Vector3* got, const std::vector<V>& want) {
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_FLOAT_EQ(got[i].x, want[i].x) << "vertex " << i;
        EXPECT_FLOAT_EQ(got[i].y, want[i].y) << "vertex " << i;
        EXPECT_FLOAT_EQ(got[i].z, want[i].z) << "vertex " << i;
    }
}

void expectAllZero(const Vector3* v, uint32_t from, uint32_t to) {
    for (uint32_t i = from; i < to; ++i) {
        EXPECT_EQ(v[i].x, 0.0f) << i;
        EXPECT_EQ(v[i].y, 0.0f) << i;
        EXPECT_EQ(v[i].z, 0.0f) << i;
    }
}

const std::vector<V> kSquareCorners = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};

}  // namespace

TEST_F(DXF, OneFaceReadsItsCornersNormalAndClosingLine) {
    const std::string text = join(document({face(kUnitSquare)}));
    std::string out;
    Sprite* s = read(text, &out);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->vertexCount, 4u);
    EXPECT_EQ(s->primitive, static_cast<uint32_t>(GL_QUADS));
    expectVertices(s->vertices, kSquareCorners);
    expectVertices(s->baseVertices, kSquareCorners);
    expectVertices(s->normals, {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}});
    EXPECT_EQ(s->texCoords, nullptr);
    EXPECT_EQ(out, "New sprite " + (dir / "model.dxf").string() + " has 4 vertices.\n");
}

// Line ends of every kind read alike, messages included.
TEST_F(DXF, CRLFAndCRLineEndsReadLikeLF) {
    for (const std::string eol : {"\r\n", "\r"}) {
        SCOPED_TRACE(eol == "\r" ? "CR" : "CR LF");
        Sprite* s = read(join(document({face(kUnitSquare)}), eol));
        ASSERT_EQ(s->vertexCount, 4u);
        expectVertices(s->vertices, kSquareCorners);
        expectVertices(s->normals, {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}});
    }
}

TEST_F(DXF, ValueWithoutDecimalPointEndsTheFaceWithItsCodesMessage) {
    // First corner (5, 6, 7), then 1 instead of 1.0 after code 11.
    std::vector<std::string> values = {"5.0", "6.0", "7.0", "1",   "0.0", "0.0",
                                       "1.0", "1.0", "0.0", "0.0", "1.0", "0.0"};
    for (const std::string eol : {"\n", "\r\n"}) {
        std::string out;
        Sprite* s = read(join(document({face(values)}), eol), &out);
        ASSERT_EQ(s->vertexCount, 4u);
        expectVertices(s->vertices, {{5, 6, 7}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
        expectAllZero(s->normals, 0, 4);
        EXPECT_EQ(out.substr(0, out.find("New sprite")),
                  "Expected float value at 11.  Got 1 instead.\n");
    }
}

TEST_F(DXF, EachCornerCodeHasItsOwnMessage) {
    const char* codes[] = {"10", "20", "30", "11", "21", "31", "12", "22", "32", "13", "23", "33"};
    for (int i = 0; i < 12; ++i) {
        std::vector<std::string> values = kUnitSquare;
        values[i] = "oops";
        std::string out;
        read(join(document({face(values)})), &out);
        EXPECT_EQ(out.substr(0, out.find("New sprite")),
                  std::string("Expected float value at ") + codes[i] + ".  Got oops instead.\n");
    }
}

// Handles, colours and layer names that look like corner codes are values, not codes.
TEST_F(DXF, ValuesThatLookLikeCornerCodesAreSkipped) {
    const std::vector<std::string> before = {"5", "30", "62", "30", "8", "10", "70", "33"};
    Sprite* s = read(join(document({face(kUnitSquare, before)})));
    ASSERT_EQ(s->vertexCount, 4u);
    expectVertices(s->vertices, kSquareCorners);
    expectVertices(s->normals, {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}});
}

TEST_F(DXF, CornersInAnyOrderAndTheFaceEndsAtCode33) {
    // Code 33 comes first: the face ends there and the rest is left to the main loop.
    std::vector<std::string> lines = {"0",   "3DFACE", "13",  "0.0", "23",  "1.0", "12",
                                      "1.0", "22",     "1.0", "32",  "0.0", "11",  "1.0",
                                      "21",  "0.0",    "31",  "0.0", "10",  "2.0", "20",
                                      "0.0", "30",     "0.0", "33",  "0.0"};
    Sprite* s = read(join(document({lines})));
    ASSERT_EQ(s->vertexCount, 4u);
    expectVertices(s->vertices, {{2, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    // a = (-1, 0, 0), b = (-1, 1, 0): a x b = (0, 0, -1).
    expectVertices(s->normals, {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});

    std::vector<std::string> early = {"0", "3DFACE", "10", "3.0", "33", "0.0", "20", "4.0"};
    s = read(join(document({early})));
    expectVertices(s->vertices, {{3, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
}

TEST_F(DXF, PolylinesAndTheirVerticesGiveNoGeometry) {
    std::vector<std::string> poly = {"0",  "POLYLINE", "8",  "0",   "66", "1",   "0", "VERTEX",
                                     "10", "5.0",      "20", "5.0", "30", "5.0", "0", "VERTEX",
                                     "10", "6.0",      "20", "6.0", "30", "6.0", "0", "SEQEND"};
    Sprite* s = read(join(document({poly})));
    EXPECT_EQ(s->vertexCount, 0u);
    s = read(join(document({poly, face(kUnitSquare), poly})));
    ASSERT_EQ(s->vertexCount, 4u);
    expectVertices(s->vertices, kSquareCorners);
}

TEST_F(DXF, AnyLineHoldingThe3DFACEKeywordCountsAsAFace) {
    // The layer name holds the keyword: eight vertices, of which the second four stay zero.
    Sprite* s = read(join(document({face(kUnitSquare, {"8", "MY3DFACES"})})));
    ASSERT_EQ(s->vertexCount, 8u);
    expectVertices(s->vertices, kSquareCorners);
    expectAllZero(s->vertices, 4, 8);
}

TEST_F(DXF, EOFInsideOtherTextEndsCountingAndReading) {
    // A comment holding "EOF" between two faces: only the first is counted and read.
    auto lines = document({face(kUnitSquare), {"999", "GEOFENCE"}, face(kUnitSquare)});
    std::string out;
    Sprite* s = read(join(lines), &out);
    ASSERT_EQ(s->vertexCount, 4u);
    expectVertices(s->vertices, kSquareCorners);
    EXPECT_NE(out.find("has 4 vertices."), std::string::npos);

    // Inside a face it is a value (here a layer name): counting stops, the face is read whole.
    s = read(join(document({face(kUnitSquare, {"8", "GEOFENCE"}), face(kUnitSquare)})));
    ASSERT_EQ(s->vertexCount, 4u);
    expectVertices(s->vertices, kSquareCorners);
}

TEST_F(DXF, FacesInOtherSectionsAreReadToo) {
    std::vector<std::string> lines = {"0", "SECTION", "2", "BLOCKS", "0", "BLOCK"};
    auto f = face(kUnitSquare);
    lines.insert(lines.end(), f.begin(), f.end());
    lines.insert(lines.end(), {"0", "ENDBLK", "0", "ENDSEC", "0", "EOF"});
    Sprite* s = read(join(lines));
    ASSERT_EQ(s->vertexCount, 4u);
    expectVertices(s->vertices, kSquareCorners);
}

TEST_F(DXF, TheEndOfTheDataEndsTheFile) {
    struct Case {
        const char* name;
        std::string text;
        uint32_t count;
        std::vector<V> corners;
    };
    const std::string whole = join(document({face(kUnitSquare)}, false));
    // Cut after the value of code 12, then after the line "22" (a code with no value), then
    // in the middle of the last value without a line end.
    const std::string afterValue = whole.substr(0, whole.find("22\n"));
    const std::string afterCode = whole.substr(0, whole.find("22\n") + 3);
    const std::string noLineEnd = whole.substr(0, whole.rfind("0.0\n")) + "0.5";
    const std::vector<Case> cases = {
        {"no EOF line", whole, 4, kSquareCorners},
        {"cut after a value", afterValue, 4, {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 0, 0}}},
        {"cut after a code", afterCode, 4, {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 0, 0}}},
        {"last line unended", noLineEnd, 4, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0.5f}}},
        {"nothing at all", "", 0, {}},
        {"keyword only", "3DFACE", 4, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite* s = read(c.text);
        ASSERT_EQ(s->vertexCount, c.count);
        expectVertices(s->vertices, c.corners);
    }
}

// A face without code 33 reads on through EOF into the next faces; nothing may be stored past
// the counted vertices (the sanitizer build catches a stray write).
TEST_F(DXF, AFaceThatSwallowsTheEOFLineStoresNothingPastTheCount) {
    std::vector<std::string> open = face(kUnitSquare);
    open.resize(open.size() - 2);  // drop code 33 and its value
    std::vector<std::string> lines = {"0", "SECTION", "2", "ENTITIES"};
    lines.insert(lines.end(), open.begin(), open.end());
    lines.insert(lines.end(), {"0", "EOF"});
    for (int i = 0; i < 3; ++i) {
        auto f = face(
            {"9.0", "9.0", "9.0", "8.0", "8.0", "8.0", "7.0", "7.0", "7.0", "6.0", "6.0", "6.0"});
        lines.insert(lines.end(), f.begin(), f.end());
    }
    Sprite* s = read(join(lines));
    ASSERT_EQ(s->vertexCount, 4u);
    // The open face took the next face's corners and ended at its code 33.
    expectVertices(s->vertices, {{9, 9, 9}, {8, 8, 8}, {7, 7, 7}, {6, 6, 6}});
}

TEST_F(DXF, NoFacesAndNoFile) {
    std::string out;
    Sprite* s = read(join(document({})), &out);
    EXPECT_EQ(s->vertexCount, 0u);
    EXPECT_NE(out.find("has 0 vertices."), std::string::npos);

    const std::string missing = (dir / "absent.dxf").string();
    CaptureStdout();
    s = readDXFintoSprite(missing.c_str());
    out = GetCapturedStdout();
    sprites.push_back(s);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->vertexCount, 0u);
    EXPECT_EQ(s->vertices, nullptr);
    EXPECT_EQ(s->primitive, static_cast<uint32_t>(GL_QUADS));
    EXPECT_EQ(out.substr(0, out.find('\n') + 1), "No file exists at " + missing + "\n");
}

TEST_F(DXF, TheGamesModelResourceLoads) {
    CaptureStdout();
    Sprite* s = readDXFResourceFileintoSprite("Zorede");
    const std::string out = GetCapturedStdout();
    sprites.push_back(s);
    EXPECT_EQ(out.substr(0, out.find('\n') + 1), "resource: :/Zorede.dxf\n");
    EXPECT_GE(s->vertexCount, 4u * 24);
    EXPECT_EQ(s->vertexCount % 4, 0u);

    CaptureStdout();
    s = readDXFResourceFileintoSprite("NoSuchModel");
    GetCapturedStdout();
    sprites.push_back(s);
    EXPECT_EQ(s->vertexCount, 0u);
}

// The game's own model under a decimal comma: every corner and normal as under "C".
TEST_F(DXF, TheGamesModelIsTheSameUnderADecimalComma) {
    auto load = [&] {
        CaptureStdout();
        Sprite* s = readDXFResourceFileintoSprite("Zorede");
        GetCapturedStdout();
        sprites.push_back(s);
        return s;
    };
    Sprite* inC = load();
    ASSERT_GT(inC->vertexCount, 0u);
    testsupport::ScopedLocale comma(testsupport::kDecimalComma);
    if (!comma.ok()) GTEST_SKIP() << testsupport::noDecimalComma();
    Sprite* withComma = load();
    ASSERT_EQ(withComma->vertexCount, inC->vertexCount);
    const size_t bytes = inC->vertexCount * sizeof(Vector3);
    EXPECT_EQ(std::memcmp(withComma->vertices, inC->vertices, bytes), 0);
    EXPECT_EQ(std::memcmp(withComma->normals, inC->normals, bytes), 0);
    // Not flat: the gem has depth.
    float minZ = INFINITY, maxZ = -INFINITY;
    for (uint32_t k = 0; k < withComma->vertexCount; ++k) {
        minZ = std::min(minZ, withComma->vertices[k].z);
        maxZ = std::max(maxZ, withComma->vertices[k].z);
    }
    EXPECT_GT(maxZ - minZ, 0.1f);
}

TEST(DXFLines, LineEndsAndLongLines) {
    struct Case {
        std::string data;
        std::vector<std::string> lines;
    };
    const std::string long100(100, 'a');
    const std::string exact63(63, 'b');
    const std::vector<Case> cases = {
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb", {"a", "b"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\n\r\nb", {"a", "", "b"}},
        {"a\r\rb", {"a", "", "b"}},
        // A long line is one line: its first 63 characters, the tail skipped.
        {long100 + "\nc", {std::string(63, 'a'), "c"}},
        {long100 + "\r\nc", {std::string(63, 'a'), "c"}},
        {long100, {std::string(63, 'a')}},
        {exact63 + "\nc", {exact63, "c"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> got;
        size_t pos = 0;
        char line[kDXFLineSize];
        while (pos < c.data.size()) {
            getLine(&pos, line, c.data.data(), c.data.size());
            got.push_back(line);
        }
        EXPECT_EQ(got, c.lines) << testing::PrintToString(c.data);
    }
}

TEST(DXFTokens, KindsAndValues) {
    struct Case {
        const char* line;
        int32_t kind;
        float f;
        int32_t i;
    };
    const float kUnset = -99.0f;
    const Case cases[] = {
        {"SECTION", DXFTokenSection, kUnset, -99},
        {"ENTITIES", DXFTokenEntities, kUnset, -99},
        {"3DFACE", DXFToken3DFace, kUnset, -99},
        {"POLYLINE", DXFTokenPolyline, kUnset, -99},
        {"Glass 1.5", DXFTokenGlass, kUnset, -99},
        {"VERTEX", DXFTokenVertex, kUnset, -99},
        {"SEQEND", DXFTokenSeqEnd, kUnset, -99},
        {"ENDSEC", DXFTokenEndSec, kUnset, -99},
        {"EOF", DXFTokenEOF, kUnset, -99},
        {"SECTION 3DFACE", DXFTokenSection, kUnset, -99},  // the first test decides
        {"1.5", DXFTokenFloat, 1.5f, -99},
        {"-0.25", DXFTokenFloat, -0.25f, -99},
        {" 12.", DXFTokenFloat, 12.0f, -99},
        {"10", DXFTokenInteger, kUnset, 10},
        {"  30", DXFTokenInteger, kUnset, 30},
        {"1", DXFTokenInteger, kUnset, 1},
        {"1e3", DXFTokenInteger, kUnset, 1},
        {"x9", DXFTokenInteger, kUnset, 0},
        {"section", DXFTokenOther, kUnset, -99},
        {"", DXFTokenOther, kUnset, -99},
        {"1e999.", DXFTokenFloat, INFINITY, -99},
    };
    for (const Case& c : cases) {
        float f = kUnset;
        int32_t i = -99;
        EXPECT_EQ(getTokenValue(c.line, &f, &i), c.kind) << c.line;
        EXPECT_EQ(f, c.f) << c.line;
        EXPECT_EQ(i, c.i) << c.line;
    }
}

namespace {

uint32_t bitsOf(float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// What the reader has always made of a number line: the C library's strtod in the "C" locale,
// then made a float (out of a float's range: an infinity).
float whatCReads(const char* line) {
    const double d = std::strtod(line, nullptr);
    return d > FLT_MAX ? INFINITY : d < -FLT_MAX ? -INFINITY : static_cast<float>(d);
}

}  // namespace

// Every number line reads to the very bits the C library's "C" locale gives, and to the same
// under a decimal comma, where that library would stop at the point and flatten every model.
TEST(DXFTokens, NumbersReadAsInTheCLocaleWhateverTheLocale) {
    const char* const lines[] = {
        "1.5",
        "-0.25",
        "0.1",
        " 12.",
        "\t\v\f 7.75",
        "+3.5",
        "-.5",
        ".5",
        "5.",
        ".",
        "-.",
        "+-1.5",
        "- 1.5",
        "1.5e3",
        "1.5E-3",
        "1.e+2",
        "2.5e",
        "2.5e+",
        "2.5ex",
        "1.5abc",
        "1.5,25",
        "1.2.3",
        "0.000000000000000000000000000000000000000000001",
        "1e-46.",
        "-1e-46.",
        "3.4028235e38",
        "3.4028236e38",
        "-3.5e38",
        "1e999.",
        "-1e999.",
        "1.0e-400",
        "-1.0e-400",
        "0x1.8p1",
        "-0X1.8P+1",
        "0x.8",
        "0x1p-1.",
        "0x1.",
        "0x.",
        "0x.p1",
        "0xg.5",
        "-0x.",
        "0x1p99999.",
        "0x1p-99999.",
        "0xinf.",
        "inf.",
        "-Infinity.",
        "nan.",
        "-nan.",
        "NaN(0x1FFFFFFFFFFFF).",
        "nan(0x7fffffff).",
        "nan(1234567890123).",
        "nan(017777777777).",
        "nan(08).",
        "nan(x).",
        "nan(123.",
        "nan().",
        "nan(0x).",
        "nan(99999999999999999999999).",
        "00000000000000000000000000000000000000000000000000000001.5",
        "1.00000005960464477539062500000000000000000000001",  // just over half a float step
        "0.1234567890123456789012345678901234567890123456789012345"};
    std::vector<float> inC;
    {
        testsupport::ScopedLocale c("C");
        for (const char* line : lines) inC.push_back(whatCReads(line));
    }

    for (const char* locale : {"C", testsupport::kDecimalComma}) {
        testsupport::ScopedLocale in(locale);
        if (!in.ok() && locale != std::string("C")) GTEST_SKIP() << testsupport::noDecimalComma();
        for (size_t k = 0; k < std::size(lines); ++k) {
            float f = -99;
            int32_t i = -99;
            ASSERT_EQ(getTokenValue(lines[k], &f, &i), DXFTokenFloat) << lines[k];
            EXPECT_EQ(bitsOf(f), bitsOf(inC[k]))
                << locale << ": " << testing::PrintToString(lines[k]) << " reads as " << f
                << ", not " << inC[k];
        }
    }
}

TEST(DXFTokens, TextContains) {
    EXPECT_EQ(textContains("MY3DFACES", "3DFACE"), 1);
    EXPECT_EQ(textContains("3dface", "3DFACE"), 0);
    EXPECT_EQ(textContains("anything", ""), 0);
    EXPECT_EQ(textContains("", ""), 0);
    EXPECT_EQ(textContains("EO", "EOF"), 0);
}

TEST(DXFCount, FourPerKeywordLineUntilEOF) {
    // "3DFACE EOF" is a face line: the keyword of the face is tested first.
    const std::string data = "3DFACE\nx\n3DFACE EOF\r\nEOF\n3DFACE\n";
    EXPECT_EQ(getVertexCount(data.data(), data.size()), 8);
    EXPECT_EQ(getVertexCount(data.data(), 0), 0);
}

// A cube of six faces written by ezdxf (Debian's python3-ezdxf), in three DXF versions and
// with both line ends. Every face is wound counter-clockwise seen from outside, so its normal
// from the corner order points outwards; the side is 2, so each normal has length 4. The
// layer names are 74 characters long and end in a number: a reader that took the tail of a
// long line for a line of its own would pair every code with the wrong value after it.
TEST_F(DXF, CubeWrittenByEzdxfReadsBack) {
    const std::string script = (dir / "cube.py").string();
    std::ofstream(script) << R"(import sys, ezdxf
faces = [
    [(0,0,0), (0,2,0), (2,2,0), (2,0,0)],
    [(0,0,2), (2,0,2), (2,2,2), (0,2,2)],
    [(0,0,0), (2,0,0), (2,0,2), (0,0,2)],
    [(0,2,0), (0,2,2), (2,2,2), (2,2,0)],
    [(0,0,0), (0,0,2), (0,2,2), (0,2,0)],
    [(2,0,0), (2,2,0), (2,2,2), (2,0,2)],
]
for version in ("R12", "R2000", "R2018"):
    doc = ezdxf.new(version)
    msp = doc.modelspace()
    for i, f in enumerate(faces):
        msp.add_3dface(f, dxfattribs={"layer": ("SIDE%d" % i).rjust(74, "L"), "color": 30})
    doc.saveas(sys.argv[1] + "/cube-" + version + ".dxf")
)";
    const std::string cmd = "/usr/bin/python3 " + script + " " + dir.string() + " 2>&1";
    const int rc = std::system(cmd.c_str());
    if (rc != 0) GTEST_SKIP() << "ezdxf under /usr/bin/python3 is not available";

    const std::vector<V> corners = {
        {0, 0, 0}, {0, 2, 0}, {2, 2, 0}, {2, 0, 0}, {0, 0, 2}, {2, 0, 2}, {2, 2, 2}, {0, 2, 2},
        {0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}, {0, 2, 0}, {0, 2, 2}, {2, 2, 2}, {2, 2, 0},
        {0, 0, 0}, {0, 0, 2}, {0, 2, 2}, {0, 2, 0}, {2, 0, 0}, {2, 2, 0}, {2, 2, 2}, {2, 0, 2}};
    const std::vector<V> faceNormals = {{0, 0, -4}, {0, 0, 4},  {0, -4, 0},
                                        {0, 4, 0},  {-4, 0, 0}, {4, 0, 0}};
    std::vector<V> normals;
    for (const V& n : faceNormals) normals.insert(normals.end(), 4, n);

    for (const char* version : {"R12", "R2000", "R2018"}) {
        std::ifstream in(dir / (std::string("cube-") + version + ".dxf"), std::ios::binary);
        std::string lf((std::istreambuf_iterator<char>(in)), {});
        ASSERT_FALSE(lf.empty()) << version;
        std::string crlf;
        for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        for (const std::string& text : {lf, crlf}) {
            SCOPED_TRACE(std::string(version) + (text.size() == lf.size() ? " LF" : " CR LF"));
            std::string out;
            Sprite* s = read(text, &out);
            ASSERT_EQ(s->vertexCount, 24u);
            expectVertices(s->vertices, corners);
            expectVertices(s->normals, normals);
            EXPECT_EQ(out.find("Expected"), std::string::npos) << out;
        }
    }
}
