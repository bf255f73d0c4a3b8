// Reading and writing cell numbers in the user's locale, independent of the process's own C locale.
#include "core/text_number.h"

#include "core/errors.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

namespace platform {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isAsciiPunctuation(char c)
{
    return c > ' ' && c < 0x7f && !isDigit(c) && !(c >= 'A' && c <= 'Z') && !(c >= 'a' && c <= 'z');
}

// A locale without a separator would make every fraction unreadable and unwritable.
std::string_view separatorOf(const FormatSettings& format)
{
    return format.decimalSeparator.empty() ? std::string_view(".") : std::string_view(format.decimalSeparator);
}

// The separator a number text holds at its start, or nothing. A file written in one locale is read in another
// (a screensaver daemon may start the program without the session's LANG), so the point and the comma are
// read in every locale beside the locale's own. Nothing the program writes holds grouping, so either can only
// part the whole from the fraction; a text with both ("1.234,5") is no number the program wrote, and stays
// refused, as the one separator a number may hold.
std::string_view separatorAt(std::string_view text, const FormatSettings& format)
{
    for (const std::string_view separator : {separatorOf(format), std::string_view("."), std::string_view(",")}) {
        if (text.starts_with(separator))
            return separator;
    }
    return {};
}

std::string_view trimBlanks(std::string_view s)
{
    const auto first = s.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// from_chars only says "out of range"; a number below one in magnitude reads as zero, a huge one is an error.
bool belowOne(std::string_view whole, std::string_view fraction, bool exponentNegative, std::string_view exponent)
{
    long long scale = 0;
    for (char c : exponent)
        scale = std::min(scale * 10 + (c - '0'), 1'000'000'000LL);
    if (exponentNegative)
        scale = -scale;
    const auto firstSignificant = whole.find_first_not_of('0');
    const long long lead = firstSignificant != std::string_view::npos
        ? static_cast<long long>(whole.size() - firstSignificant)
        : -static_cast<long long>(std::min(fraction.find_first_not_of('0'), fraction.size()));
    return lead + scale <= 0;
}

} // namespace

std::string timeSeparatorOfPattern(std::string_view pattern)
{
    const std::string fallback = ":";
    std::size_t afterHour = std::string_view::npos;
    for (std::size_t i = 0; i < pattern.size();) {
        if (pattern[i] != '%') {
            ++i;
            continue;
        }
        const std::size_t directive = i++;
        while (i < pattern.size() && std::string_view("-_0^#").find(pattern[i]) != std::string_view::npos)
            ++i;
        if (i < pattern.size() && (pattern[i] == 'E' || pattern[i] == 'O'))
            ++i;
        if (i >= pattern.size())
            break;
        const char conversion = pattern[i++];
        if (afterHour == std::string_view::npos) {
            if (conversion == 'H' || conversion == 'I' || conversion == 'k' || conversion == 'l')
                afterHour = i;
            else if (conversion == 'T' || conversion == 'R' || conversion == 'r')
                return fallback;
            continue;
        }
        if (conversion != 'M') {
            afterHour = std::string_view::npos;
            continue;
        }
        const std::string_view between = pattern.substr(afterHour, directive - afterHour);
        const auto begin = std::find_if(between.begin(), between.end(), isAsciiPunctuation);
        const auto end = std::find_if_not(begin, between.end(), isAsciiPunctuation);
        return begin == end ? fallback : std::string(begin, end);
    }
    return fallback;
}

std::optional<double> parseNumber(std::string_view text, const FormatSettings& format)
{
    const std::string_view s = trimBlanks(text);
    std::size_t pos = 0;
    const auto digits = [&] {
        const std::size_t start = pos;
        while (pos < s.size() && isDigit(s[pos]))
            ++pos;
        return s.substr(start, pos - start);
    };
    const auto sign = [&] {
        const bool negative = pos < s.size() && s[pos] == '-';
        if (pos < s.size() && (s[pos] == '+' || s[pos] == '-'))
            ++pos;
        return negative;
    };

    const bool negative = sign();
    const std::string_view whole = digits();
    std::string_view fraction;
    if (const std::string_view separator = separatorAt(s.substr(pos), format); !separator.empty()) {
        pos += separator.size();
        fraction = digits();
    }
    if (whole.empty() && fraction.empty())
        return std::nullopt;
    bool exponentNegative = false;
    std::string_view exponent;
    if (pos < s.size() && (s[pos] == 'e' || s[pos] == 'E')) {
        ++pos;
        exponentNegative = sign();
        exponent = digits();
        if (exponent.empty())
            return std::nullopt;
    }
    if (pos != s.size())
        return std::nullopt;

    // The same number in the one form from_chars reads, whatever the locale.
    std::string plain(whole.empty() ? std::string_view("0") : whole);
    if (!fraction.empty())
        plain.append(".").append(fraction);
    if (!exponent.empty())
        plain.append(exponentNegative ? "e-" : "e").append(exponent);

    double value = 0;
    const char* end = plain.data() + plain.size();
    const auto [stop, error] = std::from_chars(plain.data(), end, value);
    if (error == std::errc::result_out_of_range) {
        if (!belowOne(whole, fraction, exponentNegative, exponent))
            return std::nullopt;
        value = 0;
    } else if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

bool holdsDecimalSeparator(std::string_view text, const FormatSettings& format)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!separatorAt(text.substr(i), format).empty())
            return true;
    }
    return false;
}

double readNumber(std::string_view text, const FormatSettings& format)
{
    const std::optional<double> value = parseNumber(text, format);
    if (!value)
        throw ConversionError();
    return *value;
}

std::string writeNumber(double value, const FormatSettings& format)
{
    if (!std::isfinite(value))
        throw OverflowError();
    if (value == 0)
        return "0"; // negative zero too: nobody wants to read "-0"

    // A whole number of up to 15 digits reads the same in every form below; it is most of what the cells hold.
    if (std::abs(value) < 1e15 && value == std::trunc(value)) {
        char digits[24];
        const char* last = std::to_chars(digits, digits + sizeof digits, static_cast<std::int64_t>(value)).ptr;
        return std::string(digits, static_cast<std::size_t>(last - digits));
    }

    // %.15g rounding and its choice between fixed and exponent form are exactly what the cells show.
    char buffer[64];
    const char* end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15).ptr;
    const std::string_view printed(buffer, static_cast<std::size_t>(end - buffer));

    const auto e = printed.find('e');
    std::string out;
    for (char c : printed.substr(0, e)) {
        if (c == '.')
            out += separatorOf(format);
        else
            out += c;
    }
    if (e != std::string_view::npos) {
        std::string_view exponent = printed.substr(e + 1);
        out += 'E';
        if (exponent.front() == '-')
            out += '-';
        if (exponent.front() == '-' || exponent.front() == '+')
            exponent.remove_prefix(1);
        const auto significant = exponent.find_first_not_of('0');
        out += significant == std::string_view::npos ? std::string_view("0") : exponent.substr(significant);
    }
    // Fifteen digits round the largest numbers up past the largest one a text may read as.
    if (std::abs(value) > 1e308) {
        if (!parseNumber(out, format))
            throw OverflowError();
    }
    return out;
}

} // namespace platform
