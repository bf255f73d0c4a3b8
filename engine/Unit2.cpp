// The lotto engine: a form that is never shown, whose named cells hold the whole state of the game.
#include "engine/Unit2.h"

#include "core/application.h"

#include <cstdio>

namespace {

// "01" to "90": the barrels as the lists hold them.
platform::Lines allBarrels()
{
    platform::Lines lines;
    for (int k = 1; k <= 90; ++k) {
        char text[3];
        std::snprintf(text, sizeof text, "%02d", k);
        lines.add(text);
    }
    return lines;
}

} // namespace

TForm2::TForm2(platform::Application& application, Forms& forms)
    : Memo1(allBarrels()),
      Memo3(allBarrels()),
      Timer1(application.loop(), 1, [this] { Timer1Timer(); }),
      Timer2(application.loop(), 1, [this] { Timer2Timer(); }),
      Timer3(application.loop(), 100, [this] { Timer3Timer(); }),
      application_(application),
      forms_(forms),
      numbers_(application.format())
{
}

void TForm2::Button1Click()
{
    // Program folder. The settings file, the pictures and the first shuffle follow it here.
    Win = application_.exeFolder();
}
