// The functions of the common controls library that the settings dialog uses, through the library loaded when
// the dialog first needs it: the screensaver itself never opens a dialog, and the library costs memory.
#pragma once

#include <windows.h>

#include <commctrl.h>

namespace platform::commonControls {

// Registers the window classes of the controls named (ICC_ flags).
void initialise(DWORD classes);
// SetWindowSubclass, RemoveWindowSubclass and DefSubclassProc.
BOOL setSubclass(HWND hwnd, SUBCLASSPROC procedure, UINT_PTR id, DWORD_PTR data);
BOOL removeSubclass(HWND hwnd, SUBCLASSPROC procedure, UINT_PTR id);
LRESULT defaultProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace platform::commonControls
