// The program's type faces on this desktop: each face the forms name, mapped to close equivalents that
// also carry Cyrillic; and text measured the way it is drawn.
#include "qt/fonts.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>

#include <filesystem>
#include <map>

namespace platform {

namespace {

// Debian's Wine font package has faithful Tahoma and MS Sans Serif, outside fontconfig's folders.
constexpr const char* kExtraFontFiles[] = {
    "/usr/share/wine/fonts/tahoma.ttf",
    "/usr/share/wine/fonts/tahomabd.ttf",
    "/usr/share/wine/fonts/ms_sans_serif.ttf",
};

// Comic Neue has the Latin letters and the digits of the board but no Cyrillic; Fantasque Sans, a face
// drawn after the same comic hand, fills in the Cyrillic letters.
const std::map<std::string, QStringList>& equivalents()
{
    static const std::map<std::string, QStringList> table{
        {"Comic Sans MS", {"Comic Neue", "Fantasque Sans Mono", "DejaVu Sans"}},
        {"Times New Roman", {"Liberation Serif", "DejaVu Serif"}},
        {"Tahoma", {"Tahoma", "DejaVu Sans"}},
        {"MS Sans Serif", {"MS Sans Serif", "Liberation Sans", "DejaVu Sans"}},
    };
    return table;
}

} // namespace

void registerProgramFonts()
{
    for (const char* file : kExtraFontFiles) {
        if (std::filesystem::exists(file))
            QFontDatabase::addApplicationFont(QString::fromUtf8(file));
    }
}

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

Size QtTextMetrics::textSize(std::string_view text, const Font& font) const
{
    const QFontMetrics metrics(toQFont(font));
    const QString qtext = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    return {metrics.horizontalAdvance(qtext), metrics.height()};
}

} // namespace platform
