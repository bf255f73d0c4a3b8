// The settings dialog's window: the native dialog, drawing with the window back end's paint cache.
#include "win32/dialog_window.h"

#include "win32/native_dialog.h"

namespace platform {

std::unique_ptr<NativeFormWindow> makeDialogWindow(Form& form, EventLoop& loop, GdiPaintCache& cache,
                                                   HWND outsideOwner)
{
    return std::make_unique<NativeDialog>(form, loop, cache, outsideOwner);
}

} // namespace platform
