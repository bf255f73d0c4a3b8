// The keys of the Windows keyboard as the forms hear them, and typed UTF-16 put together into characters.
#include "win32/win32_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using platform::Key;

TEST(Win32Keys, VirtualKeysMapToTheKeysTheFormsTellApart)
{
    const struct {
        WPARAM virtualKey;
        Key key;
    } cases[] = {
        {VK_BACK, Key::Backspace}, {VK_RETURN, Key::Return}, {VK_ESCAPE, Key::Escape}, {VK_UP, Key::Up},
        {VK_DOWN, Key::Down},      {VK_LEFT, Key::Other},    {VK_SPACE, Key::Other},  {'A', Key::Other},
        {VK_SHIFT, Key::Other},    {VK_MENU, Key::Other},    {VK_F1, Key::Other},     {VK_TAB, Key::Other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::neutralKey(c.virtualKey), c.key) << "virtual key " << c.virtualKey;
}

TEST(Win32Keys, TypedUnitsBecomeCharactersAndAPairBecomesOne)
{
    const struct {
        std::vector<wchar_t> units;
        std::vector<char32_t> typed;
    } cases[] = {
        {{L'a'}, {U'a'}},
        {{0x0416}, {U'Ж'}},                         // Cyrillic, one unit
        {{L'\b'}, {platform::backspaceCharacter}},  // Backspace types the character the key filter knows
        {{0xD83D, 0xDE00}, {U'\U0001F600'}},        // beyond the first plane: two units, one character
        {{0xDE00, L'x'}, {U'x'}},                   // a lone second half names nothing
        {{0xD83D, L'y'}, {U'y'}},                   // a first half that no second follows is dropped
    };
    for (const auto& c : cases) {
        platform::TypedCharacters typed;
        std::vector<char32_t> got;
        for (wchar_t unit : c.units) {
            if (const std::optional<char32_t> character = typed.take(unit))
                got.push_back(*character);
        }
        EXPECT_EQ(got, c.typed) << "first unit " << static_cast<unsigned>(c.units.front());
    }
}
