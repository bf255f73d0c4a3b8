// Formatted text as the help reader hands it over: paragraphs of runs that share one character format.
#pragma once

#include "core/geometry.h"

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

// A stretch of text in one format. A line break inside the paragraph is kept in the text as '\n'.
struct TextRun {
    std::string text; // UTF-8
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int pointSize = 12;
    Color color = colors::black;

    bool sameFormat(const TextRun& o) const
    {
        return bold == o.bold && italic == o.italic && underline == o.underline && pointSize == o.pointSize &&
               color == o.color;
    }
    bool operator==(const TextRun&) const = default;
};

enum class Alignment { Left, Center, Right, Justify };

// An empty paragraph, with no runs, is a blank line.
struct Paragraph {
    std::vector<TextRun> runs;
    Alignment alignment = Alignment::Left;

    std::string text() const
    {
        std::string out;
        for (const TextRun& run : runs)
            out += run.text;
        return out;
    }
    bool operator==(const Paragraph&) const = default;
};

struct RichText {
    std::vector<Paragraph> paragraphs;

    // Every paragraph's text, joined by '\n'.
    std::string plainText() const
    {
        std::string out;
        for (std::size_t i = 0; i < paragraphs.size(); ++i) {
            if (i > 0)
                out += '\n';
            out += paragraphs[i].text();
        }
        return out;
    }
    bool operator==(const RichText&) const = default;
};

} // namespace platform
