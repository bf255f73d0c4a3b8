// The frame the win and loss windows share: a borderless window with a raised panel, the cream background,
// the logo, and the 2500 ms timer after which the next game is set up.
#include "windows/result_frame.h"

#include "app/Unit1.h"
#include "app/pictures.h"
#include "core/application.h"
#include "engine/Unit2.h"
#include "windows/centred.h"

#include <utility>

ResultFrame::ResultFrame(platform::Application& application, std::string name, Forms& forms)
    : Form(application, std::move(name)),
      Panel1(*this, "Panel1", {0, 0, 473, 241}, platform::colors::buttonFace),
      Image2(*this, "Image2", {4, 4, 465, 233}, &Panel1),
      Image1(*this, "Image1", {0, 0, 248, 100}, &Panel1),
      Timer1(application.loop(), kShownMilliseconds, [this] { Timer1Timer(); }),
      forms_(forms)
{
    setBorderStyle(platform::BorderStyle::None);
    setClientRect(centredOnScreen(application.windows().screenSize(), 473, 241));
    Image2.setAlignClient(true);
    Image2.setPicture(pictures::resultCream);
    Image1.setAutoSize(true);
    Image1.setPicture(pictures::logo);
    OnActivate = [this] { FormActivate(); };
    // A touch ends the screensaver while the window stands as it does on the table: at the fastest pace a result
    // window is up most of the time, and a screensaver that ignores the keys then is one the user cannot end.
    passInputTo(*forms.Form1);
    // Only the timer closes the window: closed any other way, the reset would never run and the table would
    // stand still on the finished game.
    OnCloseQuery = [](bool& canClose) { canClose = false; };
}

void ResultFrame::Timer1Timer()
{
    Timer1.setEnabled(false);
    forms_.Form2->Button10Click();
    close();
}
