// Numbers held as text, for any texts: what reads is a finite number, what is written reads back as the same
// text, and nothing that cannot be read back (INF, NAN, a number past the largest) is ever written. A text reads
// the same in every locale, whichever of the point and the comma it holds, and never with both.
#include "properties.h"

#include "core/errors.h"
#include "core/text_number.h"

#include <cmath>
#include <functional>
#include <optional>

namespace fuzz {

namespace {

using platform::FormatSettings;

// The number a text reads as, or nothing when it is no number; the short cut must agree with the general way.
std::optional<double> readBoth(std::string_view text, const FormatSettings& format, std::string& broken)
{
    const std::optional<double> general = platform::parseNumber(text, format);
    std::optional<double> quick;
    try {
        quick = platform::toNumber(text, format);
    } catch (const platform::ConversionError&) {
    }
    if (general != quick && !(general && quick && *general == *quick))
        broken = "toNumber and parseNumber disagree on '" + std::string(text) + "'";
    else if (general && !std::isfinite(*general))
        broken = "'" + std::string(text) + "' reads as a number that is not finite";
    return general;
}

// A file written in one locale is read in another: the point and the comma read alike whatever the locale's
// separator, what reads in a locale of the point reads the same in one of a separator of its own, and a text
// that holds both is no number.
std::string checkAcrossLocales(std::string_view text)
{
    const std::optional<double> point = platform::parseNumber(text, FormatSettings{".", ":"});
    const std::optional<double> comma = platform::parseNumber(text, FormatSettings{",", ":"});
    const std::optional<double> arabic = platform::parseNumber(text, FormatSettings{"\u066b", ":"});
    if (point != comma)
        return "'" + std::string(text) + "' reads differently with the point and the comma as the separator";
    if (point && arabic != point)
        return "'" + std::string(text) + "' reads with the point as separator but not the same with '\u066b'";
    const bool both = text.find('.') != std::string_view::npos && text.find(',') != std::string_view::npos;
    if (both && (point || arabic))
        return "'" + std::string(text) + "' holds both the point and the comma and reads as a number";
    return {};
}

// What must hold of a text written for a value: it reads back near the value and writes again the same.
std::string checkWritten(const std::string& text, double value, const FormatSettings& format)
{
    if (text.find("INF") != std::string::npos || text.find("NAN") != std::string::npos)
        return "wrote '" + text + "'";
    std::string broken;
    const std::optional<double> back = readBoth(text, format, broken);
    if (!broken.empty())
        return broken;
    if (!back)
        return "wrote '" + text + "', which does not read back";
    // Fifteen significant digits: within half a unit of the fifteenth (and the rounding of the reading back),
    // or of the smallest number there is.
    if (std::abs(*back - value) > std::abs(value) * 1e-14 + 1e-323)
        return "wrote '" + text + "' for " + std::to_string(value);
    if (platform::writeNumber(*back, format) != text)
        return "'" + text + "' writes back as '" + platform::writeNumber(*back, format) + "'";
    if (platform::toNumberText(value, format) != text)
        return "toNumberText and writeNumber disagree on '" + text + "'";
    return checkAcrossLocales(text);
}

// A write either gives a text with the properties above or refuses with the overflow error, and only for a
// value beyond what fifteen digits can write back.
std::string checkWrite(const std::function<std::string()>& write, double value, const FormatSettings& format,
                       const std::string& what)
{
    try {
        const std::string text = write();
        const std::string broken = checkWritten(text, value, format);
        return broken.empty() ? broken : what + ": " + broken;
    } catch (const platform::OverflowError&) {
        if (std::isfinite(value) && std::abs(value) < 1.79769313486231e308)
            return what + ": overflow for " + std::to_string(value);
        return {};
    } catch (const platform::Error& error) {
        return what + ": " + error.what();
    }
}

} // namespace

std::string numberProperties(std::string_view bytes)
{
    if (bytes.empty())
        return {};
    const char* separators[] = {".", ",", "\u066b"};
    const FormatSettings format{separators[static_cast<unsigned char>(bytes[0]) % 3], ":"};
    bytes.remove_prefix(1);
    const std::size_t split = bytes.find('\n');
    const std::string a(bytes.substr(0, split));
    const std::string b(split == std::string_view::npos ? std::string_view("1") : bytes.substr(split + 1));

    std::string broken;
    const std::optional<double> x = readBoth(a, format, broken);
    const std::optional<double> y = readBoth(b, format, broken);
    if (!broken.empty())
        return broken;
    for (const std::string* text : {&a, &b}) {
        if (std::string problem = checkAcrossLocales(*text); !problem.empty())
            return problem;
    }

    const platform::TextNumbers numbers(format);
    struct Operation {
        const char* name;
        bool usesB;
        std::function<std::string()> write;
        std::function<double(double, double)> value;
    };
    const Operation operations[] = {
        {"a plus 1", false, [&] { return numbers.plus(a, 1); }, [](double p, double) { return p + 1; }},
        {"a minus 1", false, [&] { return numbers.minus(a, 1); }, [](double p, double) { return p - 1; }},
        {"a minus 0", false, [&] { return numbers.minus(a, 0); }, [](double p, double) { return p - 0; }},
        {"a plus b", true, [&] { return numbers.sum(a, b); }, [](double p, double q) { return p + q; }},
        {"a minus b", true, [&] { return numbers.difference(a, b); }, [](double p, double q) { return p - q; }},
        {"a times b", true, [&] { return numbers.product(a, b); }, [](double p, double q) { return p * q; }},
        {"88 minus a", false, [&] { return numbers.difference("88", a); }, [](double p, double) { return 88 - p; }},
    };
    bool refusalSeen = false;
    for (const Operation& operation : operations) {
        const bool reads = x && (!operation.usesB || y);
        if (!reads) {
            // A text that is no number raises the conversion error, and nothing is written. All operations
            // read their cells alike: one of them shows it, and spares the fuzzer the cost of the others' throws.
            if (refusalSeen)
                continue;
            refusalSeen = true;
            try {
                const std::string text = operation.write();
                return std::string(operation.name) + ": wrote '" + text + "' from a text that is no number";
            } catch (const platform::ConversionError&) {
            } catch (const platform::Error& error) {
                return std::string(operation.name) + ": " + error.what();
            }
            continue;
        }
        const double value = operation.value(*x, y.value_or(0));
        if (std::string problem = checkWrite(operation.write, value, format, operation.name); !problem.empty())
            return problem;
    }
    if (x) {
        if (std::string problem = checkWrite([&] { return platform::writeNumber(*x, format); }, *x, format, "a");
            !problem.empty())
            return problem;
    }
    return {};
}

} // namespace fuzz
