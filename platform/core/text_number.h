// Numbers held as text: a cell is read as a decimal number and the result written back as the shortest decimal text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

// The parts of the user's locale that number and time texts follow.
struct FormatSettings {
    std::string decimalSeparator = ".";
    std::string timeSeparator = ":";

    // Reads the separators of the locale the user has chosen (on POSIX LANG, LC_NUMERIC, LC_TIME); each
    // system's folder gives the body.
    static FormatSettings system();
};

// The text between the hour and the minute of a strftime time pattern, as far as it is punctuation; ":" when
// the pattern has none there or shows the time through %T, %R or %r.
std::string timeSeparatorOfPattern(std::string_view pattern);

// Reads a decimal number: optional blanks around it, an optional sign, digits with leading zeros allowed
// ("07" is 7), one decimal separator and a fraction, an optional exponent. The separator is the locale's, a
// point or a comma, in every locale: a file written in one locale reads the same in another. Anything else
// (a text with two separators, "1.234,5", among it), or a number too large to hold, raises ConversionError.
double readNumber(std::string_view text, const FormatSettings& format);

// The same, with nothing for a text that is no number, for a caller that only asks whether a text is one.
std::optional<double> parseNumber(std::string_view text, const FormatSettings& format);

// Whether the text holds a decimal separator that readNumber takes: the locale's, a point or a comma.
bool holdsDecimalSeparator(std::string_view text, const FormatSettings& format);

// The shortest decimal text of a number rounded to 15 significant digits: no leading zeros, no grouping,
// no fraction for a whole number, the locale's separator otherwise ("12,5"); exponent form beyond that range.
// Every text it gives reads back: a value that is not finite, or so near the largest one that its rounded text
// would overflow on reading, raises OverflowError, so that a cell keeps its last good text.
std::string writeNumber(double value, const FormatSettings& format);

// The same two, with the cells' common case in line: a few plain digits, and counters and barrel numbers of
// one or two digits. The engine reads and writes them hundreds of times a game.
inline double toNumber(std::string_view text, const FormatSettings& format)
{
    if (text.empty() || text.size() > 15)
        return readNumber(text, format);
    std::int64_t whole = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return readNumber(text, format);
        whole = whole * 10 + (c - '0');
    }
    return static_cast<double>(whole);
}

inline std::string toNumberText(double value, const FormatSettings& format)
{
    if (value >= 1 && value < 100 && value == static_cast<double>(static_cast<int>(value))) {
        const int n = static_cast<int>(value);
        return n < 10 ? std::string(1, static_cast<char>('0' + n))
                      : std::string{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
    }
    return writeNumber(value, format);
}

// Arithmetic on cells, as the steps do it: read, compute, write back normalised.
class TextNumbers {
public:
    explicit TextNumbers(FormatSettings format = {}) : format_(std::move(format)) {}

    double value(std::string_view text) const { return toNumber(text, format_); }
    std::string text(double value) const { return toNumberText(value, format_); }

    std::string plus(std::string_view cell, double amount) const { return text(value(cell) + amount); }
    std::string minus(std::string_view cell, double amount) const { return text(value(cell) - amount); }
    std::string sum(std::string_view a, std::string_view b) const { return text(value(a) + value(b)); }
    std::string difference(std::string_view a, std::string_view b) const { return text(value(a) - value(b)); }
    std::string product(std::string_view a, std::string_view b) const { return text(value(a) * value(b)); }

    const FormatSettings& format() const { return format_; }

private:
    FormatSettings format_;
};

} // namespace platform
