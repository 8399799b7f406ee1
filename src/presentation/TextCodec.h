// Game names come as UTF-8; the bitmap font draws Latin-1 bytes.
#pragma once

#include <string>

namespace presentation {

// UTF-8 text as Latin-1 bytes (the bitmap font's own encoding); false when it holds a
// character beyond Latin-1 or is not UTF-8.
bool toLatin1(const std::string& utf8, std::string& latin1);
bool isUtf8(const std::string& text);

}  // namespace presentation
