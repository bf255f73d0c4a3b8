// What the program hands to the desktop: a file or an address to open with the user's own program for it, a
// program to start beside this one. Every window system of the Qt back end hands them over the same way.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// An absolute path opens as a file of ours, anything else as an address; text that makes no address is dropped.
void openByDesktop(std::string_view target);
// Starts the program without waiting for it and without arguments.
void startDetached(const std::string& executable);

} // namespace platform
