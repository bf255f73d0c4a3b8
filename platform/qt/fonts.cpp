// The program's type faces on this desktop: each face the forms name, mapped to close equivalents that
// also carry Cyrillic; and text measured the way it is drawn.
#include "qt/fonts.h"

#include "qt/qt_text.h"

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

namespace {

// Runs of one script and one direction: the layout shapes each run as an item of its own. Spaces and marks
// belong to the run they stand in, and so do digits, except among right-to-left letters, where they run
// left to right on their own.
std::size_t scriptRuns(const QString& text)
{
    enum class Flow { LeftToRight, RightToLeft, NumberInRightToLeft };
    std::size_t runs = 0;
    QChar::Script script = QChar::Script_Unknown;
    Flow flow = Flow::LeftToRight;
    bool rightToLeft = false; // the last strong letter reads right to left
    for (const char32_t c : text.toUcs4()) {
        const QChar::Script s = QChar::script(c);
        const QChar::Direction d = QChar::direction(c);
        Flow f = flow;
        if (d == QChar::DirL || d == QChar::DirR || d == QChar::DirAL) {
            rightToLeft = d != QChar::DirL;
            f = rightToLeft ? Flow::RightToLeft : Flow::LeftToRight;
        } else if (d == QChar::DirEN || d == QChar::DirAN) {
            f = rightToLeft ? Flow::NumberInRightToLeft : Flow::LeftToRight;
        }
        const bool newScript = s != QChar::Script_Common && s != QChar::Script_Inherited && s != script;
        if (runs == 0 || newScript || f != flow)
            ++runs;
        if (newScript)
            script = s;
        flow = f;
    }
    return runs;
}

// What a laid-out caption holds in memory: its text, its layout and its glyphs.
std::size_t captionCost(const QTextLayout& layout)
{
    // Measured against the allocator on this Qt: a caption of a few letters takes some 1,200 bytes with its
    // place in the cache; each UTF-16 unit some 38 more (the text, its character attributes and clusters,
    // a glyph with its advance, offset and attributes); each item of shaping some 45. Rounded up, so that
    // the bound is never below what the captions really take; tests/platform/caption_cache_test.cpp holds
    // these to the allocator's figures.
    constexpr std::size_t kLayoutBytes = 1024, kUnitBytes = 40, kRunBytes = 64;
    const QString text = layout.text();
    return sizeof(QTextLayout) + kLayoutBytes + kUnitBytes * static_cast<std::size_t>(text.size()) +
           kRunBytes * scriptRuns(text);
}

} // namespace

CaptionCache::Caption CaptionCache::layOut(std::string_view text, const Face& f) const
{
    auto layout = std::make_unique<QTextLayout>(toQString(text), f.font);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    const QTextLine line = layout->createLine();
    layout->endLayout();
    // The line's advance, rounded, is what QFontMetrics::horizontalAdvance gives, without shaping again.
    const Size size{qRound(line.horizontalAdvance()), f.metrics.height()};
    return {std::move(layout), size};
}

const CaptionCache::Caption& CaptionCache::caption(std::string_view text, const Font& font)
{
    std::string key = font.family;
    key.append(1, '\0').append(std::to_string(font.pixelSize)).append(font.bold ? "b" : "r").append(1, '\0').append(text);
    if (Caption* kept = captions_.find(key))
        return *kept;
    if (oversized_ && oversized_->key == key)
        return oversized_->caption;
    oversized_.reset(); // no longer being drawn

    Caption caption = layOut(text, face(font));
    const std::size_t cost = key.capacity() + captionCost(*caption.layout);
    if (cost > captions_.mostBytes() / kLargestShare) {
        captions_.shrinkTo(captions_.mostBytes() > cost ? captions_.mostBytes() - cost : 0);
        oversized_.emplace(Oversized{std::move(key), std::move(caption), cost});
        return oversized_->caption;
    }
    return captions_.insert(std::move(key), std::move(caption), cost);
}

Size QtTextMetrics::textSize(std::string_view text, const Font& font) const
{
    return captions_.caption(text, font).size;
}

} // namespace platform
