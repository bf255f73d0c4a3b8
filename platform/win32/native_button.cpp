// Push buttons, and the flat buttons drawn by the dialog: a caption over the page, a frame under the mouse.
#include "core/controls.h"
#include "win32/common_controls.h"
#include "win32/dialog_painting.h"
#include "win32/native_controls.h"
#include "win32/last_error.h"
#include "winapi/utf16.h"


namespace platform {

namespace {

constexpr UINT_PTR kInputSubclass = 3;
// The glyph stands this far from the caption, as a tool button keeps them apart.
constexpr int kGlyphSpacing = 4;

class NativeButton : public NativeControl {
public:
    NativeButton(Button& button, HWND hwnd, ControlHost& host) : NativeControl(button, hwnd, host), button_(button)
    {
        SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(host.painting().font(button.font())), FALSE);
        commonControls::setSubclass(hwnd, &NativeButton::input, kInputSubclass, reinterpret_cast<DWORD_PTR>(this));
        follow();
    }
    ~NativeButton() override { commonControls::removeSubclass(hwnd(), &NativeButton::input, kInputSubclass); }

    void command(WORD code) override
    {
        if (code == BN_CLICKED)
            deliver([this] { button_.click(); });
    }

    void draw(const DRAWITEMSTRUCT& item) override
    {
        HDC dc = item.hDC;
        RECT r = item.rcItem;
        host().paintBackdrop(hwnd(), dc);
        const bool pressed = (item.itemState & ODS_SELECTED) != 0;
        if (pressed || hot_)
            DrawEdge(dc, &r, pressed ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
        const int shift = pressed ? 1 : 0;

        const std::wstring caption = winapi::toUtf16(button_.caption());
        HGDIOBJ oldFont = SelectObject(dc, host().painting().font(button_.font()));
        SIZE text{};
        GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &text);
        const Picture& glyph = button_.glyph();
        DialogPainting& painting = host().painting();
        const Size glyphSize{painting.toDevice(glyph.size.width), painting.toDevice(glyph.size.height)};
        const int glyphWidth = glyph.empty() ? 0 : glyphSize.width + painting.toDevice(kGlyphSpacing);
        const int left = r.left + (r.right - r.left - glyphWidth - text.cx) / 2 + shift;
        const int middle = (r.top + r.bottom) / 2 + shift;
        if (!glyph.empty()) {
            const RECT place{left, middle - glyphSize.height / 2, left + glyphSize.width,
                             middle - glyphSize.height / 2 + glyphSize.height};
            host().painting().drawPicture(dc, place, glyph, false, true);
        }
        const Color color = button_.enabled() ? button_.font().color : Color{128, 128, 128};
        SetTextColor(dc, RGB(color.r, color.g, color.b));
        SetBkMode(dc, TRANSPARENT);
        TextOutW(dc, left + glyphWidth, middle - text.cy / 2, caption.c_str(), static_cast<int>(caption.size()));
        SelectObject(dc, oldFont);
    }

private:
    static LRESULT CALLBACK input(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR self)
    {
        auto& button = *reinterpret_cast<NativeButton*>(self);
        // None of the buttons is the dialog's default, not even the one with the focus: Enter presses none of
        // them, Space does. The button takes Enter for itself, so that the dialog manager does not press it.
        if (message == WM_GETDLGCODE && lParam) {
            const MSG& key = *reinterpret_cast<const MSG*>(lParam);
            if ((key.message == WM_KEYDOWN || key.message == WM_CHAR) && (key.wParam == VK_RETURN))
                return DLGC_WANTMESSAGE | commonControls::defaultProcedure(hwnd, message, wParam, lParam);
        }
        // A flat button shows its frame while the mouse is over it.
        if (!button.button_.flat())
            return commonControls::defaultProcedure(hwnd, message, wParam, lParam);
        if (message == WM_MOUSEMOVE && !button.hot_) {
            button.hot_ = true;
            TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd, 0};
            TrackMouseEvent(&track);
            InvalidateRect(hwnd, nullptr, FALSE);
        } else if (message == WM_MOUSELEAVE) {
            button.hot_ = false;
            InvalidateRect(hwnd, nullptr, FALSE);
        }
        return commonControls::defaultProcedure(hwnd, message, wParam, lParam);
    }

    Button& button_;
    bool hot_ = false;
};

} // namespace

std::unique_ptr<NativeControl> makeNativeButton(Button& button, HWND parent, RECT place, int id, ControlHost& host)
{
    // A flat button takes no focus from the keyboard, as a tool button does not.
    const DWORD style = button.flat() ? BS_OWNERDRAW : BS_PUSHBUTTON | WS_TABSTOP;
    HWND hwnd = createChild(L"BUTTON", winapi::toUtf16(button.caption()), style, 0, parent, place, id);
    return std::make_unique<NativeButton>(button, hwnd, host);
}

} // namespace platform
