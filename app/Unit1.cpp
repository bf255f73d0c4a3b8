// The main screen: the lotto table, and the shell that chooses the mode when the screen first becomes active.
#include "app/Unit1.h"

#include "app/only_one_program.h"
#include "core/application.h"
#include "engine/Unit2.h"
#include "windows/Unit3.h"
#include "windows/centred.h"

#include <cctype>

namespace {

std::string upperCase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

TForm1::TForm1(platform::Application& application, Forms& forms)
    : Form(application, "Form1"),
      Image3(*this, "Image3", {0, 0, 810, 555}),
      X(*this, "X", {0, 0, 89, 73}),
      Timer1(application.loop(), 100, [this] { Timer1Timer(); }),
      Timer2(application.loop(), 3000, [this] { Timer2Timer(); }),
      forms_(forms)
{
    setCaption("Varnika");
    setBorderStyle(platform::BorderStyle::None);
    setClientRect(centredOnScreen(application.windows().screenSize(), 810, 555));
    Image3.setAlignClient(true);
    Image3.setStretch(true);
    Image3.OnDblClick = [this] { Image3DblClick(); };
    X.setEnabled(false);

    OnActivate = [this] { FormActivate(); };
    OnKeyDown = [this](int key) { FormKeyDown(key); };
    OnKeyPress = [this](char32_t key) { FormKeyPress(key); };
    OnKeyUp = [this](int key) { FormKeyUp(key); };

    instanceLock_ = TOnlyOneProgram().keepLock();
}

void TForm1::FormActivate()
{
    const bool screensaver = upperCase(application().paramStr(1)) == "/S";
    const bool engineNotStarted = forms_.Form2->Edit3 == "0";
    if (screensaver && engineNotStarted) {
        maximize();
        application().windows().confineCursor(*this, CursorClip);
        application().windows().hideCursor();
        forms_.Form2->Edit3 = "1";
        forms_.Form2->Button1Click();
        return;
    }
    Button2Click();
}

void TForm1::Button2Click()
{
    setLeft(-1000);
    if (upperCase(application().paramStr(1)) == "/P") {
        application().terminate();
        return;
    }
    auto dialog = std::make_unique<TForm3>(application(), forms_);
    dialog->showModal();
}

void TForm1::FormKeyDown(int)
{
    application().terminate();
}

void TForm1::FormKeyPress(char32_t)
{
    application().terminate();
}

void TForm1::FormKeyUp(int)
{
    application().terminate();
}

void TForm1::Image3DblClick()
{
    application().terminate();
}
