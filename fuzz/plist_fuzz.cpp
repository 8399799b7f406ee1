// The property-list reader on any bytes (XML or binary): it never crashes or hangs, and what it
// reads, written back as XML (as the game writes its files), reads again as the same value,
// or is refused by the writer with a reason.
// A file the game writes and cannot read back would be a best-score table lost.
#include <cstdint>
#include <cstdio>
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
    if (!first.ok) {
        if (first.error.empty()) std::abort();  // a failure always says why
        return 0;
    }
    // A value XML cannot carry (a binary list's text that is not UTF-8, say) is refused by the
    // writer with its reason, never written broken; the game sets such a table aside.
    std::string xml, why;
    if (!plist::toXml(first.value, xml, why)) {
        if (why.empty()) std::abort();
        return 0;
    }
    plist::ReadResult second = plist::parse(xml);
    if (!second.ok) {
        std::fprintf(stderr, "written XML does not read back: %s\n", second.error.c_str());
        std::abort();
    }
    if (!fuzzsupport::same(second.value, first.value)) {
        std::fprintf(stderr, "written XML reads back as a different value:\n%s\n", xml.c_str());
        std::abort();
    }
    return 0;
}
