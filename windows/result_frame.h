// The frame the win and loss windows share: a borderless window with a raised panel, the cream background,
// the logo, and the 2500 ms timer after which the next game is set up.
#pragma once

#include "app/forms.h"
#include "core/element.h"
#include "core/form.h"
#include "core/timer.h"

#include <string>

namespace platform {
class Application;
}

class ResultFrame : public platform::Form {
public:
    ResultFrame(platform::Application& application, std::string name, Forms& forms);

    // How long the window stays between two games.
    static constexpr unsigned kShownMilliseconds = 2500;

    platform::Panel Panel1;
    platform::Image Image2;   // the cream background
    platform::Image Image1;   // the logo
    platform::Timer Timer1;   // closes the window and runs the reset

    // Fills the window in as it is shown, then starts its timer.
    virtual void FormActivate() = 0;
    // 2500 ms after the window opened: the reset between games, then the window closes.
    void Timer1Timer();

protected:
    static platform::Font tahoma(int pixelSize) { return {"Tahoma", pixelSize, true, platform::colors::orange}; }

    Forms& forms_;
};
