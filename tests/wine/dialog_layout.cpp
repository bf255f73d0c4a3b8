// Tells where the settings dialog of a running varnika.scr has its controls, as the DPI test compares them from
// one scale to the next: the dialog's client area, then every window inside it, one a line.
//
//   dialog_layout.exe
//
// Prints "client WIDTH HEIGHT SCREEN_X SCREEN_Y", then for each window inside the dialog, parents before their
// children, "CLASS LEFT TOP WIDTH HEIGHT SCREEN_X SCREEN_Y" (its place in its parent's client area, and its
// corner on the screen). Exits 1 when no dialog is up.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

constexpr const wchar_t* kDialogClass = L"VarnikaDialog";

BOOL CALLBACK printChild(HWND child, LPARAM)
{
    wchar_t name[64] = {};
    GetClassNameW(child, name, 64);
    RECT r{};
    GetWindowRect(child, &r);
    POINT corner{r.left, r.top};
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    std::printf("%ls %ld %ld %ld %ld %ld %ld\n", name, r.left, r.top, r.right - r.left, r.bottom - r.top, corner.x,
                corner.y);
    return TRUE;
}

} // namespace

int main()
{
    const HWND dialog = FindWindowW(kDialogClass, nullptr);
    if (!dialog) {
        std::fprintf(stderr, "no settings dialog is up\n");
        return 1;
    }
    RECT client{};
    GetClientRect(dialog, &client);
    POINT origin{0, 0};
    ClientToScreen(dialog, &origin);
    std::printf("client %ld %ld %ld %ld\n", client.right, client.bottom, origin.x, origin.y);
    // Every descendant, in the order the system keeps them: a parent before its children.
    EnumChildWindows(dialog, &printChild, 0);
    return 0;
}
