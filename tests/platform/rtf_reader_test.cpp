// Tests for the help text reader: what each part of RTF it knows gives, what it must survive, and our help file.
#include "core/cp1251.h"
#include "core/errors.h"
#include "core/lines.h"
#include "core/regular_file.h"
#include "core/rtf_reader.h"

#include "support/valid_utf8.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

using platform::Alignment;
using platform::RichText;
using platform::TextRun;
using platform::readRtf;

namespace {

// Feeds RTF to the reader and compares the text, runs and paragraph formats that come back. Three
// tables of cases cover plain text, formats written out as a short description, and malformed
// input under a time limit. One shared check of what must hold for any result follows each of
// them, and it alone, with no expected text, judges random input and a folder of seed files. The
// last tests read the program's own help and contact files from folders named by build macros.
// This helper repeats a piece to build the long inputs.
std::string repeat(std::string_view piece, int times)
{
    std::string out;
    out.reserve(piece.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// One line per paragraph: its alignment, then its runs as "text" with any format that differs from the
// defaults ("/b", "/i", "/u", "/14pt", "/#rrggbb").
std::string describe(const RichText& text)
{
    std::string out;
    for (const auto& paragraph : text.paragraphs) {
        // The string is empty only before the first paragraph, since even a paragraph without runs
        // writes its letter and colon.
        if (!out.empty())
            out += " ¶ ";
        // The enum's value is the index, so its order must stay left, centre, right, justified,
        // starting at 0.
        out += "LCRJ"[static_cast<int>(paragraph.alignment)];
        out += ':';
        for (const TextRun& run : paragraph.runs) {
            out += " \"" + run.text + "\"";
            if (run.bold)
                out += "/b";
            if (run.italic)
                out += "/i";
            if (run.underline)
                out += "/u";
            // Sizes are in points while \fs counts half points: \fs20 shows as "/10pt", and the
            // default of 12 shows nothing.
            if (run.pointSize != 12)
                out += "/" + std::to_string(run.pointSize) + "pt";
            if (run.color != platform::colors::black) {
                // Room for "#", six hex digits and the terminating NUL.
                char hex[8];
                std::snprintf(hex, sizeof hex, "#%02x%02x%02x", run.color.r, run.color.g, run.color.b);
                out += "/";
                out += hex;
            }
        }
    }
    return out;
}

// What any result must satisfy, however broken its input: runs worth keeping, in text the dialog can show.
void expectWellFormed(const RichText& text)
{
    for (const auto& paragraph : text.paragraphs) {
        for (std::size_t r = 0; r < paragraph.runs.size(); ++r) {
            const TextRun& run = paragraph.runs[r];
            // A fatal assertion leaves only this helper, not the test that called it, so a caller
            // that loops has to check for the failure itself.
            ASSERT_FALSE(run.text.empty());
            ASSERT_TRUE(validUtf8(run.text));
            // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative
            // and fail the comparison. The newline is allowed because a line break stays inside
            // its run.
            for (char c : run.text) {
                ASSERT_TRUE(static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n') << int(c);
            }
            ASSERT_GE(run.pointSize, 1);
            // The upper bound is the size the reader gives for a huge \fs, and the lower one what
            // it gives for zero or a negative number.
            ASSERT_LE(run.pointSize, 1638);
            // The first run has no neighbour before it. After that, two equal formats side by side
            // mean that a merge was missed.
            if (r > 0) {
                ASSERT_FALSE(run.sameFormat(paragraph.runs[r - 1])) << "runs of one format are merged";
            }
        }
    }
}

// Test names from the cases' own names.
template <class Case>
std::string caseName(const testing::TestParamInfo<Case>& param)
{
    std::string name;
    // GoogleTest takes only letters, digits and underscores in a parameter's name, so "uc2 skips
    // two" becomes "uc2_skips_two". Names must stay unique after this replacement too, so two
    // cases may not differ in punctuation alone.
    for (const char* p = param.param.name; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

// The text is expected in UTF-8, with one newline between paragraphs and one for each line break.
struct TextCase {
    const char* name;
    std::string rtf;
    std::string plain;
};

// GoogleTest prints a parameter through this operator, so a failure shows the case's name rather
// than its raw contents.
std::ostream& operator<<(std::ostream& out, const TextCase& c)
{
    return out << c.name;
}

class RtfText : public testing::TestWithParam<TextCase> {};

TEST_P(RtfText, GivesThePlainText)
{
    const RichText text = readRtf(GetParam().rtf);
    // plainText() joins the runs and drops their formats, so these cases are about characters
    // alone.
    EXPECT_EQ(text.plainText(), GetParam().plain);
    expectWellFormed(text);
}

INSTANTIATE_TEST_SUITE_P(
    Characters, RtfText,
    testing::Values(
        TextCase{"plain", R"({\rtf1 Hello, world})", "Hello, world"},
        TextCase{"space after a word is its end", R"({\rtf1\b bold\b0  plain})", "bold plain"},
        TextCase{"only one space ends a word", R"({\rtf1\b   x})", "  x"},
        TextCase{"escaped specials", R"({\rtf1 a\\b\{c\}d})", R"(a\b{c}d)"},
        TextCase{"non-breaking space", R"({\rtf1 1\~000})", "1\u00A0000"},
        TextCase{"optional and non-breaking hyphens", R"({\rtf1 a\-b\_c})", "a\u00ADb\u2011c"},
        TextCase{"tab", R"({\rtf1 a\tab b})", "a\tb"},
        TextCase{"named punctuation", R"({\rtf1 \emdash\endash\bullet\lquote\rquote\ldblquote\rdblquote})",
                 "—–•‘’“”"},
        TextCase{"hex bytes are Windows-1251", R"({\rtf1 \'cf\'f0\'e8\'e2\'e5\'f2, \'A8\'b8})", "Привет, Ёё"},
        TextCase{"raw bytes are Windows-1251", "{\\rtf1 \xcf\xf0\xe8 \xb9 5}", "При № 5"},
        TextCase{"code page 1251 named", R"({\rtf1\ansi\ansicpg1251 \'80\'88})", "Ђ€"},
        TextCase{"code page 1252", R"({\rtf1\ansi\ansicpg1252 \'e9\'80\'9f\'d7})", "é€Ÿ×"},
        TextCase{"unknown code page keeps 1251", R"({\rtf1\ansicpg866 \'e0})", "а"},
        TextCase{"unicode skips one replacement", R"({\rtf1 \u1093?\u1072?})", "ха"},
        TextCase{"delimiting space is no replacement", R"({\rtf1 \u1093 ?x})", "хx"},
        TextCase{"hex byte is one replacement", R"({\rtf1 \u1093\'f5x})", "хx"},
        TextCase{"uc2 skips two", R"({\rtf1\uc2 \u1093\'f5\'f5x})", "хx"},
        TextCase{"uc0 skips none", R"({\rtf1\uc0 \u1093?})", "х?"},
        TextCase{"control word is one replacement", R"({\rtf1\uc2 \u1093\foo?x})", "хx"},
        TextCase{"replacement ends at a closing brace", R"({\rtf1\uc3{\u1093}abc})", "хabc"},
        TextCase{"replacement ends at an opening brace", R"({\rtf1\uc3\u1093{x}yz})", "хxyz"},
        TextCase{"uc is scoped to its group", R"({\rtf1{\uc2 \u1093??}\u1093??})", "хх?"},
        TextCase{"negative unicode", R"({\rtf1 \u-3913?})", "\uF0B7"},
        TextCase{"surrogate pair", R"({\rtf1 \u-10179?\u-8704?})", "\U0001F600"},
        TextCase{"lone high surrogate", R"({\rtf1 \u-10179?A})", "\uFFFDA"},
        TextCase{"lone low surrogate", R"({\rtf1 \u-8704?A})", "\uFFFDA"},
        TextCase{"unicode out of range", R"({\rtf1 \u65536?\u-32769?\u99999999999999999999?})",
                 "\uFFFD\uFFFD\uFFFD"},
        TextCase{"unicode control characters dropped", R"({\rtf1 a\u0?\u10?\u9?b})", "a\tb"},
        TextCase{"font table", R"({\rtf1{\fonttbl{\f0\fswiss Arial;}{\f1 Times;}}x})", "x"},
        TextCase{"ignorable destinations", R"({\rtf1{\*\generator Gen;}{\*\unknown{inner}text}x})", "x"},
        TextCase{"info", R"({\rtf1{\info{\title T}{\author A}}x})", "x"},
        TextCase{"picture with braces in binary",
                 "{\\rtf1{\\pict\\bin4 }}{{}x}", "x"},
        TextCase{"picture hex", R"({\rtf1{\pict\wmetafile8 0102abcdef}x})", "x"},
        TextCase{"headers, footers, style sheet",
                 R"({\rtf1{\header H}{\footer F}{\stylesheet{\s0 Normal;}}{\footnote N}x})", "x"},
        TextCase{"hex escapes inside a skipped group", R"({\rtf1{\*\foo \'7d\'7b}x})", "x"},
        TextCase{"colour table has no text", R"({\rtf1{\colortbl;\red1\green2\blue3;}x})", "x"},
        TextCase{"field result shows, instruction not",
                 R"({\rtf1{\field{\*\fldinst HYPERLINK "u"}{\fldrslt link}}{\field{\fldinst PAGE}{\fldrslt 1}}})",
                 "link1"},
        TextCase{"unknown words are ignored", R"({\rtf1 a\foo b\bar-12 c\baz123d})", "abcd"},
        TextCase{"minus without digits is text", R"({\rtf1\foo-x})", "-x"},
        TextCase{"paragraphs", R"({\rtf1 a\par b\par})", "a\nb"},
        TextCase{"empty paragraph", R"({\rtf1 a\par\par b})", "a\n\nb"},
        TextCase{"line break", R"({\rtf1 a\line b})", "a\nb"},
        TextCase{"backslash before a line end is a paragraph", "{\\rtf1 a\\\r\nb}", "a\nb"},
        TextCase{"line ends in the file are nothing", "{\\rtf1 a\r\nb\nc\rd}", "abcd"},
        TextCase{"raw tab", "{\\rtf1 a\tb}", "a\tb"},
        TextCase{"text outside the document", "before{\\rtf1 in}after{\\rtf1 again}", "in"},
        TextCase{"no document", "just text, \\b no rtf", ""}),
    caseName<TextCase>);

struct FormatCase {
    const char* name;
    std::string rtf;
    // Written in the notation of describe(), where an unformatted run of 12 points in black is
    // just its quoted text.
    std::string described;
};

std::ostream& operator<<(std::ostream& out, const FormatCase& c)
{
    return out << c.name;
}

class RtfFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(RtfFormat, GivesRunsAndParagraphs)
{
    const RichText text = readRtf(GetParam().rtf);
    // Comparing one string checks run borders, formats and alignment together, and a failure
    // prints both sides in readable form.
    EXPECT_EQ(describe(text), GetParam().described);
    expectWellFormed(text);
}

// \fs21 is 10.5 points and gives 11; \fs0 is raised to 1 like \fs2, so "b" and "c" merge; \fs
// without a number goes back to 12. Colour components are clamped, 300 to ff and -5 to 00, and an
// index outside the table gives black, which is why "k", "x" and "y" share a run. A paragraph
// takes the alignment in force at its \par: in "{\qc a}\par" the group has closed by then, so the
// paragraph is left-aligned.
INSTANTIATE_TEST_SUITE_P(
    Formats, RtfFormat,
    testing::Values(
        FormatCase{"character formats", R"({\rtf1\fs20 a\b b\b0\i c\i0\ul d\ulnone e\ul1 f\ul0 g})",
                   R"(L: "a"/10pt "b"/b/10pt "c"/i/10pt "d"/u/10pt "e"/10pt "f"/u/10pt "g"/10pt)"},
        FormatCase{"parameters of toggles", R"({\rtf1\b1 a\b0 b\i5 c\i0 d})", R"(L: "a"/b "b" "c"/i "d")"},
        FormatCase{"groups restore", R"({\rtf1 a{\b\i\fs40 b{\b0 c}d}e})",
                   R"(L: "a" "b"/b/i/20pt "c"/i/20pt "d"/b/i/20pt "e")"},
        FormatCase{"plain resets", R"({\rtf1{\colortbl;\red255\green0\blue0;}\b\i\ul\fs40\cf1 a\plain b})",
                   R"(L: "a"/b/i/u/20pt/#ff0000 "b")"},
        FormatCase{"sizes", R"({\rtf1\fs21 a\fs2 b\fs0 c\fs999999999999 d\fs-4 e\fs f})",
                   R"(L: "a"/11pt "bc"/1pt "d"/1638pt "e"/1pt "f")"},
        FormatCase{"colours by index",
                   R"({\rtf1{\colortbl;\red255\green0\blue0;\red0\green128\blue255;}\cf1 r\cf2 b\cf0 k\cf9 x\cf-1 y})",
                   R"(L: "r"/#ff0000 "b"/#0080ff "kxy")"},
        FormatCase{"colour components clamped", R"({\rtf1{\colortbl;\red300\green-5\blue128;}\cf1 a})",
                   R"(L: "a"/#ff0080)"},
        FormatCase{"colour entry without components is automatic",
                   R"({\rtf1{\colortbl\red1;;\green255;}\cf0 a\cf1 b\cf2 c})", R"(L: "a"/#010000 "b" "c"/#00ff00)"},
        FormatCase{"a later colour table replaces", R"({\rtf1{\colortbl;\red9;}{\colortbl;\blue9;}\cf1 a})",
                   R"(L: "a"/#000009)"},
        FormatCase{"runs of one format merge across groups", R"({\rtf1 a{b}{\b0 c}\plain d})", R"(L: "abcd")"},
        FormatCase{"alignment", R"({\rtf1\qc a\par\qr b\par\pard c\par\qj d\par\ql e})",
                   R"(C: "a" ¶ R: "b" ¶ L: "c" ¶ J: "d" ¶ L: "e")"},
        FormatCase{"alignment at the paragraph's end counts", R"({\rtf1{\qc a}\par{\qr b\par}c})",
                   R"(L: "a" ¶ R: "b" ¶ L: "c")"},
        FormatCase{"pard keeps character formats", R"({\rtf1\b\qc a\par\pard b})", R"(C: "a"/b ¶ L: "b"/b)"},
        FormatCase{"last paragraph keeps the document's alignment", R"({\rtf1\qr a})", R"(R: "a")"},
        FormatCase{"empty paragraphs have no runs", R"({\rtf1\par\par})", "L: ¶ L:"},
        FormatCase{"line break is part of the run", R"({\rtf1 a\line{\b b}})", "L: \"a\n\" \"b\"/b"},
        FormatCase{"unicode takes the format at its place", R"({\rtf1 a{\b\u1093?}})", R"(L: "a" "х"/b)"},
        FormatCase{"closing groups past the depth limit restores the state",
                   "{\\rtf1\\b" + repeat("{", platform::kMaxRtfDepth - 1) + "\\b0" + repeat("{", 5000) + "\\b" +
                       repeat("}", 5000) + "x" + repeat("}", platform::kMaxRtfDepth - 1) + "y}",
                   R"(L: "x" "y"/b)"}),
    caseName<FormatCase>);

// Inputs built to break a reader; each must come back quickly with what could be read.
struct MalformedCase {
    const char* name;
    // A std::string rather than a pointer, because a case may hold NUL bytes and many are joined
    // from repeated pieces.
    std::string rtf;
    std::string plain;
};

std::ostream& operator<<(std::ostream& out, const MalformedCase& c)
{
    return out << c.name;
}

class RtfMalformed : public testing::TestWithParam<MalformedCase> {};

TEST_P(RtfMalformed, ReadsWhatItCanQuickly)
{
    // The steady clock is not moved by changes to the system time.
    const auto start = std::chrono::steady_clock::now();
    // Declared outside the assertion, whose statement runs in a block of its own; the result is
    // needed after it.
    RichText text;
    ASSERT_NO_THROW(text = readRtf(GetParam().rtf));
    // Taken before the checks, so that comparing long texts does not count as reading time.
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(text.plainText(), GetParam().plain);
    expectWellFormed(text);
    // A generous limit, meant to catch work that grows far faster than the input; the longest
    // cases repeat a piece 200000 times.
    EXPECT_LT(elapsed, std::chrono::seconds(2));
}

// The outer group counts as a level. With kMax - 1 braces inside it the text is exactly at the
// limit and is read; with kMax it is one level past and is left out, while "y" after the closing
// braces still appears.
const int kMax = platform::kMaxRtfDepth;

INSTANTIATE_TEST_SUITE_P(
    Inputs, RtfMalformed,
    testing::Values(
        MalformedCase{"empty", "", ""},
        MalformedCase{"truncated in text", R"({\rtf1\b abc)", "abc"},
        MalformedCase{"truncated in a word", R"({\rtf1 abc\pa)", "abc"},
        MalformedCase{"truncated in a parameter", R"({\rtf1 abc\fs2)", "abc"},
        MalformedCase{"truncated in a hex byte", R"({\rtf1 abc\'e)", "abc"},
        MalformedCase{"truncated after a quote", R"({\rtf1 abc\')", "abc"},
        MalformedCase{"lone backslash at the end", R"({\rtf1 abc\)", "abc"},
        MalformedCase{"truncated rtf word", R"({\rt)", ""},
        MalformedCase{"bad hex digits read as text", R"({\rtf1 \'zz\'4})", "zz"},
        MalformedCase{"extra closing braces", R"({\rtf1 a}}}}b)", "a"},
        MalformedCase{"unclosed groups", R"({\rtf1 {{{a{\b b)", "ab"},
        MalformedCase{"NUL bytes", std::string("{\\rtf1 a\0b\\'00c\0}", 17), "abc"},
        MalformedCase{"control bytes", "{\\rtf1 a\x01\x1f\x7f" "b\\'01\\'7f}", "ab"},
        MalformedCase{"bin past the end", R"({\rtf1 a\bin999999999999 bc})", "a"},
        MalformedCase{"negative bin", R"({\rtf1 a\bin-5 bc})", "abc"},
        MalformedCase{"huge uc", R"({\rtf1{\uc99999999 \u1093abc}d})", "хd"},
        MalformedCase{"high bytes after a backslash", "{\\rtf1 a\\\xff\\\x80" "b}", "ab"},
        MalformedCase{"nesting at the limit is read",
                      "{\\rtf1" + repeat("{", kMax - 1) + "x" + repeat("}", kMax - 1) + "y}", "xy"},
        MalformedCase{"nesting past the limit is left out",
                      "{\\rtf1" + repeat("{", kMax) + "x" + repeat("}", kMax) + "y}", "y"},
        MalformedCase{"100000 groups deep", "{\\rtf1 a" + repeat("{", 100000) + "x" + repeat("}", 100000) + "b}",
                      "ab"},
        MalformedCase{"100000 groups never closed", "{\\rtf1 a" + repeat("{\\b ", 100000) + "x", "a"},
        MalformedCase{"long control word", "{\\rtf1 a\\" + repeat("z", 200000) + " b}", "ab"},
        MalformedCase{"long parameter", "{\\rtf1\\fs" + repeat("9", 200000) + " a}", "a"},
        MalformedCase{"many paragraphs", "{\\rtf1" + repeat("\\par", 50000) + "}", repeat("\n", 49999)},
        MalformedCase{"many colour entries", "{\\rtf1{\\colortbl" + repeat(";", 200000) + "}\\cf199999 a}", "a"},
        MalformedCase{"many alternating runs", "{\\rtf1" + repeat("\\b a\\b0 b", 50000) + "}",
                      repeat("ab", 50000)},
        MalformedCase{"many unicode escapes", "{\\rtf1" + repeat("\\u-10179?", 50000) + "}",
                      repeat("\uFFFD", 50000)}),
    caseName<MalformedCase>);

TEST(RtfReader, ParagraphsAreSeparateFromLineBreaks)
{
    // Both kinds of break become a newline in plain text, so only the list of paragraphs tells
    // them apart. The last \par ends "three" and opens no fourth paragraph.
    const RichText text = readRtf(R"({\rtf1 one\line two\par\par three\par})");
    ASSERT_EQ(text.paragraphs.size(), 3u);
    EXPECT_EQ(text.paragraphs[0].text(), "one\ntwo");
    // Two \par in a row leave a paragraph that is kept but has no runs.
    EXPECT_TRUE(text.paragraphs[1].runs.empty());
    EXPECT_EQ(text.paragraphs[2].text(), "three");
}

// Random mixes of RTF pieces and raw bytes from a fixed seed, so that a failure repeats.
TEST(RtfReader, SurvivesRandomInput)
{
    // Many pieces are words without their number or groups without their end, so that joining them
    // at random gives unfinished forms. The NUL is built from a count, because the literal "\0"
    // would become an empty string.
    const std::vector<std::string> pieces = {
        "{", "}", "\\", "\\u", "\\u-", "\\'", "\\'e0", "\\par", "\\line", "\\b", "\\b0", "\\fs", "\\cf",
        "\\uc", "\\bin", "\\*", "{\\colortbl;", "\\red", ";", "{\\fonttbl", "\\plain", "\\pard", "\\qc", " ",
        "0", "9", "-", "?", "a", "\xe0", std::string(1, '\0'), "{\\rtf1", "\r\n", "\\~", "\\\\",
    };
    // The generator's sequence is fixed by the C++ standard but the distribution's algorithm is
    // not, so the same inputs are sure to repeat only with the same standard library.
    std::mt19937 random(20240607);
    const auto start = std::chrono::steady_clock::now();
    for (int iteration = 0; iteration < 4000; ++iteration) {
        // Text outside a document is dropped, so half of the inputs open one at once to reach the
        // rest of the reader. The others test how a document is found among other bytes.
        std::string input = iteration % 2 == 0 ? "{\\rtf1" : "";
        const auto length = std::uniform_int_distribution<int>(0, 400)(random);
        for (int k = 0; k < length; ++k) {
            // About one draw in three adds a single random byte, which breaks up the known pieces.
            if (random() % 3 == 0)
                input += static_cast<char>(random() % 256);
            else
                input += pieces[random() % pieces.size()];
        }
        SCOPED_TRACE(iteration);
        RichText text;
        ASSERT_NO_THROW(text = readRtf(input));
        expectWellFormed(text);
        // The shared check returns only from itself when it fails; without this the loop would go
        // on and could report thousands of failures.
        if (testing::Test::HasFatalFailure())
            return;
    }
    // One limit for all 4000 inputs together, checks included.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

TEST(RtfReader, ReadsEveryFuzzingSeed)
{
    std::vector<std::filesystem::path> files;
    // The folder comes from a macro set by the build. Anything in it that is not a regular file is
    // passed over.
    for (const auto& entry : std::filesystem::directory_iterator(VARNIKA_RTF_CORPUS))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    // An empty folder would otherwise pass without a single input being read.
    ASSERT_FALSE(files.empty());
    for (const auto& path : files) {
        SCOPED_TRACE(path.string());
        // Binary mode keeps systems that translate line ends from changing the bytes.
        std::ifstream file(path, std::ios::binary);
        // The extra parentheses around the first argument keep the line from being parsed as a
        // function declaration.
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        RichText text;
        ASSERT_NO_THROW(text = readRtf(bytes));
        expectWellFormed(text);
    }
}

TEST(RtfFile, MissingOrUnreadableFileIsAnError)
{
    const std::string missing = testing::TempDir() + "varnika-no-such-help.rtf";
    // On some systems a folder can be opened like a file and fails only when read, so it tests a
    // different failure from the missing name. Both must end in the same message.
    const std::string folder = testing::TempDir();
    for (const std::string& path : {missing, folder}) {
        SCOPED_TRACE(path);
        try {
            platform::loadRichText(path);
            // Records the failure without leaving the test, so the second path is still tried.
            ADD_FAILURE() << "no error";
        } catch (const platform::Error& error) {
            EXPECT_EQ(std::string(error.what()), "Cannot open file " + path);
        }
    }
}

TEST(RtfFile, ReadsAFileByteForByte)
{
    const std::string path = testing::TempDir() + "varnika-help-test.rtf";
    {
        // CF and F0 are "П" and "р", the NUL between them gives no text, and the escape e8 is "и".
        // The NUL also shows that the file is not read as a null-terminated string.
        static const char bytes[] = "{\\rtf1 \xcf\0\xf0\\'e8}";
        // The stream lives only in this inner block, so the file is flushed and closed before it
        // is read back.
        std::ofstream file(path, std::ios::binary);
        // The size of the array counts the NUL inside it, where strlen would stop; the one taken
        // off is the literal's own terminator.
        file.write(bytes, sizeof bytes - 1);
    }
    EXPECT_EQ(platform::loadRichText(path).plainText(), "При");
    std::filesystem::remove(path);
}

// Our own help file, as the settings dialog will show it.
class HelpFile : public testing::Test {
protected:
    // Returns the file as it is stored, without the reader, so that its encoding can be examined.
    // A file that cannot be opened gives an empty string, which the caller has to check for.
    static std::string bytes()
    {
        std::ifstream file(VARNIKA_SETTING_DIR "/Help.rtf", std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
};

TEST_F(HelpFile, ReadsIntoFormattedRussianText)
{
    const RichText help = platform::loadRichText(VARNIKA_SETTING_DIR "/Help.rtf");
    expectWellFormed(help);
    EXPECT_GE(help.paragraphs.size(), 10u);

    const std::string plain = help.plainText();
    // The search runs over the joined text, so a phrase is found even where its format changes in
    // the middle.
    for (const char* phrase :
         {"Скорость игры", "Очень быстро", "Очень медленно", "Использовать звук", "Цена билета",
          "Обозначение денег", "Сбросить", "Отмена", "Применить", "тридцати чисел", "бочонки",
          "(88 − номер хода) × цена билета", "Лото — хранитель экрана", "Приятной игры!"})
        EXPECT_NE(plain.find(phrase), std::string::npos) << phrase;
    // Nothing of the font table, the document information or the \u replacement characters shows.
    for (const char* leak : {"Tahoma", "Varnika", "Help", "?"})
        EXPECT_EQ(plain.find(leak), std::string::npos) << leak;

    bool bold = false, italic = false, coloured = false;
    for (const auto& paragraph : help.paragraphs)
        for (const TextRun& run : paragraph.runs) {
            // Each flag stays set once any run in the document has the format.
            bold = bold || run.bold;
            italic = italic || run.italic;
            coloured = coloured || run.color != platform::colors::black;
        }
    EXPECT_TRUE(bold);
    EXPECT_TRUE(italic);
    EXPECT_TRUE(coloured);

    // The title stands out: centred, bold and larger than the text under it.
    const auto& title = help.paragraphs.front();
    // A title of exactly one run means the format checked below is that of the whole title; the
    // assertion also guards the indexing.
    ASSERT_EQ(title.runs.size(), 1u);
    EXPECT_EQ(title.alignment, Alignment::Center);
    EXPECT_TRUE(title.runs[0].bold);
    // Guards the first run of the next paragraph, since an empty paragraph has none.
    ASSERT_GE(help.paragraphs[1].runs.size(), 1u);
    EXPECT_GT(title.runs[0].pointSize, help.paragraphs[1].runs[0].pointSize);
}

TEST_F(HelpFile, IsWindows1251InSeveralForms)
{
    const std::string rtf = bytes();
    ASSERT_FALSE(rtf.empty());
    // Searching backwards from position 0 can match only at the start, so this is a test for the
    // prefix.
    EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg1251", 0), 0u);
    EXPECT_NE(rtf.find("\\'"), std::string::npos);
    EXPECT_NE(rtf.find("\\u1"), std::string::npos);
    // Raw Cyrillic bytes, which UTF-8 would never hold as single bytes.
    EXPECT_NE(rtf.find(platform::cp1251::fromUtf8("Использовать звук")), std::string::npos);
    // The phrase above begins with this letter, so a file saved as UTF-8 would hold the pair. In
    // Windows-1251 the second byte, 0x98, has no character, so ordinary text does not contain it.
    EXPECT_EQ(rtf.find("\xD0\x98"), std::string::npos); // "И" in UTF-8
}

TEST(NumberFile, HoldsTheAuthorsContactInWindows1251)
{
    std::ifstream file(VARNIKA_SETTING_DIR "/number.txt", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    // The last line has to end with a CR LF break.
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    const platform::Lines lines = platform::Lines::fromBytes(bytes);
    ASSERT_GE(lines.count(), 1u);
    // Only the start of the line is compared, after decoding to UTF-8; what follows the label is
    // left open.
    EXPECT_EQ(lines.line(0).rfind("Номер ICQ автора программы: ", 0), 0u) << lines.line(0);
}

} // namespace
