// Between the two halves of the property-list code: the XML codec and the file handling.
#pragma once

#include <string>

#include "platform/Plist.h"

namespace plist::detail {
ReadResult parseXml(const char* data, size_t size);
bool writeXml(const Value& value, std::string& xml, std::string& error);
}  // namespace plist::detail
