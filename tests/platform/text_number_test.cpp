// Tests for reading cell texts as numbers and writing numbers back as the cells show them.
#include "core/errors.h"
#include "core/text_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

using platform::ConversionError;
using platform::FormatSettings;
using platform::TextNumbers;

namespace {

FormatSettings withSeparator(const char* separator)
{
    FormatSettings format;
    format.decimalSeparator = separator;
    return format;
}

struct ReadCase {
    const char* text;
    const char* separator;
    double expected;
};

TEST(TextNumber, ReadsDecimalTextsInTheLocalesForm)
{
    const ReadCase cases[] = {
        {"07", ".", 7},
        {"007", ",", 7},
        {"45", ",", 45},
        {"  -3,5  ", ",", -3.5},
        {"+2.25", ".", 2.25},
        {".5", ".", 0.5},
        {"5.", ".", 5},
        {",75", ",", 0.75},
        {"1,5E3", ",", 1500},
        {"2e-2", ".", 0.02},
        {"1E+2", ",", 100},
        {"0.1", ".", 0.1},
        {"3\u066b25", "\u066b", 3.25}, // a separator longer than one byte
        {"1e-400", ".", 0},              // too small to hold: zero, as it nearly is
        {"0.0000e500", ".", 0},
        {"000000000000007", ".", 7},
        {"999999999999999", ".", 999999999999999},
        {"12345678901234567890", ".", 12345678901234567890.0}, // more digits than a whole number holds
        // The other locale's separator reads too: a file written under one locale is read under another.
        {"2,5", ".", 2.5},
        {"1.5", ",", 1.5},
        {"100,5", ".", 100.5},
        {"100.5", ",", 100.5},
        {"1,000", ".", 1},               // never grouping: the program writes none
        {" -3.5E2 ", ",", -350},
        {",25", ".", 0.25},
        {"7.", ",", 7},
        {"3,25", "\u066b", 3.25},
        {"3.25", "\u066b", 3.25},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "' with '" + c.separator + "'");
        EXPECT_EQ(platform::toNumber(c.text, withSeparator(c.separator)), c.expected);
    }
}

TEST(TextNumber, NegativeZeroReadsAsZero)
{
    const double value = platform::toNumber("-0", {});
    EXPECT_EQ(value, 0.0);
    EXPECT_EQ(platform::toNumberText(value, {}), "0");
}

TEST(TextNumber, RejectsTextsThatAreNoNumber)
{
    const ReadCase cases[] = {
        {"", ".", 0},      {" ", ".", 0},     {"abc", ".", 0},  {"1 2", ".", 0},     {"1;5", ",", 0},
        {"--1", ".", 0},  {"+-1", ".", 0},     {"-", ".", 0},
        {"+", ".", 0},     {".", ".", 0},     {"1e", ".", 0},   {"1e+", ".", 0},     {"e5", ".", 0},
        {"0x10", ".", 0},  {"inf", ".", 0},   {"nan", ".", 0},  {"1.5.2", ".", 0},   {"1e5.5", ".", 0},
        {"7a", ".", 0},    {"1e400", ".", 0}, {"- 1", ".", 0},  {"\u066b5", ".", 0},
        // One separator at most, whichever form: a text with both is no number the program ever wrote.
        {"1.234,5", ",", 0}, {"1.234,5", ".", 0}, {"1,234.5", ".", 0}, {"1,5,2", ",", 0}, {"1,5.", ".", 0},
        {",", ".", 0},     {".", ",", 0},     {"-,", ",", 0},  {",e1", ".", 0},     {"1e5,5", ",", 0},
        {"1e,5", ".", 0},  {"3\u066b2,5", "\u066b", 0},       {"1 ,5", ".", 0},     {"1,,5", ".", 0},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "' with '" + c.separator + "'");
        EXPECT_THROW(platform::toNumber(c.text, withSeparator(c.separator)), ConversionError);
    }
}

TEST(TextNumber, TheSeparatorsAFieldHoldsAreThoseThatReadAsOne)
{
    const struct {
        const char* text;
        const char* separator;
        bool holds;
    } cases[] = {
        {"12", ",", false},  {"12,5", ",", true}, {"12.5", ",", true}, {"12,5", ".", true},
        {"12.", ".", true},  {",", ".", true},    {"", ",", false},    {"3\u066b25", "\u066b", true},
        {"3\u066b25", ".", false}, {"1e5", ",", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "' with '" + c.separator + "'");
        EXPECT_EQ(platform::holdsDecimalSeparator(c.text, withSeparator(c.separator)), c.holds);
    }
}

TEST(TextNumber, ConversionErrorCarriesTheMessageTheUserSees)
{
    try {
        platform::toNumber("abc", {});
        FAIL() << "no error";
    } catch (const ConversionError& error) {
        EXPECT_STREQ(error.what(), "Could not convert variant of type (String) into type (Double)");
    }
}

struct WriteCase {
    double value;
    const char* separator;
    const char* expected;
};

TEST(TextNumber, WritesTheShortestTextOfFifteenSignificantDigits)
{
    const WriteCase cases[] = {
        {0.1 + 0.2, ".", "0.3"},
        {0.1 + 0.2, ",", "0,3"},
        {10 + 2.5, ",", "12,5"},
        {-3.5, ",", "-3,5"},
        {7, ",", "7"},
        {100, ".", "100"},
        {1.0 / 3, ".", "0.333333333333333"},
        {2.0 / 3, ".", "0.666666666666667"},
        {123456789012345, ".", "123456789012345"},
        {-123456789012345, ",", "-123456789012345"},
        {999999999999999, ".", "999999999999999"},
        {-7, ",", "-7"},
        {1e15, ".", "1E15"},
        {999999999999999.9, ".", "1E15"}, // rounding to fifteen digits carries into a sixteenth
        {123456789012345678.0, ".", "1.23456789012346E17"},
        {1e100, ",", "1E100"},
        {0.0001, ".", "0.0001"},
        {0.00001, ".", "1E-5"},
        {-0.00001, ".", "-1E-5"},
        {1.5e-7, ",", "1,5E-7"},
        {1e-100, ".", "1E-100"},
        {3.25, "\u066b", "3\u066b25"},
        {-0.0, ".", "0"},
        {1e308, ".", "1E308"},
        {-1.79769313486231e308, ",", "-1,79769313486231E308"}, // the largest fifteen digits that still read
        {4.9e-324, ".", "4.94065645841247E-324"},               // the smallest, which reads back as itself
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(std::string("value ") + std::to_string(c.value) + " with '" + c.separator + "'");
        EXPECT_EQ(platform::toNumberText(c.value, withSeparator(c.separator)), c.expected);
    }
}

TEST(TextNumber, NoTextIsWrittenThatCannotBeReadBack)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double largest = std::numeric_limits<double>::max();
    for (double value : {inf, -inf, std::nan(""), largest, -largest, std::nextafter(largest, 0.0)}) {
        SCOPED_TRACE(value);
        try {
            const std::string text = platform::toNumberText(value, {});
            FAIL() << "wrote " << text;
        } catch (const platform::OverflowError& error) {
            EXPECT_STREQ(error.what(), "Floating point overflow");
        }
    }
}

TEST(TextNumber, WrittenTextReadsBackInTheSameLocale)
{
    for (const char* separator : {".", ","}) {
        const FormatSettings format = withSeparator(separator);
        for (double value : {-3.5, 0.1 + 0.2, 1.0 / 7, 1.5e-7, 6.02214076e23, 1e15, 123456789012345.0}) {
            SCOPED_TRACE(std::to_string(value) + " with '" + separator + "'");
            const std::string text = platform::toNumberText(value, format);
            EXPECT_EQ(platform::toNumberText(platform::toNumber(text, format), format), text);
            EXPECT_NEAR(platform::toNumber(text, format), value, std::abs(value) * 1e-14);
        }
    }
}

TEST(TextNumber, WrittenTextReadsTheSameInALocaleOfTheOtherSeparator)
{
    for (const char* writer : {".", ","}) {
        for (const char* reader : {",", ".", "\u066b"}) {
            for (double value : {-3.5, 100.5, 0.1 + 0.2, 1.0 / 7, 1.5e-7, 6.02214076e23}) {
                SCOPED_TRACE(std::to_string(value) + " written with '" + writer + "', read with '" + reader + "'");
                const std::string text = platform::toNumberText(value, withSeparator(writer));
                EXPECT_EQ(platform::toNumber(text, withSeparator(reader)), platform::toNumber(text, withSeparator(writer)));
            }
        }
    }
}

TEST(TextNumber, TheShortCutsForPlainNumbersAgreeWithTheGeneralReadingAndWriting)
{
    const FormatSettings comma = withSeparator(",");
    for (const char* text : {"0", "7", "07", "10", "90", "099", "123456789012345", "1234567890123456", " 5", "5 ",
                             "+5", "-5", "", "1e2", "5,5", "5.5"}) {
        SCOPED_TRACE(std::string("'") + text + "'");
        double general = 0;
        bool generalFails = false;
        try {
            general = platform::readNumber(text, comma);
        } catch (const ConversionError&) {
            generalFails = true;
        }
        if (generalFails)
            EXPECT_THROW(platform::toNumber(text, comma), ConversionError);
        else
            EXPECT_EQ(platform::toNumber(text, comma), general);
    }
    for (double value : {0.0, -0.0, 0.5, 1.0, 9.0, 9.5, 10.0, 42.0, 99.0, 99.5, 100.0, -1.0, -42.0, 1e14})
        EXPECT_EQ(platform::toNumberText(value, comma), platform::writeNumber(value, comma)) << value;
}

struct ArithmeticCase {
    const char* name;
    std::string (TextNumbers::*operation)(std::string_view, double) const;
    const char* cell;
    double amount;
    const char* expected;
};

TEST(TextNumbers, StepsWriteCellsBackNormalised)
{
    const TextNumbers numbers(withSeparator(","));
    const ArithmeticCase cases[] = {
        {"minus", &TextNumbers::minus, "07", 0, "7"},
        {"minus", &TextNumbers::minus, "45", 0, "45"},
        {"plus", &TextNumbers::plus, "90", 1, "91"},
        {"minus", &TextNumbers::minus, "2", 1, "1"},
        {"plus", &TextNumbers::plus, "10", 2.5, "12,5"},
        {"plus", &TextNumbers::plus, " 0,1 ", 0.2, "0,3"},
    };
    for (const ArithmeticCase& c : cases) {
        SCOPED_TRACE(std::string(c.cell) + " " + c.name + " " + std::to_string(c.amount));
        EXPECT_EQ((numbers.*c.operation)(c.cell, c.amount), c.expected);
    }
    EXPECT_EQ(numbers.sum("10", "2,5"), "12,5");
    EXPECT_EQ(numbers.difference("007", "10"), "-3");
    EXPECT_EQ(numbers.product("1,5", "3"), "4,5");
    EXPECT_EQ(numbers.plus("2.5", 1), "3,5") << "read in either form, written in the locale's";
    EXPECT_EQ(numbers.sum("100.5", "20"), "120,5");
    EXPECT_THROW(numbers.plus("1.002,5", 1), ConversionError);
}

TEST(TextNumbers, AResultBeyondTheLargestNumberRaisesOverflow)
{
    const TextNumbers numbers;
    EXPECT_EQ(numbers.sum("1e308", "0"), "1E308");
    EXPECT_THROW(numbers.sum("1e308", "1e308"), platform::OverflowError);
    EXPECT_THROW(numbers.difference("-1e308", "1e308"), platform::OverflowError);
    EXPECT_THROW(numbers.product("1e200", "1e200"), platform::OverflowError);
    // Finite, but its fifteen-digit text would read as more than the largest number.
    EXPECT_THROW(numbers.plus("1.7976931348623157e308", 1), platform::OverflowError);
}

} // namespace
