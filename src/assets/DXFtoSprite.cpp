/*
 * Turns the text of a DXF file into a Sprite in two passes over the same bytes. The first,
 * getVertexCount, finds how many vertices to allocate; the second, in readDXFintoSprite, walks the
 * lines again and hands each face to process3DFace, which fills the arrays. Both passes cut lines
 * with getLine and classify them with getTokenValue, so a change to either function affects the
 * count and the filling together. The read position and the next free vertex are passed by pointer
 * and carry over from step to step.
 */
#include "assets/DXFtoSprite.h"

#include <GL/gl.h>

#include <cfloat>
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

// atof's value as a float; out-of-range values become infinities rather than undefined.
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
    // The point is tested before the digits, since 12.5 holds both and would otherwise become the
    // integer 12.
    if (textContains(line, ".")) {
        *floatValue = toFloat(atof(line));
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
