// Between the two halves of the property-list code: the XML codec and the file handling.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Plist.h"

namespace plist::detail {
// Whole seconds (since 1970) of 0001-01-01T00:00:00Z and 9999-12-31T23:59:59Z: the dates an
// XML list holds.
inline constexpr int64_t kFirstSecond = -62135596800;
inline constexpr int64_t kLastSecond = 253402300799;

ReadResult parseXml(const char* data, size_t size);
bool writeXml(const Value& value, std::string& xml, std::string& error);
}  // namespace plist::detail
