// The win window: the move of the win and the prize, for 2500 ms between two games.
#include "windows/Unit4.h"

#include "core/application.h"
#include "windows/centred.h"

TForm4::TForm4(platform::Application& application, Forms& forms)
    : Form(application, "Form4"), Timer1(application.loop(), 2500, [this] { Timer1Timer(); }), forms_(forms)
{
    setBorderStyle(platform::BorderStyle::None);
    setClientRect(centredOnScreen(application.windows().screenSize(), 473, 241));
}
