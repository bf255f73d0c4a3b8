// The up-down arrows beside the price field: each click steps the model, which keeps the range and the text.
#include "core/controls.h"
#include "win32/native_controls.h"

#include <commctrl.h>

namespace platform {

namespace {

class NativeUpDown : public NativeControl {
public:
    NativeUpDown(UpDown& arrows, HWND hwnd, ControlHost& host) : NativeControl(arrows, hwnd, host), arrows_(arrows)
    {
        // The control's own position never moves (every step is refused below), so it never stands at an end
        // of its range and never stops sending steps: the range that counts is the model's.
        SendMessageW(hwnd, UDM_SETRANGE32, static_cast<WPARAM>(-1), 1);
        SendMessageW(hwnd, UDM_SETPOS32, 0, 0);
        follow();
    }

    LRESULT notify(const NMHDR& header) override
    {
        if (header.code != UDN_DELTAPOS)
            return 0;
        const auto& change = reinterpret_cast<const NMUPDOWN&>(header);
        if (change.iDelta != 0) {
            const int direction = change.iDelta > 0 ? 1 : -1;
            deliver([&] { arrows_.step(direction); });
        }
        return TRUE;
    }

private:
    UpDown& arrows_;
};

} // namespace

std::unique_ptr<NativeControl> makeNativeUpDown(UpDown& arrows, HWND parent, RECT place, int id, ControlHost& host)
{
    // No buddy: the field's text is the model's, which writes plain digits.
    HWND hwnd = createChild(UPDOWN_CLASSW, L"", 0, 0, parent, place, id);
    // Wine makes an up-down control without a buddy its default width: the place is given once more.
    SetWindowPos(hwnd, nullptr, 0, 0, place.right - place.left, place.bottom - place.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return std::make_unique<NativeUpDown>(arrows, hwnd, host);
}

} // namespace platform
