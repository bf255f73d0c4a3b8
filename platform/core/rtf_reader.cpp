// The RTF reader: one pass over the bytes with an explicit stack of group states, so no input can recurse.
#include "core/rtf_reader.h"

#include "core/cp1251.h"
#include "core/errors.h"
#include "core/regular_file.h"
#include "core/utf8.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace platform {

namespace {

// Turns RTF bytes into paragraphs of formatted runs. Reader::read() sends each byte to the handler
// for a brace, a backslash or plain text; control words are looked up in one table and either
// change the current GroupState or produce text. Text passes the checks for pending replacement
// characters, ignored groups and destination, then goes through emit() to append(), which stamps
// it with the format of that moment, and endParagraph() moves the finished paragraph to the
// result. Malformed input raises no error here: what makes no sense is passed over.
std::string utf8(char32_t c)
{
    std::string out;
    appendUtf8(out, c);
    return out;
}

// A code page as the UTF-8 of each byte. Control bytes map to nothing: in RTF text they carry no meaning,
// and the breaks the reader makes itself must stay the only ones.
using CodePage = std::array<std::string, 256>;

const CodePage& windows1251()
{
    // Built on the first call and kept for the program's life, so the reader can hold a pointer to
    // it.
    static const CodePage table = [] {
        CodePage t;
        for (int b = 0x20; b < 0x100; ++b) {
            const char c = static_cast<char>(b);
            if (b != 0x7F)
                t[static_cast<std::size_t>(b)] = cp1251::toUtf8(std::string_view(&c, 1));
        }
        return t;
    }();
    return table;
}

const CodePage& windows1252()
{
    // 0x80..0x9F; the rest of the upper half is Latin-1, which is Unicode's own order.
    static constexpr std::array<char32_t, 32> kHigh = {
        0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, // 88
        0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178, // 98
    };
    static const CodePage table = [] {
        CodePage t;
        for (int b = 0x20; b < 0x100; ++b) {
            if (b == 0x7F)
                continue;
            // Byte 0x93 takes entry 0x13 of the array, U+201C, while 0xE9 is U+00E9 as it stands.
            const char32_t c = b >= 0x80 && b < 0xA0 ? kHigh[static_cast<std::size_t>(b - 0x80)]
                                                     : static_cast<char32_t>(b);
            t[static_cast<std::size_t>(b)] = utf8(c);
        }
        return t;
    }();
    return table;
}

// Where a group's content goes. It is part of the saved state, so the closing brace brings back
// the destination outside the group.
enum class Destination : std::uint8_t { Text, ColorTable, Skip };

// What a group saves on entry and gets back on exit.
struct GroupState {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    // Half points, as \fs counts them: 24 is 12 points, the default size of a TextRun.
    int halfPoints = 24;
    int colorIndex = 0;
    int unicodeSkip = 1;
    Alignment alignment = Alignment::Left;
    Destination destination = Destination::Text;
};

// What a control word does; several names may share one action, as the kinds of underline do.
enum class Word : std::uint8_t {
    Par, Line, Tab, Pard, Plain, Bold, Italic, Underline, UnderlineNone, FontSize, Color, AlignLeft, AlignCenter,
    AlignRight, AlignJustify, Unicode, UnicodeSkip, AnsiCodePage, Bin, ColorTable, Red, Green, Blue, Skip, Symbol,
};

struct WordAction {
    Word word;
    char32_t symbol = 0; // for Word::Symbol
};

const std::unordered_map<std::string_view, WordAction>& words()
{
    // The keys are views of string literals, which live as long as the program, so the table owns
    // no text. Names match with their case.
    static const std::unordered_map<std::string_view, WordAction> table = [] {
        std::unordered_map<std::string_view, WordAction> t{
            {"par", {Word::Par}},
            {"line", {Word::Line}},
            {"tab", {Word::Tab}},
            {"pard", {Word::Pard}},
            {"plain", {Word::Plain}},
            {"b", {Word::Bold}},
            {"i", {Word::Italic}},
            {"ul", {Word::Underline}},
            {"uld", {Word::Underline}},
            {"uldb", {Word::Underline}},
            {"ulw", {Word::Underline}},
            {"uldash", {Word::Underline}},
            {"ulwave", {Word::Underline}},
            {"ulth", {Word::Underline}},
            {"ulnone", {Word::UnderlineNone}},
            {"fs", {Word::FontSize}},
            {"cf", {Word::Color}},
            {"ql", {Word::AlignLeft}},
            {"qc", {Word::AlignCenter}},
            {"qr", {Word::AlignRight}},
            {"qj", {Word::AlignJustify}},
            {"u", {Word::Unicode}},
            {"uc", {Word::UnicodeSkip}},
            {"ansicpg", {Word::AnsiCodePage}},
            {"bin", {Word::Bin}},
            {"colortbl", {Word::ColorTable}},
            {"red", {Word::Red}},
            {"green", {Word::Green}},
            {"blue", {Word::Blue}},
            {"emdash", {Word::Symbol, 0x2014}},
            {"endash", {Word::Symbol, 0x2013}},
            {"emspace", {Word::Symbol, 0x2003}},
            {"enspace", {Word::Symbol, 0x2002}},
            {"bullet", {Word::Symbol, 0x2022}},
            {"lquote", {Word::Symbol, 0x2018}},
            {"rquote", {Word::Symbol, 0x2019}},
            {"ldblquote", {Word::Symbol, 0x201C}},
            {"rdblquote", {Word::Symbol, 0x201D}},
        };
        // Destinations whose text is not part of what the reader sees; every "{\*\..." group is skipped too.
        for (std::string_view name :
             {"fonttbl", "stylesheet", "info", "pict", "header", "headerl", "headerr", "headerf", "footer",
              "footerl", "footerr", "footerf", "footnote", "fldinst", "object", "objdata", "themedata",
              "colorschememapping", "latentstyles", "datastore", "listtable", "listoverridetable", "rsidtbl",
              "generator", "filetbl", "revtbl", "xmlnstbl", "mmathPr", "author", "operator", "title", "subject",
              "keywords", "comment", "doccomm", "company", "pntext", "pntxta", "pntxtb", "listtext", "annotation",
              "atnid", "atnauthor", "bkmkstart", "bkmkend", "txe", "xe", "tc", "nonshppict", "userprops",
              "docvar", "private", "buptim", "creatim", "printim", "revtim"})
            t.emplace(name, WordAction{Word::Skip});
        return t;
    }();
    return table;
}

// Numbers beyond this are saturated while they are read; no meaningful parameter comes near it.
constexpr int kParameterLimit = 1'000'000'000;

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The value of a hex digit in either case, or -1 for anything else, which is how hexByte() notices
// a broken escape.
int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

class Reader {
public:
    explicit Reader(std::string_view input) : in_(input) {}

    RichText read()
    {
        // Bytes before the opening are passed over, and input without it gives an empty text.
        const std::size_t start = in_.find("{\\rtf");
        if (start == std::string_view::npos)
            return {};
        // The opening brace is entered by hand: the state pushed here makes a stack of one mean
        // the outer group, which closeGroup() relies on. The word \rtf itself is then read as an
        // unknown word and ignored.
        pos_ = start + 1;
        saved_.push_back(state_);
        // Stops at the brace that closes the outer group, so bytes after it are not read; input
        // that ends early just stops.
        while (pos_ < in_.size() && !finished_) {
            const char c = in_[pos_++];
            if (c == '{')
                openGroup();
            else if (c == '}')
                closeGroup();
            else if (c == '\\')
                control();
            else
                character(static_cast<unsigned char>(c));
        }
        // This may add a run, so it has to come before the test for an unfinished paragraph.
        flushSurrogate();
        // Text with no \par after it still makes a paragraph, while a final \par leaves no blank
        // line behind.
        if (!paragraph_.runs.empty())
            endParagraph();
        return std::move(out_);
    }

private:
    bool ignoring() const { return ignoredDepth_ > 0 || state_.destination == Destination::Skip; }

    // Replacement characters after \u end at a brace, so a group boundary is never swallowed.
    void openGroup()
    {
        skipChars_ = 0;
        // Past the limit groups are only counted, which bounds the stack. Once one is ignored
        // those inside it must be counted too, or their closing braces would pop states that
        // belong to groups outside.
        if (ignoredDepth_ > 0 || saved_.size() >= static_cast<std::size_t>(kMaxRtfDepth))
            ++ignoredDepth_;
        else
            saved_.push_back(state_);
    }

    void closeGroup()
    {
        skipChars_ = 0;
        if (ignoredDepth_ > 0) {
            --ignoredDepth_;
            return;
        }
        // The outer group's own state is kept: it formats a last paragraph that has no \par.
        if (saved_.size() == 1) {
            finished_ = true;
            return;
        }
        state_ = saved_.back();
        saved_.pop_back();
    }

    // A replacement character of a \u escape is swallowed whole, whatever it is.
    bool swallowReplacement()
    {
        if (skipChars_ == 0)
            return false;
        --skipChars_;
        return true;
    }

    void control()
    {
        if (pos_ >= in_.size())
            return;
        if (isLetter(in_[pos_])) {
            controlWord();
            return;
        }
        const char symbol = in_[pos_++];
        // Goes before the checks below, so that the two digits are consumed even where the
        // character is not wanted; otherwise they would be read as text.
        if (symbol == '\'') {
            hexByte();
            return;
        }
        if (swallowReplacement() || ignoring())
            return;
        if (symbol == '*') {
            // Silences the rest of this group only, as closeGroup() restores the outer
            // destination.
            state_.destination = Destination::Skip;
            return;
        }
        if (state_.destination != Destination::Text)
            return;
        switch (symbol) {
        case '\\':
        case '{':
        case '}':
            // The view points at a local variable, which is enough because append() copies the
            // text before this returns.
            emit(std::string_view(&symbol, 1));
            break;
        // The next three are the no-break space, the soft hyphen and the no-break hyphen.
        case '~':
            emitCodePoint(0x00A0);
            break;
        case '-':
            emitCodePoint(0x00AD);
            break;
        case '_':
            emitCodePoint(0x2011);
            break;
        // A backslash before a line end acts as \par. With a CR LF pair the CR ends the paragraph
        // and character() drops the LF, so only one paragraph ends.
        case '\r':
        case '\n':
            endParagraph();
            break;
        default:
            break;
        }
    }

    void hexByte()
    {
        int value = 0;
        for (int digit = 0; digit < 2; ++digit) {
            const int v = pos_ < in_.size() ? hexValue(in_[pos_]) : -1;
            if (v < 0)
                return; // the following bytes are read as they stand
            // For \'e9 the value goes from 14 to 14 * 16 + 9 = 233, the index into the code page.
            value = value * 16 + v;
            ++pos_;
        }
        // Tested once both digits are read, so the whole escape counts as one replacement
        // character.
        if (swallowReplacement() || ignoring() || state_.destination != Destination::Text)
            return;
        emit((*codePage_)[static_cast<std::size_t>(value)]);
    }

    void controlWord()
    {
        const std::size_t nameStart = pos_;
        while (pos_ < in_.size() && isLetter(in_[pos_]))
            ++pos_;
        const std::string_view name = in_.substr(nameStart, pos_ - nameStart);

        std::optional<int> parameter;
        // A minus belongs to the word only when a digit follows; otherwise it is left to be read
        // as text.
        const bool negative = pos_ + 1 < in_.size() && in_[pos_] == '-' && isDigit(in_[pos_ + 1]);
        if (negative)
            ++pos_;
        if (pos_ < in_.size() && isDigit(in_[pos_])) {
            long long value = 0;
            while (pos_ < in_.size() && isDigit(in_[pos_])) {
                // The cap is applied at each digit, so the next multiplication cannot overflow and
                // the result fits an int, yet all the digits are consumed.
                value = std::min<long long>(value * 10 + (in_[pos_] - '0'), kParameterLimit);
                ++pos_;
            }
            parameter = static_cast<int>(negative ? -value : value);
        }
        // One space ends the word and is part of it; a second one is text.
        if (pos_ < in_.size() && in_[pos_] == ' ')
            ++pos_;

        const auto found = words().find(name);
        if (found == words().end()) {
            // An unknown word still counts as a replacement character. Otherwise only the word is
            // dropped, and the text after it is read as usual.
            swallowReplacement();
            return;
        }
        const WordAction action = found->second;
        // \bin's bytes are data whatever the state, or a brace among them would be read as structure.
        if (action.word == Word::Bin) {
            // Cut to what is left of the input, so that pos_ never passes its end.
            if (parameter && *parameter > 0)
                pos_ += std::min(static_cast<std::size_t>(*parameter), in_.size() - pos_);
            return;
        }
        if (swallowReplacement() || ignoring())
            return;
        // Inside the colour table no word may reach apply(), where it could change the format or
        // add text.
        if (state_.destination == Destination::ColorTable) {
            colorComponent(action.word, parameter);
            return;
        }
        apply(action, parameter);
    }

    // A toggle with no number turns the format on, as \b does, and \b0 turns it off.
    static bool on(const std::optional<int>& parameter) { return !parameter || *parameter != 0; }

    void apply(const WordAction& action, const std::optional<int>& parameter)
    {
        switch (action.word) {
        case Word::Par:
            endParagraph();
            break;
        case Word::Line:
            emit("\n");
            break;
        case Word::Tab:
            emit("\t");
            break;
        case Word::Pard:
            // Resets the paragraph's format only; the character format is left to \plain.
            state_.alignment = Alignment::Left;
            break;
        case Word::Plain:
            state_.bold = state_.italic = state_.underline = false;
            // Read from a fresh state, so that the default size is written down in one place.
            state_.halfPoints = GroupState{}.halfPoints;
            state_.colorIndex = 0;
            break;
        case Word::Bold:
            state_.bold = on(parameter);
            break;
        case Word::Italic:
            state_.italic = on(parameter);
            break;
        case Word::Underline:
            state_.underline = on(parameter);
            break;
        case Word::UnderlineNone:
            state_.underline = false;
            break;
        case Word::FontSize:
            // Word's own bounds: 1 to 1638 points.
            state_.halfPoints = parameter ? std::clamp(*parameter, 2, 3276) : GroupState{}.halfPoints;
            break;
        case Word::Color:
            // Never negative, which color() needs before it turns the index into an unsigned one.
            state_.colorIndex = parameter ? std::max(*parameter, 0) : 0;
            break;
        case Word::AlignLeft:
            state_.alignment = Alignment::Left;
            break;
        case Word::AlignCenter:
            state_.alignment = Alignment::Center;
            break;
        case Word::AlignRight:
            state_.alignment = Alignment::Right;
            break;
        case Word::AlignJustify:
            state_.alignment = Alignment::Justify;
            break;
        case Word::Unicode:
            // Without a number there is no character, and so no replacement to wait for.
            if (parameter) {
                unicode(*parameter);
                skipChars_ = state_.unicodeSkip;
            }
            break;
        case Word::UnicodeSkip:
            state_.unicodeSkip = parameter ? std::clamp(*parameter, 0, 255) : 1;
            break;
        case Word::AnsiCodePage:
            // Any other page, or no number, leaves the page in use as it was.
            if (parameter == 1251)
                codePage_ = &windows1251();
            else if (parameter == 1252)
                codePage_ = &windows1252();
            break;
        case Word::ColorTable:
            state_.destination = Destination::ColorTable;
            // A second table replaces the first rather than adding to it, and a half-read entry is
            // dropped with it.
            colors_.clear();
            entry_.reset();
            break;
        case Word::Skip:
            state_.destination = Destination::Skip;
            break;
        case Word::Symbol:
            emitCodePoint(action.symbol);
            break;
        // Listed so that the switch names every word: the colours count only inside the colour
        // table, and controlWord() has dealt with \bin before this.
        case Word::Red:
        case Word::Green:
        case Word::Blue:
        case Word::Bin:
            break;
        }
    }

    void colorComponent(Word word, const std::optional<int>& parameter)
    {
        if (word != Word::Red && word != Word::Green && word != Word::Blue)
            return;
        // An entry comes into being with its first component, so a semicolon with none before it
        // records an empty one.
        if (!entry_)
            entry_ = Color{};
        // Clamped before the cast, which would wrap: 300 becomes 255 and not 44.
        const auto value = static_cast<std::uint8_t>(std::clamp(parameter.value_or(0), 0, 255));
        (word == Word::Red ? entry_->r : word == Word::Green ? entry_->g : entry_->b) = value;
    }

    void character(unsigned char c)
    {
        // Line ends in the source are layout of the file, not of the text, and are no characters at all.
        if (c == '\r' || c == '\n')
            return;
        if (swallowReplacement() || ignoring())
            return;
        if (state_.destination == Destination::ColorTable) {
            // In "{\colortbl;\red255\green0\blue0;}" the first semicolon stores the empty entry 0
            // and the second stores red as entry 1, the one \cf1 picks.
            if (c == ';') {
                colors_.push_back(entry_);
                entry_.reset();
            }
            return;
        }
        // A tab is a control byte and so has an empty place in the code page; it is let through
        // here, while the others become empty text that emit() drops.
        emit(c == '\t' ? std::string_view("\t") : std::string_view((*codePage_)[c]));
    }

    // N is a signed 16-bit number; a pair of surrogates makes one character beyond the basic plane.
    void unicode(int n)
    {
        if (n < -32768 || n > 65535) {
            emitCodePoint(0xFFFD);
            return;
        }
        // Negative numbers stand for the upper half of the range: -4064 is 61472, or U+F020.
        const auto c = static_cast<char32_t>(n < 0 ? n + 65536 : n);
        if (c >= 0xD800 && c < 0xDC00) {
            // An earlier high surrogate still waiting has lost its chance of a partner, so it is
            // written out before this one takes its place.
            flushSurrogate();
            highSurrogate_ = c;
        } else if (c >= 0xDC00 && c < 0xE000) {
            if (highSurrogate_ != 0) {
                // D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
                const char32_t full = 0x10000 + ((highSurrogate_ - 0xD800) << 10) + (c - 0xDC00);
                // Cleared first, or emit() would take it for an unpaired one and put U+FFFD before
                // the character.
                highSurrogate_ = 0;
                emitCodePoint(full);
            } else {
                emitCodePoint(0xFFFD);
            }
        } else if (c == '\t' || c >= 0x20) {
            emitCodePoint(c);
        }
    }

    void emitCodePoint(char32_t c)
    {
        std::string text;
        appendUtf8(text, c);
        emit(text);
    }

    void emit(std::string_view text)
    {
        // Returns before the flush, so a byte that maps to nothing does not part the two halves of
        // a pair.
        if (text.empty())
            return;
        flushSurrogate();
        append(text);
    }

    // A high surrogate that no low one follows stands for a character that cannot be known.
    void flushSurrogate()
    {
        if (highSurrogate_ == 0)
            return;
        // Written through append(), with the mark U+FFFD given as its three UTF-8 bytes.
        highSurrogate_ = 0;
        append("\xEF\xBF\xBD");
    }

    void append(std::string_view text)
    {
        TextRun format;
        format.bold = state_.bold;
        format.italic = state_.italic;
        format.underline = state_.underline;
        // Half points are rounded up to whole points: 24 gives 12 and 25 gives 13. The lower bound
        // of 2 set for \fs keeps the size at 1 or more.
        format.pointSize = (state_.halfPoints + 1) / 2;
        format.color = color(state_.colorIndex);
        // Runs are split by format and not by group, so neighbouring groups with the same format
        // share one run.
        if (paragraph_.runs.empty() || !paragraph_.runs.back().sameFormat(format))
            paragraph_.runs.push_back(std::move(format));
        paragraph_.runs.back().text += text;
    }

    // Entry 0 is usually empty, the "automatic" colour; an index past the table is automatic too.
    Color color(int index) const
    {
        const auto i = static_cast<std::size_t>(index);
        // Looked up as text is added, so a colour table has to come before the text that uses it.
        return i < colors_.size() && colors_[i] ? *colors_[i] : colors::black;
    }

    // The paragraph takes the alignment in force at its end, as RTF keeps it on the paragraph mark.
    void endParagraph()
    {
        // A surrogate still waiting belongs to the paragraph that ends here, not to the next.
        flushSurrogate();
        paragraph_.alignment = state_.alignment;
        out_.paragraphs.push_back(std::move(paragraph_));
        // Assigned anew because the paragraph was just moved from and is about to be filled again.
        paragraph_ = {};
    }

    // Only a view: the bytes must outlive the reader.
    std::string_view in_;
    std::size_t pos_ = 0;
    bool finished_ = false;

    GroupState state_;
    std::vector<GroupState> saved_; // one per open group up to kMaxRtfDepth
    std::size_t ignoredDepth_ = 0;  // groups open beyond that, whose content is left out
    int skipChars_ = 0;             // replacement characters of the last \u still to swallow
    // Zero while none is waiting for its low half.
    char32_t highSurrogate_ = 0;
    // The page used until \ansicpg names another the reader knows.
    const CodePage* codePage_ = &windows1251();

    std::vector<std::optional<Color>> colors_;
    std::optional<Color> entry_; // the colour table entry being read

    Paragraph paragraph_;
    RichText out_;
};

} // namespace

RichText readRtf(std::string_view bytes)
{
    return Reader(bytes).read();
}

RichText loadRichText(const std::string& path)
{
    // The bytes live until readRtf() returns, and the result holds its own copies. A file that
    // cannot be read raises the error of readRegularFile().
    return readRtf(readRegularFile(path));
}

} // namespace platform
