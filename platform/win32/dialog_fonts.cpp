// GDI fonts for the settings dialog, made once for each font its elements name and kept while it is up.
#include "win32/dialog_fonts.h"

#include "win32/wide_text.h"

namespace platform {

DialogFonts::~DialogFonts()
{
    for (const auto& [key, font] : fonts_)
        DeleteObject(font);
}

HFONT DialogFonts::font(const Font& font)
{
    const auto key = std::make_tuple(font.family, font.pixelSize, font.bold);
    if (const auto it = fonts_.find(key); it != fonts_.end())
        return it->second;
    LOGFONTW description{};
    // A negative height asks for the characters' height, which is what the forms' sizes give.
    description.lfHeight = -font.pixelSize;
    description.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
    description.lfCharSet = DEFAULT_CHARSET;
    description.lfQuality = DEFAULT_QUALITY;
    const std::wstring family = toWide(font.family);
    lstrcpynW(description.lfFaceName, family.c_str(), LF_FACESIZE);
    HFONT made = CreateFontIndirectW(&description);
    if (!made)
        throwLastError("CreateFontIndirectW");
    fonts_.emplace(key, made);
    return made;
}

void DialogFonts::drawPicture(HDC dc, const RECT& rect, const Picture& picture, bool stretch, bool transparent)
{
    if (drawPicture_)
        drawPicture_(dc, rect, picture, stretch, transparent);
}

} // namespace platform
