// The settings dialog's window: the native dialog with the fonts its elements name.
#include "win32/dialog_window.h"

#include "win32/dialog_fonts.h"
#include "win32/native_dialog.h"

namespace platform {

namespace {

// The fonts live as long as the controls that use them, and go after them.
class DialogWindow : public NativeFormWindow {
public:
    DialogWindow(Form& form, EventLoop& loop) : dialog_(form, loop, fonts_) {}

    HWND hwnd() const override { return dialog_.hwnd(); }
    void invalidate(const Rect& rect) override { dialog_.invalidate(rect); }
    void formChanged() override { dialog_.formChanged(); }

private:
    DialogFonts fonts_;
    NativeDialog dialog_;
};

} // namespace

std::unique_ptr<NativeFormWindow> makeDialogWindow(Form& form, EventLoop& loop, GdiPaintCache&)
{
    return std::make_unique<DialogWindow>(form, loop);
}

} // namespace platform
