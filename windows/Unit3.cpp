// The settings dialog: pace, sound, ticket price, currency word, statistics and the About page.
#include "windows/Unit3.h"

#include "core/application.h"
#include "windows/centred.h"

TForm3::TForm3(platform::Application& application, Forms& forms) : Form(application, "Form3"), forms_(forms)
{
    setCaption("Настройки заставки");
    setBorderStyle(platform::BorderStyle::Dialog);
    setColor(platform::colors::white);
    setClientRect(centredOnScreen(application.windows().screenSize(), 535, 333));
    OnClose = [this] { FormClose(); };
}

void TForm3::FormClose()
{
    application().terminate();
}
