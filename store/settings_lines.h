// The lines of the settings and statistics file, named once. The file has no keys: each value sits on a line
// of its own and is found by its index, so this table is the format; every reader and writer names a line
// through it, and lines past the last one here belong to nobody and travel through unchanged.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace store {

enum class SettingsLine : std::size_t {
    GamesPlayed,
    MoneyEarned,
    MoneySpent,
    Pace,
    Sound,
    Currency,
    TicketPrice,
};

struct SettingsLineRow {
    SettingsLine line;
    std::string_view meaning;
    std::string_view shipped; // the line of the file the program ships, in Windows-1251
};

// In the order of the file.
inline constexpr std::array<SettingsLineRow, 7> kSettingsLines{{
    {SettingsLine::GamesPlayed, "games played: a count", "0"},
    {SettingsLine::MoneyEarned, "money earned, in currency units", "0"},
    {SettingsLine::MoneySpent, "money spent, in currency units", "0"},
    {SettingsLine::Pace, "the pause between two drawn barrels, in milliseconds", "1500"},
    {SettingsLine::Sound, "the sound: \"1\" is on, any other text off", "1"},
    {SettingsLine::Currency, "the currency word", "\xF0\xF3\xE1"}, // "руб"
    {SettingsLine::TicketPrice, "the ticket price, in currency units", "10"},
}};

constexpr std::size_t indexOf(SettingsLine line)
{
    return static_cast<std::size_t>(line);
}

constexpr bool everyRowAtItsIndex()
{
    for (std::size_t i = 0; i < kSettingsLines.size(); ++i) {
        if (indexOf(kSettingsLines[i].line) != i)
            return false;
    }
    return true;
}
static_assert(everyRowAtItsIndex(), "the table lists the lines in the order of the file");

} // namespace store
