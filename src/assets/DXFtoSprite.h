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

// The model resource of that name and type "dxf"; the caller owns the sprite (deleteSprite).
Sprite* readDXFResourceFileintoSprite(const char* resourceName);
Sprite* readDXFintoSprite(const char* path);
