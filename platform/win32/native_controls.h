// The native controls of the settings dialog, one maker per kind of element.
#pragma once

#include "win32/native_control.h"

namespace platform {

class Button;
class Choice;
class Edit;
class RichEdit;
class UpDown;

std::unique_ptr<NativeControl> makeNativeEdit(Edit& edit, HWND parent, RECT place, int id, ControlHost& host);
std::unique_ptr<NativeControl> makeNativeUpDown(UpDown& arrows, HWND parent, RECT place, int id, ControlHost& host);
std::unique_ptr<NativeControl> makeNativeChoice(Choice& choice, HWND parent, RECT place, int id, ControlHost& host);
std::unique_ptr<NativeControl> makeNativeButton(Button& button, HWND parent, RECT place, int id, ControlHost& host);
std::unique_ptr<NativeControl> makeNativeRichEdit(RichEdit& view, HWND parent, RECT place, int id, ControlHost& host);

// The up-down control that steps the field, if there is one.
UpDown* arrowsFor(const Edit& edit);

} // namespace platform
