// TEMPORARY: the platform's owner replaces this with the libplist reader/writer.
#include "platform/Plist.h"

namespace plist {
ReadResult parse(const std::vector<uint8_t>&) { return {false, {}, "not implemented"}; }
ReadResult parse(const std::string&) { return {false, {}, "not implemented"}; }
ReadResult readFile(const std::string&) { return {false, {}, "not implemented"}; }
std::string toXml(const Value&) { return {}; }
std::string writeFileAtomically(const std::string&, const Value&) { return "not implemented"; }
}  // namespace plist
