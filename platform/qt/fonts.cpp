// The program's type faces on this desktop: each face the forms name, mapped to close equivalents that
// also carry Cyrillic; and text measured the way it is drawn.
#include "qt/fonts.h"

#include <QStringList>

#include <utility>

namespace platform {

namespace {

// Each face the forms name stands in for one face of this desktop that has the Latin letters, the digits and
// the Cyrillic letters alike, so that no caption is drawn in two faces, and whose widths keep every caption in
// the place laid out for it. Tahoma: PT Sans, drawn for Russian, as narrow as Tahoma ("продолжительность"
// fits the 100 pixels of its wrapped label). Comic Sans MS: Andika Compact, a friendly schoolbook hand that
// keeps the longest flat button's caption within its 209 pixels. DejaVu is there when nothing else is.
const std::map<std::string, QStringList>& equivalents()
{
    static const std::map<std::string, QStringList> table{
        {"Comic Sans MS", {"Andika Compact", "Andika", "DejaVu Sans"}},
        {"Times New Roman", {"Liberation Serif", "DejaVu Serif"}},
        {"Tahoma", {"PT Sans", "DejaVu Sans Condensed", "DejaVu Sans"}},
        {"MS Sans Serif", {"Liberation Sans", "DejaVu Sans"}},
    };
    return table;
}

} // namespace

QFont toQFont(const Font& font)
{
    QFont qfont;
    const auto& table = equivalents();
    if (auto it = table.find(font.family); it != table.end())
        qfont.setFamilies(it->second);
    else
        qfont.setFamily(QString::fromStdString(font.family));
    qfont.setPixelSize(font.pixelSize);
    qfont.setBold(font.bold);
    qfont.setStyleStrategy(QFont::PreferAntialias);
    return qfont;
}

const CaptionCache::Face& CaptionCache::face(const Font& font)
{
    FaceKey key{font.family, font.pixelSize, font.bold};
    auto it = faces_.find(key);
    if (it == faces_.end()) {
        QFont qfont = toQFont(font);
        QFontMetrics metrics(qfont);
        it = faces_.emplace(std::move(key), Face{std::move(qfont), std::move(metrics)}).first;
    }
    return it->second;
}

const CaptionCache::Caption& CaptionCache::caption(std::string_view text, const Font& font)
{
    std::string key = font.family;
    key.append(1, '\0').append(std::to_string(font.pixelSize)).append(font.bold ? "b" : "r").append(1, '\0').append(text);
    if (const auto it = captions_.find(key); it != captions_.end())
        return it->second;
    if (captions_.size() >= kMostCaptions)
        captions_.clear();

    const Face& f = face(font);
    auto layout = std::make_unique<QTextLayout>(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), f.font);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    const QTextLine line = layout->createLine();
    layout->endLayout();
    // The line's advance, rounded, is what QFontMetrics::horizontalAdvance gives, without shaping again.
    const Size size{qRound(line.horizontalAdvance()), f.metrics.height()};
    return captions_.emplace(std::move(key), Caption{std::move(layout), size}).first->second;
}

Size QtTextMetrics::textSize(std::string_view text, const Font& font) const
{
    return captions_.caption(text, font).size;
}

} // namespace platform
