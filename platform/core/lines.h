// A list of text lines, the memos: the engine's barrel lists and the settings file held in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Lines {
public:
    Lines() = default;
    Lines(std::initializer_list<std::string> lines);

    std::size_t count() const { return lines_.size(); }

    // Line i, or the empty text when there is no line i.
    std::string line(std::size_t i) const;

    // Deletes line i; nothing happens when there is no line i.
    void remove(std::size_t i);

    // Inserts before line i; i equal to count() appends. A larger i raises ListIndexError.
    void insert(std::size_t i, std::string_view text);

    // Removes line i if there is one and inserts the text at i: with exactly i lines the text is appended,
    // so lines replaced in rising order from 0 grow a short list to the length needed.
    void replace(std::size_t i, std::string_view text);

    void add(std::string_view text);
    void clear();

    // The whole text: every line followed by CR LF.
    std::string text() const;

    // Replaces every line by the lines of a text; CR LF, a lone CR and a lone LF each end a line.
    void setText(std::string_view text);

    // Reads the bytes of a Windows-1251 file. Lines keep their bytes, so that a line nobody replaced
    // goes back byte for byte, including bytes without a character in the code page.
    static Lines fromBytes(std::string_view bytes);

    // Bytes for a file: every line break as CR LF; the last line goes without one only when it came
    // from a file without a final break and nobody replaced it since.
    std::string toBytes() const;

private:
    // How a line stood in the file it was read from.
    struct FileOrigin {
        std::string bytes;
        bool hadBreak = true;      // a line break followed it in the file
    };
    // Lines move on every shuffle step, so a line is a plain record that moves as a few bytes: its text
    // lies in one buffer shared by all the lines. A list holds ninety lines at most in play, so removing
    // one moves a kilobyte at worst, in one piece.
    struct Line {
        std::uint32_t offset;      // where the text starts in texts_
        std::uint32_t length;
        std::int32_t origin;       // into origins_ while nobody replaced a line read from a file; -1 otherwise
    };

    Line store(std::string_view text, std::int32_t origin = -1);
    std::string_view textOf(const Line& l) const { return std::string_view(texts_).substr(l.offset, l.length); }
    // Removed lines leave their text behind; once that is most of the buffer, the buffer is rebuilt.
    void dropText(const Line& l);

    std::vector<Line> lines_;
    std::string texts_;
    std::size_t unusedText_ = 0;
    std::vector<FileOrigin> origins_;
};

} // namespace platform
