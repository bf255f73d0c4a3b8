// The program's type faces on this desktop: each face the forms name, mapped to close equivalents that
// also carry Cyrillic; and text laid out and measured once, the way it is drawn.
#pragma once

#include "core/element.h"
#include "core/geometry.h"
#include "core/lru_cache.h"

#include <QFont>
#include <QFontMetrics>
#include <QTextLayout>

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

namespace platform {

QFont toQFont(const Font& font);

// Each font made once, and each caption laid out once in its font: the table has hundreds of labels in a
// handful of fonts, and a move shows again captions it has shown many times ("45", "Ход: 12"). What it
// keeps is bounded in bytes, each caption costed by its text, its layout and its glyphs: counters that
// only grow ("Сыгранно игр: 1234") bring a new caption every game, and a currency word may be any length.
class CaptionCache {
public:
    // Shaped once: the same layout gives the size and draws the glyphs.
    struct Caption {
        std::unique_ptr<QTextLayout> layout;
        Size size;         // what the label takes on screen, as the font's metrics measure the text
    };

    // Holds the few hundred captions a game shows again and again with room to spare, and fills within
    // minutes with the captions shown only once, so that memory is flat from then on.
    static constexpr std::size_t kMostBytes = 2u << 20;

    explicit CaptionCache(std::size_t mostBytes = kMostBytes) : captions_(mostBytes) {}

    const QFont& font(const Font& font) { return face(font).font; }
    // The caption stays valid until another caption is asked for.
    const Caption& caption(std::string_view text, const Font& font);

    // What the captions kept cost, counted as the bound counts it.
    std::size_t bytes() const { return captions_.bytes() + (oversized_ ? oversized_->cost : 0); }
    std::size_t mostBytes() const { return captions_.mostBytes(); }

private:
    struct Face {
        QFont font;
        QFontMetrics metrics;
    };
    using FaceKey = std::tuple<std::string, int, bool>;

    // A caption that alone would take more than this share of the bound is not kept among the others, which
    // it would push out; it is kept on its own while it is being drawn, within the bound (one that alone
    // takes more than the bound is kept alone).
    static constexpr std::size_t kLargestShare = 8;
    struct Oversized {
        std::string key;
        Caption caption;
        std::size_t cost;
    };

    const Face& face(const Font& font);
    Caption layOut(std::string_view text, const Face& face) const;

    // The faces the forms name: a handful, kept for the program's life.
    std::map<FaceKey, Face> faces_;
    LruCache<std::string, Caption> captions_;
    std::optional<Oversized> oversized_;
};

class QtTextMetrics : public TextMetrics {
public:
    explicit QtTextMetrics(CaptionCache& captions) : captions_(captions) {}
    Size textSize(std::string_view text, const Font& font) const override;

private:
    CaptionCache& captions_;
};

} // namespace platform
