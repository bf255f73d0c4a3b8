// The help text in the system's rich-text control, which reads the RTF file's bytes itself.
#include "core/controls.h"
#include "core/errors.h"
#include "win32/native_controls.h"

#include <richedit.h>

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// The bytes handed to EM_STREAMIN, read from the front.
struct Stream {
    const std::string& bytes;
    std::size_t done = 0;
};

DWORD CALLBACK readStream(DWORD_PTR cookie, LPBYTE buffer, LONG wanted, LONG* given)
{
    auto& stream = *reinterpret_cast<Stream*>(cookie);
    const std::size_t count = std::min(static_cast<std::size_t>(wanted), stream.bytes.size() - stream.done);
    std::memcpy(buffer, stream.bytes.data() + stream.done, count);
    stream.done += count;
    *given = static_cast<LONG>(count);
    return 0;
}

// The control's library, loaded while a view lives; the system counts the loads.
class RichEditLibrary {
public:
    RichEditLibrary() : module_(LoadLibraryW(L"Msftedit.dll"))
    {
        if (!module_)
            throw Error("Cannot load the rich-text control (Msftedit.dll)");
    }
    ~RichEditLibrary() { FreeLibrary(module_); }
    RichEditLibrary(const RichEditLibrary&) = delete;
    RichEditLibrary& operator=(const RichEditLibrary&) = delete;

private:
    HMODULE module_;
};

class NativeRichEdit : public NativeControl {
public:
    NativeRichEdit(RichEdit& view, HWND hwnd, ControlHost& host, std::unique_ptr<RichEditLibrary> library)
        : NativeControl(view, hwnd, host), view_(view), library_(std::move(library))
    {
        const Color c = view.color();
        SendMessageW(hwnd, EM_SETBKGNDCOLOR, 0, RGB(c.r, c.g, c.b));
        fill();
        follow([this] { fill(); });
    }
    // The window goes before its library.
    ~NativeRichEdit() override { DestroyWindow(hwnd()); }

private:
    void fill()
    {
        if (view_.source() == shown_)
            return;
        shown_ = view_.source();
        Stream stream{shown_};
        EDITSTREAM input{reinterpret_cast<DWORD_PTR>(&stream), 0, &readStream};
        SendMessageW(hwnd(), EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&input));
        SendMessageW(hwnd(), EM_SETSEL, 0, 0);
        SendMessageW(hwnd(), WM_VSCROLL, SB_TOP, 0);
    }

    RichEdit& view_;
    std::unique_ptr<RichEditLibrary> library_;
    std::string shown_;
};

} // namespace

std::unique_ptr<NativeControl> makeNativeRichEdit(RichEdit& view, HWND parent, RECT place, int id, ControlHost& host)
{
    auto library = std::make_unique<RichEditLibrary>();
    // Read-only, with a scroll bar that stays when the text fits, so that the text never rewraps as it grows.
    const DWORD style = WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | ES_DISABLENOSCROLL;
    HWND hwnd = createChild(MSFTEDIT_CLASS, L"", style, 0, parent, place, id);
    return std::make_unique<NativeRichEdit>(view, hwnd, host, std::move(library));
}

} // namespace platform
