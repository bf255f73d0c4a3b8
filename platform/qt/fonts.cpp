// The program's type faces on this desktop: each face the forms name, mapped to close equivalents that
// also carry Cyrillic; and text measured the way it is drawn.
#include "qt/fonts.h"

#include <QFontMetrics>
#include <QStringList>

#include <map>
#include <tuple>

namespace platform {

namespace {

// Tahoma is narrow: DejaVu's condensed face keeps the captions within the places laid out for them.
// Comic Neue has the Latin letters and the digits of the board but no Cyrillic; Fantasque Sans, a face
// drawn after the same comic hand, fills in the Cyrillic letters.
const std::map<std::string, QStringList>& equivalents()
{
    static const std::map<std::string, QStringList> table{
        {"Comic Sans MS", {"Comic Neue", "Fantasque Sans Mono", "DejaVu Sans"}},
        {"Times New Roman", {"Liberation Serif", "DejaVu Serif"}},
        {"Tahoma", {"DejaVu Sans Condensed", "DejaVu Sans"}},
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

struct QtTextMetrics::Cache {
    std::map<std::tuple<std::string, int, bool>, QFontMetrics> metrics;
};

QtTextMetrics::QtTextMetrics() : cache_(std::make_unique<Cache>()) {}
QtTextMetrics::~QtTextMetrics() = default;

Size QtTextMetrics::textSize(std::string_view text, const Font& font) const
{
    const auto key = std::make_tuple(font.family, font.pixelSize, font.bold);
    auto it = cache_->metrics.find(key);
    if (it == cache_->metrics.end())
        it = cache_->metrics.emplace(key, QFontMetrics(toQFont(font))).first;
    const QFontMetrics& metrics = it->second;
    const QString qtext = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    return {metrics.horizontalAdvance(qtext), metrics.height()};
}

} // namespace platform
