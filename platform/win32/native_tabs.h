// The page control: the system's tab control over page windows, one shown at a time, following the model.
#pragma once

#include "win32/native_control.h"

#include <vector>

namespace platform {

class PageControl;

class NativeTabs : public NativeControl {
public:
    NativeTabs(PageControl& pages, HWND parent, RECT place, int id, ControlHost& host, HFONT font);

    // Adds a page's tab; the page's window is shown while its tab is chosen, below the row of tabs.
    void addPage(const std::string& caption, HWND page);
    // Where the pages go, in the parent's coordinates: what the tabs leave free of their control.
    RECT pageArea() const;
    // Shows the model's page.
    void showActivePage();

    LRESULT notify(const NMHDR& header) override;

private:
    PageControl& pages_;
    std::vector<HWND> pageWindows_;
};

} // namespace platform
