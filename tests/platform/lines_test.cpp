// Tests for the memo lines and the Windows-1251 code page their files are written in.
#include "core/cp1251.h"
#include "core/errors.h"
#include "core/lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::Lines;
namespace cp1251 = platform::cp1251;

namespace {

// Checks that the Windows-1251 conversion and the list of UTF-8 lines agree on characters, bytes
// and line breaks. The conversion tests fix the rules on plain strings; the list tests then use
// the byte 0x98, which does not survive a round trip, to tell a line kept as its bytes from one
// encoded again. This helper copies a list out through its count and indexed reads, so that whole
// contents can be compared with a plain vector.
std::vector<std::string> all(const Lines& lines)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < lines.count(); ++i)
        out.push_back(lines.line(i));
    return out;
}

// The bytes are a null-terminated string like the text, so a case cannot hold a NUL byte.
struct Character {
    const char* utf8;
    const char* bytes;
};

TEST(Cp1251, ConvertsCharactersBothWays)
{
    // The sizes differ between the two forms: "руб" is six bytes in UTF-8 and the three bytes F0
    // F3 E1 here. The last case shows ASCII, a tab included, passing unchanged.
    const Character cases[] = {
        {"руб", "\xF0\xF3\xE1"}, {"Ё", "\xA8"}, {"ё", "\xB8"}, {"№", "\xB9"},      {"€", "\x88"},
        {"Ђ", "\x80"},           {"ї", "\xBF"}, {"А", "\xC0"}, {"я", "\xFF"},      {"Ґ", "\xA5"},
        {"—", "\x97"},           {"™", "\x99"}, {"Џ", "\x8F"}, {"\u00A0", "\xA0"}, {"Tab\t1", "Tab\t1"},
    };
    for (const Character& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(cp1251::fromUtf8(c.utf8), c.bytes);
        EXPECT_EQ(cp1251::toUtf8(c.bytes), c.utf8);
    }
}

TEST(Cp1251, UpperHalfIsTheWindowsTable)
{
    std::string upper;
    // The counter is an int because a char could not reach 0x100 and the loop would not end.
    for (int b = 0x80; b < 0x100; ++b)
        upper += static_cast<char>(b);
    // The first four rows hold sixteen characters and the last two thirty-two. U+FFFD stands in
    // the second row at 0x98, the one byte without a character.
    EXPECT_EQ(cp1251::toUtf8(upper),
              "ЂЃ‚ѓ„…†‡€‰Љ‹ЊЌЋЏ"
              "ђ‘’“”•–—\uFFFD™љ›њќћџ"
              "\u00A0ЎўЈ¤Ґ¦§Ё©Є«¬\u00AD®Ї"
              "°±Ііґµ¶·ё№є»јЅѕї"
              "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"
              "абвгдежзийклмнопрстуфхцчшщъыьэюя");
}

TEST(Cp1251, EveryDefinedByteComesBackAsItself)
{
    for (int b = 0; b < 256; ++b) {
        // 0x98 reads as U+FFFD, which is written as "?", so it has no way back.
        if (b == 0x98)
            continue;
        SCOPED_TRACE(b);
        // Built from a count and a character, so byte 0 gives a string of length one, not an empty
        // one.
        const std::string byte(1, static_cast<char>(b));
        const std::string utf8 = cp1251::toUtf8(byte);
        EXPECT_NE(utf8, "\uFFFD");
        EXPECT_EQ(cp1251::fromUtf8(utf8), byte);
    }
}

TEST(Cp1251, TheUndefinedByteReadsAsReplacementCharacter)
{
    EXPECT_EQ(cp1251::toUtf8("a\x98z"), "a\uFFFDz");
    // The replacement character has no byte of its own and is treated like any character outside
    // the page.
    EXPECT_EQ(cp1251::fromUtf8("\uFFFD"), "?");
}

TEST(Cp1251, WhatTheCodePageCannotHoldBecomesQuestionMarks)
{
    // A whole valid character gives one mark, even the four-byte emoji, and so does a sequence cut
    // short. Bytes that cannot belong together count singly: A0 may not follow ED, so ED, A0 and
    // 80 give three marks.
    const Character cases[] = {
        {"中", "?"},
        {"a😀b", "a?b"},
        {"\xD1", "?"},             // cut short at the end
        {"\xD1z", "?z"},           // cut short before an ASCII byte, which survives
        {"\x80р", "?\xF0"},        // a stray continuation byte
        {"\xC0\xAF", "??"},        // overlong '/'
        {"\xED\xA0\x80", "???"},   // a surrogate
        {"\xF4\x90\x80\x80", "????"}, // past U+10FFFF
        {"\xE2\x82", "?"},         // an incomplete three-byte character
    };
    for (const Character& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(cp1251::fromUtf8(c.utf8), c.bytes);
    }
}

TEST(Lines, OutOfRangeAccessIsHarmlessExceptInsertingPastTheEnd)
{
    Lines lines{"a", "b"};
    EXPECT_EQ(lines.line(2), "");
    lines.remove(5);
    EXPECT_EQ(all(lines), (std::vector<std::string>{"a", "b"}));
    // An index equal to the count, here 2, is allowed and appends.
    lines.insert(2, "c");
    lines.insert(0, "first");
    EXPECT_EQ(all(lines), (std::vector<std::string>{"first", "a", "b", "c"}));
    try {
        // The count is 4, so 4 would still append and 5 is the first index refused.
        lines.insert(5, "x");
        FAIL() << "no error";
    } catch (const platform::ListIndexError& error) {
        EXPECT_STREQ(error.what(), "List index out of bounds (5)");
    }
    // The refused insert must leave the list as it was.
    EXPECT_EQ(lines.count(), 4u);
    lines.clear();
    EXPECT_EQ(lines.count(), 0u);
    EXPECT_EQ(lines.text(), "");
}

TEST(Lines, TextEndsEveryLineWithCrLf)
{
    // The parentheses keep the commas in the braces from splitting the macro's arguments.
    EXPECT_EQ((Lines{"a", "", "b"}).text(), "a\r\n\r\nb\r\n");
}

struct SplitCase {
    const char* text;
    std::vector<std::string> lines;
};

TEST(Lines, SetTextSplitsOnEveryKindOfLineBreak)
{
    // A break ends a line and does not open another: "a" and "a\r\n" both give one line, "\r\n"
    // gives one empty line and "" gives none.
    const SplitCase cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"\r\n", {""}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\r\n\r\n", {"a", ""}},
        {"a\rb\nc\r\nd", {"a", "b", "c", "d"}},
        {"a\n\rb", {"a", "", "b"}}, // LF CR is two breaks, not one
        {"руб\nЁ", {"руб", "Ё"}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts with a line so that old contents left behind would show.
        Lines lines{"old"};
        lines.setText(c.text);
        EXPECT_EQ(all(lines), c.lines);
        // text() adds a final break where the input had none; reading it back must not add a line.
        lines.setText(lines.text());
        EXPECT_EQ(all(lines), c.lines);
    }
}

TEST(Lines, FromBytesSplitsLikeSetTextAndDecodes)
{
    const Lines lines = Lines::fromBytes("\xF0\xF3\xE1\r\n\r\n7\n\xA8");
    EXPECT_EQ(all(lines), (std::vector<std::string>{"руб", "", "7", "Ё"}));
    EXPECT_EQ(Lines::fromBytes("").count(), 0u);
}

TEST(Lines, UntouchedLinesGoBackByteForByte)
{
    // Decoding and encoding would turn 0x98 into "?", so equality shows the bytes themselves were
    // kept.
    const std::string file = "one\r\nbad\x98 byte\r\n\xF0\xF3\xE1\r\n";
    EXPECT_EQ(Lines::fromBytes(file).toBytes(), file);

    Lines replaced = Lines::fromBytes(file);
    // Removing and inserting at 0 moves the line with 0x98 from index 1 to 0 and back, and its
    // byte must move with it.
    replaced.remove(0);
    replaced.insert(0, "first");
    replaced.remove(2);
    replaced.insert(2, "руб");
    replaced.add("last");
    EXPECT_EQ(replaced.toBytes(), "first\r\nbad\x98 byte\r\n\xF0\xF3\xE1\r\nlast\r\n");
}

TEST(Lines, AReplacedLineIsWrittenFromItsNewText)
{
    // The old bytes of a line must not come back even when the new text is the same.
    Lines lines = Lines::fromBytes("x\x98\r\n");
    // The text read here is "x" and U+FFFD, which is all the new line has to be written from.
    const std::string text = lines.line(0);
    lines.remove(0);
    lines.insert(0, text);
    EXPECT_EQ(lines.toBytes(), "x?\r\n");
}

TEST(Lines, EveryLineBreakIsWrittenAsCrLf)
{
    const std::string crLf = "a\r\n\x98\r\n";
    for (const char* file : {"a\n\x98\n", "a\r\x98\r", "a\r\n\x98\n", "a\n\x98\r\n"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(Lines::fromBytes(file).toBytes(), crLf);
    }
}

TEST(Lines, AMissingFinalBreakStaysMissingOnlyWhileTheLastLineIsUntouched)
{
    const std::string file = "a\r\nb\x98";
    EXPECT_EQ(Lines::fromBytes(file).toBytes(), file);

    Lines lastReplaced = Lines::fromBytes(file);
    lastReplaced.remove(1);
    lastReplaced.insert(1, "c");
    EXPECT_EQ(lastReplaced.toBytes(), "a\r\nc\r\n");

    Lines appended = Lines::fromBytes(file);
    // The bytes of "b\x98" stay, but the line gains a break because another now follows it.
    appended.add("c");
    EXPECT_EQ(appended.toBytes(), "a\r\nb\x98\r\nc\r\n");

    Lines rewritten = Lines::fromBytes(file);
    rewritten.setText(rewritten.text());
    EXPECT_EQ(rewritten.toBytes(), "a\r\nb?\r\n");
}

TEST(Lines, RepeatedReplacementsLeaveTheOtherLinesAlone)
{
    std::string untouched;
    for (int i = 3; i < 9; ++i)
        untouched += "line" + std::to_string(i) + (i >= 7 ? "\x98" : "") + "\r\n";
    Lines lines = Lines::fromBytes("a\r\nb\r\nc\r\n" + untouched);
    // Enough rounds of long texts for the replaced texts to pile up and the lines to be stored afresh.
    const std::string padding(100, '-');
    // Three texts of over 100 characters a round make more than 600,000 characters replaced in
    // all.
    for (int round = 0; round < 2000; ++round) {
        for (std::size_t i = 0; i < 3; ++i) {
            lines.remove(i);
            lines.insert(i, "round" + std::to_string(round) + "." + std::to_string(i) + padding);
        }
    }
    EXPECT_EQ(lines.toBytes(), "round1999.0" + padding + "\r\nround1999.1" + padding + "\r\nround1999.2" + padding + "\r\n" + untouched);
}

TEST(Lines, MovingLinesBetweenListsKeepsEveryText)
{
    // Lines taken from anywhere in one list and appended to another, as the shuffles move barrels, checked
    // against plain vectors doing the same.
    Lines pool, order;
    std::vector<std::string> poolModel, orderModel;
    for (int k = 0; k < 300; ++k) {
        const std::string text = std::to_string(k) + std::string(static_cast<std::size_t>(k % 37), '*');
        pool.add(text);
        poolModel.push_back(text);
    }
    for (std::size_t step = 0; !poolModel.empty(); ++step) {
        // Scatters the removals in a repeatable way: at step 1, with 299 lines left, 7919 % 299
        // takes index 145.
        const std::size_t i = (step * 7919) % poolModel.size();
        // The line is read before its removal, after which the index names another line.
        order.add(pool.line(i));
        orderModel.push_back(poolModel[i]);
        pool.remove(i);
        poolModel.erase(poolModel.begin() + static_cast<std::ptrdiff_t>(i));
        // The append comes first, so even at step 0 there is a line to remove.
        if (step % 3 == 0) {
            order.remove(0);
            orderModel.erase(orderModel.begin());
        }
        ASSERT_EQ(all(pool), poolModel) << "step " << step;
    }
    EXPECT_EQ(all(order), orderModel);
}

TEST(Lines, FreshLinesAreWrittenInTheCodePage)
{
    Lines lines;
    lines.add("руб");
    lines.insert(0, "№1");
    // The literal is split after \xB9 because a following "1" would be read as part of the hex
    // escape.
    EXPECT_EQ(lines.toBytes(), "\xB9" "1\r\n\xF0\xF3\xE1\r\n");
}

} // namespace
