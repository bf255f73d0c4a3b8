// The settings dialog on native Windows controls, driven with the messages a user's keys and clicks send: the
// price filter on typed and pasted text, the choices in step with their models, the pages, the arrows, the
// help text, and what OK, Cancel, Enter, Escape and the close box do to the settings file.
#include "app/program.h"
#include "core/os_path.h"
#include "engine/Unit2.h"
#include "headless/headless_program.h"
#include "headless/memory_files.h"
#include "store/settings_file.h"
#include "win32/dialog_window.h"
#include "win32/gdi_paint_cache.h"
#include "win32/native_dialog.h"
#include "win32/last_error.h"
#include "winapi/utf16.h"
#include "windows/Unit3.h"

#include <commctrl.h>
#include <richedit.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;

const std::string kFile = "12\r\n300\r\n150\r\n2500\r\n1\r\n\xF0\xF3\xE1\r\n10\r\n";

// A program folder of its own with the help text beside the settings, as installed.
class ProgramFolder {
public:
    ProgramFolder()
    {
        wchar_t name[MAX_PATH];
        GetTempFileNameW(fs::temp_directory_path().c_str(), L"vnk", 0, name);
        root_ = name;
        fs::remove(root_);
        fs::create_directories(root_ / "setting");
        fs::copy_file(fs::path(VARNIKA_SOURCE_DATA) / "setting" / "Help.rtf", root_ / "setting" / "Help.rtf");
    }
    ~ProgramFolder() { fs::remove_all(root_); }
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    fs::path executable() const { return root_ / "varnika.scr"; }

private:
    fs::path root_;
};

// Lets the window system deliver what is waiting, as the program's message loop does, dialog keys included.
void pump(HWND dialog)
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (IsDialogMessageW(dialog, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

std::wstring textOf(HWND hwnd)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

void setClipboard(HWND owner, const std::wstring& text)
{
    ASSERT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    std::memcpy(GlobalLock(memory), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(memory);
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
}

// Keys held down as the next messages are read, for the keys that change others (Ctrl, Shift).
void holdKeys(std::initializer_list<int> keys)
{
    BYTE state[256] = {};
    for (int key : keys)
        state[key] = 0x80;
    SetKeyboardState(state);
}

void click(HWND hwnd, POINT at)
{
    const LPARAM where = MAKELPARAM(at.x, at.y);
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, where);
    SendMessageW(hwnd, WM_LBUTTONUP, 0, where);
}

// The program started with no arguments, so that its settings dialog is up on the virtual clock; the dialog's
// native window is made over the form while it is up, and the test drives that window.
class NativeDialogTest : public ::testing::Test {
protected:
    // A window that is shown must wait, under Wine with no window manager, some two seconds for the display as
    // it goes: only the tests that need the keyboard's focus show theirs.
    void use(const std::string& file, const std::function<void(TForm3&, platform::NativeDialog&)>& action,
             bool shown = false)
    {
        files->contents[settingsPath()] = file;
        platform::HeadlessProgram run(
            {.environment = {{}, folder.executable(), {",", ":"}, [] { return std::int64_t{20261216}; }, files,
                             [](std::string_view) {}, [](std::string_view) {}, platform::Instances::Single,
                             [] { return platform::LocalTime{12, 0, 0}; }}});
        Program program(run.application);
        run.loop.at(100, [&] {
            auto* form = dynamic_cast<TForm3*>(run.application.modalForm());
            ASSERT_NE(form, nullptr);
            const auto window = platform::makeDialogWindow(*form, run.loop, cache);
            auto& dialog = dynamic_cast<platform::NativeDialog&>(*window);
            if (shown)
                ShowWindow(dialog.hwnd(), SW_SHOW);
            pump(dialog.hwnd());
            action(*form, dialog);
            pump(dialog.hwnd());
            terminated = run.application.terminated();
            if (!terminated)
                form->close();
        });
        run.application.start();
        run.loop.runFor(1000);
        holdKeys({});
    }

    std::string settingsPath() const { return store::settingsPath(platform::fromOsPath(folder.executable().parent_path())); }
    std::string settings() const { return files->contents.at(settingsPath()); }

    ProgramFolder folder;
    // The dialog's pictures are no business of these tests: none is found.
    platform::GdiPaintCache cache{[](const std::string&) { return std::string(); }};
    std::shared_ptr<platform::MemoryFiles> files = std::make_shared<platform::MemoryFiles>();
    bool terminated = false;
};

TEST_F(NativeDialogTest, TypedCharactersPassThePriceFilter)
{
    const struct {
        const char* name;
        std::wstring typed;
        std::wstring shown;
    } cases[] = {
        {"digits", L"123", L"123"},
        {"letters are dropped", L"1x2y", L"12"},
        {"a point becomes the comma, once", L"1.5.,", L"1,5"},
        {"a comma first starts from a zero", L",5", L"0,5"},
        {"Backspace removes the last", L"12\b3", L"13"},
        {"Cyrillic and blanks are dropped", L"4 д5", L"45"},
    };
    use(kFile, [&](TForm3& form, platform::NativeDialog& dialog) {
        HWND price = dialog.controlOf(form.Edit1);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            form.Edit1.setText("");
            for (wchar_t key : c.typed)
                SendMessageW(price, WM_CHAR, key, 1);
            EXPECT_EQ(textOf(price), c.shown);
            EXPECT_EQ(form.Edit1.text(), platform::winapi::toUtf8(c.shown));
        }
    });
}

TEST_F(NativeDialogTest, PastedTextPassesTheSameFilterCharacterByCharacter)
{
    const struct {
        const char* name;
        std::wstring clipboard;
        std::wstring price;     // the price field after the paste into an empty field
        std::wstring currency;  // the currency field after the paste behind "руб"
    } cases[] = {
        {"letters among digits", L"12a3", L"123", L"руб12a3"},
        {"a separator and a word", L"7a.8,9 руб", L"7,89", L"руб7a.8,9 руб"},
        {"no further than the first line", L"45\r\n67", L"45", L"руб45"},
        {"a lone break", L"\n9", L"", L"руб"},
        // The file is Windows-1251: what it cannot hold never enters the currency word.
        {"the rouble sign and a face", L" \u20bd5\U0001F600€", L"5", L"руб 5€"},
    };
    // Ctrl+V as the field reads it from the keyboard, the paste message the context menu sends, and
    // Shift+Insert.
    const std::function<void(HWND)> pastes[] = {
        [](HWND field) { SendMessageW(field, WM_CHAR, 0x16, 1); },
        [](HWND field) { SendMessageW(field, WM_PASTE, 0, 0); },
        [](HWND field) {
            holdKeys({VK_SHIFT});
            SendMessageW(field, WM_KEYDOWN, VK_INSERT, 1);
            holdKeys({});
        },
    };
    use(kFile, [&](TForm3& form, platform::NativeDialog& dialog) {
        HWND price = dialog.controlOf(form.Edit1);
        HWND currency = dialog.controlOf(form.Edit2);
        for (const auto& c : cases) {
            for (std::size_t way = 0; way < std::size(pastes); ++way) {
                SCOPED_TRACE(std::string(c.name) + ", paste number " + std::to_string(way));
                setClipboard(dialog.hwnd(), c.clipboard);
                form.Edit1.setText("");
                pastes[way](price);
                EXPECT_EQ(textOf(price), c.price);
                EXPECT_EQ(form.Edit1.text(), platform::winapi::toUtf8(c.price));
                form.Edit2.setText("руб");
                pastes[way](currency);
                EXPECT_EQ(textOf(currency), c.currency);
                EXPECT_EQ(form.Edit2.text(), platform::winapi::toUtf8(c.currency));
            }
        }
    });
}

TEST_F(NativeDialogTest, TheFieldsFollowTheirModels)
{
    use(kFile, [](TForm3& form, platform::NativeDialog& dialog) {
        HWND price = dialog.controlOf(form.Edit1);
        EXPECT_EQ(textOf(price), L"10") << "the file's price";
        EXPECT_EQ(textOf(dialog.controlOf(form.Edit2)), L"руб");
        form.Edit1.setText("250");
        EXPECT_EQ(textOf(price), L"250");
        // Typing goes on at the end of a text the model set.
        SendMessageW(price, WM_CHAR, L'7', 1);
        EXPECT_EQ(form.Edit1.text(), "2507");
    });
}

TEST_F(NativeDialogTest, TheChoicesAndTheirModelsMoveTogether)
{
    use(kFile, [](TForm3& form, platform::NativeDialog& dialog) {
        auto marked = [&](const platform::Choice& choice) {
            return SendMessageW(dialog.controlOf(choice), BM_GETCHECK, 0, 0) == BST_CHECKED;
        };
        const platform::Choice* paces[] = {&form.RadioButton1, &form.RadioButton2, &form.RadioButton3,
                                           &form.RadioButton4, &form.RadioButton5};
        auto chosen = [&] {
            std::string marks;
            for (const platform::Choice* pace : paces)
                marks += std::string(marked(*pace) ? "x" : ".") + (pace->checked() ? "x" : ".");
            return marks;
        };
        EXPECT_EQ(chosen(), "......xx..") << "the file's pace of 2500";
        EXPECT_TRUE(marked(form.CheckBox1) && form.CheckBox1.checked());

        SendMessageW(dialog.controlOf(form.RadioButton2), BM_CLICK, 0, 0);
        EXPECT_EQ(chosen(), "..xx......");
        SendMessageW(dialog.controlOf(form.RadioButton2), BM_CLICK, 0, 0);
        EXPECT_EQ(chosen(), "..xx......") << "a chosen pace stays chosen when clicked again";
        form.RadioButton5.setChecked(true);
        EXPECT_EQ(chosen(), "........xx");

        SendMessageW(dialog.controlOf(form.CheckBox1), BM_CLICK, 0, 0);
        EXPECT_FALSE(marked(form.CheckBox1) || form.CheckBox1.checked());
        form.CheckBox1.setChecked(true);
        EXPECT_TRUE(marked(form.CheckBox1));
    });
}

TEST_F(NativeDialogTest, TabsTurnThePagesByMouseCtrlTabAndModel)
{
    use(kFile, [](TForm3& form, platform::NativeDialog& dialog) {
        HWND tabs = dialog.controlOf(form.PageControl1);
        HWND first = dialog.surfaceOf(form.Label1);
        HWND second = dialog.surfaceOf(form.RichEdit1);
        ASSERT_NE(first, second);
        auto page = [&] {
            const auto shown = SendMessageW(tabs, TCM_GETCURSEL, 0, 0);
            EXPECT_EQ(IsWindowVisible(first) != FALSE, shown == 0);
            EXPECT_EQ(IsWindowVisible(second) != FALSE, shown == 1);
            EXPECT_TRUE(IsWindowVisible(tabs));
            EXPECT_EQ(shown, form.PageControl1.activePage());
            return form.PageControl1.activePage();
        };
        EXPECT_EQ(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0), 2);
        wchar_t caption[64] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = caption;
        item.cchTextMax = 64;
        SendMessageW(tabs, TCM_GETITEMW, 1, reinterpret_cast<LPARAM>(&item));
        EXPECT_STREQ(caption, L"О программе");
        EXPECT_EQ(page(), 0);

        RECT tab{};
        SendMessageW(tabs, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&tab));
        click(tabs, {(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2});
        EXPECT_EQ(page(), 1) << "a click on the second tab";

        // Ctrl+Tab from a control on the page, through the dialog manager as the message loop hands it over.
        SetFocus(dialog.controlOf(form.RichEdit1));
        holdKeys({VK_CONTROL});
        PostMessageW(GetFocus(), WM_KEYDOWN, VK_TAB, 1);
        pump(dialog.hwnd());
        EXPECT_EQ(page(), 0) << "Ctrl+Tab from the last page wraps round";
        EXPECT_TRUE(GetFocus() == tabs || IsChild(first, GetFocus())) << "the focus left the hidden page";
        holdKeys({VK_CONTROL, VK_SHIFT});
        PostMessageW(GetFocus(), WM_KEYDOWN, VK_TAB, 1);
        pump(dialog.hwnd());
        EXPECT_EQ(page(), 1) << "Ctrl+Shift+Tab";
        holdKeys({});

        form.PageControl1.setActivePage(0);
        EXPECT_EQ(page(), 0) << "the model's page";
    }, true);
}

TEST_F(NativeDialogTest, TheArrowsStepThePriceWithinItsRange)
{
    const struct {
        const char* start;
        int steps;  // up when positive
        const char* price;
    } cases[] = {
        {"29999", 2, "30000"}, {"30000", -1, "29999"}, {"1", -2, "0"}, {"0", -1, "0"}, {"12,5", 1, "13"}, {"", 1, "1"},
    };
    use(kFile, [&](TForm3& form, platform::NativeDialog& dialog) {
        HWND arrows = dialog.controlOf(form.UpDown1);
        HWND price = dialog.controlOf(form.Edit1);
        RECT r{};
        GetClientRect(arrows, &r);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.start) + " stepped " + std::to_string(c.steps));
            // By the arrows' buttons, and by the arrow keys in the field.
            for (bool byKeys : {false, true}) {
                form.Edit1.setText(c.start);
                for (int i = 0; i < std::abs(c.steps); ++i) {
                    if (byKeys) {
                        SendMessageW(price, WM_KEYDOWN, c.steps > 0 ? VK_UP : VK_DOWN, 1);
                    } else {
                        const int y = c.steps > 0 ? r.bottom / 4 : r.bottom * 3 / 4;
                        click(arrows, {r.right / 2, y});
                    }
                }
                EXPECT_EQ(form.Edit1.text(), c.price) << (byKeys ? "keys" : "buttons");
                EXPECT_EQ(textOf(price), platform::winapi::toUtf16(c.price));
            }
        }
    });
}

TEST_F(NativeDialogTest, TheHelpTextIsInTheRichTextControl)
{
    use(kFile, [](TForm3& form, platform::NativeDialog& dialog) {
        HWND help = dialog.controlOf(form.RichEdit1);
        wchar_t klass[64] = {};
        GetClassNameW(help, klass, 64);
        EXPECT_EQ(lstrcmpiW(klass, MSFTEDIT_CLASS), 0) << platform::winapi::toUtf8(klass);
        const LONG_PTR style = GetWindowLongPtrW(help, GWL_STYLE);
        EXPECT_TRUE(style & ES_READONLY);
        EXPECT_TRUE(style & WS_VSCROLL);
        std::wstring text(8192, L'\0');
        GETTEXTEX get{};
        get.cb = static_cast<DWORD>(text.size() * sizeof(wchar_t));
        get.flags = GT_DEFAULT;
        get.codepage = 1200;
        text.resize(static_cast<std::size_t>(
            SendMessageW(help, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&get), reinterpret_cast<LPARAM>(text.data()))));
        EXPECT_NE(text.find(L"Скорость игры"), std::wstring::npos) << platform::winapi::toUtf8(text.substr(0, 200));
        EXPECT_EQ(text.find(L"\\rtf"), std::wstring::npos) << "the control read the RTF, not showed it";
        // Typing and pasting do not change the help.
        const LRESULT length = SendMessageW(help, WM_GETTEXTLENGTH, 0, 0);
        setClipboard(dialog.hwnd(), L"pasted");
        SendMessageW(help, WM_CHAR, L'x', 1);
        SendMessageW(help, WM_PASTE, 0, 0);
        EXPECT_EQ(SendMessageW(help, WM_GETTEXTLENGTH, 0, 0), length);
    });
}

TEST_F(NativeDialogTest, LeavingTheDialogWritesTheFileAsTheButtonsSay)
{
    enum class Way { Ok, Cancel, SpaceOnOk, EnterOnOk, Escape, CloseBox, EnterOnTheField, ChangesThenOk, ChangesThenCancel };
    const struct {
        const char* name;
        Way way;
        bool ends;
        std::string file;
    } cases[] = {
        {"OK keeps an unchanged file byte for byte", Way::Ok, true, kFile},
        {"Cancel writes nothing", Way::Cancel, true, kFile},
        {"Space on a focused OK presses it", Way::SpaceOnOk, true, kFile},
        {"Enter on a focused OK does not: no button is the default", Way::EnterOnOk, false, kFile},
        {"Escape does nothing special", Way::Escape, false, kFile},
        {"the close box ends without writing", Way::CloseBox, true, kFile},
        {"Enter in a field presses no button", Way::EnterOnTheField, false, kFile},
        {"OK writes what the controls hold", Way::ChangesThenOk, true, "12\r\n300\r\n150\r\n500\r\n0\r\n\xF0\xF3\xE1\r\n105\r\n"},
        {"Cancel after changes writes nothing", Way::ChangesThenCancel, true, kFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A file whose bytes a rewrite would change shows that it was not written at all.
        files->contents.clear();
        use(kFile, [&](TForm3& form, platform::NativeDialog& dialog) {
            auto press = [&](HWND focus, int key) {
                SetFocus(focus);
                pump(dialog.hwnd());
                PostMessageW(focus, WM_KEYDOWN, key, 1);
                PostMessageW(focus, WM_KEYUP, key, 1 | (1u << 30) | (1u << 31));
                pump(dialog.hwnd());
            };
            if (c.way == Way::ChangesThenOk || c.way == Way::ChangesThenCancel) {
                SendMessageW(dialog.controlOf(form.RadioButton2), BM_CLICK, 0, 0);
                SendMessageW(dialog.controlOf(form.CheckBox1), BM_CLICK, 0, 0);
                SendMessageW(dialog.controlOf(form.Edit1), WM_CHAR, L'5', 1);
            }
            switch (c.way) {
            case Way::Ok:
            case Way::ChangesThenOk:
                SendMessageW(dialog.controlOf(form.Button1), BM_CLICK, 0, 0);
                break;
            case Way::Cancel:
            case Way::ChangesThenCancel:
                SendMessageW(dialog.controlOf(form.Button2), BM_CLICK, 0, 0);
                break;
            case Way::SpaceOnOk:
                press(dialog.controlOf(form.Button1), VK_SPACE);
                break;
            case Way::EnterOnOk:
                // The focus comes to the button by the keyboard, as the dialog manager then makes it the default.
                SetFocus(dialog.controlOf(form.Button2));
                holdKeys({});
                PostMessageW(GetFocus(), WM_KEYDOWN, VK_TAB, 1);
                pump(dialog.hwnd());
                EXPECT_EQ(GetFocus(), dialog.controlOf(form.Button3)) << "Tab goes on to the next button";
                press(GetFocus(), VK_RETURN);
                press(dialog.controlOf(form.Button1), VK_RETURN);
                break;
            case Way::Escape:
                press(dialog.controlOf(form.Edit1), VK_ESCAPE);
                break;
            case Way::CloseBox:
                SendMessageW(dialog.hwnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
                pump(dialog.hwnd());
                break;
            case Way::EnterOnTheField:
                press(dialog.controlOf(form.Edit1), VK_RETURN);
                break;
            }
        }, c.way == Way::SpaceOnOk || c.way == Way::EnterOnOk || c.way == Way::Escape || c.way == Way::EnterOnTheField);
        EXPECT_EQ(terminated, c.ends);
        EXPECT_EQ(settings(), c.file);
    }
}

TEST_F(NativeDialogTest, TheWindowHasTheFormsCaptionAndClientSize)
{
    use(kFile, [](TForm3& form, platform::NativeDialog& dialog) {
        EXPECT_EQ(textOf(dialog.hwnd()), L"Настройки заставки");
        RECT client{};
        GetClientRect(dialog.hwnd(), &client);
        EXPECT_EQ(client.right, form.clientRect().width);
        EXPECT_EQ(client.bottom, form.clientRect().height);
        const LONG_PTR style = GetWindowLongPtrW(dialog.hwnd(), GWL_STYLE);
        EXPECT_TRUE(style & WS_SYSMENU);
        EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
    });
}

} // namespace
