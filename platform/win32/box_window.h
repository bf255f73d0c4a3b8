// The window of a system message box while it stands: MessageBoxW runs its own loop and names no window, but a
// program that shows other windows behind a box has to put the box back on top of them.
#pragma once

#include <windows.h>

namespace platform {

// For its lifetime, notes the first dialog window that the thread activates: the box shown inside it. Nests, so
// a box opened while another stands is noted by its own watch.
class BoxWindowWatch {
public:
    BoxWindowWatch();
    ~BoxWindowWatch();
    BoxWindowWatch(const BoxWindowWatch&) = delete;
    BoxWindowWatch& operator=(const BoxWindowWatch&) = delete;

    // The box, once it has been activated; nothing before, or once it is gone.
    HWND box() const { return box_ && IsWindow(box_) ? box_ : nullptr; }

private:
    static LRESULT CALLBACK onCbt(int code, WPARAM wParam, LPARAM lParam);

    HHOOK hook_ = nullptr;
    HWND box_ = nullptr;
    BoxWindowWatch* outer_ = nullptr;
};

// Puts the box above every other window, with the keyboard, without moving it.
void bringBoxToFront(HWND box);

} // namespace platform
