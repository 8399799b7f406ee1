/*
 * Keeps one process-wide toolkit pointer, null until set.
 */
#include "platform/Toolkit.h"

namespace platform {
namespace {
Toolkit* shared = nullptr;
}
Toolkit* sharedToolkit() {
    return shared;
}
// The caller keeps ownership; the previous toolkit is not deleted.
void setSharedToolkit(Toolkit* toolkit) {
    shared = toolkit;
}
}  // namespace platform
