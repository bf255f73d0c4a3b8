// The common controls' functions through the library loaded at their first use.
#include "win32/common_controls.h"

#include "winapi/system_function.h"

namespace platform::commonControls {

namespace {

constexpr const wchar_t* kLibrary = L"comctl32.dll";

} // namespace

void initialise(DWORD classes)
{
    INITCOMMONCONTROLSEX controls{sizeof controls, classes};
    winapi::systemFunction<decltype(::InitCommonControlsEx)>(kLibrary, "InitCommonControlsEx")(&controls);
}

BOOL setSubclass(HWND hwnd, SUBCLASSPROC procedure, UINT_PTR id, DWORD_PTR data)
{
    static const auto function = winapi::systemFunction<decltype(::SetWindowSubclass)>(kLibrary, "SetWindowSubclass");
    return function(hwnd, procedure, id, data);
}

BOOL removeSubclass(HWND hwnd, SUBCLASSPROC procedure, UINT_PTR id)
{
    static const auto function = winapi::systemFunction<decltype(::RemoveWindowSubclass)>(kLibrary, "RemoveWindowSubclass");
    return function(hwnd, procedure, id);
}

LRESULT defaultProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Every message of a subclassed control comes through here: the function is looked up once.
    static const auto function = winapi::systemFunction<decltype(::DefSubclassProc)>(kLibrary, "DefSubclassProc");
    return function(hwnd, message, wParam, lParam);
}

} // namespace platform::commonControls
