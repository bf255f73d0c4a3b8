// The loss window: the three barrels never drawn, for 2500 ms between two games.
#include "windows/Unit5.h"

#include "engine/Unit2.h"

namespace {
platform::Font barrelNumber()
{
    return {"Comic Sans MS", 19, true, platform::colors::barrelBrown};
}
} // namespace

TForm5::TForm5(platform::Application& application, Forms& forms)
    : ResultFrame(application, "Form5", forms),
      Label1(*this, "Label1", {118, 140}, "БИЛЕТ ПРОИГРАЛ", tahoma(24), &Panel1),
      Label2(*this, "Label2", {254, 12}, "НЕВЫПАВШИЕ ШАРЫ:", tahoma(13), &Panel1),
      O1(*this, "O1", {259, 32, 70, 74}, &Panel1),
      P1(*this, "P1", {283, 58}, "*", barrelNumber(), &Panel1),
      O2(*this, "O2", {323, 32, 70, 74}, &Panel1),
      P2(*this, "P2", {347, 58}, "*", barrelNumber(), &Panel1),
      O3(*this, "O3", {387, 32, 70, 74}, &Panel1),
      P3(*this, "P3", {411, 58}, "*", barrelNumber(), &Panel1)
{
    for (platform::Image* barrel : {&O1, &O2, &O3}) {
        barrel->setTransparent(true);
        barrel->setAutoSize(true);
    }
}

void TForm5::FormActivate()
{
    TForm2& engine = *forms_.Form2;
    O1.setPicture(engine.VVVVV);
    O2.setPicture(engine.VVVVV);
    O3.setPicture(engine.VVVVV);
    P1.setCaption(engine.Memo2.line(0));
    P2.setCaption(engine.Memo2.line(1));
    P3.setCaption(engine.Memo2.line(2));
    Timer1.setEnabled(true);
}
