// The memo lines, which remember the bytes they were read from so that untouched lines are written back unchanged.
#include "core/lines.h"

#include "core/cp1251.h"
#include "core/errors.h"

#include <utility>
#include <vector>

namespace platform {

namespace {

// The text is a view into the string given to split, so a piece is good only while that string
// lives.
struct Piece {
    std::string_view text;
    bool hadBreak = true;
};

// CR LF, a lone CR and a lone LF all end a line; the same bytes in Windows-1251 and in UTF-8.
std::vector<Piece> split(std::string_view text)
{
    std::vector<Piece> pieces;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        pieces.push_back({text.substr(start, i - start)});
        // CR LF is one break: without this skip its LF would add an empty line.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // Only text after the last break makes a piece without one: "a\nb" gives a and an unbroken b,
    // "a\n" gives a alone, and an empty text gives nothing.
    if (start < text.size())
        pieces.push_back({text.substr(start), false});
    return pieces;
}

} // namespace

Lines::Lines(std::initializer_list<std::string> lines)
{
    for (const std::string& text : lines)
        add(text);
}

std::string Lines::line(std::size_t i) const
{
    return i < lines_.size() ? std::string(textOf(lines_[i])) : std::string();
}

void Lines::remove(std::size_t i)
{
    if (i >= lines_.size())
        return;
    // Copied before the erase, since dropText needs its length once lines_ holds only the lines
    // that stay.
    const Line gone = lines_[i];
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
    dropText(gone);
}

void Lines::insert(std::size_t i, std::string_view text)
{
    if (i > lines_.size())
        throw ListIndexError(static_cast<long long>(i));
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(i), store(text));
}

void Lines::replace(std::size_t i, std::string_view text)
{
    // The new line is stored without an origin, so toBytes encodes its text instead of repeating
    // the file's bytes.
    remove(i);
    insert(i, text);
}

void Lines::add(std::string_view text)
{
    lines_.push_back(store(text));
}

void Lines::clear()
{
    lines_.clear();
    texts_.clear();
    unusedText_ = 0;
    origins_.clear();
}

std::string Lines::text() const
{
    std::string out;
    for (const Line& l : lines_)
        out.append(textOf(l)).append("\r\n");
    return out;
}

void Lines::setText(std::string_view text)
{
    clear();
    for (const Piece& piece : split(text))
        lines_.push_back(store(piece.text));
}

Lines Lines::fromBytes(std::string_view bytes)
{
    Lines result;
    for (const Piece& piece : split(bytes)) {
        // The origin goes in first, as the line stores its index. Origins of removed lines stay
        // until clear, so the indices of the others hold.
        result.origins_.push_back({std::string(piece.text), piece.hadBreak});
        result.lines_.push_back(result.store(cp1251::toUtf8(piece.text), static_cast<std::int32_t>(result.origins_.size() - 1)));
    }
    return result;
}

std::string Lines::toBytes() const
{
    std::string out;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& l = lines_[i];
        const FileOrigin* origin = l.origin >= 0 ? &origins_[static_cast<std::size_t>(l.origin)] : nullptr;
        out += origin ? origin->bytes : cp1251::fromUtf8(textOf(l));
        // Read from "a\nb", the list gives "a\r\nb"; with a line added after b, b is no longer
        // last and gets its CR LF.
        const bool keepMissingBreak = i + 1 == lines_.size() && origin && !origin->hadBreak;
        if (!keepMissingBreak)
            out += "\r\n";
    }
    return out;
}

Lines::Line Lines::store(std::string_view text, std::int32_t origin)
{
    const Line l{static_cast<std::uint32_t>(texts_.size()), static_cast<std::uint32_t>(text.size()), origin};
    texts_.append(text);
    return l;
}

void Lines::dropText(const Line& l)
{
    unusedText_ += l.length;
    // No line refers to the buffer or the origins any more, so both can go at once.
    if (lines_.empty()) {
        clear();
        return;
    }
    // With 10000 bytes stored, 4999 unused are left alone and 5000 start a rebuild; below 4096
    // unused, none happens.
    if (unusedText_ < 4096 || unusedText_ < texts_.size() / 2)
        return;
    std::string kept;
    kept.reserve(texts_.size() - unusedText_);
    for (Line& line : lines_) {
        // Read through the old offset before it is overwritten; texts_ must stay as it is until
        // every line is copied.
        const std::string_view text = textOf(line);
        line.offset = static_cast<std::uint32_t>(kept.size());
        kept.append(text);
    }
    texts_ = std::move(kept);
    unusedText_ = 0;
}

} // namespace platform
