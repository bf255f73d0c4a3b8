// The loss window: the three barrels never drawn, for 2500 ms between two games.
#include "windows/Unit5.h"

#include "core/application.h"
#include "windows/centred.h"

TForm5::TForm5(platform::Application& application, Forms& forms)
    : Form(application, "Form5"), Timer1(application.loop(), 2500, [this] { Timer1Timer(); }), forms_(forms)
{
    setBorderStyle(platform::BorderStyle::None);
    setClientRect(centredOnScreen(application.windows().screenSize(), 473, 241));
}
