// The DXF reader on any bytes: no crash, no read past the data, no face past vertexCount.
#include <cstdint>
#include <cstdlib>

#include "3DSpriteLib/3DSpriteLib.h"
#include "FuzzSupport.h"
#include "assets/DXFtoSprite.h"
#include "platform/HeadlessToolkit.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::silenceStdout();
    static platform::HeadlessToolkit toolkit(fuzzsupport::scratchFolder());
    platform::setSharedToolkit(&toolkit);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzzsupport::scratchFolder() + "/model.dxf";
    fuzzsupport::writeFile(path, data, size);
    Sprite* sprite = readDXFintoSprite(path.c_str());
    if (!sprite) return 0;
    deleteSprite(sprite, 1);
    return 0;
}
