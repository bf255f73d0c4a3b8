// What must hold for any input to the readers of what a user or a file gives the program. Each check returns
// what broke, or the empty text; the libFuzzer targets and the test of the seed corpora share them.
#pragma once

#include <string>
#include <string_view>

namespace fuzz {

// The settings file's bytes through a load, a game end's and the dialog's replacements and a save.
std::string settingsFileProperties(std::string_view bytes);

// One byte choosing the locale's separator, then two cell texts split at the first line feed, read, computed
// with and written back.
std::string numberProperties(std::string_view bytes);

// One byte choosing the locale's separator, one choosing what the field holds first, then the keys typed into
// the settings dialog's price field, a key a byte.
std::string priceKeyProperties(std::string_view bytes);

} // namespace fuzz
