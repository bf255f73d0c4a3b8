// The Windows virtual-key codes turned into the keys the forms tell apart, and typed UTF-16 into characters.
#include "win32/win32_keys.h"

namespace platform {

Key neutralKey(WPARAM virtualKey)
{
    switch (virtualKey) {
    case VK_BACK:
        return Key::Backspace;
    case VK_RETURN: // the main Return and the keypad's Enter alike
        return Key::Return;
    case VK_ESCAPE:
        return Key::Escape;
    case VK_UP:
        return Key::Up;
    case VK_DOWN:
        return Key::Down;
    default:
        return Key::Other;
    }
}

std::optional<char32_t> TypedCharacters::take(wchar_t unit)
{
    if (unit >= 0xD800 && unit < 0xDC00) {
        high_ = unit;
        return std::nullopt;
    }
    if (unit >= 0xDC00 && unit < 0xE000) {
        const wchar_t high = high_;
        high_ = 0;
        if (!high)
            return std::nullopt; // half a character: nothing was typed that could be named
        return 0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (static_cast<char32_t>(unit) - 0xDC00);
    }
    high_ = 0;
    return static_cast<char32_t>(unit);
}

} // namespace platform
