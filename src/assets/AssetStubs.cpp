// TEMPORARY stand-ins; the assets' owner deletes this file.
#include <cstdlib>

#include "assets/DXFtoSprite.h"

Sprite* readDXFResourceFileintoSprite(const char*) {
    return static_cast<Sprite*>(calloc(1, sizeof(Sprite)));
}
Sprite* readDXFintoSprite(const char*) { return static_cast<Sprite*>(calloc(1, sizeof(Sprite))); }
