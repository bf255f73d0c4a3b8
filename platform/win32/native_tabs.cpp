// The page control: the system's tab control over page windows, one shown at a time, following the model.
#include "win32/native_tabs.h"

#include "core/controls.h"
#include "win32/last_error.h"
#include "winapi/utf16.h"

#include <commctrl.h>

namespace platform {

NativeTabs::NativeTabs(PageControl& pages, HWND parent, RECT place, int id, ControlHost& host, HFONT font)
    : NativeControl(pages,
                    createChild(WC_TABCONTROLW, L"", WS_TABSTOP | WS_CLIPSIBLINGS, 0, parent, place, id), host),
      pages_(pages)
{
    SendMessageW(hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    follow([this] { showActivePage(); });
}

void NativeTabs::addPage(const std::string& caption, HWND page)
{
    std::wstring text = winapi::toUtf16(caption);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text.data();
    SendMessageW(hwnd(), TCM_INSERTITEMW, pageWindows_.size(), reinterpret_cast<LPARAM>(&item));
    pageWindows_.push_back(page);
    // The first tab makes the row of tabs, which the pages must leave free.
    const RECT area = pageArea();
    for (HWND each : pageWindows_)
        SetWindowPos(each, nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
}

RECT NativeTabs::pageArea() const
{
    RECT area{};
    GetClientRect(hwnd(), &area);
    SendMessageW(hwnd(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    MapWindowPoints(hwnd(), GetParent(hwnd()), reinterpret_cast<POINT*>(&area), 2);
    return area;
}

void NativeTabs::showActivePage()
{
    const int active = pages_.activePage();
    SendMessageW(hwnd(), TCM_SETCURSEL, static_cast<WPARAM>(active), 0);
    HWND focus = GetFocus();
    for (std::size_t i = 0; i < pageWindows_.size(); ++i) {
        HWND page = pageWindows_[i];
        const bool shown = static_cast<int>(i) == active;
        // The focus may not stay on a control that goes out of sight: the tabs take it.
        if (!shown && focus && (focus == page || IsChild(page, focus)))
            SetFocus(hwnd());
        ShowWindow(page, shown ? SW_SHOWNA : SW_HIDE);
    }
}

LRESULT NativeTabs::notify(const NMHDR& header)
{
    if (header.code == TCN_SELCHANGE) {
        const auto chosen = static_cast<int>(SendMessageW(hwnd(), TCM_GETCURSEL, 0, 0));
        deliver([&] { pages_.setActivePage(chosen); });
        showActivePage();
    }
    return 0;
}

} // namespace platform
