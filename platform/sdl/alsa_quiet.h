// Keeps alsa-lib from writing its complaints to standard error, where a machine without a sound card would get
// a page of them at every attempt to open a device; the program says what matters in a line of its own.
#pragma once

namespace platform {

// Gives alsa-lib, when it is installed, an error handler that drops every message, and keeps the library
// loaded so that SDL finds it with the handler in place. Other output is left alone.
void quietAlsa();

} // namespace platform
