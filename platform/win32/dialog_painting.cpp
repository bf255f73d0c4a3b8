// How the settings dialog draws what has no control of its own (labels, pictures, panels, frames), with the fonts
// and pictures of the window back end's paint cache, so that they look as they do on the painted forms.
#include "win32/dialog_painting.h"

#include "core/controls.h"
#include "win32/gdi_paint_cache.h"
#include "win32/gdi_painter.h"
#include "win32/last_error.h"
#include "winapi/utf16.h"

namespace platform {

namespace {

// The caption of a group box stands this far in from the frame's left edge.
constexpr int kGroupCaptionIndent = 8;

COLORREF colorref(Color c)
{
    return RGB(c.r, c.g, c.b);
}

} // namespace

bool DialogPainting::paints(const Element& element)
{
    return dynamic_cast<const Label*>(&element) || dynamic_cast<const Image*>(&element) ||
           dynamic_cast<const Panel*>(&element) || dynamic_cast<const Bevel*>(&element) ||
           dynamic_cast<const GroupBox*>(&element);
}

void DialogPainting::fill(HDC dc, const RECT& rect, Color color)
{
    HBRUSH brush = CreateSolidBrush(colorref(color));
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

RECT DialogPainting::toDevice(const Rect& design, Point origin) const
{
    const Rect r = viewport_.toDevice({design.left - origin.x, design.top - origin.y, design.width, design.height});
    return {r.left, r.top, r.right(), r.bottom()};
}

HFONT DialogPainting::font(const Font& font)
{
    Font scaled = font;
    scaled.pixelSize = viewport_.toDeviceLength(font.pixelSize);
    return cache_.font(scaled);
}

void DialogPainting::drawPicture(HDC dc, const RECT& rect, const Picture& picture, bool stretch, bool transparent)
{
    const Rect place{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
    const Rect own = viewport_.toDevice({0, 0, picture.size.width, picture.size.height});
    GdiPainter painter(dc, cache_);
    painter.drawPicture(place, picture, stretch ? Size{place.width, place.height} : Size{own.width, own.height},
                        transparent);
}

void DialogPainting::paint(HDC dc, const Element& element, RECT r, Color backdrop)
{
    SetBkMode(dc, TRANSPARENT);
    if (const auto* label = dynamic_cast<const Label*>(&element)) {
        const std::wstring text = winapi::toUtf16(label->caption());
        HGDIOBJ old = SelectObject(dc, font(label->font()));
        SetTextColor(dc, colorref(label->font().color));
        const UINT format = DT_LEFT | DT_TOP | DT_NOPREFIX | (label->wordWrap() ? DT_WORDBREAK : DT_SINGLELINE | DT_NOCLIP);
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
        SelectObject(dc, old);
    } else if (const auto* image = dynamic_cast<const Image*>(&element)) {
        if (!image->picture().empty())
            drawPicture(dc, r, image->picture(), image->stretch(), image->transparent());
    } else if (const auto* panel = dynamic_cast<const Panel*>(&element)) {
        fill(dc, r, panel->color());
        for (BevelStyle bevel : {panel->outerBevel(), panel->innerBevel()}) {
            if (bevel == BevelStyle::None)
                continue;
            const UINT edge = bevel == BevelStyle::Raised ? BDR_RAISEDOUTER | BDR_RAISEDINNER
                                                          : BDR_SUNKENOUTER | BDR_SUNKENINNER;
            DrawEdge(dc, &r, edge, BF_RECT | BF_ADJUST);
        }
        if (!panel->caption().empty()) {
            const std::wstring text = winapi::toUtf16(panel->caption());
            HGDIOBJ old = SelectObject(dc, font(panel->font()));
            SetTextColor(dc, colorref(panel->font().color));
            DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
                      DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            SelectObject(dc, old);
        }
    } else if (const auto* bevel = dynamic_cast<const Bevel*>(&element)) {
        DrawEdge(dc, &r, EDGE_ETCHED, bevel->vertical() ? BF_LEFT : BF_TOP);
    } else if (const auto* group = dynamic_cast<const GroupBox*>(&element)) {
        const std::wstring text = winapi::toUtf16(group->caption());
        HGDIOBJ old = SelectObject(dc, font(group->font()));
        SIZE extent{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        RECT frame{r.left, r.top + extent.cy / 2, r.right, r.bottom};
        DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
        // The caption breaks the frame's top line.
        const int indent = toDevice(kGroupCaptionIndent), gap = toDevice(2);
        const RECT caption{r.left + indent - gap, r.top, r.left + indent + extent.cx + gap, r.top + extent.cy};
        fill(dc, caption, backdrop);
        SetTextColor(dc, colorref(group->font().color));
        TextOutW(dc, r.left + indent, r.top, text.c_str(), static_cast<int>(text.size()));
        SelectObject(dc, old);
    }
}

} // namespace platform
