// Radio buttons and the check box: the system's own buttons, their marks following the models both ways.
#include "core/controls.h"
#include "win32/dialog_painting.h"
#include "win32/native_controls.h"
#include "win32/last_error.h"
#include "winapi/utf16.h"

namespace platform {

namespace {

class NativeChoice : public NativeControl {
public:
    NativeChoice(Choice& choice, HWND hwnd, ControlHost& host) : NativeControl(choice, hwnd, host), choice_(choice)
    {
        SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(host.painting().font(choice.font())), FALSE);
        const Color backdrop = host.backdropColor(choice);
        brush_ = CreateSolidBrush(RGB(backdrop.r, backdrop.g, backdrop.b));
        showMark();
        follow([this] { showMark(); });
    }
    ~NativeChoice() override { DeleteObject(brush_); }

    void command(WORD code) override
    {
        if (code != BN_CLICKED)
            return;
        // A radio button clicked again stays chosen; the model unchecks the others of its group.
        const bool checked =
            choice_.kind() == Choice::Kind::RadioButton || SendMessageW(hwnd(), BM_GETCHECK, 0, 0) == BST_CHECKED;
        deliver([&] { choice_.setChecked(checked); });
        showMark();
    }

    HBRUSH colours(HDC dc) override
    {
        const Color text = choice_.font().color;
        SetTextColor(dc, RGB(text.r, text.g, text.b));
        SetBkMode(dc, TRANSPARENT);
        return brush_;
    }

private:
    void showMark() { SendMessageW(hwnd(), BM_SETCHECK, choice_.checked() ? BST_CHECKED : BST_UNCHECKED, 0); }

    Choice& choice_;
    HBRUSH brush_;
};

} // namespace

std::unique_ptr<NativeControl> makeNativeChoice(Choice& choice, HWND parent, RECT place, int id, ControlHost& host)
{
    const DWORD kind = choice.kind() == Choice::Kind::RadioButton ? BS_AUTORADIOBUTTON : BS_AUTOCHECKBOX;
    HWND hwnd = createChild(L"BUTTON", winapi::toUtf16(choice.caption()), kind, 0, parent, place, id);
    return std::make_unique<NativeChoice>(choice, hwnd, host);
}

} // namespace platform
