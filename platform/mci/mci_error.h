// The system's text for an error of the multimedia command interface, as the program's UTF-8.
#pragma once

#include <string>

namespace platform {

// The text mciGetErrorString gives for the code, or one naming the code when the system has none.
std::string mciErrorText(unsigned long code);

// Raises platform::Error with that text.
[[noreturn]] void throwMciError(unsigned long code);

} // namespace platform
