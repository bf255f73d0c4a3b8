// A stand-in for the little monitor of the Screen Saver settings page: a top-level window with a client area of
// 152 x 112 whose handle it prints in decimal, as the page passes it to "/p" and "/c:". It takes its orders as
// lines on standard input, so that a test can ask while the window takes no input of its own:
//   enabled   prints "enabled 1" or "enabled 0": whether the window takes input (a modal dialog over it
//             disables it)
//   children  prints a line "child CLASS WIDTHxHEIGHT VISIBLE" for each window inside it (the preview's), then "end"
//   destroy   destroys the window and ends with exit code 0, as the page does when it closes
// At the end of standard input the window stays, until the process is ended.
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <iostream>
#include <string>
#include <thread>

#include <windows.h>

namespace {

constexpr UINT kAskEnabled = WM_APP + 1;
constexpr UINT kDestroy = WM_APP + 2;
constexpr UINT kListChildren = WM_APP + 3;

BOOL CALLBACK printChild(HWND child, LPARAM)
{
    char name[64] = {};
    GetClassNameA(child, name, sizeof name);
    RECT client{};
    GetClientRect(child, &client);
    std::printf("child %s %ldx%ld %d\n", name, client.right, client.bottom, IsWindowVisible(child) ? 1 : 0);
    return TRUE;
}

LRESULT CALLBACK paneProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case kAskEnabled:
        std::printf("enabled %d\n", IsWindowEnabled(hwnd) ? 1 : 0);
        std::fflush(stdout);
        return 0;
    case kListChildren:
        EnumChildWindows(hwnd, printChild, 0);
        std::printf("end\n");
        std::fflush(stdout);
        return 0;
    case kDestroy:
        DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

// Reads the orders and hands each to the window's thread, which owns the window.
void readOrders(HWND pane)
{
    std::string line;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line == "enabled")
            PostMessageW(pane, kAskEnabled, 0, 0);
        else if (line == "children")
            PostMessageW(pane, kListChildren, 0, 0);
        else if (line == "destroy")
            PostMessageW(pane, kDestroy, 0, 0);
    }
}

} // namespace

int main()
{
    // Lines end in a bare LF, as the shell that reads them expects.
    _setmode(_fileno(stdout), _O_BINARY);
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = paneProcedure;
    wc.hInstance = instance;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = L"PreviewPane";
    if (!RegisterClassExW(&wc))
        return 1;
    constexpr DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    RECT outer{0, 0, 152, 112};
    AdjustWindowRectEx(&outer, style, FALSE, 0);
    const HWND pane = CreateWindowExW(0, wc.lpszClassName, L"Preview pane", style | WS_VISIBLE, 300, 250,
                                      outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr, instance,
                                      nullptr);
    if (!pane)
        return 1;
    std::printf("%llu\n", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(pane)));
    std::fflush(stdout);
    std::thread orders(readOrders, pane);
    orders.detach();
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
