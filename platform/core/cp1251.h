// The Windows-1251 code page, the 8-bit encoding of every file the program reads and writes.
#pragma once

#include <string>
#include <string_view>

namespace platform::cp1251 {

// Bytes to UTF-8. The one byte without a character in the code page (0x98) becomes U+FFFD.
std::string toUtf8(std::string_view bytes);

// Whether the code page has a byte for the character.
bool encodable(char32_t c);

// UTF-8 to bytes. A character the code page cannot hold becomes '?'; malformed UTF-8 also gives '?'.
std::string fromUtf8(std::string_view utf8);

} // namespace platform::cp1251
