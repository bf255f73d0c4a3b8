// The Windows virtual-key codes turned into the keys the forms tell apart, and typed UTF-16 into characters.
#pragma once

#include "core/keys.h"

#include <optional>

#include <windows.h>

namespace platform {

Key neutralKey(WPARAM virtualKey);

// Puts the UTF-16 units of WM_CHAR messages together into characters: a character beyond the first plane
// comes as two units, the first of which is held until the second comes.
class TypedCharacters {
public:
    std::optional<char32_t> take(wchar_t unit);

private:
    wchar_t high_ = 0;
};

} // namespace platform
