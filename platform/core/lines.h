// A list of text lines, the memos: the engine's barrel lists and the settings file held in memory.
#pragma once

#include <cstddef>
#include <deque>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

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
    void insert(std::size_t i, std::string text);

    void add(std::string text);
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
    // Lines move on every shuffle step, so the file origin, which few lines have, stays out of the way.
    struct Line {
        std::string text;                          // what the program sees, UTF-8
        std::shared_ptr<const FileOrigin> origin;  // set while nobody replaced a line read from a file
    };

    // Barrels leave the order list from its front on every move: a deque takes them from there in no time.
    std::deque<Line> lines_;
};

} // namespace platform
