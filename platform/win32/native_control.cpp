// One native control of the settings dialog, kept in step with its element model both ways.
#include "win32/native_control.h"

#include "core/controls.h"
#include "core/event_loop.h"
#include "win32/common_controls.h"
#include "win32/native_controls.h"
#include "win32/last_error.h"
#include "winapi/utf16.h"


namespace platform {

namespace {

constexpr UINT_PTR kKeysSubclass = 1;

bool ctrlTab(const MSG& message)
{
    return message.message == WM_KEYDOWN && message.wParam == VK_TAB && GetKeyState(VK_CONTROL) < 0;
}

} // namespace

NativeControl::NativeControl(Element& element, HWND hwnd, ControlHost& host)
    : element_(element), hwnd_(hwnd), host_(host)
{
    commonControls::setSubclass(hwnd_, &NativeControl::keys, kKeysSubclass, reinterpret_cast<DWORD_PTR>(this));
}

NativeControl::~NativeControl()
{
    element_.setChangeListener(nullptr);
    commonControls::removeSubclass(hwnd_, &NativeControl::keys, kKeysSubclass);
    DestroyWindow(hwnd_);
}

void NativeControl::deliver(const std::function<void()>& handler) const
{
    host_.loop().deliver(handler);
}

void NativeControl::follow(std::function<void()> update)
{
    ShowWindow(hwnd_, element_.visible() ? SW_SHOWNA : SW_HIDE);
    element_.setChangeListener([this, update = std::move(update)] {
        ShowWindow(hwnd_, element_.visible() ? SW_SHOWNA : SW_HIDE);
        if (update)
            update();
    });
}

// A dialog turns its pages on Ctrl+Tab wherever the focus is; the dialog manager would take it for a plain Tab.
LRESULT CALLBACK NativeControl::keys(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR self)
{
    auto& control = *reinterpret_cast<NativeControl*>(self);
    if (message == WM_GETDLGCODE && lParam && ctrlTab(*reinterpret_cast<const MSG*>(lParam)))
        return DLGC_WANTMESSAGE | commonControls::defaultProcedure(hwnd, message, wParam, lParam);
    if (message == WM_KEYDOWN && wParam == VK_TAB && GetKeyState(VK_CONTROL) < 0) {
        control.host_.turnPage(GetKeyState(VK_SHIFT) < 0 ? -1 : 1);
        return 0;
    }
    return commonControls::defaultProcedure(hwnd, message, wParam, lParam);
}

HWND createChild(const wchar_t* windowClass, const std::wstring& text, DWORD style, DWORD exStyle, HWND parent,
                 const RECT& place, int id)
{
    HWND hwnd = CreateWindowExW(exStyle, windowClass, text.c_str(), WS_CHILD | style, place.left, place.top,
                                place.right - place.left, place.bottom - place.top, parent,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    if (!hwnd)
        throwLastError("CreateWindowExW");
    return hwnd;
}

bool isNativeControl(const Element& element)
{
    return dynamic_cast<const Button*>(&element) || dynamic_cast<const Choice*>(&element) ||
           dynamic_cast<const Edit*>(&element) || dynamic_cast<const UpDown*>(&element) ||
           dynamic_cast<const RichEdit*>(&element);
}

std::unique_ptr<NativeControl> makeNativeControl(Element& element, HWND parent, RECT place, int id, ControlHost& host)
{
    if (auto* edit = dynamic_cast<Edit*>(&element))
        return makeNativeEdit(*edit, parent, place, id, host);
    if (auto* arrows = dynamic_cast<UpDown*>(&element))
        return makeNativeUpDown(*arrows, parent, place, id, host);
    if (auto* choice = dynamic_cast<Choice*>(&element))
        return makeNativeChoice(*choice, parent, place, id, host);
    if (auto* button = dynamic_cast<Button*>(&element))
        return makeNativeButton(*button, parent, place, id, host);
    if (auto* view = dynamic_cast<RichEdit*>(&element))
        return makeNativeRichEdit(*view, parent, place, id, host);
    return nullptr;
}

} // namespace platform
