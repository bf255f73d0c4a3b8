// The main screen: the lotto table, and the shell that chooses the mode when the screen first becomes active.
#pragma once

#include "app/forms.h"
#include "core/element.h"
#include "core/form.h"
#include "core/instance_lock.h"
#include "core/timer.h"

#include <memory>
#include <string>

namespace platform {
class Application;
}

class TForm1 : public platform::Form {
public:
    TForm1(platform::Application& application, Forms& forms);

    // Elements, bottom to top.
    platform::Image Image3;   // the background, following the window's size
    platform::Image X;        // the input catcher at the top left corner, where the cursor is confined

    // The count of the mouse exit, its lockout and its reset clock.
    std::string Edit1 = "0";
    platform::Timer Timer1;
    platform::Timer Timer2;

    void FormActivate();
    void Button2Click();

    // Any key and a double click on the background end the program.
    void FormKeyDown(int key);
    void FormKeyPress(char32_t key);
    void FormKeyUp(int key);
    void Image3DblClick();

    // Where the hidden cursor is kept in screensaver mode, in screen coordinates.
    static constexpr platform::Rect CursorClip{10, 10, 10, 10};

private:
    // The mouse exit's lockout and reset; they run once the input catcher takes movements.
    void Timer1Timer() {}
    void Timer2Timer() {}

    Forms& forms_;
    std::unique_ptr<platform::InstanceLock> instanceLock_;
};
