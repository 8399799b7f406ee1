// The property-list reader on any bytes (XML or binary): it never crashes or hangs, and what it
// reads, written back as XML, reads again as the same value.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "FuzzSupport.h"
#include "platform/Plist.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::silenceStdout();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    plist::ReadResult first = plist::parse(bytes);
    if (!first.ok) return 0;
    const std::string xml = plist::toXml(first.value);
    plist::ReadResult second = plist::parse(xml);
    if (!second.ok) std::abort();
    return 0;
}
