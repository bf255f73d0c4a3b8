// A form's window on the Windows API as the window system holds it: a view of the form with its window handle.
#pragma once

#include "core/form.h"

#include <windows.h>

namespace platform {

class NativeFormWindow : public FormView {
public:
    // The top-level window that shows the form; it lives as long as this object.
    virtual HWND hwnd() const = 0;
};

} // namespace platform
