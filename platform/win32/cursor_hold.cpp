// Keeping a hold on the pointer that the system may let go of without saying so.
#include "win32/cursor_hold.h"

namespace platform {

namespace {

bool coversVirtualScreen(const RECT& clip)
{
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    return clip.left <= left && clip.top <= top && clip.right >= left + GetSystemMetrics(SM_CXVIRTUALSCREEN) &&
           clip.bottom >= top + GetSystemMetrics(SM_CYVIRTUALSCREEN);
}

} // namespace

void CursorHoldRefresh::pointerMoved()
{
    const auto now = std::chrono::steady_clock::now();
    if (now - lastAsked_ < kInterval)
        return;
    RECT clip;
    if (!GetClipCursor(&clip) || coversVirtualScreen(clip))
        return;
    lastAsked_ = now;
    ClipCursor(&clip);
}

} // namespace platform
