#include "assets/DXFtoSprite.h"

#include <GL/gl.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "assets/FileIO.h"

namespace {

// Keyword spotting: the first pattern a line contains decides its kind.
struct Keyword {
    const char* pattern;
    DXFTokenKind kind;
};
// Matching is by substring and comes before the number tests in getTokenValue, so a layer named
// Glass.01 is DXFTokenGlass and not a float. The higher entry wins when a line contains two
// patterns.
constexpr Keyword kKeywords[] = {
    {"SECTION", DXFTokenSection},   {"ENTITIES", DXFTokenEntities}, {"3DFACE", DXFToken3DFace},
    {"POLYLINE", DXFTokenPolyline}, {"Glass", DXFTokenGlass},       {"VERTEX", DXFTokenVertex},
    {"SEQEND", DXFTokenSeqEnd},     {"ENDSEC", DXFTokenEndSec},     {"EOF", DXFTokenEOF},
};

// Corner (0..3) and axis (0..2) of a corner group code; -1 for any other code.
int cornerSlot(int32_t code) {
    // The tens digit picks the axis and the units digit the corner: 21 gives axis 1 and corner 1,
    // so slot 1 * 3 + 1 = 4, the y of the second corner. Code 15 would be corner 5 and gives -1.
    if (code < 10 || code > 33) return -1;
    const int axis = code / 10 - 1, corner = code % 10;
    return corner <= 3 ? corner * 3 + axis : -1;
}

void reportBadValue(int32_t code, const char* value) {
    switch (code) {
        case 10:
            printf("Expected float value at 10.  Got %s instead.\n", value);
            break;
        case 20:
            printf("Expected float value at 20.  Got %s instead.\n", value);
            break;
        case 30:
            printf("Expected float value at 30.  Got %s instead.\n", value);
            break;
        case 11:
            printf("Expected float value at 11.  Got %s instead.\n", value);
            break;
        case 21:
            printf("Expected float value at 21.  Got %s instead.\n", value);
            break;
        case 31:
            printf("Expected float value at 31.  Got %s instead.\n", value);
            break;
        case 12:
            printf("Expected float value at 12.  Got %s instead.\n", value);
            break;
        case 22:
            printf("Expected float value at 22.  Got %s instead.\n", value);
            break;
        case 32:
            printf("Expected float value at 32.  Got %s instead.\n", value);
            break;
        case 13:
            printf("Expected float value at 13.  Got %s instead.\n", value);
            break;
        case 23:
            printf("Expected float value at 23.  Got %s instead.\n", value);
            break;
        case 33:
            printf("Expected float value at 33.  Got %s instead.\n", value);
            break;
        default:
            break;
    }
}

bool isDigitOf(char c, bool hex) {
    if (c >= '0' && c <= '9') return true;
    const char lower = static_cast<char>(c | 0x20);
    return hex && lower >= 'a' && lower <= 'f';
}

// For a number in [p, end) (no sign, no "0x") too large or too small for a double: whether it
// is too large. Its order of magnitude is where its first non-zero digit stands, plus the
// exponent (decimal after 'e', binary after 'p').
bool beyondTheLargest(const char* p, const char* end, bool hex) {
    int64_t leading = 0, zerosAfterPoint = 0;
    bool point = false, nonZero = false;
    for (; p < end && (isDigitOf(*p, hex) || (*p == '.' && !point)); ++p) {
        if (*p == '.') {
            point = true;
        } else {
            nonZero = nonZero || *p != '0';
            if (!point && nonZero) ++leading;
            if (point && !nonZero) ++zerosAfterPoint;
        }
    }
    int64_t exponent = 0;
    if (p < end && (*p | 0x20) == (hex ? 'p' : 'e')) {
        ++p;
        const bool negative = p < end && *p == '-';
        if (p < end && (*p == '-' || *p == '+')) ++p;
        for (; p < end && *p >= '0' && *p <= '9'; ++p)
            if (exponent < 1000000000) exponent = exponent * 10 + (*p - '0');
        if (negative) exponent = -exponent;
    }
    const int64_t digits = leading > 0 ? leading - 1 : -(zerosAfterPoint + 1);
    return digits * (hex ? 4 : 1) + exponent >= 0;
}

// "nan(N)" carries N (decimal, 0 octal or 0x hexadecimal) in the low 51 bits of the quiet NaN,
// as the C library's reading puts it there; anything else in the brackets leaves a plain NaN.
double nanWithPayload(const char* open, const char* close) {
    const char* p = open + 1;
    int base = 10;
    if (close - p >= 2 && p[0] == '0' && (p[1] | 0x20) == 'x') {
        base = 16;
        p += 2;
    } else if (close - p >= 1 && p[0] == '0') {
        base = 8;
    }
    uint64_t n = 0;
    const auto [stop, ec] = std::from_chars(p, close, n, base);
    if (p == close || stop != close || ec == std::errc::invalid_argument) return NAN;
    if (ec == std::errc::result_out_of_range) n = UINT64_MAX;
    const uint64_t payload = n & ((uint64_t{1} << 51) - 1);
    if (payload == 0) return NAN;
    uint64_t bits = 0x7FF8000000000000u | payload;
    double d;
    memcpy(&d, &bits, sizeof d);
    return d;
}

// The number a line starts with, as the C library reads it in the "C" locale: blanks, a sign,
// decimal digits with a point and an exponent, 0x hexadecimal ones, inf, nan; whatever follows
// is ignored and a line without a number is 0. The player's locale (a decimal comma, after the
// toolkit has set it from the environment) must not change what a model file says.
double readNumber(const char* line) {
    const char* p = line;
    const char* const end = line + strlen(line);
    while (p < end && (*p == ' ' || (*p >= '\t' && *p <= '\r'))) ++p;
    const bool negative = p < end && *p == '-';
    if (p < end && (*p == '-' || *p == '+')) ++p;
    // One sign only: from_chars would take a second minus.
    if (p == end || *p == '-' || *p == '+') return 0;
    bool hex = false;
    if (end - p >= 2 && p[0] == '0' && (p[1] | 0x20) == 'x') {
        // Hexadecimal only with a digit after "0x" (or after "0x."); else the 0 alone.
        const char* q = p[2] == '.' ? p + 3 : p + 2;
        if (q >= end || !isDigitOf(*q, true)) return negative ? -0.0 : 0.0;
        hex = true;
        p += 2;
    }
    double value = 0;
    const auto [stop, ec] =
        std::from_chars(p, end, value, hex ? std::chars_format::hex : std::chars_format::general);
    if (ec == std::errc::invalid_argument) return 0;  // no number: 0, whatever sign came first
    if (ec == std::errc::result_out_of_range) value = beyondTheLargest(p, stop, hex) ? HUGE_VAL : 0;
    if (ec == std::errc() && std::isnan(value) && stop[-1] == ')')
        value = nanWithPayload(
            static_cast<const char*>(memchr(p, '(', static_cast<size_t>(stop - p))), stop - 1);
    return negative ? -value : value;
}

// The number's value as a float; out-of-range values become infinities rather than undefined.
float toFloat(double d) {
    if (d > FLT_MAX) return INFINITY;
    if (d < -FLT_MAX) return -INFINITY;
    return static_cast<float>(d);
}

Sprite* newSprite(int32_t vertexCount) {
    // Zeroed memory makes the early returns below usable empty sprites, with null arrays and
    // vertexCount 0, and leaves corners that are never read at 0.
    Sprite* sprite = static_cast<Sprite*>(calloc(1, sizeof(Sprite)));
    if (!sprite) return nullptr;
    sprite->primitive = GL_QUADS;
    if (vertexCount <= 0) return sprite;
    const size_t n = static_cast<size_t>(vertexCount);
    sprite->vertices = static_cast<Vector3*>(calloc(n, sizeof(Vector3)));
    sprite->baseVertices = static_cast<Vector3*>(calloc(n, sizeof(Vector3)));
    sprite->normals = static_cast<Vector3*>(calloc(n, sizeof(Vector3)));
    if (!sprite->vertices || !sprite->baseVertices || !sprite->normals) {
        free(sprite->vertices);
        free(sprite->baseVertices);
        free(sprite->normals);
        sprite->vertices = sprite->baseVertices = sprite->normals = nullptr;
        return sprite;  // too big to hold: an empty model
    }
    sprite->vertexCount = static_cast<uint32_t>(vertexCount);
    return sprite;
}

}  // namespace

int32_t textContains(const char* text, const char* pattern) {
    // strstr finds an empty pattern in every text, so that case is turned away first.
    if (!text || !pattern || !*pattern) return 0;
    return strstr(text, pattern) ? 1 : 0;
}

// A call with data left moves forward by at least one byte, even on an empty line, which is what
// lets the callers' loops end.
void getLine(size_t* readPosition, char line[kDXFLineSize], const char* data, size_t length) {
    size_t pos = *readPosition, taken = 0;
    while (pos < length && taken < kDXFLineSize - 1 && data[pos] != '\r' && data[pos] != '\n')
        line[taken++] = data[pos++];
    line[taken] = '\0';
    // A line longer than the buffer is still one line: its tail is skipped, so that the code
    // and value lines after it keep their pairing.
    while (pos < length && data[pos] != '\r' && data[pos] != '\n') ++pos;
    // CR, LF and CR LF each end one line.
    if (pos < length && data[pos] == '\r') {
        ++pos;
        // Without this the LF of a CR LF pair would read as an extra empty line and break the
        // pairing of codes and values.
        if (pos < length && data[pos] == '\n') ++pos;
    } else if (pos < length && data[pos] == '\n') {
        ++pos;
    }
    *readPosition = pos;
}

int32_t getTokenValue(const char* line, float* floatValue, int32_t* intValue) {
    for (const Keyword& k : kKeywords)
        if (textContains(line, k.pattern)) return k.kind;
    if (textContains(line, ".")) {
        *floatValue = toFloat(readNumber(line));
        return DXFTokenFloat;
    }
    if (strpbrk(line, "0123456789")) {
        *intValue = atoi(line);
        return DXFTokenInteger;
    }
    return DXFTokenOther;
}

int32_t getVertexCount(const char* data, size_t length) {
    char line[kDXFLineSize];
    float f = 0;
    int32_t i = 0, count = 0;
    size_t pos = 0;
    while (pos < length) {
        getLine(&pos, line, data, length);
        const int32_t kind = getTokenValue(line, &f, &i);
        if (kind == DXFToken3DFace && count <= INT32_MAX - 4) count += 4;
        if (kind == DXFTokenEOF) break;
    }
    return count;
}

void process3DFace(Sprite* sprite, int32_t* vertexIndex, size_t* readPosition, const char* data,
                   size_t length) {
    // Held in 64 bits so that n + 4 cannot overflow in the check below.
    const int64_t n = *vertexIndex;
    // Only a face that swallowed the EOF line can lead here with no room left.
    if (!sprite->vertices || n < 0 || n + 4 > static_cast<int64_t>(sprite->vertexCount)) return;
    Vector3* corner = sprite->vertices + n;
    char code[kDXFLineSize], value[kDXFLineSize];
    float f = 0;
    int32_t i = 0;
    // Group code and value pairs, so that a value is never taken for a code.
    while (*readPosition < length) {
        getLine(readPosition, code, data, length);
        if (getTokenValue(code, &f, &i) != DXFTokenInteger) continue;  // out of step: resync
        const int32_t groupCode = i;
        if (*readPosition >= length) break;
        getLine(readPosition, value, data, length);
        const int slot = cornerSlot(groupCode);
        if (slot < 0) continue;  // layer, colour, handle, ...: skipped with its value
        if (getTokenValue(value, &f, &i) != DXFTokenFloat) {
            reportBadValue(groupCode, value);
            // Leaving the loop keeps the corners read so far; the face still takes its four
            // vertices.
            break;
        }
        // Treats x, y and z as three consecutive floats: slot 4 is corner[1], axes[1]. Vector3
        // must keep that layout.
        float* axes = &corner[slot / 3].x;
        axes[slot % 3] = f;
        // Code 33 closes the face, so it has to be the last corner code; the position then stands
        // after its value.
        if (groupCode == 33) break;
    }
    const Vector3 a = {corner[1].x - corner[0].x, corner[1].y - corner[0].y,
                       corner[1].z - corner[0].z};
    const Vector3 b = {corner[2].x - corner[0].x, corner[2].y - corner[0].y,
                       corner[2].z - corner[0].z};
    // Cross product of the two edges leaving corner 0; the fourth corner plays no part. Corners
    // (0,0,0), (2,0,0), (2,2,0) give (0,0,4): the length is not scaled to 1, and three corners in
    // one line give zero.
    const Vector3 normal = {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    for (int k = 0; k < 4; ++k) sprite->normals[n + k] = normal;
    *vertexIndex = static_cast<int32_t>(n + 4);
}

// Moves neither the position nor the index, so the caller goes on with the line after the one that
// named the polyline.
void processPolyLine(Sprite*, int32_t*, size_t*, const char*, size_t) {}

Sprite* readDXFintoSprite(const char* path) {
    size_t length = 0;
    char* data = static_cast<char*>(getFileData(path, &length));
    Sprite* sprite = newSprite(data ? getVertexCount(data, length) : 0);
    if (!sprite) {
        free(data);
        return nullptr;
    }
    // A sprite without vertices has null arrays, which the memcpy below must not be given.
    if (data && sprite->vertexCount > 0) {
        char line[kDXFLineSize];
        float f = 0;
        int32_t i = 0, vertexIndex = 0;
        size_t pos = 0;
        while (pos < length) {
            getLine(&pos, line, data, length);
            const int32_t kind = getTokenValue(line, &f, &i);
            if (kind == DXFToken3DFace) {
                process3DFace(sprite, &vertexIndex, &pos, data, length);
            } else if (kind == DXFTokenPolyline) {
                processPolyLine(sprite, &vertexIndex, &pos, data, length);
            } else if (kind == DXFTokenEOF) {
                break;
            }
        }
        memcpy(sprite->baseVertices, sprite->vertices, sprite->vertexCount * sizeof(Vector3));
    }
    free(data);
    printf("New sprite %s has %ld vertices.\n", path ? path : "",
           static_cast<long>(sprite->vertexCount));
    return sprite;
}

Sprite* readDXFResourceFileintoSprite(const char* resourceName) {
    char path[kResourcePathSize];
    // This call also registers the path, which is what makes getFileData look among the resources.
    // When nothing is found the path is empty and the result is a sprite without vertices.
    getResourcePath(resourceName, "dxf", path, sizeof path);
    return readDXFintoSprite(path);
}
