// The window of a form with controls (the settings dialog): native controls in a window of the dialog class.
#pragma once

#include "win32/native_form_window.h"

#include <memory>

namespace platform {

class EventLoop;
class Form;
class GdiPaintCache;

// The class of every dialog window. The message loops hand the messages of windows under one of this class to
// IsDialogMessageW first, so that Tab, Shift+Tab, Enter and Escape move and press as in any Windows dialog.
inline constexpr const wchar_t* kDialogWindowClass = L"VarnikaDialog";

// Whether the form is shown as a dialog: some element of it is a control.
bool hasControls(const Form& form);

// The dialog's window, its caption and client size the form's. Labels and pictures inside it paint with the
// cache's fonts and pictures (GdiPainter), so that they look as they do on the painted forms. Given a window of
// another program as its owner, it stands over that window, centred on it, instead of where the form says.
std::unique_ptr<NativeFormWindow> makeDialogWindow(Form& form, EventLoop& loop, GdiPaintCache& cache,
                                                   HWND outsideOwner = nullptr);

} // namespace platform
