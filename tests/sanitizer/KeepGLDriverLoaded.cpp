// Sanitizer builds only, linked into the programs that open an OpenGL context. Mesa unloads
// its driver when the last context or display goes away; the blocks that only the driver's
// own globals still point to then look leaked to LeakSanitizer, with no module left to name
// them by. Pinning the driver in memory keeps those pointers where the leak check sees them,
// so whatever it still reports is a real leak.
#include <dlfcn.h>

#include <cstdlib>
#include <string>

namespace {

struct PinGLDriver {
    PinGLDriver() {
        dlopen("libGLX_mesa.so.0", RTLD_LAZY | RTLD_NODELETE);
        // The software driver lives in Mesa's driver folder, which is not on the search path.
        std::string folders =
            std::getenv("LIBGL_DRIVERS_PATH") ? std::getenv("LIBGL_DRIVERS_PATH") : std::string();
        folders += ":/usr/lib/x86_64-linux-gnu/dri:/usr/lib64/dri:/usr/lib/dri";
        size_t start = 0;
        while (start <= folders.size()) {
            const size_t end = folders.find(':', start);
            const std::string folder =
                folders.substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (!folder.empty() &&
                dlopen((folder + "/swrast_dri.so").c_str(), RTLD_LAZY | RTLD_NODELETE))
                break;
            if (end == std::string::npos) break;
            start = end + 1;
        }
    }
} pin;

}  // namespace
