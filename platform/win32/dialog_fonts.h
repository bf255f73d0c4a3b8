// GDI fonts for the settings dialog, made once for each font its elements name and kept while it is up.
#pragma once

#include "win32/dialog_painting.h"

#include <functional>
#include <map>
#include <tuple>

namespace platform {

class DialogFonts : public DialogPainting {
public:
    using PictureDrawer = std::function<void(HDC, const RECT&, const Picture&, bool stretch, bool transparent)>;

    explicit DialogFonts(PictureDrawer drawPicture = {}) : drawPicture_(std::move(drawPicture)) {}
    ~DialogFonts() override;
    DialogFonts(const DialogFonts&) = delete;
    DialogFonts& operator=(const DialogFonts&) = delete;

    HFONT font(const Font& font) override;
    void drawPicture(HDC dc, const RECT& rect, const Picture& picture, bool stretch, bool transparent) override;

private:
    PictureDrawer drawPicture_;
    std::map<std::tuple<std::string, int, bool>, HFONT> fonts_;
};

} // namespace platform
