// The memo lines, which remember the bytes they were read from so that untouched lines are written back unchanged.
#include "core/lines.h"

#include "core/cp1251.h"
#include "core/errors.h"

#include <utility>
#include <vector>

namespace platform {

namespace {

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
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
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
    return i < lines_.size() ? lines_[i].text : std::string();
}

void Lines::remove(std::size_t i)
{
    if (i < lines_.size())
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
}

void Lines::insert(std::size_t i, std::string text)
{
    if (i > lines_.size())
        throw ListIndexError(static_cast<long long>(i));
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(i), Line{std::move(text), nullptr});
}

void Lines::add(std::string text)
{
    lines_.push_back(Line{std::move(text), nullptr});
}

void Lines::clear()
{
    lines_.clear();
}

std::string Lines::text() const
{
    std::string out;
    for (const Line& l : lines_)
        out.append(l.text).append("\r\n");
    return out;
}

void Lines::setText(std::string_view text)
{
    lines_.clear();
    for (const Piece& piece : split(text))
        add(std::string(piece.text));
}

Lines Lines::fromBytes(std::string_view bytes)
{
    Lines result;
    for (const Piece& piece : split(bytes))
        result.lines_.push_back({cp1251::toUtf8(piece.text), std::make_shared<const FileOrigin>(std::string(piece.text), piece.hadBreak)});
    return result;
}

std::string Lines::toBytes() const
{
    std::string out;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& l = lines_[i];
        out += l.origin ? l.origin->bytes : cp1251::fromUtf8(l.text);
        const bool keepMissingBreak = i + 1 == lines_.size() && l.origin && !l.origin->hadBreak;
        if (!keepMissingBreak)
            out += "\r\n";
    }
    return out;
}

} // namespace platform
