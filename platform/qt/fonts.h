// The program's type faces on this desktop: each face the forms name, mapped to close equivalents that
// also carry Cyrillic; and text laid out and measured once, the way it is drawn.
#pragma once

#include "core/element.h"
#include "core/geometry.h"

#include <QFont>
#include <QFontMetrics>
#include <QTextLayout>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>

namespace platform {

QFont toQFont(const Font& font);

// Each font made once, and each caption laid out once in its font: the table has hundreds of labels in a
// handful of fonts, and a move shows again captions it has shown many times ("45", "Ход: 12").
class CaptionCache {
public:
    // Shaped once: the same layout gives the size and draws the glyphs.
    struct Caption {
        std::unique_ptr<QTextLayout> layout;
        Size size;         // what the label takes on screen, as the font's metrics measure the text
    };

    const QFont& font(const Font& font) { return face(font).font; }
    const Caption& caption(std::string_view text, const Font& font);

private:
    struct Face {
        QFont font;
        QFontMetrics metrics;
    };
    using FaceKey = std::tuple<std::string, int, bool>;

    const Face& face(const Font& font);

    std::map<FaceKey, Face> faces_;
    // Captions of counters that only grow ("Сыгранно игр: 1234") would fill it over the hours, so it
    // starts afresh when full; what a move shows is laid out again at most once.
    static constexpr std::size_t kMostCaptions = 4096;
    std::unordered_map<std::string, Caption> captions_;
};

class QtTextMetrics : public TextMetrics {
public:
    explicit QtTextMetrics(CaptionCache& captions) : captions_(captions) {}
    Size textSize(std::string_view text, const Font& font) const override;

private:
    CaptionCache& captions_;
};

} // namespace platform
