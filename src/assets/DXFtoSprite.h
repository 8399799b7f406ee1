// Reads DXF models (3DFACE entities) into sprites.
#pragma once

#include <cstddef>
#include <cstdint>

#include "3DSpriteLib/3DSpriteLib.h"

enum DXFTokenKind {
    DXFTokenSection = 0,
    DXFTokenEntities = 1,
    DXFToken3DFace = 2,
    DXFTokenPolyline = 3,
    DXFTokenFloat = 4,
    DXFTokenInteger = 5,
    DXFTokenGlass = 6,
    DXFTokenVertex = 7,
    DXFTokenSeqEnd = 8,
    DXFTokenEndSec = 9,
    DXFTokenEOF = 10,
    DXFTokenOther = 11,
};

// A line as the reader sees it: at most 63 characters and a terminating zero.
inline constexpr size_t kDXFLineSize = 64;

// The model resource of that name and type "dxf"; the caller owns the sprite (deleteSprite).
Sprite* readDXFResourceFileintoSprite(const char* resourceName);
// The model file at that path. Never null: a missing or empty file gives a sprite without
// vertices. Every 3DFACE becomes four vertices drawn as one GL_QUADS quad.
Sprite* readDXFintoSprite(const char* path);

// Below: the reader's steps, over the file's bytes `data` of `length` bytes. None of them
// reads past the end of the data.

// Four vertices for each line holding "3DFACE" before the first line holding "EOF".
int32_t getVertexCount(const char* data, size_t length);
// Reads the face that starts at *readPosition into vertices *vertexIndex .. +3 with their
// normal, and advances both. A face that would not fit the sprite's vertices is not read.
void process3DFace(Sprite* sprite, int32_t* vertexIndex, size_t* readPosition, const char* data,
                   size_t length);
// Polylines give no geometry.
void processPolyLine(Sprite* sprite, int32_t* vertexIndex, size_t* readPosition, const char* data,
                     size_t length);
// Reads one line (up to 63 characters) into `line` and leaves *readPosition after the line
// end (CR, LF or CR LF); of a longer line the first 63 characters are kept, the rest skipped.
void getLine(size_t* readPosition, char line[kDXFLineSize], const char* data, size_t length);
// The kind of the line; the float is written only for DXFTokenFloat, the integer only for
// DXFTokenInteger.
int32_t getTokenValue(const char* line, float* floatValue, int32_t* intValue);
// 1 when the pattern occurs in the text (case-sensitive), else 0; an empty pattern never does.
int32_t textContains(const char* text, const char* pattern);
