// The keys the forms tell apart, named apart from any window system's own key codes.
#pragma once

#include <cstdint>

namespace platform {

// What a key going down or up reports to a form. The rest of the keyboard is Other: the forms that take keys
// end the program on any of them and need no finer name.
enum class Key : std::uint8_t {
    Backspace,
    Return,
    Escape,
    Up,
    Down,
    Other,
};

// A key press carries the character the key typed; Backspace types this one, as a terminal's keyboard does,
// so that a field's key filter sees it among the characters it lets through or drops.
inline constexpr char32_t backspaceCharacter = U'\b';

} // namespace platform
