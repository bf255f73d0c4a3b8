// The window system on Qt Widgets: a window per shown form on the table's monitor, a mirror of it on every other
// monitor while the program covers the screen, the cursor, and the message boxes.
#pragma once

#include "core/window_system.h"
#include "qt/fonts.h"
#include "qt/monitor_mirrors.h"
#include "qt/qt_painter.h"
#include "qt/table_screen.h"
#include "qt/x11_cursor.h"
#include "qt/x11_monitors.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <map>
#include <memory>

namespace platform {

class EventLoop;
class FormWidget;

class QtWindowSystem : public WindowSystem {
public:
    explicit QtWindowSystem(EventLoop& loop);
    ~QtWindowSystem() override;

    void showForm(Form& form) override;
    void hideForm(Form& form) override;
    void releaseForm(Form& form) override;
    Size screenSize() const override;
    const TextMetrics& textMetrics() const override { return metrics_; }
    void confineCursor(Form& over, Rect screenRect) override;
    void hideCursor() override;
    void releaseCursor() override;
    void openWithDesktop(std::string_view target) override;
    void startProgram(const std::string& executable) override;
    void errorBox(const Form* owner, std::string_view title, std::string_view text) override;
    MessageResult messageBox(const Form* owner, std::string_view title, std::string_view text,
                             MessageButtons buttons) override;

private:
    QWidget& widgetFor(Form& form);
    // The window of a form that has one on the screen, or nothing.
    QWidget* windowOnScreen(const Form* form) const;
    // Makes the window stand above the owner's: the window manager keeps it on top and with its owner.
    void standAbove(QWidget& window, const Form* owner) const;
    // After a box or a modal window of ours closes, the keyboard goes to the modal window still up, else to
    // the main form: with no window manager nobody else would give it back, and keys would end nowhere.
    void giveKeyboardBack(const Form* anyForm) const;
    // A window of ours shown while a box stands must not cover it: the box comes back on top, with the keyboard.
    void raiseOpenBox() const;
    // Runs a box of the system's in the middle of the table's monitor, above every window of ours.
    int execBox(QMessageBox& box, const Form* owner);
    // A monitor came, went, moved or changed its size: the windows stand again where they belong.
    void monitorsChanged();
    // Whether the form is painted by a window of ours (not made of native controls), and so mirrored.
    static bool painted(const Form& form);
    // Where a monitor stands on the desktop now.
    QRect placeOf(const QScreen& monitor) const;

    EventLoop& loop_;
    PaintCache cache_;
    QtTextMetrics metrics_;
    TableScreen table_;
    X11Monitors x11Monitors_;
    std::map<Form*, std::unique_ptr<QWidget>> widgets_;
    X11CursorConfinement confinement_;
    MonitorMirrors mirrors_;
    std::vector<QMetaObject::Connection> monitorNews_;
    bool cursorHidden_ = false;
    QPointer<QMessageBox> openBox_;
};

} // namespace platform
