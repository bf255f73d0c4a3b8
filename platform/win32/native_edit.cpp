// The one-line edit field: every character typed or pasted passes the model's key filter, one at a time, and
// the text follows the model both ways.
#include "core/controls.h"
#include "core/form.h"
#include "win32/common_controls.h"
#include "win32/dialog_painting.h"
#include "win32/native_controls.h"
#include "win32/last_error.h"
#include "winapi/utf16.h"


#include <algorithm>

namespace platform {

namespace {

constexpr UINT_PTR kFilterSubclass = 2;
// The character that Ctrl+V types.
constexpr WPARAM kCtrlV = 0x16;

std::wstring utf16(char32_t c)
{
    if (c < 0x10000)
        return std::wstring(1, static_cast<wchar_t>(c));
    c -= 0x10000;
    return {static_cast<wchar_t>(0xD800 + (c >> 10)), static_cast<wchar_t>(0xDC00 + (c & 0x3FF))};
}

std::wstring windowText(HWND hwnd)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::wstring clipboardText(HWND owner)
{
    std::wstring text;
    if (!OpenClipboard(owner))
        return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

class NativeEdit : public NativeControl {
public:
    NativeEdit(Edit& edit, HWND hwnd, ControlHost& host) : NativeControl(edit, hwnd, host), edit_(edit), arrows_(arrowsFor(edit))
    {
        SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(host.painting().font(edit.font())), FALSE);
        commonControls::setSubclass(hwnd, &NativeEdit::procedure, kFilterSubclass, reinterpret_cast<DWORD_PTR>(this));
        showModelText();
        follow([this] { showModelText(); });
    }
    ~NativeEdit() override { commonControls::removeSubclass(hwnd(), &NativeEdit::procedure, kFilterSubclass); }

    void command(WORD code) override
    {
        if (code != EN_CHANGE || settingText_)
            return;
        std::string text = winapi::toUtf8(windowText(hwnd()));
        deliver([&] { edit_.setText(std::move(text)); });
    }

private:
    // The model changed the text itself (a filter that starts a fraction from a zero, the arrows, the file):
    // the field shows it with the caret at its end, where typing goes on.
    void showModelText()
    {
        const std::wstring text = winapi::toUtf16(edit_.text());
        if (windowText(hwnd()) == text)
            return;
        settingText_ = true;
        SetWindowTextW(hwnd(), text.c_str());
        settingText_ = false;
        SendMessageW(hwnd(), EM_SETSEL, text.size(), text.size());
    }

    char32_t filtered(char32_t key)
    {
        char32_t passed = 0;
        deliver([&] { passed = edit_.filter(key); });
        return passed;
    }

    void insert(char32_t c) { SendMessageW(hwnd(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(utf16(c).c_str())); }

    // A typed character. A character beyond the basic plane comes as two halves; the filter sees it whole.
    LRESULT typed(UINT message, WPARAM wParam, LPARAM lParam)
    {
        const auto unit = static_cast<char32_t>(wParam);
        if (unit >= 0xD800 && unit < 0xDC00) {
            highSurrogate_ = unit;
            return 0;
        }
        char32_t key = unit;
        if (unit >= 0xDC00 && unit < 0xE000) {
            if (highSurrogate_ == 0)
                return 0;
            key = 0x10000 + ((highSurrogate_ - 0xD800) << 10) + (unit - 0xDC00);
        }
        highSurrogate_ = 0;
        // Control characters other than Backspace are the field's own commands (Ctrl+C, Ctrl+V, Ctrl+A...).
        if (key != backspaceCharacter && (key < 0x20 || key == 0x7F))
            return commonControls::defaultProcedure(hwnd(), message, wParam, lParam);
        const char32_t passed = filtered(key);
        if (passed == 0)
            return 0;
        if (passed == backspaceCharacter)
            return commonControls::defaultProcedure(hwnd(), message, backspaceCharacter, lParam);
        insert(passed);
        return 0;
    }

    // Ctrl+V, Shift+Insert and the context menu's Paste all come here. A one-line field takes what fits on one
    // line, so a pasted text goes no further than its first break.
    void paste()
    {
        std::wstring text = clipboardText(hwnd());
        text.resize(std::min(text.size(), text.find_first_of(L"\r\n")));
        for (std::size_t i = 0; i < text.size(); ++i) {
            char32_t key = text[i];
            if (key >= 0xD800 && key < 0xDC00 && i + 1 < text.size()) {
                key = 0x10000 + ((key - 0xD800) << 10) + (static_cast<char32_t>(text[++i]) - 0xDC00);
            }
            const char32_t passed = filtered(key);
            if (passed != 0 && passed != backspaceCharacter)
                insert(passed);
        }
    }

    static LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR self)
    {
        auto& edit = *reinterpret_cast<NativeEdit*>(self);
        switch (message) {
        case WM_CHAR:
            if (wParam == kCtrlV) {
                edit.paste();
                return 0;
            }
            return edit.typed(message, wParam, lParam);
        case WM_PASTE:
            edit.paste();
            return 0;
        case WM_KEYDOWN:
            // The edit control pastes on Shift+Insert by itself, without the paste message.
            if (wParam == VK_INSERT && GetKeyState(VK_SHIFT) < 0 && GetKeyState(VK_CONTROL) >= 0) {
                edit.paste();
                return 0;
            }
            if (edit.arrows_ && (wParam == VK_UP || wParam == VK_DOWN)) {
                const int direction = wParam == VK_UP ? 1 : -1;
                edit.deliver([&] { edit.arrows_->step(direction); });
                return 0;
            }
            break;
        default:
            break;
        }
        return commonControls::defaultProcedure(hwnd, message, wParam, lParam);
    }

    Edit& edit_;
    UpDown* arrows_;
    bool settingText_ = false;
    char32_t highSurrogate_ = 0;
};

} // namespace

UpDown* arrowsFor(const Edit& edit)
{
    for (Element* e : edit.form().elements()) {
        if (auto* arrows = dynamic_cast<UpDown*>(e); arrows && &arrows->associate() == &edit)
            return arrows;
    }
    return nullptr;
}

std::unique_ptr<NativeControl> makeNativeEdit(Edit& edit, HWND parent, RECT place, int id, ControlHost& host)
{
    // A flat field has a thin line round it instead of the sunken edge.
    const DWORD border = edit.flat() ? WS_BORDER : 0;
    const DWORD edge = edit.flat() ? 0 : WS_EX_CLIENTEDGE;
    HWND hwnd = createChild(L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL | ES_LEFT | border, edge, parent, place, id);
    return std::make_unique<NativeEdit>(edit, hwnd, host);
}

} // namespace platform
